// The positioned forms of the stream operations, shared by every kind of stream.
#include "framework/storage/stream.h"

namespace ccx {

bool CCxStream::read(uint64_t position, void* buffer, uint64_t length, uint64_t* outCount) {
    return setSeekPointer(position, kFromStart) && read(buffer, length, outCount);
}

bool CCxStream::read(uint64_t position, std::vector<uint8_t>* out, uint64_t length) {
    return setSeekPointer(position, kFromStart) && read(out, length);
}

bool CCxStream::write(uint64_t position, const void* data, uint64_t length) {
    return setSeekPointer(position, kFromStart) && write(data, length);
}

}  // namespace ccx
