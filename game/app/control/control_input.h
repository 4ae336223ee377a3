// The control channel's input: command lines from a file or standard input, read whole lines at a
// time, waiting for one or only taking what has arrived.
#pragma once

#include <optional>
#include <string>

/// Reads lines from a file descriptor. Lines end with "\n" (a "\r" before it is dropped); the last
/// line may lack it. A line longer than `kMaxLine` bytes is cut there and the rest of it skipped.
class CxControlInput {
  public:
    static constexpr size_t kMaxLine = 1 << 20;

    CxControlInput() = default;
    ~CxControlInput();
    CxControlInput(const CxControlInput&) = delete;
    CxControlInput& operator=(const CxControlInput&) = delete;

    /// Opens a file, or standard input for "-"; false with a reason when the file cannot be read.
    bool open(const std::string& source, std::string& error);
    /// The next whole line. With `wait` it blocks until one is complete or a signal arrives;
    /// without, it gives none at once when no whole line has arrived. None at the end of the
    /// input (then `atEnd()`) and when a signal came first.
    std::optional<std::string> nextLine(bool wait);
    /// True once the input ended and every line was taken.
    bool atEnd() const { return ended_ && buffer_.empty(); }

  private:
    std::optional<std::string> takeLine();
    // Reads what is there (waiting for it with `wait`); false when nothing more will come.
    bool fill(bool wait);

    int fd_ = -1;
    bool owned_ = false;
    bool ended_ = false;
    bool skipping_ = false;  // the rest of an overlong line is being dropped
    size_t lineLength_ = 0;  // bytes of the line being read
    std::string buffer_;
};
