// A byte stream over a file of the C library.
#pragma once

#include <cstdio>

#include "framework/storage/stream.h"

namespace ccx {

/// A file-backed stream. Mode 1 opens "rb"; mode 2 creates the file if missing and opens it
/// "r+b" so that writes may go anywhere; mode 3 creates or truncates it ("w+b").
class CCxStreamFile : public CCxStream {
public:
    /// A closed stream for path (autoreleased).
    static CCxStreamFile* create(const std::string& path);
    bool init(const std::string& path);
    ~CCxStreamFile() override;

    using CCxStream::read;
    using CCxStream::write;

    /// Closes any open file first (a failing close fails), then opens per the mode. The mode is
    /// recorded even when opening fails.
    bool open(unsigned mode) override;
    bool close() override;
    bool flush() const override;
    /// Reads at most 2^32 - 1 bytes per call; the position advances.
    bool read(void* buffer, uint64_t length, uint64_t* outCount) const override;
    bool read(std::vector<uint8_t>* out, uint64_t length) const override;
    /// Fails for 2^32 bytes or more.
    bool write(const void* data, uint64_t length) const override;
    uint64_t getSeekPointer() const override;
    bool setSeekPointer(uint64_t offset, unsigned origin) override;
    bool isOpen() const override { return file_ != nullptr; }
    uint64_t getSize() const override;

private:
    FILE* file_ = nullptr;
};

}  // namespace ccx
