// Fuzzes the property-list reader: any input must be read or refused without a fault, and
// whatever is read must write out and read back as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/base64.h"
#include "engine/core/log.h"
#include "engine/core/plist.h"

namespace {

// Runs every conversion on every value, so that undefined behaviour in one shows up here.
void touchAll(const eng::Value& value, int depth) {
    (void)value.asBool();
    (void)value.asInt();
    (void)value.asInt64();
    (void)value.asUnsignedInt();
    (void)value.asFloat();
    (void)value.asDouble();
    (void)value.asString();
    if (depth > eng::kMaxPlistDepth) std::abort();  // the reader let too deep a value through
    for (const eng::Value& item : value.asValueVector()) touchAll(item, depth + 1);
    for (const auto& [key, item] : value.asValueMap()) touchAll(item, depth + 1);
}

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSilenced(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);

    eng::Value value = eng::readPlistValueString(input);
    touchAll(value, 0);
    if (!value.isNull()) {
        // A key that XML cannot carry (a control character given as a reference) cannot be
        // written back; everything else must round-trip exactly.
        std::string written = eng::writePlistString(value);
        if (!written.empty()) {
            eng::Value again = eng::readPlistValueString(written);
            check(again == value);
            check(eng::writePlistString(again) == written);
        }
    }

    std::string bytes;
    if (eng::base64Decode(input, &bytes)) {
        std::string again;
        check(eng::base64Decode(eng::base64Encode(bytes), &again) && again == bytes);
    }
    return 0;
}
