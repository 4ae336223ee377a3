// A byte stream over a file of the C library.
#include "framework/storage/stream_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <new>

namespace ccx {
namespace {
// Implements the stream interface on a C `FILE`, whose own position serves as the stream position.
// `open` closes the previous handle before opening the stored path, and reads, writes and seeks
// then share that one handle. This limit caps a single transfer: reads are shortened to it, while
// longer writes are refused whole. In modes 2 and 3 the C library requires a seek or flush between
// a write and a following read, which the positioned forms provide by seeking first.
constexpr uint64_t kMaxTransfer = 0xFFFFFFFFu;
}  // namespace

CCxStreamFile* CCxStreamFile::create(const std::string& path) {
    return eng::createAutoreleased<CCxStreamFile>(path);
}

bool CCxStreamFile::init(const std::string& path) {
    path_ = path;
    return true;
}

CCxStreamFile::~CCxStreamFile() {
    // Releases the handle of a stream dropped while open; a caller that needs to know whether the
    // last writes succeeded must call `close` itself.
    close();
}

bool CCxStreamFile::open(unsigned mode) {
    // If closing the old handle fails, its data may not have been written, so the new open is
    // given up and the stream stays closed.
    if (!close()) return false;
    mode_ = mode;
    switch (mode) {
        case 1:
            file_ = std::fopen(path_.c_str(), "rb");
            break;
        case 2:
            // "a+b" creates a missing file but pins every write to the end; reopen as "r+b".
            if (FILE* probe = std::fopen(path_.c_str(), "a+b")) {
                std::fclose(probe);
                file_ = std::fopen(path_.c_str(), "r+b");
            }
            break;
        case 3:
            file_ = std::fopen(path_.c_str(), "w+b");
            break;
        default:
            break;
    }
    return file_ != nullptr;
}

bool CCxStreamFile::close() {
    bool ok = true;
    if (file_) ok = std::fclose(file_) == 0;
    // The handle is invalid after fclose even when that reports an error, so it is forgotten
    // either way and a second `close` does nothing.
    file_ = nullptr;
    mode_ = 0;
    return ok;
}

bool CCxStreamFile::flush() const {
    return file_ && std::fflush(file_) == 0;
}

bool CCxStreamFile::read(void* buffer, uint64_t length, uint64_t* outCount) const {
    if (!file_ || !buffer || length == 0) return false;
    const size_t count = std::fread(buffer, 1, static_cast<size_t>(std::min(length, kMaxTransfer)), file_);
    // End of file and a read error both give false here, and outCount is left untouched; a shorter
    // count than asked is still a success.
    if (count == 0) return false;
    if (outCount) *outCount = count;
    return true;
}

bool CCxStreamFile::read(std::vector<uint8_t>* out, uint64_t length) const {
    if (!file_ || !out || length == 0) return false;
    // Never allocate more than what is left in the file, whatever length asks for.
    uint64_t wanted = std::min(length, kMaxTransfer);
    const uint64_t size = getSize();
    const uint64_t position = getSeekPointer();
    // At position 8 of a 10-byte file, a request for 100 bytes is cut to 2; at or past the end it
    // becomes 0 and the read fails. If either value is unknown, only the transfer limit applies.
    if (size != kInvalid && position != kInvalid)
        wanted = std::min(wanted, size > position ? size - position : 0);
    if (wanted == 0) return false;
    try {
        out->resize(static_cast<size_t>(wanted));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const size_t count = std::fread(out->data(), 1, out->size(), file_);
    if (count == 0) return false;
    // Trims the vector when fread delivered less than was reserved.
    out->resize(count);
    return true;
}

bool CCxStreamFile::write(const void* data, uint64_t length) const {
    if (!file_ || length > kMaxTransfer) return false;
    if (length == 0) return true;
    if (!data) return false;
    return std::fwrite(data, 1, static_cast<size_t>(length), file_) == length;
}

uint64_t CCxStreamFile::getSeekPointer() const {
    if (!file_) return kInvalid;
    const off_t position = ftello(file_);
    return position < 0 ? kInvalid : static_cast<uint64_t>(position);
}

bool CCxStreamFile::setSeekPointer(uint64_t offset, unsigned origin) {
    if (!file_) return false;
    int whence;
    switch (origin) {
        case kFromStart:
            whence = SEEK_SET;
            break;
        case kFromCurrent:
            whence = SEEK_CUR;
            break;
        case kFromEnd:
            whence = SEEK_END;
            break;
        default:
            return false;
    }
    // The cast turns a two's complement offset back into a negative one: 2^64 - 4 from kFromEnd
    // lands 4 bytes before the end.
    return fseeko(file_, static_cast<off_t>(offset), whence) == 0;
}

uint64_t CCxStreamFile::getSize() const {
    // Asking the descriptor leaves the stream position alone, so the vector `read` can call this
    // just before its fread.
    struct stat info {};
    if (!file_ || ::fstat(fileno(file_), &info) != 0) return kInvalid;
    return static_cast<uint64_t>(info.st_size);
}

}  // namespace ccx
