// A record-field fuzzer over the exported functions: the dictionaries are sound, the caller's
// record is not. Each run fills a record the way the application does, sets one to a few of its
// fields to wild values, and calls the functions in random order, reading back everything the
// library publishes within the lengths it states. Longer runs: QM_FUZZ_ITERATIONS, other runs:
// QM_FUZZ_SEED.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>

#include "platform/core/Endian.h"
#include "tests/lantrex/engine/LantrexSupport.h"

using namespace lantrex_test;
using testing_support::SJ;
using testing_support::TempDir;

namespace {

// Reads every byte of [p, p + n): a short or stale buffer shows under the sanitizers.
unsigned Touch(const void* p, size_t n)
{
    unsigned sum = 0;
    // The volatile pointer keeps the reads real: without it the compiler could merge or drop them,
    // and a buffer shorter than stated would go unnoticed.
    auto* b = static_cast<const volatile UInt8*>(p);
    for (size_t i = 0; i < n; ++i) sum += b[i];
    return sum;
}

// Reads a published text of `length` bytes, when its reference resolves.
unsigned TouchText(const PLantrex& rec, UInt32 ref, size_t length)
{
    const void* p = Lantrex_Resolve(&rec, ref);
    // A reference that does not resolve counts as nothing to read, not as a failure, because wild
    // and outdated references are part of what the runs produce.
    return p ? Touch(p, length) : 0;
}

// Reads one company record: the struct as a whole, then its texts by the lengths stated beside
// their references. A reference that does not resolve gives 0 without a failure, so callers may
// pass the corporate field of a line without asking first whether it names a company.
unsigned TouchHozin(const PLantrex& rec, UInt32 ref)
{
    auto* h = static_cast<const PubHozin*>(Lantrex_Resolve(&rec, ref));
    if (!h) return 0;
    unsigned sum = Touch(h, sizeof *h);
    EXPECT_LE(h->oldZipLength, sizeof h->oldZip);
    EXPECT_LE(h->zipLength, sizeof h->zip);
    for (const PubHozinText& t : h->text) {
        // The bound is strict: 99 bytes is the longest text accepted here, and a stated length of
        // 100 already fails.
        EXPECT_LT(t.length, 100);
        sum += TouchText(rec, t.text, t.length);
    }
    return sum;
}

// The list elements of a published list: their 70-byte heads and the texts they name.
unsigned TouchLines(const PLantrex& rec, UInt32 listRef, UInt16 count)
{
    auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&rec, listRef));
    if (!list) return 0;
    // The reference array is read to its full count before any entry is followed, so a count
    // larger than the array shows here and not inside an element.
    unsigned sum = Touch(list, count * sizeof(UInt32));
    for (UInt16 i = 0; i < count; ++i) {
        auto* e = static_cast<const KestraListElement*>(Lantrex_Resolve(&rec, list[i]));
        // The list reference itself may be outdated, but once it resolves, the entries within its
        // count must resolve too.
        EXPECT_NE(e, nullptr);
        if (!e) continue;
        KestraListElement head{};
        // Only the first 70 bytes leave the published element; the rest of the local struct stays
        // zero. A field used below that lay past byte 70 would therefore read as zero, not as what
        // the library wrote.
        std::memcpy(&head, e, 70);
        EXPECT_LE(head.oldZipLength, sizeof head.oldZip);
        EXPECT_LE(head.zipLength, sizeof head.zip);
        // The text is read through its reference further down, yet its length must also fit the
        // element's own buffer. The expectation records a failure and goes on, so the read still
        // happens with the length as stated.
        EXPECT_LE(head.kanjiLength, sizeof head.kanjiBuffer);
        EXPECT_LE(head.kanaLength, sizeof head.kanaBuffer);
        EXPECT_LE(head.romajiLength, sizeof head.romajiBuffer);
        sum += TouchText(rec, head.kanjiText, head.kanjiLength);
        sum += TouchText(rec, head.kana, head.kanaLength);
        sum += TouchText(rec, head.romaji, head.romajiLength);
        if (head.restValid) sum += TouchText(rec, head.rest, head.restOffset + head.restLength);
        sum += TouchHozin(rec, head.corporate);
    }
    return sum;
}

// The tree elements of a published array: their 150-byte heads and the texts they name.
unsigned TouchElements(const PLantrex& rec, UInt32 listRef, UInt16 count)
{
    auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&rec, listRef));
    if (!list) return 0;
    unsigned sum = Touch(list, count * sizeof(UInt32));
    for (UInt16 i = 0; i < count; ++i) {
        auto* e = static_cast<const KestraElement*>(Lantrex_Resolve(&rec, list[i]));
        EXPECT_NE(e, nullptr);
        if (!e) continue;
        // The head is touched as a block first, so an element shorter than 150 bytes shows here,
        // before its fields are used.
        sum += Touch(e, 150);
        EXPECT_LE(e->oldZipLength, sizeof e->oldZip);
        EXPECT_LE(e->zipLength, sizeof e->zip);
        sum += TouchText(rec, e->kanjiText, e->kanjiLength);
        sum += TouchText(rec, e->kana, e->kanaLength);
        sum += TouchText(rec, e->romaji, e->romajiLength);
    }
    return sum;
}

// Follows what a search block publishes: the four tree levels, the exception lists, the address
// and company lines and the two company arrays. It is also called after a compaction and after an
// open that may have failed, so dead references are normal and skipped; only a reference that
// still resolves is held to its count.
unsigned TouchResults(const PLantrex& rec)
{
    const KestraSearch* b = Lantrex_SearchBlock(const_cast<PLantrex*>(&rec));
    KestraSearch copy;
    // The walk works on a local copy, so the references and counts it pairs up come from the same
    // moment.
    std::memcpy(&copy, b, sizeof copy);
    unsigned sum = 0;
    for (int l = 0; l < 4; ++l) sum += TouchElements(rec, copy.level[l].list, copy.level[l].count);
    sum += TouchElements(rec, copy.exceptList, copy.exceptCount);
    sum += TouchLines(rec, copy.lines, copy.lineCount);
    sum += TouchLines(rec, copy.exceptLines, copy.exceptLineCount);
    sum += TouchLines(rec, copy.corpLines, copy.corpLineCount);
    const std::pair<UInt32, UInt16> arrays[] = {{V(copy.corpArray0), V(copy.corpArray0Count)},
                                                {V(copy.corpArray1), V(copy.corpArray1Count)}};
    for (auto [ref, count] : arrays) {
        auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&rec, ref));
        if (!list) continue;
        sum += Touch(list, count * sizeof(UInt32));
        // These arrays hold references to company records directly, with no line element in
        // between, so the entries go straight to TouchHozin.
        for (UInt16 i = 0; i < count; ++i) sum += TouchHozin(rec, list[i]);
    }
    return sum;
}

// The closed set of result codes a search may leave in the block. Search checks it after its call
// whatever the return value was, so a code added to the library must be added here or the fuzzer
// fails on it.
bool IsDocumentedResult(UInt16 r)
{
    switch (r) {
    case kLantrexResultOK:
    case kLantrexResultFailure:
    case kLantrexResultNoHit:
    case kLantrexResultTooMany:
    case kLantrexResultNoMemory:
    case kLantrexResultReadError:
    case kLantrexResultBadLevel:
    case kLantrexResultNotServed: return true;
    default: return false;
    }
}

// Key texts the generator picks from, in Shift-JIS.
struct Corpus {
    // Shared key texts for both valid and wild fields. Kanji, kana and company names pass through
    // SJ; the romaji, postal codes and telephone numbers are plain ASCII, whose bytes are used as
    // they stand.
    std::vector<std::string> kanji, kana, romaji, zip, tel, corp;
    Corpus()
    {
        for (const char* t : {"東京都千代田区丸の内", "丸の内", "北海道*", "*", "北海道札幌市中央区", "東京都千代田区",
                              "札幌市北区あいの里一条", "山梨県南都留郡富士河口湖町船津", "大通西", "東京都？",
                              "東京都千代田区永田町１丁目７－１", "千代田区*丸*", "?", "**", "東京",
                              "長野県北佐久郡軽井沢町", "東京都港区芝公園", "滋賀県犬上郡多賀町一円", "北海道札幌市北区北十一条西",
                              "東京都西多摩郡檜原村", "北海道札幌市中央区新町", "磯谷郡*"})
            kanji.push_back(SJ(t));
        for (const char* t : {"ﾏﾙﾉｳﾁ", "ﾎｯｶｲﾄﾞｳ", "ｻｯﾎﾟﾛｼｷﾀｸ", "ﾄｳｷｮｳﾄﾁﾖﾀﾞｸ", "ｵｵ*", "*", "ﾌﾅﾂ", "ｷﾀ11ｼﾞｮｳﾆｼ", "ﾅｶﾞﾉｹﾝｷﾀｻｸｸﾞﾝ*"}) kana.push_back(SJ(t));
        romaji = {"TOKYO TO CHIYODA KU", "MARUNOUCHI", "HOKKAIDO*", "*", "SAPPORO SHI CHUO KU ASAHIGAOKA", "N*"};
        // Whole codes, codes with a hyphen, beginnings of codes and wildcards. 0600042 is dropped
        // and 0600099 added by the second folder's difference dictionary, so the same key meets
        // different contents depending on the folder.
        zip = {"0600042", "0028071", "1008960", "100", "10001", "0*", "*", "060-0042", "1?0", "4010301", "1000014",
               "100-0", "10", "1", "0600000", "1008962", "3890102", "0600099", "5220341", "38901"};
        tel = {"03", "0-3", "04992", "0555", "0*", "0", "06"};
        for (const char* t : {"衆議院", "ｼ*", "上智大学", "*", "北海道庁", "株式会社*", "ﾄｳｷﾖｳ*", "参議院", "ｻﾝｷﾞｲﾝ"}) corp.push_back(SJ(t));
    }
};

class RecordFuzz : public ::testing::Test {
protected:
    // Builds the three folders once for the suite: 0 the plain set, 1 the same lists with a
    // difference dictionary on top, 2 a set from other lists. The fuzzer remembers expected
    // results by folder path, so the contents must not change while a test runs.
    static void SetUpTestSuite()
    {
        // The loop variable is a reference to the array's pointer; a plain copy would leave the
        // static array null and lose the folders.
        for (auto*& d : folders) d = new TempDir;
        TempDir& plain = *folders[0];
        BuildFixtureDictionaries(plain.path(), "lantrex/area-sjis.csv", true, "lantrex/telephone.txt",
                                 "lantrex/romaji-names.csv");
        // The same with a difference dictionary that drops 060-0042, adds a town, and withdraws
        // the main one's fourth direct position.
        TempDir& merged = *folders[1];
        BuildFixtureDictionaries(merged.path(), "lantrex/area-sjis.csv", true, "lantrex/telephone.txt",
                                 "lantrex/romaji-names.csv");
        std::string area = ReadFile(testing_support::FixturePath("lantrex/area-sjis.csv"));
        // Cuts out the whole row that holds the code: from just after the preceding newline up to
        // and including its own. A row starting at 120 with its newline at 199 gives 199 + 1 - 120
        // = 80 bytes. For a row at the very start, rfind returns npos and the + 1 wraps it to 0.
        size_t at = area.rfind('\n', area.find("0600042")) + 1;
        area.erase(at, area.find('\n', at) + 1 - at);
        // The + 1 steps over the newline that was matched, so the new row goes in directly before
        // the first row starting with 01102 and ends with its own line break.
        area.insert(area.find("\n01102") + 1,
                    SJ("01101,\"060  \",\"0600099\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ\",\"ﾝﾏﾁ\",\"北海道\",\"札幌市中央区\","
                       "\"新町\",0,0,0,0,0,0\r\n"));
        mkdict::DictBuilder d;
        d.SetDate(20261201);
        d.AddAreaList(area);
        std::string diff;
        // A failed assertion returns from the set-up at once, leaving the difference dictionary
        // and the third folder unwritten.
        ASSERT_TRUE(d.BuildMain(diff));
        // The size is taken before the byte is appended, so this word holds the offset at which
        // that byte lands: an image of 5000 bytes stores 5000 and becomes a file of 5001.
        // Appending first would make the word point one past the byte.
        endian::WriteLE32(&diff[216], static_cast<UInt32>(diff.size()));
        endian::WriteLE32(&diff[220], 1);
        diff += '\x10';
        // FillOpen names only Lantrex.dic and Zedrowin.dic in the record, so nothing the caller
        // passes points at this file; its name and its place beside them must stay as they are.
        WriteFile(merged / "vroksb.dic", diff);
        // Other names: counties, wards, companies grouped by town.
        mkdict::DictBuilder n;
        n.SetDate(20261201);
        n.SetCorporateGroupsByTown(true);
        n.AddAreaList(ReadFile(testing_support::FixturePath("lantrex/area-names.csv")));
        n.AddAreaList(ReadFile(testing_support::FixturePath("lantrex/area-county-villages.csv")));
        n.AddTelephoneList(ReadFile(testing_support::FixturePath("lantrex/telephone.txt")));
        n.AddRomajiList(ReadFile(testing_support::FixturePath("lantrex/romaji-names.csv")));
        n.AddCorporateList(ReadFile(testing_support::FixturePath("lantrex/corporate.csv")));
        n.AddCorporateList(ReadFile(testing_support::FixturePath("lantrex/corporate-grouped.csv")));
        std::string main, corp;
        ASSERT_TRUE(n.BuildMain(main) && n.BuildCorporate(corp));
        WriteFile(*folders[2] / "Lantrex.dic", main);
        WriteFile(*folders[2] / "Zedrowin.dic", corp);
    }
    static void TearDownTestSuite()
    {
        for (auto*& d : folders) {
            delete d;
            d = nullptr;
        }
    }
    // The folder paths for RecordFuzzer. Call it only after the suite's set-up, since the pointers
    // are null until then.
    static std::vector<std::string> Folders()
    {
        std::vector<std::string> out;
        for (auto* d : folders) out.push_back(d->path());
        return out;
    }
    static TempDir* folders[3];
};
TempDir* RecordFuzz::folders[3] = {};

// The source of the fuzzer's random choices. The engine's sequence is fixed by its seed, and the
// draws reduce it by hand instead of using the standard distributions, whose results differ
// between libraries. Adding or removing one draw changes whatever follows it, so a seed noted
// earlier then leads to a different run.
class Generator {
public:
    explicit Generator(unsigned seed) : rng(seed) {}

    // A number from 0 to n - 1: Below(6) gives 0 to 5. For n = 0 it returns 0 and draws nothing,
    // which also avoids a division by zero.
    UInt32 Below(UInt32 n) { return n ? static_cast<UInt32>(rng() % n) : 0; }
    // True about once in inN draws: Chance(4) is a quarter, Chance(1) is certain.
    bool Chance(UInt32 inN) { return Below(inN) == 0; }
    template <class T>
    const T& Pick(const std::vector<T>& v) { return v[Below(static_cast<UInt32>(v.size()))]; }

    // Random bytes biased towards Shift-JIS: lead bytes (some alone at the end), half-width
    // kana, wildcards, digits, hyphens, NULs.
    std::string Noise(size_t n)
    {
        std::string s;
        while (s.size() < n) {
            switch (Below(9)) {
            // Lead bytes 0x81 to 0x9F with second bytes 0x40 to 0xFC. That range includes 0x7F,
            // which is no valid second byte, so even the well-formed branch now and then gives a
            // broken pair.
            case 0: s += static_cast<char>(0x81 + Below(0x1F)); s += static_cast<char>(0x40 + Below(0xBD)); break;
            case 1: s += static_cast<char>(0xE0 + Below(0x10)); s += static_cast<char>(0x40 + Below(0xBD)); break;
            case 2: s += static_cast<char>(0xA1 + Below(0x3F)); break;
            case 3: s += Chance(2) ? '*' : '?'; break;
            case 4: s += static_cast<char>('0' + Below(10)); break;
            case 5: s += Chance(2) ? '-' : ' '; break;
            case 6: s += static_cast<char>(0x81 + Below(0x7E)); break;  // a lone lead byte or worse
            // The string counts the NUL as an ordinary byte, so a field can end early in its
            // middle with more text behind it.
            case 7: s += '\0'; break;
            default: s += static_cast<char>(Below(256)); break;
            }
        }
        // The two-byte branches can overshoot n by one; the cut brings the text back to n and may
        // leave a lead byte alone at the end.
        s.resize(n);
        return s;
    }

    // A text field: mostly one of the corpus texts, sometimes noise, with its length byte mostly
    // right and sometimes wild (0, beyond the field, 255, past a NUL-less field's end).
    void Text(UInt8& length, char* field, size_t size, const std::vector<std::string>& corpus, bool wild)
    {
        std::memset(field, 0, size);
        std::string t;
        // A field that is not wild takes the first branch, which leaves it empty about one time in
        // three and otherwise uses a corpus text. Only wild fields reach the other branches.
        switch (wild ? Below(6) : 0) {
        case 0: t = Chance(3) ? std::string() : Pick(corpus); break;
        case 1: t = Noise(1 + Below(static_cast<UInt32>(size))); break;
        case 2: t = Pick(corpus) + Pick(corpus) + Noise(Below(4)); break;
        case 3: t = Noise(size); break;  // fills the field, no NUL
        case 4: t = std::string(size, '*'); break;
        default: t = std::string(1, static_cast<char>(0x81 + Below(0x1F))); break;
        }
        // Joined corpus texts can be longer than the field, so the copy is clipped to its size.
        // The clip goes by bytes and may split a two-byte character.
        size_t n = std::min(t.size(), size);
        std::memcpy(field, t.data(), n);
        length = static_cast<UInt8>(n);
        // Up to here the length is honest. About half of the wild fields now get a length that
        // need not match their bytes, which stay as written.
        if (wild && Chance(2)) {
            // The list gathers lengths around the 100-byte text fields and at the ends of the byte
            // range. Its elements are one byte wide, so sizeof is also their number; a wider type
            // would need a division.
            static const UInt8 lengths[] = {0, 1, 2, 99, 100, 101, 128, 200, 254, 255};
            length = Chance(2) ? lengths[Below(sizeof lengths)] : static_cast<UInt8>(Below(256));
        }
    }

    std::mt19937 rng;
};

// One record and the caller-owned texts its path references point at.
struct Caller {
    // The record has a heap block of its own, so an access past its end shows under the address
    // sanitizer.
    std::unique_ptr<PLantrex> rec = std::make_unique<PLantrex>();
    // Path fields may refer to these texts by address. Each string sits behind its own pointer
    // because a growing vector would move the string objects, and with them short texts stored
    // inside.
    std::vector<std::unique_ptr<std::string>> held;
    std::vector<UInt32> lastRefs;  // lists of the last search
    // CheckCanonical compares only while this holds. Closing the record, changing its API level to
    // anything but 33 or overwriting its session or engine word ends it until the next sound open.
    bool sane = false;             // opened soundly and left sound since

    // The record must start as zeros: when an iteration uses one record only, the destructor still
    // closes the second, which was never opened.
    Caller() { std::memset(rec.get(), 0, sizeof(PLantrex)); }
    // The close runs before the members are destroyed, so the record and the texts its paths refer
    // to are still there while the library lets go.
    ~Caller() { Lantrex_Close(rec.get()); }
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;
    KestraSearch* Block() { return Lantrex_SearchBlock(rec.get()); }
};

// Drives the run: Run opens records and draws the steps, the step methods make one call each and
// check its outcome, and CheckCanonical compares a used record with a fresh one. One generator
// feeds them all, so on one build the seed, the folders and the iteration count settle what
// happens.
class RecordFuzzer {
public:
    RecordFuzzer(unsigned seed, std::vector<std::string> folderPaths) : g(seed), folders(std::move(folderPaths))
    {
    }

    // Fills a path field; true when the field was made wild.
    bool Path(Caller& c, UInt8& length, char* field, const std::string& path, bool wild)
    {
        // The field must be at least 128 bytes, the size assumed here and in the branches that
        // fill it.
        std::memset(field, 0, 128);
        UInt32 kind = wild ? g.Below(8) : 0;
        switch (kind) {
        case 0: Lookup::SetPath(length, field, path); break;
        case 1: length = 0; break;
        case 2: {  // by reference to a caller's text
            c.held.push_back(std::make_unique<std::string>(path));
            UInt32 ref = Lantrex_Reference(c.rec.get(), c.held.back()->c_str());
            // A length of 255 marks the field's first four bytes as a reference to a text instead
            // of the path itself. The text is put into held first, so it outlives the open.
            length = 255;
            std::memcpy(field, &ref, 4);
            break;
        }
        case 3: {  // by a reference nobody gave
            length = 255;
            // Half of these are small numbers from 0 to 7, the other half any 32-bit value.
            UInt32 ref = g.Chance(2) ? g.Below(8) : static_cast<UInt32>(g.rng());
            std::memcpy(field, &ref, 4);
            break;
        }
        case 4:  // a NUL-less field with a length beyond it
            std::memset(field, 'a', 128);
            // This gives 129 to 254: beyond the field, yet short of 255, which would turn the
            // field into a reference.
            length = static_cast<UInt8>(129 + g.Below(126));
            break;
        case 5:  // the real path with a length beyond it
            Lookup::SetPath(length, field, path);
            // From one past the real length up to 254. A path of 60 bytes gives 61 + Below(194),
            // that is 61 to 254, so the 255 mark is again left out.
            length = static_cast<UInt8>(length + 1 + g.Below(static_cast<UInt32>(254 - length)));
            break;
        case 6: {  // noise
            std::string n = g.Noise(128);
            std::memcpy(field, n.data(), 128);
            length = static_cast<UInt8>(g.Below(256));
            break;
        }
        default:  // the folder alone, or a folder with a trailing separator
            // For "/tmp/x/Lantrex.dic" the last slash is at 6, so the path becomes "/tmp/x", or
            // "/tmp/x/" when the 1 is added.
            Lookup::SetPath(length, field, path.substr(0, path.rfind('/') + (g.Chance(2) ? 1 : 0)));
            break;
        }
        // A wild request can still draw kind 0, which writes the proper path; the field then
        // counts as sound and the open is expected to succeed.
        return kind != 0;
    }

    // Fills a fresh record the way the application does, a few fields made wild.
    bool FillOpen(Caller& c, const std::string& folder)
    {
        // On a record that is still open this wipes the handles too, so the open that follows sees
        // a record that knows of no earlier one.
        std::memset(c.rec.get(), 0, sizeof(PLantrex));
        PLantrex& r = *c.rec;
        r.apiLevel = g.Chance(4) ? static_cast<UInt16>(g.Below(61)) : 33;
        if (g.Chance(40)) r.apiLevel = static_cast<UInt16>(g.rng());
        // Judged by the value and not by the draw, since the random level can come out as 33 as
        // well.
        bool wild = r.apiLevel != 33;
        // The |= evaluates its right side in any case. A short-circuiting || would skip the call
        // once wild is true and leave the path field empty.
        wild |= Path(c, r.mainPathLength, r.mainPath, folder + "/Lantrex.dic", g.Chance(6));
        if (r.apiLevel >= 30) wild |= Path(c, r.corpPathLength, r.corpPath, folder + "/Zedrowin.dic", g.Chance(6));
        KestraSearch& b = *c.Block();
        ApplicationBlock(b);
        // Garbage in the two handle words does not make the fill wild: Open still expects success,
        // so the library may not rely on finding zeros there.
        if (g.Chance(8)) {
            r.engine = static_cast<UInt32>(g.rng());
            b.session = static_cast<UInt32>(g.rng());
        }
        return wild;
    }

    // The search inputs: mostly valid, one to a few fields wild.
    void FillSearch(Caller& c)
    {
        KestraSearch& b = *c.Block();
        int wild = static_cast<int>(g.Below(4));  // 0 = all valid
        // Draws anew for each question, with a chance of wild in six: 1 makes about a sixth of the
        // fields wild, 3 about half. With 0 it draws nothing and the inputs stay valid.
        auto w = [&] { return wild > 0 && g.Below(6) < static_cast<UInt32>(wild); };
        // Mode 2 stands three times among the 21 entries, so about one valid search in seven uses
        // it. The index uses sizeof directly, which is right only for one-byte entries; the 16-bit
        // tables below divide.
        static const UInt8 modes[] = {1, 2, 2, 2, 6, 11, 12, 23, 24, 31, 32, 33, 34, 35, 36, 51, 52, 61, 62, 65, 66};
        b.mode = w() ? (g.Chance(10) ? 255 : static_cast<UInt8>(g.Below(71))) : modes[g.Below(sizeof modes)];
        b.requestKind = w() ? static_cast<UInt8>(g.Chance(8) ? g.Below(256) : g.Below(4)) : static_cast<UInt8>(1 + g.Below(2));
        b.levelSelector = w() ? static_cast<UInt8>(g.Chance(8) ? g.Below(256) : g.Below(7)) : static_cast<UInt8>(1 + g.Below(4));
        for (int k = 0; k < 4; ++k) {
            // What is not drawn here stays as the previous search left it, so a search often
            // starts from the positions, lists and counts its predecessor published, as an
            // application reusing its block would do.
            KestraTreeLevel& l = b.level[k];
            if (w()) l.position = g.Chance(2) ? 65535 : static_cast<UInt16>(g.rng());
            else if (g.Chance(2)) l.position = static_cast<UInt16>(g.Below(6));
            if (w()) l.list = static_cast<UInt32>(g.rng());
            if (w()) l.count = static_cast<UInt16>(g.rng());
        }
        static const UInt16 limits[] = {0, 1, 2, 3, 4, 5, 65535};
        b.listLimit = w() ? static_cast<UInt16>(g.rng()) : limits[g.Below(sizeof limits / sizeof *limits)];
        if (w()) {
            b.blockSize = static_cast<UInt16>(g.Chance(4) ? g.rng() : g.Below(2001));
        } else {
            static const UInt16 sizes[] = {844, 844, 844, 286, 285, 523, 522, 0};
            b.blockSize = sizes[g.Below(sizeof sizes / sizeof *sizes)];
        }
        // Postal-code kind and text.
        b.zipKind = w() ? static_cast<UInt8>(g.Below(256)) : static_cast<UInt8>(g.Below(3));
        g.Text(b.zipLength, b.zip, sizeof b.zip, corpus.zip, w());
        // Only the length goes to zero and the text stays in the field, so the library must go by
        // the length. Emptying keys also matters for reaching results: keys given together must
        // agree, and a search with all of them set would seldom find anything.
        if (!w() && g.Chance(3)) b.zipLength = 0;
        g.Text(b.telLength, b.tel, sizeof b.tel, corpus.tel, w());
        if (!w() && g.Chance(2)) b.telLength = 0;
        g.Text(b.kanjiLength, b.kanji, sizeof b.kanji, corpus.kanji, w());
        g.Text(b.kanaLength, b.kana, sizeof b.kana, corpus.kana, w());
        if (!w() && g.Chance(2)) b.kanaLength = 0;
        g.Text(b.romajiLength, b.romaji, sizeof b.romaji, corpus.romaji, w());
        if (!w() && g.Chance(2)) b.romajiLength = 0;
        g.Text(b.corpName1Length, b.corpName1, sizeof b.corpName1, corpus.corp, w());
        g.Text(b.corpName2Length, b.corpName2, sizeof b.corpName2, corpus.corp, w());
        g.Text(b.corpName3Length, b.corpName3, sizeof b.corpName3, corpus.corp, w());
        if (!w() && g.Chance(2)) b.corpName2Length = b.corpName3Length = 0;
        for (int i = 0; i < 8; ++i)
            if (w()) b.options[i] = static_cast<UInt8>(g.Chance(2) ? g.Below(256) : g.Below(3));
        // Set after the loop, so whatever the loop drew for options 5 and 6 is replaced. Without a
        // wild draw option 5 is 1, which asks for the company search, or 2, which leaves it out.
        b.options[5] = w() ? static_cast<UInt8>(g.Below(256)) : static_cast<UInt8>(1 + g.Below(2));
        // Half of the valid draws take 4, the class mode the canonical searches use; the rest
        // range from 0 to 7.
        b.options[6] = w() ? static_cast<UInt8>(g.Below(256)) : static_cast<UInt8>(g.Chance(2) ? 4 : g.Below(8));
        // Output and reference fields the caller left with garbage.
        if (w()) {
            // A search must replace these or ignore them: TouchResults follows them afterwards,
            // and a leftover count beside a reference that happens to resolve would send it out of
            // bounds.
            b.lines = static_cast<UInt32>(g.rng());
            b.lineCount = static_cast<UInt16>(g.rng());
            b.corpLines = static_cast<UInt32>(g.rng());
            b.corpLineCount = static_cast<UInt16>(g.rng());
            b.exceptList = static_cast<UInt32>(g.rng());
            b.corpArray0 = static_cast<UInt32>(g.rng());
        }
        if (w()) {
            std::string n = g.Noise(sizeof b.unused310);
            std::memcpy(b.unused310, n.data(), n.size());
        }
        if (g.Chance(60)) {
            // A damaged handle outlasts this search, unlike the wild inputs, which Canonical sets
            // again before it compares. Hence the record no longer counts as sound.
            b.session = static_cast<UInt32>(g.rng());
            c.sane = false;
        }
        if (g.Chance(80)) {
            c.rec->engine = static_cast<UInt32>(g.rng());
            c.sane = false;
        }
    }

    // The inputs as text for a failure message. The casts to int are needed because a one-byte
    // field would otherwise print as a character.
    static std::string Describe(const KestraSearch& b)
    {
        std::ostringstream o;
        o << "mode " << int(b.mode) << " kind " << int(b.requestKind) << " sel " << int(b.levelSelector) << " zipKind "
          << int(b.zipKind) << " zip " << int(b.zipLength) << " tel " << int(b.telLength) << " kanji "
          << int(b.kanjiLength) << " kana " << int(b.kanaLength) << " romaji " << int(b.romajiLength) << " corp "
          << int(b.corpName1Length) << "/" << int(b.corpName2Length) << "/" << int(b.corpName3Length) << " block "
          << V(b.blockSize) << " limit " << V(b.listLimit) << " options";
        for (UInt8 x : b.options) o << ' ' << int(x);
        return o.str();
    }

    void Search(Caller& c)
    {
        FillSearch(c);
        SInt32 rc = Lantrex_Search(c.rec.get());
        const KestraSearch& b = *c.Block();
        // (Mode 12, the analysis, leaves the previous result code.)
        if (rc == 0 && b.mode != 12) {
            // A return of 0 and the "not served" result exclude each other: a search that was
            // refused must say so in its return value too.
            EXPECT_NE(V(b.result), kLantrexResultNotServed) << Describe(b);
        }
        EXPECT_TRUE(IsDocumentedResult(b.result)) << V(b.result);
        // The two counters only record that the random inputs really reach lists and trees; Run
        // checks them at the end.
        if (b.result == kLantrexResultOK && b.lineCount) ++listsFound;
        if (b.result == kLantrexResultOK && b.level[0].count) ++treesFound;
        Touched += TouchResults(*c.rec);
        // A list of an earlier search that still resolves must still be there.
        for (UInt32 ref : c.lastRefs)
            if (const void* p = Lantrex_Resolve(c.rec.get(), ref)) Touched += Touch(p, sizeof(UInt32));
        // From now on this search's lists are the ones to watch. They are read again after the
        // next search if they still resolve, which catches a buffer freed while its reference
        // stayed alive.
        c.lastRefs.clear();
        for (int l = 0; l < 4; ++l)
            if (b.level[l].list) c.lastRefs.push_back(V(b.level[l].list));
        if (b.lines) c.lastRefs.push_back(V(b.lines));
        if (b.corpLines) c.lastRefs.push_back(V(b.corpLines));
    }

    void NextPos(Caller& c)
    {
        // The caller's address is a NUL-ended text, or a NUL-less buffer of 100 bytes.
        std::string a;
        if (g.Chance(3)) a = g.Noise(g.Below(120));
        else a = g.Pick(corpus.kanji);
        // The vector holds exactly the bytes the call may read, so one byte too many is an overrun
        // the sanitizer reports.
        std::vector<char> buffer;
        if (g.Chance(4)) {
            buffer.assign(100, '*');
            std::memcpy(buffer.data(), a.data(), std::min<size_t>(a.size(), 100));
        } else {
            buffer.assign(a.begin(), a.end());
            buffer.push_back('\0');
        }
        // A marker value that tells whether the call wrote its output at all; it stays when the
        // output pointer passed is null.
        UInt32 out = 0x12345678;
        auto arg = [&] { return static_cast<UInt8>(g.Chance(2) ? g.Below(3) : g.Below(256)); };
        UInt8 x = arg(), y = arg();
        KestraSearch before;
        std::memcpy(&before, c.Block(), sizeof before);
        SInt32 rc = Lantrex_GetL2NextPos(c.rec.get(), g.Chance(20) ? nullptr : buffer.data(), x, y,
                                         g.Chance(10) ? nullptr : &out);
        // The analysis leaves the block and the published results as they were.
        EXPECT_EQ(std::memcmp(&before, c.Block(), sizeof before), 0);
        // A return of 0 with the marker still in place is accepted. A written length may be at
        // most 100, the size of the address buffer without a NUL.
        if (rc == 0 && out != 0x12345678) {
            EXPECT_LE(out, 100u);
        }
        Touched += TouchResults(*c.rec);
    }

    void HojinZip(Caller& c)
    {
        UInt32 out = 0x12345678;
        std::string code;
        switch (g.Below(4)) {
        case 0: code = g.Pick(corpus.zip); break;
        case 1: code = g.Noise(g.Below(60)); break;
        case 2: code = std::string(g.Below(60), '*'); break;
        default: code = "1008960"; break;
        }
        std::vector<char> buffer(code.begin(), code.end());
        // Shorter buffers are closed with a NUL without exception; from 39 bytes on about half are
        // not. With an open buffer of exactly 39 bytes, reading a fortieth is an overrun, so the
        // call has to stop by itself.
        if (buffer.size() < 39 || g.Chance(2)) buffer.push_back('\0');
        SInt32 rc = Lantrex_IsHojinZip(c.rec.get(), g.Chance(6) ? nullptr : buffer.data(), g.Chance(10) ? nullptr : &out);
        // With a record given, the return is 0 even for a null code or a null output; the answer
        // or a failure is reported through the output value.
        EXPECT_EQ(rc, 0);
        if (out != 0x12345678) {
            EXPECT_TRUE(out == 0 || out == 1 || out == kLantrexResultFailure) << out;
        }
    }

    void Open(Caller& c, const std::string& folder)
    {
        bool wild = FillOpen(c, folder);
        SInt32 rc = Lantrex_Open(c.rec.get());
        // The accepted returns are 0, -1 and 2 to 5; a 1 would fail.
        EXPECT_TRUE(rc == 0 || rc == -1 || (rc >= 2 && rc <= 5)) << rc;
        if (!wild) {
            EXPECT_EQ(rc, 0);
        }
        // A wild open may succeed as well, for instance with a path given by reference, but the
        // record is then not used for comparisons.
        c.sane = rc == 0 && !wild;
        c.lastRefs.clear();
    }

    // The application's searches on a record opened soundly give, whatever wild searches came
    // before, what they give on a fresh record.
    static constexpr int kCanonical = 9;
    // Runs canonical search q, from 0 to 6; numbers 7 and 8 are the address analyses done in
    // CheckCanonical. It sets the inputs again, since the block keeps what wild searches wrote. An
    // input added to the block must be reset here too, or its leftover would look like a library
    // that remembers earlier searches.
    static void Canonical(PLantrex& r, int q)
    {
        KestraSearch& b = r.search;
        // Searches 2 and 5 ask for a tree, the others for a list, so both kinds of result are
        // compared.
        b.mode = q == 2 || q == 5 ? 1 : 2;
        b.requestKind = 1;
        b.levelSelector = 1;
        b.blockSize = 844;
        for (int i = 0; i < 5; ++i) b.options[i] = 1;
        b.options[5] = q == 1 ? 1 : 2;
        b.options[6] = 4;
        b.options[7] = 1;
        b.listLimit = 0;
        for (int l = 0; l < 4; ++l) b.level[l].position = 0;
        b.zipLength = b.telLength = b.kanjiLength = b.kanaLength = b.romajiLength = 0;
        b.corpName1Length = b.corpName2Length = b.corpName3Length = 0;
        std::memset(b.zip, 0, sizeof b.zip);
        std::memset(b.tel, 0, sizeof b.tel);
        std::memset(b.kanji, 0, sizeof b.kanji);
        std::memset(b.kana, 0, sizeof b.kana);
        auto put = [](UInt8& length, char* field, const std::string& t) {
            // There is no clipping: the texts are the short constants below, and the fields they
            // go into were zeroed just before.
            length = static_cast<UInt8>(t.size());
            std::memcpy(field, t.data(), t.size());
        };
        switch (q) {
        case 0: put(b.zipLength, b.zip, "0600042"); b.zipKind = 2; break;
        case 1: put(b.zipLength, b.zip, "1008960"); b.zipKind = 2; break;
        case 2: put(b.kanjiLength, b.kanji, SJ("北海道札幌市中央区")); break;
        case 3: put(b.kanjiLength, b.kanji, SJ("東京都千代田区丸の内")); break;
        case 4: put(b.telLength, b.tel, "03"); break;
        case 5: put(b.zipLength, b.zip, "100"); b.zipKind = 1; break;
        default: put(b.kanaLength, b.kana, SJ("ﾏﾙﾉｳﾁ")); break;
        }
        Lantrex_Search(&r);
    }

    // Turns the results into text that can be compared between two records. It holds the result
    // code, the lines and the tree names but no references, because those may differ from record
    // to record even when the results agree.
    static std::string Snapshot(const PLantrex& r)
    {
        const KestraSearch& b = r.search;
        std::string out = std::to_string(V(b.result)) + ":";
        auto lines = [&](UInt32 ref, UInt16 count) {
            auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&r, ref));
            for (UInt16 i = 0; list && i < count; ++i) {
                Line l = Lookup::LineOf(r, list[i]);
                // The plus sign marks a line that names a company, so an address line and a
                // company line with the same code and name do not compare equal.
                out += l.zip + l.kanji + (l.corporate ? "+" : "") + ";";
            }
            out += "|";
        };
        lines(V(b.lines), V(b.lineCount));
        lines(V(b.corpLines), V(b.corpLineCount));
        for (int l = 0; l < 4; ++l) {
            auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&r, b.level[l].list));
            for (UInt16 i = 0; list && i < b.level[l].count; ++i) {
                auto* e = static_cast<const KestraElement*>(Lantrex_Resolve(&r, list[i]));
                if (e) out += std::string(e->kanjiBuffer, std::min<size_t>(e->kanjiLength, 80)) + ";";
            }
            // The level's position is part of the comparison, so a search that selects another
            // entry of the same list is noticed.
            out += "/" + std::to_string(V(b.level[l].position)) + "|";
        }
        return out;
    }

    void CheckCanonical(Caller& c, const std::string& folder)
    {
        if (!c.sane) return;
        int q = static_cast<int>(g.Below(kCanonical));
        // The first access creates an empty text, which means "not computed yet". A snapshot holds
        // at least its result code and colon, and an analysis its slash, so a computed entry is
        // never empty.
        std::string& want = expected[folder][q];
        // The last two are analyses of an address.
        auto analyse = [&](PLantrex& r) {
            UInt32 out = 0;
            SInt32 rc = Lantrex_GetL2NextPos(&r, SJ(q == 7 ? "東京都千代田区丸の内" : "北海道札幌市北区あいの里一条").c_str(),
                                             1, 1, &out);
            // For example "0/14": the return value, then the length found.
            return std::to_string(rc) + "/" + std::to_string(out);
        };
        if (want.empty()) {
            // The expected text comes from the same library on a newly opened record. The
            // comparison shows that a record's history has no effect; it does not show that the
            // results themselves are right.
            Lookup fresh(folder);
            EXPECT_EQ(fresh.openReturn, 0);
            if (q >= 7) {
                want = analyse(fresh.rec);
            } else {
                Canonical(fresh.rec, q);
                want = Snapshot(fresh.rec);
            }
        }
        if (q >= 7) {
            EXPECT_EQ(analyse(*c.rec), want) << "canonical analysis " << q;
            // An analysis leaves the published results alone, so the remembered references stay
            // valid to watch and the search counter does not move.
            return;
        }
        Canonical(*c.rec, q);
        ++canonicalChecked;
        EXPECT_EQ(Snapshot(*c.rec), want) << "canonical search " << q;
        // The canonical search replaced the results the remembered references belonged to, so they
        // are forgotten.
        c.lastRefs.clear();
    }

    void Run(int iterations)
    {
        for (int i = 0; i < iterations; ++i) {
            const std::string& folder = g.Pick(folders);
            // Mostly one record; sometimes a second one on the same or other dictionaries,
            // worked on in between.
            Caller records[2];
            // The second folder is drawn even when only one record is used, so the later draws do
            // not depend on that choice in an irregular way.
            const std::string* folderOf[2] = {&folder, &g.Pick(folders)};
            Open(records[0], folder);
            bool two = g.Chance(4);
            if (two) Open(records[1], *folderOf[1]);
            // Between 3 and 12 steps. With two records open, the second gets about one step in
            // three.
            for (int step = static_cast<int>(3 + g.Below(10)); step > 0; --step) {
                int which = two && g.Chance(3) ? 1 : 0;
                Caller& c = records[which];
                const std::string& at = *folderOf[which];
                // Nine of the fourteen numbers name a special step; the other five, 9 to 13, fall
                // to the default and search.
                switch (g.Below(14)) {
                case 0:
                    Lantrex_Compaction(c.rec.get());
                    Touched += TouchResults(*c.rec);
                    break;
                case 1: NextPos(c); break;
                case 2: HojinZip(c); break;
                case 3:
                    // Later steps may still use the closed record, which must then refuse calls
                    // without crashing. Until the next sound open it is left out of the
                    // comparisons.
                    c.sane = false;
                    Lantrex_Close(c.rec.get());
                    EXPECT_EQ(Lantrex_Resolve(c.rec.get(), c.Block()->lines), nullptr);
                    c.lastRefs.clear();
                    break;
                case 4: Open(c, at); break;
                case 5: {  // the caller changes its API level under an open record
                    c.rec->apiLevel = static_cast<UInt16>(g.Below(61));
                    // Coming back to level 33 does not restore soundness: once lost, it returns
                    // only through Open.
                    c.sane = c.sane && c.rec->apiLevel == 33;
                    break;
                }
                case 6: {  // resolving references nobody published
                    // The returned pointers are ignored and never read; the point is only that a
                    // made-up reference does no harm.
                    for (int k = 0; k < 4; ++k) Lantrex_Resolve(c.rec.get(), static_cast<UInt32>(g.rng()));
                    Lantrex_Resolve(nullptr, static_cast<UInt32>(g.rng()));
                    break;
                }
                case 7: CheckCanonical(c, at); break;
                case 8: {  // opened again as it stands, results and all
                    SInt32 rc = Lantrex_Open(c.rec.get());
                    // The return value is not checked, because the paths or handles may be wild by
                    // now. A failure only ends the record's soundness.
                    c.sane = c.sane && rc == 0;
                    Touched += TouchResults(*c.rec);
                    c.lastRefs.clear();
                    break;
                }
                default: Search(c); break;
                }
                // Stops at the first failure, so the log shows its cause and not what follows from
                // it. The records are still closed by their destructors.
                if (HasFatalFailure() || ::testing::Test::HasFailure()) return;
            }
        }
        // The generator stays close enough to valid records to reach the results.
        if (iterations >= 100) {
            // Short runs may miss lists, trees or comparisons by chance, so these checks start at
            // 100 iterations; the default of 120 is subject to them.
            EXPECT_GT(listsFound, 0);
            EXPECT_GT(treesFound, 0);
            EXPECT_GT(canonicalChecked, 0);
        }
        // Null records are refused.
        EXPECT_EQ(Lantrex_Search(nullptr), -1);
        EXPECT_EQ(Lantrex_Open(nullptr), -1);
        EXPECT_EQ(Lantrex_Close(nullptr), -1);
        EXPECT_EQ(Lantrex_Compaction(nullptr), -1);
        EXPECT_EQ(Lantrex_IsHojinZip(nullptr, "1008960", nullptr), -1);
        EXPECT_EQ(Lantrex_GetL2NextPos(nullptr, "x", 0, 0, nullptr), -1);
    }

    static bool HasFatalFailure() { return ::testing::Test::HasFatalFailure(); }

    // The sum of the bytes read. No test compares it; it gives the reads a use.
    unsigned Touched = 0;
    int listsFound = 0, treesFound = 0, canonicalChecked = 0;

private:
    Generator g;
    Corpus corpus;
    std::vector<std::string> folders;
    // Expected text by folder path and then by query number, filled on first need and kept for the
    // whole run.
    std::map<std::string, std::map<int, std::string>> expected;
};

// The smallest records the fuzzer found faults with: each case works on a record opened the way
// the application opens it.
TEST_F(RecordFuzz, WildFieldCases)
{
    struct Case {
        const char* what;
        std::function<void(Lookup&)> run;
    };
    const Case cases[] = {
        {"reopened with a path by reference to the older set's session handle",
         [](Lookup& l) {
             // The handle must be taken before the open, which may replace the session word.
             UInt32 handle = l.rec.search.session;
             l.rec.mainPathLength = 255;
             std::memcpy(l.rec.mainPath, &handle, 4);
             // The handle is a number the library itself gave out, but it names no caller's text,
             // so the open must fail as "not found". Afterwards the handle no longer resolves and
             // searches are refused, which shows that the older set is gone too.
             EXPECT_EQ(Lantrex_Open(&l.rec), kLantrexOpenNotFound);
             EXPECT_EQ(Lantrex_Resolve(&l.rec, handle), nullptr);
             EXPECT_EQ(l.Find("0600042"), -1);
             EXPECT_EQ(l.Result(), kLantrexResultNotServed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a newly opened record, so the damage done by one cannot reach the next.
        Lookup l(folders[0]->path());
        ASSERT_EQ(l.openReturn, 0);
        c.run(l);
    }
}

TEST_F(RecordFuzz, WildRecordFieldsNeverCrash)
{
    const char* env = std::getenv("QM_FUZZ_ITERATIONS");
    // A value that is no number becomes 0: the loop does not run and only the null-record checks
    // remain.
    int iterations = env ? std::atoi(env) : 120;
    const char* seed = std::getenv("QM_FUZZ_SEED");
    // Without the variable the seed is constant, so ordinary test runs repeat the same steps and a
    // failure can be reproduced.
    RecordFuzzer f(seed ? static_cast<unsigned>(std::atoi(seed)) : 20261219u, Folders());
    f.Run(iterations);
}

}  // namespace
