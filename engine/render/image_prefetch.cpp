// The worker that decodes pictures ahead, and the hand-over of its results to the main thread.
#include "engine/render/image_prefetch.h"

#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/render/png_decode.h"

namespace eng::ImagePrefetch {
namespace {

// As the image decode's own limits: the largest side of every device of ours, and no more
// than this many bytes of a file read ahead.
constexpr uint32_t kMaxSide = 8192;
constexpr long kMaxFileBytes = 64L << 20;

struct Entry {
    bool done = false;
    bool decoded = false;
    Picture picture;
};

// Shared by the worker and the main thread; every field under `mutex`.
struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Entry> entries;
    std::thread worker;

    ~State() {
        // A process that ends before finish() still waits for the worker.
        if (worker.joinable()) worker.join();
    }
};

State& state() {
    static State shared;
    return shared;
}

bool readFile(const std::string& path, std::vector<uint8_t>* bytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    if (size <= 0 || size > kMaxFileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    bytes->resize(static_cast<size_t>(size));
    return std::fread(bytes->data(), 1, bytes->size(), file.get()) == bytes->size();
}

uint32_t bigEndian32(const uint8_t* at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

// The size the PNG header claims is checked before anything is allocated for it.
bool claimsSmallEnough(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 24) return false;
    const uint32_t width = bigEndian32(bytes.data() + 16), height = bigEndian32(bytes.data() + 20);
    return width <= kMaxSide && height <= kMaxSide;
}

bool decodeFile(const std::string& path, Picture* picture) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, &bytes) || !claimsSmallEnough(bytes)) return false;
    return PngDecode::decode(bytes.data(), bytes.size(), picture->pixels, picture->width, picture->height,
                             picture->hasAlpha) == PngDecode::Result::kDecoded;
}

void work(std::vector<std::string> paths) {
    State& shared = state();
    for (const std::string& path : paths) {
        Picture picture;
        const bool decoded = decodeFile(path, &picture);
        std::lock_guard lock(shared.mutex);
        auto found = shared.entries.find(path);
        if (found == shared.entries.end() || found->second.done) continue;
        found->second.picture = std::move(picture);
        found->second.decoded = decoded;
        found->second.done = true;
        shared.changed.notify_all();
    }
}

}  // namespace

void start(std::vector<std::string> fullPaths) {
    State& shared = state();
    std::lock_guard lock(shared.mutex);
    if (shared.worker.joinable() || fullPaths.empty()) return;
    std::vector<std::string> paths;
    for (std::string& path : fullPaths) {
        if (shared.entries.try_emplace(path).second) paths.push_back(std::move(path));
    }
    shared.worker = std::thread(work, std::move(paths));
}

std::optional<Picture> take(const std::string& fullPath) {
    State& shared = state();
    std::unique_lock lock(shared.mutex);
    auto found = shared.entries.find(fullPath);
    if (found == shared.entries.end()) return std::nullopt;
    shared.changed.wait(lock, [&found] { return found->second.done; });
    std::optional<Picture> picture;
    if (found->second.decoded) picture.emplace(std::move(found->second.picture));
    shared.entries.erase(found);
    return picture;
}

void finish() {
    State& shared = state();
    std::thread worker;
    {
        std::lock_guard lock(shared.mutex);
        worker = std::move(shared.worker);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard lock(shared.mutex);
    shared.entries.clear();
}

}  // namespace eng::ImagePrefetch
