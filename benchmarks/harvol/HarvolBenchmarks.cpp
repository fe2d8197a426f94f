// Searches over a dictionary of national size: 47 prefectures, 40 renamed municipalities each,
// 25 towns each.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "harvol/Harvol.h"
#include "tests/support/TestSupport.h"
#include "tools/harvol-mkdict/HarvolDicWriter.h"

namespace {

// Builds one dictionary in a temporary folder, then times searches by a municipality's former name
// and the opening of that dictionary. Dic() makes the shared Dictionary on its first call, ahead
// of the timed loop, so the build stays out of the results. The search benchmarks place their text
// in the shared record with Set() and look at exitCode after the loop, while BM_Open opens a
// second record of its own.
const char* const kLetters[] = {"青", "赤", "石", "岩", "上", "大", "川", "北", "草", "黒", "小", "桜", "沢", "島", "白",
                                "杉", "高", "竹", "田", "千", "土", "東", "中", "西", "野", "橋", "浜", "原", "宇",
                                "平", "福", "藤", "松", "三", "南", "宮", "森", "山", "吉", "若"};

// Prefectures begin with different letters, as real ones mostly do.
std::string Prefecture(int p) { return std::string(kLetters[(p * 7) % 40]) + std::to_string(p) + "県"; }

struct Dictionary {
    testing_support::TempDir dir;
    Harvol rec{};
    std::string address, company;

    Dictionary()
    {
        // The 47000 rows get distinct numbers because m * 25 + t stays within 0 to 999: p = 23, m
        // = 11, t = 7 is 桜新23市田町7 with 1000000 + 23000 + 275 + 7 = 1023282.
        std::string list;
        for (int p = 0; p < 47; ++p)
            for (int m = 0; m < 40; ++m)
                for (int t = 0; t < 25; ++t)
                    list += Prefecture(p) + "," + kLetters[m] + "旧" + std::to_string(p) + "市," +
                            kLetters[m] + "新" + std::to_string(p) + "市," + kLetters[(m + t) % 40] + "町" +
                            std::to_string(t) + ",,1,," + std::to_string(1000000 + p * 1000 + m * 25 + t) + "\n";
        std::vector<harvol_mkdict::Entry> entries;
        std::string bytes, error;
        harvol_mkdict::ParseList(list, entries, error);
        harvol_mkdict::BuildDictionary(entries, harvol_mkdict::Options{}, bytes, error);
        harvol_mkdict::WriteDictionary(dir.path(), bytes, error);
        std::memcpy(rec.path.text, dir.path().data(), dir.path().size());
        rec.pathLength = static_cast<UInt8>(dir.path().size());
        rec.apiLevel = 30;
        Harvol_Open(&rec);
    }
    ~Dictionary() { Harvol_Close(&rec); }

    // The record refers to the characters of address and company, so both are members that outlive
    // the searches. Assigning a new text can move the buffer, hence the fresh reference.
    void Set(const std::string& utf8)
    {
        address = testing_support::SJ(utf8);
        rec.search.s30.addressMax = 200;
        rec.search.s30.address = Harvol_Reference(&rec, address.c_str());
        rec.search.s30.companyMax = 0;
        rec.search.s30.company = Harvol_Reference(&rec, company.c_str());
    }
};

Dictionary& Dic()
{
    static Dictionary d;
    return d;
}

void BM_FormerNameWithPrefecture(benchmark::State& state)
{
    Dictionary& d = Dic();
    d.Set(Prefecture(23) + "桜旧23市田町7-1-2");
    for (auto _ : state) benchmark::DoNotOptimize(Harvol_Search(&d.rec));
    if (d.rec.search.s30.exitCode != 0) state.SkipWithError("not found");
}
BENCHMARK(BM_FormerNameWithPrefecture);

void BM_FormerNameAlone(benchmark::State& state)
{
    Dictionary& d = Dic();
    d.Set("桜旧23市田町7-1-2");
    for (auto _ : state) benchmark::DoNotOptimize(Harvol_Search(&d.rec));
    if (d.rec.search.s30.exitCode != 0) state.SkipWithError("not found");
}
BENCHMARK(BM_FormerNameAlone);

void BM_Open(benchmark::State& state)
{
    Dictionary& d = Dic();
    for (auto _ : state) {
        Harvol rec{};
        // Takes over the first 145 bytes of the opened record; the rest stays zero from the
        // initializer.
        std::memcpy(&rec, &d.rec, 145);
        rec.apiLevel = 30;
        benchmark::DoNotOptimize(Harvol_Open(&rec));
        Harvol_Close(&rec);
    }
}
BENCHMARK(BM_Open);

}  // namespace
