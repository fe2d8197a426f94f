#pragma once
// Seeded mutations of sound files for the fuzz tests that stay in the suite: each runs a fixed
// number of them, then every input kept in its fixture folder (inputs that once brought a
// fault). QM_FUZZ_ITERATIONS makes a run longer, QM_FUZZ_SEED makes another one,
// QM_FUZZ_LAST names a file that receives each input before it is tried, so that the one a
// sanitizer stopped at can be kept as a fixture, and QM_FUZZ_SEEDS names a folder that
// receives the unmutated seeds (seed-0, seed-1...), to make fixtures from by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MacTypes.h"
#include "tests/support/TestSupport.h"

namespace testing_support {

inline int FuzzIterations(int inDefault)
{
    const char* env = std::getenv("QM_FUZZ_ITERATIONS");
    return env ? std::max(0, std::atoi(env)) : inDefault;
}

inline UInt32 FuzzSeed(UInt32 inDefault)
{
    const char* env = std::getenv("QM_FUZZ_SEED");
    return env ? static_cast<UInt32>(std::strtoul(env, nullptr, 0)) : inDefault;
}

class FuzzMutator {
public:
    explicit FuzzMutator(UInt32 inSeed) : rng(inSeed) {}

    UInt32 Below(UInt32 n) { return n ? static_cast<UInt32>(rng() % n) : 0; }
    bool Chance(UInt32 inN) { return Below(inN) == 0; }

    // One to four changes of the seed; others, when given, are spliced in now and then.
    std::string Mutate(const std::string& inSeed, const std::vector<std::string>* inOthers = nullptr)
    {
        std::string b = inSeed;
        const std::vector<size_t> numbers = NumberPlaces(b);
        for (int n = 1 + static_cast<int>(Below(4)); n > 0; --n) Change(b, numbers, inOthers);
        return b;
    }

    std::mt19937 rng;

private:
    // Where the seed holds a small big- or little-endian number: most counts, lengths, sizes
    // and places of these formats look like that, so wild values land on fields.
    static std::vector<size_t> NumberPlaces(const std::string& b)
    {
        std::vector<size_t> out;
        const auto* p = reinterpret_cast<const UInt8*>(b.data());
        for (size_t i = 0; i + 2 <= b.size(); ++i) {
            const UInt32 be16 = (p[i] << 8) | p[i + 1], le16 = (p[i + 1] << 8) | p[i];
            if ((be16 != 0 && be16 < 0x2000) || (le16 != 0 && le16 < 0x2000)) out.push_back(i);
        }
        return out;
    }

    UInt32 Wild()
    {
        static const UInt32 values[] = {0,          1,          2,          0x7F,       0x80,       0xFF,
                                        0x100,      0x7FFF,     0x8000,     0x80FF,     0xFFFF,     0x10000,
                                        0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x00FFFFFF, 0x01000000,
                                        0x40000000, 0x3FFF,     0xC000,     0x2000,     0x1000,     0x8001};
        if (Chance(4)) return static_cast<UInt32>(rng());
        return values[Below(sizeof values / sizeof values[0])];
    }

    void Put(std::string& b, size_t at, UInt32 v, int width, bool big)
    {
        if (at + width > b.size()) return;
        for (int k = 0; k < width; ++k) {
            const int shift = big ? 8 * (width - 1 - k) : 8 * k;
            b[at + k] = static_cast<char>(v >> shift);
        }
    }

    void Change(std::string& b, const std::vector<size_t>& numbers, const std::vector<std::string>* others)
    {
        if (b.empty()) {
            b.push_back(static_cast<char>(rng()));
            return;
        }
        const size_t size = b.size();
        const auto place = [&](int width) -> size_t {
            if (!numbers.empty() && !Chance(4)) {
                // The number's low bytes end where the small value ended.
                const size_t at = numbers[Below(static_cast<UInt32>(numbers.size()))];
                const size_t end = at + 2;
                const size_t start = end >= static_cast<size_t>(width) ? end - width : 0;
                // Earlier changes of this round may have made the bytes shorter.
                if (start + width <= size) return start;
            }
            return Below(static_cast<UInt32>(size));
        };
        switch (Below(12)) {
        case 0: b[Below(static_cast<UInt32>(size))] ^= static_cast<char>(1u << Below(8)); break;
        case 1: b[Below(static_cast<UInt32>(size))] = static_cast<char>(rng()); break;
        case 2: b[std::min(place(1), size - 1)] = static_cast<char>(Wild()); break;
        case 3: Put(b, place(2), Wild(), 2, true); break;
        case 4: Put(b, place(4), Wild(), 4, true); break;
        case 5: Put(b, place(2), Wild(), 2, false); break;
        case 6: Put(b, place(4), Wild(), 4, false); break;
        case 7: {  // a little more or less
            const size_t at = place(2);
            if (at + 2 <= size) {
                const UInt32 v = ((static_cast<UInt8>(b[at]) << 8) | static_cast<UInt8>(b[at + 1])) +
                                 static_cast<UInt32>(static_cast<int>(Below(33)) - 16);
                Put(b, at, v, 2, true);
            }
            break;
        }
        case 8: {  // bytes inserted
            std::string more(1 + Below(Chance(4) ? 256 : 8), '\0');
            for (char& c : more) c = static_cast<char>(Chance(2) ? 0 : rng());
            b.insert(Below(static_cast<UInt32>(size + 1)), more);
            break;
        }
        case 9: {  // a stretch removed, or the end cut off
            const size_t at = Below(static_cast<UInt32>(size));
            b.erase(at, Chance(3) ? std::string::npos : 1 + Below(static_cast<UInt32>(std::min<size_t>(64, size - at))));
            break;
        }
        case 10: {  // a stretch repeated elsewhere
            const size_t from = Below(static_cast<UInt32>(size));
            const size_t n = 1 + Below(static_cast<UInt32>(std::min<size_t>(128, size - from)));
            b.insert(Below(static_cast<UInt32>(size + 1)), b.substr(from, n));
            break;
        }
        default: {  // the start of this one and the rest of another
            if (!others || others->empty()) {
                b.resize(Below(static_cast<UInt32>(size + 1)));
                break;
            }
            const std::string& o = (*others)[Below(static_cast<UInt32>(others->size()))];
            if (o.empty()) break;
            const size_t cut = Below(static_cast<UInt32>(size)), from = Below(static_cast<UInt32>(o.size()));
            b = b.substr(0, cut) + o.substr(from);
            break;
        }
        }
    }
};

// The inputs kept in tests/fixtures/<folder>, in name order.
inline std::vector<std::string> KeptFuzzInputs(std::string_view inFolder)
{
    std::vector<std::filesystem::path> paths;
    const std::filesystem::path dir = FixturePath(inFolder);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(ReadAll(p.string()));
    return out;
}

// Tries every kept input of the folder, then the given number of mutations of the seeds (taken
// in turn); answers how many inputs were tried.
inline int RunFuzz(const std::vector<std::string>& inSeeds, std::string_view inKeptFolder, int inIterations,
                   UInt32 inSeed, const std::function<void(const std::string&)>& inTry)
{
    const char* last = std::getenv("QM_FUZZ_LAST");
    const auto attempt = [&](const std::string& input) {
        if (last) WriteAll(last, input);
        inTry(input);
    };
    if (const char* folder = std::getenv("QM_FUZZ_SEEDS"))
        for (size_t i = 0; i < inSeeds.size(); ++i) WriteAll(std::string(folder) + "/seed-" + std::to_string(i), inSeeds[i]);
    int tried = 0;
    for (const std::string& kept : KeptFuzzInputs(inKeptFolder)) {
        attempt(kept);
        ++tried;
    }
    FuzzMutator m(FuzzSeed(inSeed));
    const int n = FuzzIterations(inIterations);
    for (int i = 0; i < n && !inSeeds.empty(); ++i) {
        attempt(m.Mutate(inSeeds[static_cast<size_t>(i) % inSeeds.size()], &inSeeds));
        ++tried;
    }
    return tried;
}

// That the mutations reached inputs that were taken (more than one in twenty) and inputs that
// were refused; short runs (QM_FUZZ_ITERATIONS) are not judged.
inline void ExpectFuzzReach(int inTaken, int inTried)
{
    if (inTried < 100) return;
    EXPECT_GT(inTaken, inTried / 20) << "few mutations make inputs that are taken";
    EXPECT_LT(inTaken, inTried) << "no mutation made an input that is refused";
}

}  // namespace testing_support
