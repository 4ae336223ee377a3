// Timings of a save-sized key-value document (written at the end of every round) and the scrambler.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/storage/logic_cipher_def.h"
#include "framework/storage/user_default_lle.h"

namespace {

// About as many values as a full progress file holds (ten rooms of 142 values and the rest).
constexpr int kValues = 1500;

// The folder is made once, on the first call, and shared by the store benchmarks. mkdtemp fills in
// the X's in place, so the pattern must be writable. An unset or empty TMPDIR falls back to /tmp.
std::string benchFolder() {
    static std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/storage-bench-XXXXXX";
        return ::mkdtemp(pattern.data()) ? pattern : std::string();
    }();
    return folder;
}

std::vector<std::string> keys() {
    std::vector<std::string> names;
    for (int i = 0; i < kValues; ++i) {
        char name[48];
        // Index 0 gives room_01_value_0000, 142 starts room_02 and 1499 ends in room_11. The
        // running index alone keeps the keys distinct.
        std::snprintf(name, sizeof name, "room_%02d_value_%04d", i / 142 + 1, i);
        names.emplace_back(name);
    }
    return names;
}

void writeStore(const std::string& path, const std::vector<std::string>& names) {
    ccx::CCxUserDefaultLLE store;
    store.initWithFilePath(path, false);
    store.setPassCode("bench-passcode-x", ccx::CCxValue64{0x1234u, 0x5678u});
    for (int i = 0; i < kValues; ++i) store.setCipheredIntegerForKey(names[i], i * 37);
    // Aborting keeps a failed write from being timed as a successful one.
    if (!store.flush()) std::abort();
}

void BM_SaveSizedStoreWrite(benchmark::State& state) {
    eng::setLogSilenced(true);
    const std::string path = benchFolder() + "/write.xml";
    const auto names = keys();
    // Each pass builds a new store, so the time covers ciphering all the values as well as the
    // flush; the names are made beforehand.
    for (auto _ : state) writeStore(path, names);
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveSizedStoreWrite)->Unit(benchmark::kMillisecond);

void BM_SaveSizedStoreRead(benchmark::State& state) {
    eng::setLogSilenced(true);
    const std::string path = benchFolder() + "/read.xml";
    const auto names = keys();
    // The file is written once, outside the timed loop.
    writeStore(path, names);
    for (auto _ : state) {
        ccx::CCxUserDefaultLLE store;
        if (!store.initWithFilePath(path, true)) std::abort();
        // Must be the same passcode and value pair as in writeStore, or the integers would not be
        // restored.
        store.setPassCode("bench-passcode-x", ccx::CCxValue64{0x1234u, 0x5678u});
        // With all values restored the sum is 37 * (0 + ... + 1499) = 41597250, well within an
        // int.
        int sum = 0;
        for (const auto& name : names) {
            int value = 0;
            store.getRestoredIntegerForKey(&value, name);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveSizedStoreRead)->Unit(benchmark::kMillisecond);

void BM_ScrambleBlock(benchmark::State& state) {
    const auto length = static_cast<unsigned>(state.range(0));
    // Separate buffers keep the input the same on every pass.
    std::vector<uint8_t> block(length, 0x5A), out(length);
    const ccx::CCxValue64 passA{1, 2}, passB{3, 4};
    for (auto _ : state) {
        ccx::CCxALogicCipherDef::encode(out.data(), block.data(), length, &passA, &passB);
        benchmark::DoNotOptimize(out.data());
    }
    // Bytes per pass times passes lets the library report throughput, comparable between block
    // lengths.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
}
// The two lengths help tell the fixed cost of a call from the cost per byte.
BENCHMARK(BM_ScrambleBlock)->Arg(4)->Arg(4096);

void BM_Digest(benchmark::State& state) {
    std::vector<uint8_t> block(6000, 0x33);  // the digest input of a full progress walk
    for (auto _ : state) {
        benchmark::DoNotOptimize(ccx::CCxALogicCipherDef::getDigestV2(block.data(), 6000));
    }
    // The 6000 here must match the length digested above, or the reported rate is wrong.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 6000);
}
BENCHMARK(BM_Digest);

}  // namespace

BENCHMARK_MAIN();
