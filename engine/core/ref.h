// The reference-counted object base, its autorelease pool and a retaining holder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

/// Base of every shared object. A new object has one reference, owned by whoever made it;
/// `create()` functions hand that reference to the autorelease pool, so a caller that keeps
/// the object must `retain` it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one reference.
    void retain();
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Moves one reference into the current autorelease pool, to be dropped at its next drain.
    Ref* autorelease();
    /// How many references are held (including those waiting in the pool).
    uint32_t getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    uint32_t refCount_ = 1;
};

/// Holds references handed to `autorelease` and drops them at `drain`. The main loop drains once
/// per frame; tools and tests drain explicitly.
class AutoreleasePool {
public:
    AutoreleasePool() = default;
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
    /// Drains what is left when the thread ends, so nothing handed to the pool outlives it unreleased.
    ~AutoreleasePool();
    /// The calling thread's pool.
    static AutoreleasePool& current();
    void add(Ref* object) { objects_.push_back(object); }
    /// Releases every object added so far (objects added while draining wait for the next drain).
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

/// Constructs T, runs `init(args...)` and autoreleases it; none when `init` fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// A holder that retains what it holds and releases it when it lets go.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit by design, like a raw pointer
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(const RefPtr& other) { return *this = other.object_; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        if (object) object->retain();  // first, so assigning the held object keeps it alive
        reset();
        object_ = object;
        return *this;
    }
    void reset() {
        if (object_) std::exchange(object_, nullptr)->release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace eng
