// Reading command lines.
#include "game/app/control/control_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Standard input is not owned and stays open.
CxControlInput::~CxControlInput() {
    if (owned_ && fd_ >= 0) ::close(fd_);
}

bool CxControlInput::open(const std::string& source, std::string& error) {
    if (source == "-") {
        fd_ = STDIN_FILENO;
        owned_ = false;
        return true;
    }
    // On failure the descriptor stays negative, and fill() then refuses to read.
    fd_ = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot read the control input " + source + ": " + std::strerror(errno);
        return false;
    }
    owned_ = true;
    return true;
}

// Takes one line out of the buffer without reading. Text without a line end is held back until the
// input has ended, since more of it may still come.
std::optional<std::string> CxControlInput::takeLine() {
    const size_t end = buffer_.find('\n');
    if (end == std::string::npos) {
        if (ended_ && !buffer_.empty()) {
            std::string last = std::move(buffer_);
            // A moved-from string has no promised content; atEnd() needs the buffer to be truly
            // empty.
            buffer_.clear();
            if (!last.empty() && last.back() == '\r') last.pop_back();
            return last;
        }
        return std::nullopt;
    }
    std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// True means the caller may try again, not that bytes came: a poll that found nothing and an
// interrupted read both give true.
bool CxControlInput::fill(bool wait) {
    if (ended_ || fd_ < 0) return false;
    pollfd ready{fd_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, wait ? -1 : 0);
    if (polled < 0) {
        // A signal (a quit asked for with Ctrl-C) hands back to the caller; other failures end it.
        if (errno != EINTR) ended_ = true;
        return false;
    }
    if (polled == 0) return true;
    char chunk[65536];
    const ssize_t count = ::read(fd_, chunk, sizeof chunk);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (count <= 0) {
        ended_ = true;
        return false;
    }
    for (ssize_t i = 0; i < count; ++i) {
        const char c = chunk[i];
        if (skipping_) {
            if (c == '\n') skipping_ = false;
            continue;
        }
        buffer_.push_back(c);
        // Tracked across reads, as a line may arrive in several chunks.
        lineLength_ = c == '\n' ? 0 : lineLength_ + 1;
        // At 1048576 bytes the line is closed with a line end of its own, and skipping drops the
        // rest up to and including the real one.
        if (lineLength_ >= kMaxLine) {
            // Cut the line here; what follows up to its end is dropped.
            buffer_.push_back('\n');
            lineLength_ = 0;
            skipping_ = true;
        }
    }
    return true;
}

std::optional<std::string> CxControlInput::nextLine(bool wait) {
    for (;;) {
        if (auto line = takeLine()) return line;
        if (ended_) return std::nullopt;
        const size_t before = buffer_.size();
        // When fill() has just met the end, the loop goes round once more so that takeLine() can
        // hand out an unterminated last line.
        if (!fill(wait) && !ended_) return std::nullopt;
        // Without `wait`, a round that added nothing to the buffer ends the search; otherwise this
        // would spin until input came.
        if (!wait && buffer_.size() == before && !ended_) return std::nullopt;
    }
}
