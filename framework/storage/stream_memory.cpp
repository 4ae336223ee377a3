// A byte stream over a shared memory buffer.
#include "framework/storage/stream_memory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ccx {

// Gives stream access to a reference-counted buffer that other holders may resize, so reads,
// writes and seeks measure it afresh. Opening sets the mode that isOpen tests; until then they
// fail. Since reading and writing leave the position alone, a caller walking through the data must
// seek between calls.
CCxStreamMemory* CCxStreamMemory::create(CCxStreamBuffer* buffer) {
    return eng::createAutoreleased<CCxStreamMemory>(buffer);
}

bool CCxStreamMemory::init(CCxStreamBuffer* buffer) {
    buffer_ = buffer;
    if (buffer_) buffer_->retain();
    return true;
}

CCxStreamMemory::~CCxStreamMemory() {
    if (buffer_) buffer_->release();
}

bool CCxStreamMemory::open(unsigned mode) {
    // Closing comes first, so an invalid mode also leaves a previously open stream closed.
    close();
    if (mode < 1 || mode > 3) return false;
    position_ = 0;
    mode_ = mode;
    return buffer_ != nullptr;
}

bool CCxStreamMemory::close() {
    if (buffer_) {
        position_ = 0;
        mode_ = 0;
    }
    return true;
}

bool CCxStreamMemory::read(void* buffer, uint64_t length, uint64_t* outCount) const {
    if (!isOpen() || !buffer || length == 0) return false;
    const auto& data = buffer_->getData();
    // The buffer may have shrunk since the last seek; without this test the subtraction below
    // would wrap. A position equal to the size passes and reads 0 bytes successfully.
    if (position_ > data.size()) return false;
    const uint64_t count = std::min<uint64_t>(length, data.size() - position_);
    if (count > 0) std::memcpy(buffer, data.data() + position_, static_cast<size_t>(count));
    if (outCount) *outCount = count;
    return true;
}

bool CCxStreamMemory::read(std::vector<uint8_t>* out, uint64_t length) const {
    if (!isOpen() || !out || length == 0) return false;
    const auto& data = buffer_->getData();
    if (position_ > data.size()) return false;
    const auto count = static_cast<size_t>(std::min<uint64_t>(length, data.size() - position_));
    out->assign(data.begin() + static_cast<ptrdiff_t>(position_),
                data.begin() + static_cast<ptrdiff_t>(position_ + count));
    return true;
}

bool CCxStreamMemory::write(const void* data, uint64_t length) const {
    if (!isOpen() || !data || length == 0) return false;
    auto& bytes = buffer_->getData();
    if (position_ > bytes.size()) return false;
    const uint64_t end = position_ + length;
    if (end < position_ || end > bytes.max_size()) return false;  // would wrap or cannot be held
    try {
        // Only grows: 4 bytes at position 8 of a 10-byte buffer make it 12, while a write inside
        // it keeps the size.
        if (end > bytes.size()) bytes.resize(static_cast<size_t>(end));
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memcpy(bytes.data() + position_, data, static_cast<size_t>(length));
    return true;
}

bool CCxStreamMemory::setSeekPointer(uint64_t offset, unsigned origin) {
    if (!isOpen()) return false;
    uint64_t target;
    switch (origin) {
        case kFromStart:
            target = offset;
            break;
        case kFromCurrent:
            // Unsigned addition wraps, so a negative distance cast to uint64_t moves back:
            // position 5 plus 2^64 - 1 gives 4.
            target = position_ + offset;
            break;
        case kFromEnd:
            target = buffer_->getData().size() + offset;
            break;
        default:
            return false;
    }
    if (target > buffer_->getData().size()) return false;
    position_ = target;
    return true;
}

}  // namespace ccx
