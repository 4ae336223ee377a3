// Fuzzes the key-value store's document loading: any file must be read or refused without a
// fault; a refused file must be left as it was, and a read one must save and read back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/storage/file_utils.h"
#include "framework/storage/user_default_lle.h"

namespace {

std::string folder;

void check(bool condition) {
    if (!condition) std::abort();
}

void removeFolder() {
    std::remove((folder + "/in.xml").c_str());
    std::remove((folder + "/out.xml").c_str());
    ::rmdir(folder.c_str());
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    ccx::CCxFileUtils::readData(path, &bytes);
    return bytes;
}

// The element names under the root, read apart from the store.
std::vector<std::string> keysOf(const std::string& path) {
    ccx::CCxXml xml;
    std::vector<std::string> keys;
    if (!xml.readDocumentFromFile(path, tinyxml2::PRESERVE_WHITESPACE) || !xml.getRootElement()) return keys;
    for (auto* element = xml.getRootElement()->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        keys.emplace_back(element->Name());
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSilenced(true);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/store-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = folder + "/in.xml";
    const std::string out = folder + "/out.xml";
    std::remove(out.c_str());
    check(ccx::CCxFileUtils::writeData(in, data, static_cast<unsigned>(size)));

    ccx::CCxUserDefaultLLE store;
    const bool loaded = store.initWithFilePath(in, true);
    const std::vector<std::string> keys = keysOf(in);
    // The passcodes come from the input, so scrambled reads see many different keys.
    uint64_t seed = 0;
    std::memcpy(&seed, data, size < sizeof seed ? size : sizeof seed);
    store.setPassCode(std::string(reinterpret_cast<const char*>(data), size < 16 ? size : 16),
                      ccx::CCxValue64::fromU64(seed));

    if (!loaded) {
        check(!store.hasDocument());
        check(!store.setIntegerForKey("k", 1));
        check(!store.setCipheredIntegerForKey("k", 1));
        check(!store.flush());
        check(fileBytes(in) == std::vector<uint8_t>(data, data + size));
        return 0;
    }

    // Every getter on every key, as the save file's reader would.
    std::vector<std::string> texts;
    for (const std::string& key : keys) {
        (void)store.getBoolForKey(key.c_str());
        (void)store.getIntegerForKey(key.c_str());
        (void)store.getFloatForKey(key.c_str());
        (void)store.getDoubleForKey(key.c_str());
        texts.push_back(store.getStringForKey(key.c_str(), "\x01missing"));
        int restored = 0;
        check(store.getRestoredIntegerForKey(&restored, key));
        int scrambled = 0;
        check(store.getCipheredInteger(&scrambled, restored));
        store.getDirectIntegerForKey(&restored, key);
    }

    // Saved elsewhere and read back, the document holds the same keys and texts.
    ccx::CCxUserDefaultLLE copy;
    check(copy.initWithFilePath(out, false));
    for (size_t i = 0; i < keys.size(); ++i) {
        if (texts[i] != "\x01missing") check(copy.setStringForKey(keys[i].c_str(), texts[i]));
    }
    check(copy.flush());
    ccx::CCxUserDefaultLLE again;
    check(again.initWithFilePath(out, true));
    for (size_t i = 0; i < keys.size(); ++i) {
        if (texts[i] != "\x01missing") check(again.getStringForKey(keys[i].c_str()) == texts[i]);
    }
    return 0;
}
