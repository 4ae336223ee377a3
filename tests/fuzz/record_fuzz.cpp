// Fuzzes reading and replaying game records: any bytes, split into lines, must be read or refused
// with a reason, and whatever is read must replay or be found to differ, without a fault. A round
// line that reads is all the reader keeps: written again, it reads back to the same line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "game/record/game_record.h"
#include "game/record/game_record_replay.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void fuzzOne(std::string_view text) {
    CxGameRecordReplay replay;
    bool replaying = true;  // as `maho replay`, the first refusal ends the replay
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;

        CxGameRecord::Line line;
        std::string error;
        if (!CxGameRecord::parseLine(piece, line, error)) {
            check(!error.empty());
            replaying = false;
            continue;
        }
        if (line.kind == CxGameRecord::Line::kRound) {
            const std::string written = CxGameRecord::roundToJson(line.round).dump();
            CxGameRecord::Line back;
            check(CxGameRecord::parseLine(written, back, error));
            check(back.kind == CxGameRecord::Line::kRound);
            check(CxGameRecord::roundToJson(back.round).dump() == written);
        }
        if (replaying) {
            replaying = replay.check(line, error);
            check(replaying || !error.empty());
        }
        eng::AutoreleasePool::current().drain();
    }
    replay.finish();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSilenced(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzOne(std::string_view(reinterpret_cast<const char*>(data), size));
    eng::AutoreleasePool::current().drain();
    return 0;
}
