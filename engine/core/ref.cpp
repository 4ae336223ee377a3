// The reference-counted object base and its autorelease pool.
#include "engine/core/ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    // One pool per thread: the main loop drains its own, and worker threads (the tournament)
    // keep theirs apart without locks.
    thread_local AutoreleasePool pool;
    return pool;
}

AutoreleasePool::~AutoreleasePool() {
    // Releasing may autorelease more (a destructor handing over its parts): drain until empty.
    while (!objects_.empty()) drain();
}

void AutoreleasePool::drain() {
    // Swap first: a release may delete an object whose destructor autoreleases another.
    draining_.swap(objects_);
    for (Ref* object : draining_) object->release();
    draining_.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng
