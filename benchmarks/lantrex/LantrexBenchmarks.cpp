// Building, opening and searching a dictionary of national size. The lists are read from
// LANTREX_AREA_LIST and LANTREX_CORPORATE_LIST when set (the national lists in their published
// layout), else from the national lists the build converts into build/national-lists/ when they
// are there; otherwise a list of the same size and shape is generated: 47 prefectures, 1,880
// municipalities, 125,000 area rows (some codes shared by several towns, some towns with notes)
// and 22,000 corporate rows. The searches report their median and 95th and 99th percentiles
// per search (p50_us, p95_us, p99_us).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lantrex/engine/Lantrex.h"
#include "tests/support/TestSupport.h"
#include "tools/lantrex-mkdict/MkDict.h"

namespace {

// Gathers an area list and a corporate list, builds two dictionary files from them in a temporary
// folder, and times building, opening and searching. MakeLists() also picks the codes, addresses
// and company names that serve as queries, so the searches ask for things taken from the lists.
// Data() holds all this in one Fixture made on first use; Prepare() fills a record with its paths
// and settings, which must happen before Lantrex_Open. The search benchmarks then change just the
// query fields between searches and collect their own times in Percentiles.
const char* const kKanji[] = {"青", "赤", "石", "岩", "上", "大", "川", "北", "草", "黒", "小", "桜", "沢", "島",
                              "白", "杉", "高", "竹", "田", "千", "土", "東", "中", "西", "野", "橋", "浜", "原",
                              "宇", "平", "福", "藤", "松", "三", "南", "宮", "森", "山", "吉", "若"};
// The calls of name() pass the sizes of these tables as the literals 40 and 20, so a changed table
// needs changed calls.
const char* const kKana[] = {"ｱ", "ｲ", "ｳ", "ｴ", "ｵ", "ｶ", "ｷ", "ｸ", "ｹ", "ｺ", "ｻ", "ｼ", "ｽ", "ｾ", "ｿ", "ﾀ", "ﾁ", "ﾂ", "ﾃ", "ﾄ"};

// A file that can't be opened gives an empty string, not an error. Binary mode keeps any CR, which
// CollectAddresses drops itself.
std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Lists {
    std::string area, corporate;
    std::vector<std::string> codes;  // 7-digit codes that exist
    std::vector<std::string> addresses;  // prefecture, municipality and town of every 50th row
    std::vector<std::string> companies;  // the names of every 10th corporate row
    std::string source;
};

// Judges by the first 4096 bytes. The lead byte gives the length of a sequence, and a byte that
// can't lead, such as 0x88, settles the answer as no. Plain ASCII and empty text also give false,
// which does no harm because such text needs no conversion.
bool LooksUtf8(const std::string& s)
{
    size_t n = std::min<size_t>(s.size(), 4096), i = 0, multi = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0) return false;
        // The test on n lets a sequence cut off by the end of the window pass.
        for (size_t k = 1; k < len && i + k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        multi += len > 1;
        i += len;
    }
    return multi > 0;
}

// Columns 7 to 9 of every 50th row joined, without notes, in Shift-JIS.
void CollectAddresses(Lists& l)
{
    bool utf8 = LooksUtf8(l.area);
    std::istringstream in(l.area);
    std::string row;
    for (int i = 0; std::getline(in, row); ++i) {
        if (i % 50) continue;
        std::vector<std::string> f;
        std::string cur;
        bool quoted = false;
        // Splits at commas outside quotes and drops the quotes themselves, so "a,b",c gives the
        // two fields a,b and c.
        for (char ch : row) {
            if (ch == '"') quoted = !quoted;
            else if (ch == ',' && !quoted) f.push_back(cur), cur.clear();
            else if (ch != '\r') cur += ch;
        }
        f.push_back(cur);
        if (f.size() < 9) continue;
        std::string town = f[8];
        // The town is still in the list's own encoding here, so the notes stand as UTF-8 text and
        // as raw bytes. Everything from a note on is cut: 青赤（3丁目） becomes 青赤, and a town that
        // starts with a note ends up empty and is skipped.
        for (const char* note : {"（", "(", "以下に", "\x88\xc8\x89\xba", "\x81\x69"}) {
            size_t at = town.find(note);
            if (at != std::string::npos) town.erase(at);
        }
        if (town.empty()) continue;
        std::string a = f[6] + f[7] + town;
        l.addresses.push_back(utf8 ? testing_support::SJ(a) : a);
    }
}

// Column 3 (the name) of every 10th corporate row, in Shift-JIS.
void CollectCompanies(Lists& l)
{
    bool utf8 = LooksUtf8(l.corporate);
    std::istringstream in(l.corporate);
    std::string row;
    for (int i = 0; std::getline(in, row); ++i) {
        if (i % 10) continue;
        size_t a = row.find(',');
        // A missing comma leaves npos in a and then in b, so the one test on b covers rows with
        // too few columns.
        a = a == std::string::npos ? a : row.find(',', a + 1);
        size_t b = a == std::string::npos ? a : row.find(',', a + 1);
        if (b == std::string::npos) continue;
        std::string name = row.substr(a + 1, b - a - 1);
        name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
        if (name.empty()) continue;
        name = utf8 ? testing_support::SJ(name) : name;
        // BM_SearchCompanyName copies the name into the record without a check of its own, so this
        // limit bounds that copy. It applies to the converted name: 98 bytes are 49 double-byte
        // characters.
        if (name.size() <= 98) l.companies.push_back(name);
    }
}

// An area list named in the environment comes first, then the one in the build folder, then
// generated rows. The corporate list is read only together with an area list, so
// LANTREX_CORPORATE_LIST alone doesn't stop the generation.
Lists MakeLists()
{
    Lists l;
    const char* areaPath = std::getenv("LANTREX_AREA_LIST");
    const char* corpPath = std::getenv("LANTREX_CORPORATE_LIST");
    // The national lists of the build, converted from the postal data it fetched.
    static const std::string built = std::string(QM_BINARY_DIR) + "/national-lists/area.csv";
    // areaPath and corpPath may point into these two strings, so they must live as long as the
    // pointers are used.
    static const std::string builtCorp = std::string(QM_BINARY_DIR) + "/national-lists/corporate.csv";
    if (!areaPath && std::filesystem::exists(built)) {
        areaPath = built.c_str();
        if (!corpPath && std::filesystem::exists(builtCorp)) corpPath = builtCorp.c_str();
    }
    if (areaPath) {
        l.source = areaPath;
        l.area = ReadFile(areaPath);
        if (corpPath) l.corporate = ReadFile(corpPath);
        // Codes for the searches: column 3 of every 50th row.
        std::istringstream in(l.area);
        std::string row;
        for (int i = 0; std::getline(in, row); ++i) {
            size_t a = row.find(',');
            a = a == std::string::npos ? a : row.find(',', a + 1);
            if (i % 50 || a == std::string::npos) continue;
            std::string code;
            // Takes digits from the start of column 3 until there are seven, which steps over an
            // opening quote. A row that yields fewer adds no code.
            for (size_t k = a + 1; k < row.size() && code.size() < 7; ++k)
                if (row[k] >= '0' && row[k] <= '9') code += row[k];
            if (code.size() == 7) l.codes.push_back(code);
        }
        CollectAddresses(l);
        CollectCompanies(l);
        return l;
    }
    l.source = "generated lists";
    // The fixed seed gives the same draws in each run, so results can be compared. An added or
    // removed draw changes the names that follow it.
    std::mt19937 rng(7);
    auto name = [&](const char* const* pool, size_t n, int letters) {
        std::string s;
        for (int i = 0; i < letters; ++i) s += pool[rng() % n];
        return s;
    };
    char buf[64];
    int rows = 0;
    for (int p = 1; p <= 47; ++p) {
        std::string pk = name(kKanji, 40, 2) + "県", pn = name(kKana, 20, 4) + "ｹﾝ";
        for (int m = 1; m <= 40; ++m) {
            int jis = p * 1000 + 100 + m;
            std::string mk = name(kKanji, 40, 2) + "市", mn = name(kKana, 20, 3) + "ｼ";
            // 125000 / 1880 is 66, and 13 of the 40 municipalities get one more, which makes 2653
            // rows per prefecture and 124691 in all. The cap of 125000 in the loop is therefore
            // not reached with these numbers.
            int towns = 125000 / (47 * 40) + (m % 3 == 0 ? 1 : 0);
            for (int t = 0; t < towns && rows < 125000; ++t, ++rows) {
                // Town 8 of each nine reuses the code before it: with p = 1 and m = 1, t = 7 and t
                // = 8 both give 201007, printed as 0201007. As t stays below 1000, municipalities
                // don't run into each other, and the largest code, 9440066, fits seven digits.
                UInt32 zip = static_cast<UInt32>(p * 200000 + m * 1000 + (t % 9 == 8 ? t - 1 : t));
                std::snprintf(buf, sizeof buf, "%05d,\"%03d  \",\"%07u\",", jis, p * 10 + m % 10, zip);
                std::string town = name(kKanji, 40, 2 + static_cast<int>(rng() % 3));
                // The full-width bracket makes this a note that CollectAddresses removes again; t
                // = 17 gives （3丁目）.
                if (t % 17 == 0) town += "（" + std::to_string(t % 5 + 1) + "丁目）";
                l.area += std::string(buf) + "\"" + pn + "\",\"" + mn + "\",\"" + name(kKana, 20, 5) + "\",\"" + pk +
                          "\",\"" + mk + "\",\"" + town + "\",0,0,1,0,0,0\n";
                // Uses the code as written to the row, so a shared one is still found: t = 35 is
                // stored with the code of t = 34.
                if (t % 7 == 0) {
                    std::snprintf(buf, sizeof buf, "%07u", zip);
                    l.codes.push_back(buf);
                }
            }
        }
    }
    for (int c = 0; c < 22000; ++c) {
        // Repeats the municipality numbering of the area rows, so a corporate row belongs to a
        // municipality that exists there. c = 47 gives p = 1 and m = 2, hence 01102.
        int p = 1 + c % 47, m = 1 + (c / 47) % 40;
        std::snprintf(buf, sizeof buf, "%05d,\"", p * 1000 + 100 + m);
        std::string row = buf;
        // Area codes end at 40066 above p * 200000, so corporate codes starting at 100000 above it
        // can't collide with them. c / 47 reaches 468 at most and differs between rows of the same
        // prefecture.
        std::snprintf(buf, sizeof buf, "\",\"%07d\",\"%03d  \",", p * 200000 + 100000 + c / 47, p * 10);
        row += name(kKana, 20, 6) + "\",\"" + name(kKanji, 40, 4) + "株式会社\",\"県\",\"市\",\"町\",\"１－２" + buf +
               "\"局\",0,0,0\n";
        l.corporate += row;
    }
    CollectAddresses(l);
    CollectCompanies(l);
    return l;
}

// Times each search of a benchmark loop and reports the median and the 95th and 99th percentiles.
class Percentiles {
public:
    void Start() { mAt = std::chrono::steady_clock::now(); }
    // The clock is read before the time is stored, so growth of the vector doesn't count in the
    // interval. A call of Start() must come first.
    void Stop() { mTimes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - mAt).count()); }
    void Report(benchmark::State& state)
    {
        if (mTimes.empty()) return;
        std::sort(mTimes.begin(), mTimes.end());
        // Takes the sorted time at index q * size, rounded down and held to the last one. Ten
        // times give index 5 for the median and index 9, the slowest, for both p95 and p99.
        auto at = [&](double q) { return mTimes[std::min(mTimes.size() - 1, static_cast<size_t>(q * mTimes.size()))]; };
        state.counters["p50_us"] = at(0.50);
        state.counters["p95_us"] = at(0.95);
        state.counters["p99_us"] = at(0.99);
    }

private:
    std::chrono::steady_clock::time_point mAt;
    std::vector<double> mTimes;
};

// lists is declared first and so is complete before the constructor body builds from it. The
// messages are printed before a failed build aborts, so the reason can be seen.
struct Fixture {
    Lists lists = MakeLists();
    testing_support::TempDir dir;
    Fixture()
    {
        mkdict::DictBuilder b;
        b.AddAreaList(lists.area);
        b.AddCorporateList(lists.corporate);
        std::string main, corp;
        bool built = b.BuildMain(main) && b.BuildCorporate(corp);
        // Rows the builder refused, so a run on the published lists shows what it left out.
        const mkdict::Report& r = b.report();
        std::fprintf(stderr, "lists (%s): %u area rows, %u towns, %u corporate rows, %zu messages\n",
                     lists.source.c_str(), r.areaRows, r.towns, r.corporateRows, r.messages.size());
        for (size_t i = 0; i < r.messages.size() && i < 20; ++i) std::fprintf(stderr, "  %s\n", r.messages[i].c_str());
        if (!built) std::abort();
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a benchmark opens it.
        std::ofstream(dir / "Lantrex.dic", std::ios::binary).write(main.data(), static_cast<std::streamsize>(main.size()));
        std::ofstream(dir / "Zedrowin.dic", std::ios::binary).write(corp.data(), static_cast<std::streamsize>(corp.size()));
    }
};

Fixture& Data()
{
    static Fixture f;
    return f;
}

// Clears the whole record, so nothing of an earlier open remains. The path lengths go into single
// bytes, which limits a path to 255 bytes. BM_SearchAddress and BM_SearchCompanyName later replace
// options[6] and options[5].
void Prepare(PLantrex& rec)
{
    std::memset(&rec, 0, sizeof rec);
    std::string main = Data().dir / "Lantrex.dic", corp = Data().dir / "Zedrowin.dic";
    rec.mainPathLength = static_cast<UInt8>(main.size());
    std::memcpy(rec.mainPath, main.data(), main.size());
    rec.corpPathLength = static_cast<UInt8>(corp.size());
    std::memcpy(rec.corpPath, corp.data(), corp.size());
    rec.apiLevel = 33;
    KestraSearch& b = rec.search;
    b.mode = 2;
    b.requestKind = 1;
    b.levelSelector = 1;
    b.blockSize = 844;
    for (int i = 0; i < 5; ++i) b.options[i] = 1;
    b.options[5] = 2;
    b.options[6] = 4;
    b.options[7] = 1;
}

void BM_BuildFromNationalLists(benchmark::State& state)
{
    const Lists& l = Data().lists;
    for (auto _ : state) {
        mkdict::DictBuilder b;
        b.AddAreaList(l.area);
        b.AddCorporateList(l.corporate);
        std::string main, corp;
        benchmark::DoNotOptimize(b.BuildMain(main) && b.BuildCorporate(corp));
    }
}
// A build is long enough to be timed by a single iteration.
BENCHMARK(BM_BuildFromNationalLists)->Unit(benchmark::kSecond)->Iterations(1);

void BM_OpenAndClose(benchmark::State& state)
{
    PLantrex rec;
    // Makes the fixture now; otherwise the first Prepare() in the loop would build the dictionary
    // inside the timed part.
    Data();
    for (auto _ : state) {
        Prepare(rec);
        if (Lantrex_Open(&rec) != 0) state.SkipWithError("open failed");
        Lantrex_Close(&rec);
    }
}
BENCHMARK(BM_OpenAndClose)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SearchSevenDigitCode(benchmark::State& state)
{
    PLantrex rec;
    Prepare(rec);
    if (Lantrex_Open(&rec) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    const auto& codes = Data().lists.codes;
    size_t i = 0;
    Percentiles times;
    for (auto _ : state) {
        const std::string& c = codes[i++ % codes.size()];
        KestraSearch& b = rec.search;
        b.zipKind = 2;
        b.zipLength = static_cast<UInt8>(c.size());
        std::memcpy(b.zip, c.data(), c.size());
        times.Start();
        Lantrex_Search(&rec);
        times.Stop();
        // The codes come from the lists themselves, so a single miss counts as an error here,
        // unlike in the searches by address and name, which accept some.
        if (b.result != 0) state.SkipWithError("no hit");
    }
    times.Report(state);
    Lantrex_Close(&rec);
}
BENCHMARK(BM_SearchSevenDigitCode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A full kanji address (prefecture, municipality, town) as the application's settings search it.
void BM_SearchAddress(benchmark::State& state)
{
    PLantrex rec;
    Prepare(rec);
    if (Lantrex_Open(&rec) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    const auto& list = Data().lists.addresses;
    KestraSearch& b = rec.search;
    b.options[6] = static_cast<UInt8>(state.range(0));
    size_t i = 0, misses = 0;
    Percentiles times;
    for (auto _ : state) {
        const std::string& a = list[i++ % list.size()];
        b.zipKind = 0;
        b.zipLength = 0;
        b.kanjiLength = static_cast<UInt8>(std::min<size_t>(a.size(), sizeof b.kanji));
        // Addresses differ in length, so the field is cleared lest the end of a longer one stay
        // behind a shorter one.
        std::memset(b.kanji, 0, sizeof b.kanji);
        std::memcpy(b.kanji, a.data(), b.kanjiLength);
        times.Start();
        Lantrex_Search(&rec);
        times.Stop();
        if (b.result != 0) ++misses;
    }
    times.Report(state);
    // Up to a tenth may miss: of 1000 searches 100 misses pass and 101 are an error.
    if (misses * 10 > i) state.SkipWithError("addresses not found");
    Lantrex_Close(&rec);
}
BENCHMARK(BM_SearchAddress)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A company's name alone, with the corporate search, as lines (the list mode).
void BM_SearchCompanyName(benchmark::State& state)
{
    PLantrex rec;
    Prepare(rec);
    if (Lantrex_Open(&rec) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    const auto& names = Data().lists.companies;
    KestraSearch& b = rec.search;
    // Replaces the 2 set by Prepare(). The code and address are emptied once before the loop,
    // which then changes the name alone.
    b.options[5] = 1;
    b.zipKind = 0;
    b.zipLength = 0;
    b.kanjiLength = 0;
    std::memset(b.kanji, 0, sizeof b.kanji);
    size_t i = 0, misses = 0;
    Percentiles times;
    for (auto _ : state) {
        const std::string& n = names[i++ % names.size()];
        std::memset(b.corpName1, 0, sizeof b.corpName1);
        b.corpName1Length = static_cast<UInt8>(n.size());
        std::memcpy(b.corpName1, n.data(), n.size());
        times.Start();
        Lantrex_Search(&rec);
        times.Stop();
        if (b.result != 0) ++misses;
    }
    times.Report(state);
    if (misses * 10 > i) state.SkipWithError("companies not found");
    Lantrex_Close(&rec);
}
BENCHMARK(BM_SearchCompanyName)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
