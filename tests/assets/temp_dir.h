// A temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace assets_test {

// Gives a test its own uniquely named folder and deletes it recursively in the destructor, with
// relative names resolved against it and missing parent folders made on write.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "maho-assets-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable data(). On failure path_ stays
        // empty, which the destructor checks before it removes anything.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace assets_test
