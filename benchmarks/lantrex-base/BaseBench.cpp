// Speed of the wildcard matcher and of the cached part reader.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "lantrex/base/LErr.h"
#include "lantrex/base/ShareFILE.h"
#include "lantrex/base/WildMatch.h"
#include "tests/support/TestSupport.h"

using namespace lbase;
using testing_support::SJ;

namespace {

// Times a Shift-JIS wildcard matcher over a fixed set of names and a cached reader over parts of a
// file. The matcher runs plainly, with a prepared pre-search, and on a mask built to force
// backtracking. The reader benchmarks open their parts anew in each pass on a descriptor owned by
// PartFile, so opening and closing a part count in the time, while writing the file does not.
const std::vector<std::string>& Names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const char* n : {"霞が関", "霞ケ関一丁目", "西新宿二丁目", "大字上石神井", "千代田", "丸の内三丁目",
                              "亜細亜町", "十二番地", "12-3", "東京都千代田区霞が関三丁目"})
            v.push_back(SJ(n));
        return v;
    }();
    return names;
}

void WildMatch(benchmark::State& state, const char* mask, std::uint32_t mode)
{
    std::string m = SJ(mask);
    for (auto _ : state) {
        for (const std::string& name : Names()) {
            WildMatchInfo info;
            benchmark::DoNotOptimize(v4_sjstrwildmatch(m.c_str(), name.c_str(), mode, &info));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Names().size()));
}

// The pre-search is set up once, before the loop, so its cost is left out. It must get the same
// mask and mode as the match calls that use it.
void WildMatchPre(benchmark::State& state, const char* mask, std::uint32_t mode)
{
    std::string m = SJ(mask);
    WildcmpPreSearch pre;
    v4_WildcmpPreSearch_Init(&pre);
    v4_WildcmpPreSearch_Set(&pre, m.c_str(), static_cast<std::uint32_t>(m.size()), mode);
    for (auto _ : state) {
        for (const std::string& name : Names()) {
            WildMatchInfo info;
            benchmark::DoNotOptimize(v4_sjstrwildmatch_pre(&pre, m.c_str(), name.c_str(), mode, &info));
        }
    }
    v4_WildcmpPreSearch_Done(&pre);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Names().size()));
}

BENCHMARK_CAPTURE(WildMatch, literal, "霞が関", 0x0000);
BENCHMARK_CAPTURE(WildMatch, asterisk, "霞*関", 0x0020);
BENCHMARK_CAPTURE(WildMatch, variants, "霞ヶ関三丁目", 0x03C0);
BENCHMARK_CAPTURE(WildMatch, best_of_all, "*丁*目*", 0x0022);
// Same mask and mode as the plain variants case, so the two results show what the pre-search
// gains.
BENCHMARK_CAPTURE(WildMatchPre, variants, "霞ヶ関三丁目", 0x03C0);

// Many asterisks against a long name: polynomial, not exponential.
void WildMatchManyAsterisks(benchmark::State& state)
{
    // The name has no b, so the match must fail after the asterisks have been tried. Naive
    // backtracking could place the 20 letters a in a name of 50 in about 4.7e13 ways; doubling the
    // length shows how the time really grows.
    std::string mask, name(static_cast<std::size_t>(state.range(0)), 'a');
    for (int i = 0; i < 20; ++i) mask += "*a";
    mask += "*b";
    for (auto _ : state) {
        WildMatchInfo info;
        benchmark::DoNotOptimize(v4_sjstrwildmatch(mask.c_str(), name.c_str(), 0x22, &info));
    }
}
BENCHMARK(WildMatchManyAsterisks)->Arg(50)->Arg(100)->Arg(200);

class PartFile {
public:
    explicit PartFile(std::size_t size)
    {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
        mPath = mDir / "bench.bin";
        FILE* f = fopen(mPath.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        mFd = open(mPath.c_str(), O_RDONLY);
    }
    // The descriptor is closed here, before mDir is destroyed; readers opened on fd() must be
    // closed earlier.
    ~PartFile() { close(mFd); }
    int fd() const { return mFd; }

private:
    testing_support::TempDir mDir;
    std::string mPath;
    int mFd = -1;
};

// Byte-by-byte field reads through a 4096-byte cache, the way town records are walked.
void ReaderFieldWalk(benchmark::State& state)
{
    PartFile file(1 << 20);
    for (auto _ : state) {
        ShareFILE* f = ShareFILE_OpenHandlePart(file.fd(), 4096, 0, 1 << 20);
        LErr err;
        LErr_Init(&err, nullptr);
        std::uint8_t b;
        std::uint16_t s;
        // A round takes 3 bytes. 1048576 is 3 * 349525 + 1, so the last round gets its single byte
        // but no short, and the loop ends without adding that byte.
        std::uint32_t sum = 0;
        while (shread_uchar(f, &b, &err) == 0 && shread_ushort_bigendian(f, &s, &err) == 0) sum += b + s;
        benchmark::DoNotOptimize(sum);
        ShareFILE_Close(f);
    }
    state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(ReaderFieldWalk);

// Two parts of one descriptor read alternately in records: every refill seeks.
void ReaderAlternateParts(benchmark::State& state)
{
    PartFile file(1 << 20);
    const auto record = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        ShareFILE* a = ShareFILE_OpenHandlePart(file.fd(), 2048, 0, 1 << 19);
        ShareFILE* b = ShareFILE_OpenHandlePart(file.fd(), 2048, 1 << 19, 1 << 19);
        // Holds one record, so the benchmark's argument must not exceed 256. With 200 a part of
        // 524288 bytes gives 2621 full records and 88 bytes over, and the incomplete read ends the
        // loop; 16 divides the part evenly.
        std::uint8_t buf[256];
        while (ShareFILE_Read(buf, record, 1, a) == 1 && ShareFILE_Read(buf, record, 1, b) == 1)
            benchmark::DoNotOptimize(buf[0]);
        ShareFILE_Close(a);
        ShareFILE_Close(b);
    }
    state.SetBytesProcessed(state.iterations() * (1 << 20));
}
BENCHMARK(ReaderAlternateParts)->Arg(16)->Arg(200);

}  // namespace
