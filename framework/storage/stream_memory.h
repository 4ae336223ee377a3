// A byte stream over a shared memory buffer.
#pragma once

#include "framework/storage/stream.h"
#include "framework/storage/stream_buffer.h"

namespace ccx {

/// A memory-backed stream. Reads and writes do not move the position; only `setSeekPointer`
/// does. Opening in any mode sets the position to 0 and keeps the buffer's content.
class CCxStreamMemory : public CCxStream {
public:
    /// A closed stream over buffer, which it retains (autoreleased).
    static CCxStreamMemory* create(CCxStreamBuffer* buffer);
    bool init(CCxStreamBuffer* buffer);
    ~CCxStreamMemory() override;

    using CCxStream::read;
    using CCxStream::write;

    bool open(unsigned mode) override;
    bool close() override;
    bool flush() const override { return isOpen(); }
    bool read(void* buffer, uint64_t length, uint64_t* outCount) const override;
    bool read(std::vector<uint8_t>* out, uint64_t length) const override;
    /// Grows the buffer when the data reaches past its end.
    bool write(const void* data, uint64_t length) const override;
    uint64_t getSeekPointer() const override { return isOpen() ? position_ : kInvalid; }
    /// The new position may be at most the size.
    bool setSeekPointer(uint64_t offset, unsigned origin) override;
    bool isOpen() const override { return buffer_ != nullptr && mode_ != 0; }
    uint64_t getSize() const override { return isOpen() ? buffer_->getData().size() : kInvalid; }

    CCxStreamBuffer* getBuffer() const { return buffer_; }

private:
    uint64_t position_ = 0;
    CCxStreamBuffer* buffer_ = nullptr;
};

}  // namespace ccx
