// The abstract, reference-counted byte stream with 64-bit sizes and positions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace ccx {

/// A byte stream that is opened in one of three modes: 1 read, 2 read and write (creating what is
/// missing), 3 create afresh for reading and writing. Every operation on a closed stream fails.
class CCxStream : public eng::Ref {
public:
    /// The "failed" value of positions and sizes.
    static constexpr uint64_t kInvalid = ~uint64_t{0};
    enum Origin : unsigned { kFromStart = 0, kFromCurrent = 1, kFromEnd = 2 };

    ~CCxStream() override = default;

    virtual bool open(unsigned mode) = 0;
    virtual bool close() = 0;
    virtual bool flush() const = 0;
    /// Reads up to length bytes into buffer; stores the count read when outCount is given.
    virtual bool read(void* buffer, uint64_t length, uint64_t* outCount) const = 0;
    /// Seeks to position, then reads as above.
    virtual bool read(uint64_t position, void* buffer, uint64_t length, uint64_t* outCount);
    /// Reads up to length bytes into out, which ends holding exactly the bytes read.
    virtual bool read(std::vector<uint8_t>* out, uint64_t length) const = 0;
    virtual bool read(uint64_t position, std::vector<uint8_t>* out, uint64_t length);
    /// Writes length bytes; true when all were written.
    virtual bool write(const void* data, uint64_t length) const = 0;
    virtual bool write(uint64_t position, const void* data, uint64_t length);
    /// The current position, or kInvalid.
    virtual uint64_t getSeekPointer() const = 0;
    /// Moves the position by offset from the origin (an offset taken modulo 2^64, so a negative
    /// move is its two's complement).
    virtual bool setSeekPointer(uint64_t offset, unsigned origin) = 0;
    virtual bool isOpen() const = 0;
    /// The size in bytes, or kInvalid.
    virtual uint64_t getSize() const = 0;

    /// 0 when closed, else the mode the stream was opened with.
    unsigned getMode() const { return mode_; }
    /// The file path, empty for memory streams.
    const std::string& getPath() const { return path_; }

protected:
    CCxStream() = default;

    unsigned mode_ = 0;
    std::string path_;
};

}  // namespace ccx
