// Corporate records: the readers of every generation over small hand-made bytes, companies that
// share a group and have entries of their own, the corporate old codes, and the companies of a
// difference dictionary merged with the main one's.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lantrex/engine/L34.h"
#include "lantrex/engine/Session.h"
#include "platform/core/Endian.h"
#include "tests/lantrex/engine/LantrexSupport.h"

using namespace lantrex;
namespace fmt = lantrex::format;
using lantrex_test::Lookup;
using lantrex_test::ReadFile;
using lantrex_test::V;
using lantrex_test::WriteFile;
using testing_support::SJ;
using testing_support::TempDir;

namespace {

// Sets up the error record on construction and overloads the address operator to return the inner
// LErr, so a test can pass &err straight to the engine's functions. The address of the wrapper
// itself can't be taken with the plain operator. Tests read the outcome from e.count and e.causes.
struct Err {
    Err() { lbase::LErr_Init(&e, nullptr); }
    LErr e;
    LErr* operator&() { return &e; }
};

// High byte first: 0x107 becomes 00 01 07.
std::string Be24(UInt32 v) { return {char(v >> 16), char(v >> 8), char(v)}; }
// High byte first, then the low 16 bits in little-endian order: 0x107 becomes 00 07 01. This is
// the order of 24-bit values in records older than version 5.
std::string Raw24(UInt32 v) { return {char(v >> 16), char(v), char(v >> 8)}; }
std::string Le16(UInt32 v) { return {char(v), char(v >> 8)}; }
std::string Le32(UInt32 v) { return Le16(v) + Le16(v >> 16); }

// A company record: four texts, the codes of the generation, three texts.
std::string Company(bool v5, const std::string& name, UInt32 zip, UInt32 oldZip = 0)
{
    // The fourth text is the single digit 0. Each text ends in a zero byte, so the reader finds
    // the codes only by stepping over exactly four terminators.
    std::string r = name + '\0' + "kana" + '\0' + "office" + '\0' + '0' + '\0';
    // Version 5 stores one code in 3 bytes and drops oldZip. The older layout stores the old code
    // first and then the new one, 6 bytes in all.
    r += v5 ? Be24(zip) : Raw24(oldZip) + Raw24(zip);
    return r + "street" + '\0' + "town" + '\0' + '\0';
}

// Decodes 7-byte group headers: a 3-byte length, a 2-byte word of flags and count, and a 2-byte
// association. The stored length includes the header, so 0x107 gives 0x100 bytes of companies and
// 7 gives none. An association of 0xFFFF adds flag 0x10.
TEST(CorporateReaders, GroupHeadersOfEveryGeneration)
{
    // w = 0xB003: flags 0, 2 and 3, count 3 (13 bits before the date rule: 0x1003, no flag 3).
    struct Case {
        const char* what;
        SInt16 major;
        SInt32 date;
        std::string bytes;
        SInt32 result;
        UInt32 length, flags;
        UInt16 count, association;
    } cases[] = {
        {"version 5", 5, 20261201, Be24(0x107) + "\xB0\x03" + std::string("\x00\x02", 2), 0, 0x100, 0x0D, 3, 2},
        {"version 4", 4, 19980326, Raw24(0x107) + "\x03\xB0" + std::string("\x02\x00", 2), 0, 0x100, 0x0D, 3, 2},
        {"before the date rule", 3, 19980325, Raw24(0x107) + "\x03\xB0" + std::string("\x02\x00", 2), 0, 0x100, 0x05,
         0x1003, 2},
        {"no association", 5, 20261201, Be24(7) + std::string("\x00\x00", 2) + "\xFF\xFF", 0, 0, 0x10, 0, 0xFFFF},
        {"version 1", 1, 19900101, Raw24(0x107) + "\x03\xB0" + std::string("\x02\x00", 2), -1, 0, 0, 0, 0xFFFF},
        {"length below the header", 5, 20261201, Be24(6) + std::string("\x00\x01\x00\x00", 4), -1, 0, 0, 0, 0xFFFF},
    };
    for (const Case& c : cases) {
        H3Header h;
        H34Format f{c.major, c.date};
        // Guards the table itself. Literals with zero bytes need an explicit length, and one
        // written without it would be shorter than the 7 bytes of a header.
        ASSERT_EQ(c.bytes.size(), 7u) << c.what;
        // Each case starts from a fresh header, so the refused rows also show what a caller finds
        // after -1: length, flags and count of 0 and an association of 0xFFFF.
        EXPECT_EQ(H3_DecodeH4Header(f, reinterpret_cast<const UInt8*>(c.bytes.data()), h), c.result) << c.what;
        EXPECT_EQ(h.length, c.length) << c.what;
        EXPECT_EQ(h.flags, c.flags) << c.what;
        EXPECT_EQ(h.count, c.count) << c.what;
        EXPECT_EQ(h.association, c.association) << c.what;
    }
}

// Reads two records back to back through one running offset, once per layout, then retries the
// first record at every shorter length.
TEST(CorporateReaders, CompanyRecordsOfBothLayoutsAndEveryCut)
{
    for (bool v5 : {true, false}) {
        H34Format f{static_cast<SInt16>(v5 ? 5 : 2), 20000101};
        // The second name has 120 bytes, more than a text keeps, so reading this record exercises
        // the cut as well as the offset.
        std::string one = Company(v5, "first", 1008960, 100), two = Company(v5, std::string(120, 'x'), 1028554, 102);
        std::string bytes = one + two;
        const UInt8* p = reinterpret_cast<const UInt8*>(bytes.data());
        Err err;
        size_t at = 0;
        HozinElem e;
        ASSERT_TRUE(ReadH3Elem(f, p, bytes.size(), at, e, &err));
        // The offset moves by exactly one record, which is what lets the next call start on the
        // second company.
        EXPECT_EQ(at, one.size());
        EXPECT_EQ(e.text[0], "first");
        EXPECT_EQ(e.text[2], "office");
        EXPECT_EQ(e.text[6], "");
        EXPECT_EQ(e.zip, 1008960u);
        EXPECT_EQ(e.oldZip, v5 ? 0u : 100u);  // version 5 records carry no old code
        ASSERT_TRUE(ReadH3Elem(f, p, bytes.size(), at, e, &err));
        // The offset passes all 120 bytes of the name although only 99 are kept. Advancing by the
        // kept length would put the codes 21 bytes off.
        EXPECT_EQ(at, bytes.size());
        EXPECT_EQ(e.text[0], std::string(99, 'x'));  // texts keep 99 bytes
        EXPECT_EQ(e.zip, 1028554u);
        EXPECT_EQ(err.e.count, 0);
        // Every cut of a record is refused with a read failure and leaves the offset alone.
        for (size_t n = 0; n < one.size(); ++n) {
            Err cut;
            size_t from = 0;
            // The length argument is n and not the size of the buffer, so the reader has to
            // respect the limit it is given even though valid bytes follow it.
            EXPECT_FALSE(ReadH3Elem(f, p, n, from, e, &cut)) << n;
            EXPECT_EQ(from, 0u);
            EXPECT_NE(cut.e.causes & kCauseRead, 0u) << n;
        }
    }
}

// A corporate file set over hand-made parts: one jiscode row (13101) of an element part, and
// optionally a position part.
class CorporateParts {
public:
    // Fills in only what the group readers are tested with: version, date, readers and one row. In
    // a corporate table the row's towns field counts groups and its blocks field counts company
    // entries.
    CorporateParts(SInt16 major, SInt32 date, std::string elements, std::string direct = {}, UInt16 groups = 0,
                   UInt16 entries = 0)
        : el(std::move(elements)), dir(std::move(direct))
    {
        files.corpMajor = major;
        files.corpDate = date;
        Open(kRoleElements, el);
        // Without position bytes the slot stays unopened, which is enough for tests that read the
        // element part from front to back.
        if (!dir.empty()) Open(kRoleDirect, dir);
        JisxRow r;
        r.jiscode = 13101;
        r.towns = groups;
        r.blocks = entries;
        h.jisx.rows.push_back(r);
        h.jisx.prefs[13] = {13, 0, 1, 101, 0};
        h.jisx.corporate = true;
        // Byte order follows the version: 5 is big-endian, 4 and below little-endian. Bytes passed
        // in must match it.
        h.jisx.bigEndian = major > 4;
        h.jisx.total = r.Positions();
    }
    ~CorporateParts()
    {
        // Iterates by reference so that the value returned by the close replaces the pointer in
        // its slot. The destructor body runs before the members are destroyed, so the readers are
        // closed while el and dir still exist.
        for (ShareFILE*& r : files.reader) r = lbase::ShareFILE_Close(r);
    }
    // A copy would hold the same reader pointers and both destructors would close them.
    CorporateParts(const CorporateParts&) = delete;
    CorporateParts& operator=(const CorporateParts&) = delete;

    // Puts a memory reader in the corporate half of the slots, kCorpRoleBase above the role, and
    // records its length next to it. The bytes come from the members el and dir, so they last as
    // long as the readers.
    void Open(UInt32 role, const std::string& bytes)
    {
        files.reader[kCorpRoleBase + role] =
            lbase::ShareFILE_OpenMemory(bytes.data(), 64, static_cast<UInt32>(bytes.size()));
        files.readerLength[kCorpRoleBase + role] = static_cast<UInt32>(bytes.size());
    }

    std::string el, dir;
    GFILES files;
    HozinDB h;
};

// A little-endian municipality block: a group of two companies of main town 2 (stored as 3), an
// empty group of no town, a group of one company of main town 0.
std::string OlderBlock(UInt16 groups = 3, UInt16 firstCount = 2, UInt32 firstLength = 0)
{
    // Each of these records is 35 bytes long: 16 of leading texts, 6 of codes and 13 of trailing
    // texts. The first group therefore has a body of 70 bytes.
    std::string g0 = Company(false, "a", 1000001, 100) + Company(false, "b", 1000002, 101);
    std::string g2 = Company(false, "c", 1000003, 102);
    // A length of 0 asks for the true one, the body plus the 7 header bytes (70 + 7 = 77 for the
    // first group). Another value is written as it is, which lets a test state a false length.
    auto group = [](const std::string& body, UInt16 count, UInt16 assoc, UInt32 length) {
        return Raw24(length ? length : static_cast<UInt32>(body.size() + 7)) + Le16(count) + Le16(assoc) + body;
    };
    // Only the stated numbers vary with the arguments. Three groups are written whatever groups
    // says, and the first holds two companies whatever firstCount says.
    std::string body = group(g0, firstCount, 3, firstLength) + group("", 0, 0xFFFF, 0) + group(g2, 1, 1, 0);
    // The block header is 8 bytes and its length counts itself: 77 + 7 + 42 bytes of groups plus 8
    // gives 134. The group count and the jiscode follow.
    return Le32(static_cast<UInt32>(body.size() + 8)) + Le16(groups) + Le16(13101) + body;
}

// Reads a whole municipality in one pass and checks positions, group numbers, codes and the search
// by main town.
TEST(CorporateReaders, OlderMunicipalityReadAhead)
{
    // The row is left with 0 groups and 0 entries, so the group count can only come from the block
    // itself.
    CorporateParts c(4, 20000101, OlderBlock());
    Err err;
    H3ReadAhead ra;
    ASSERT_EQ(H3ReadAhead_Read(c.h, c.files, 13101, ra, &err), 0);
    EXPECT_EQ(H3ReadAhead_Jiscode(ra), 13101);
    ASSERT_EQ(ra.groups.size(), 3u);
    ASSERT_EQ(ra.groups[0].elems.size(), 2u);
    EXPECT_TRUE(ra.groups[1].elems.empty());  // a group of no companies
    ASSERT_EQ(ra.groups[2].elems.size(), 1u);
    // Running positions start after the groups.
    EXPECT_EQ(ra.groups[0].elems[0].position, 3u);
    EXPECT_EQ(ra.groups[0].elems[1].position, 4u);
    EXPECT_EQ(ra.groups[2].elems[0].position, 5u);
    EXPECT_EQ(ra.groups[2].elems[0].group, 2u);
    EXPECT_EQ(ra.groups[0].elems[1].text[0], "b");
    EXPECT_EQ(ra.groups[0].elems[1].oldZip, 101u);
    EXPECT_EQ(ra.groups[0].elems[1].zip, 1000002u);
    EXPECT_NE(ra.groups[1].header.flags & kH3NoAssociation, 0u);
    // Towns of a main dictionary before version 5 are stored one higher.
    EXPECT_EQ(H3ReadAhead_FindL3AssocHozin(ra, false, 2), &ra.groups[0]);
    EXPECT_EQ(H3ReadAhead_FindL3AssocHozin(ra, true, 3), &ra.groups[0]);
    EXPECT_EQ(H3ReadAhead_FindL3AssocHozin(ra, false, 1), nullptr);
    // Prefectures 0 and 48 and a jiscode without a row read nothing and fail nothing.
    for (UInt32 jis : {101u, 48101u, 13102u}) {
        // The same ra still holds the groups of the good read on the first turn, so an empty
        // result also shows that the call clears what was there.
        ASSERT_EQ(H3ReadAhead_Read(c.h, c.files, jis, ra, &err), 0) << jis;
        EXPECT_TRUE(ra.groups.empty());
        EXPECT_EQ(H3ReadAhead_Jiscode(ra), 0xFFFF);
    }
    // Direct reads need version 5.
    HozinElem e;
    // A position part is supplied and the row has one group, so the refusal below is not due to an
    // absent part or an empty row.
    CorporateParts d(4, 20000101, OlderBlock(), std::string(5, '\0'), 1, 0);
    EXPECT_FALSE(HDB_ReadH3_Direct(d.h, d.files, 0, 0, e, &err));
    EXPECT_NE(err.e.causes & kCauseRead, 0u);
}

// Each case breaks one length or count, or cuts the bytes at one level. All must return an error
// with the read cause set.
TEST(CorporateReaders, DamagedOlderBlocksFailWithoutCrashing)
{
    std::string good = OlderBlock();
    struct Case {
        const char* what;
        SInt16 major;
        std::string bytes;
        // Groups still in the result after the failure. Only whole groups are kept: a header count
        // of 4 over three good groups leaves 3, while a fault in the first group leaves 0.
        size_t groupsRead;
    } cases[] = {
        {"more groups than the block holds", 4, OlderBlock(4), 3},
        {"a group longer than the part", 4, OlderBlock(3, 2, 0xFFFFF), 0},
        {"more companies than the group's bytes", 4, OlderBlock(3, 3), 0},
        {"a group shorter than its header", 4, OlderBlock(3, 2, 3), 0},
        {"version 1 has no group headers", 1, good, 0},
        {"cut in the block header", 4, good.substr(0, 5), 0},
        {"cut in a group header", 4, good.substr(0, 11), 0},
        {"cut in a company", 4, good.substr(0, 20), 0},
    };
    for (const Case& c : cases) {
        CorporateParts p(c.major, 20000101, c.bytes);
        Err err;
        H3ReadAhead ra;
        EXPECT_NE(H3ReadAhead_Read(p.h, p.files, 13101, ra, &err), 0) << c.what;
        EXPECT_NE(err.e.causes & kCauseRead, 0u) << c.what;
        EXPECT_EQ(ra.groups.size(), c.groupsRead) << c.what;
    }
}

// ------------------------------------------------------------------ groups with company entries

// The fixture companies with a second one in Nagatacho, written as one group per town with an
// entry per company: Chiyoda has groups {Otemachi}, {Nagatacho: two}, {Marunouchi}, {no town}
// and entries 4 to 8 in that order.
class CorporateGroups : public ::testing::Test {
protected:
    // Builds the dictionaries once for all tests of the class. They are only read afterwards; the
    // test that damages bytes writes its copies to directories of its own.
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        mkdict::DictBuilder b;
        b.SetDate(20261201);
        // Has to be set before the build. It makes companies of one town share a group, which
        // gives the corporate table both group and entry positions.
        b.SetCorporateGroupsByTown(true);
        b.AddAreaList(ReadFile(testing_support::FixturePath("lantrex/area-sjis.csv")));
        b.AddCorporateList(ReadFile(testing_support::FixturePath("lantrex/corporate.csv")));
        b.AddCorporateList(ReadFile(testing_support::FixturePath("lantrex/corporate-grouped.csv")));
        std::string main, corp;
        ASSERT_TRUE(b.BuildMain(main) && b.BuildCorporate(corp));
        WriteFile(dir->path() + "/Lantrex.dic", main);
        WriteFile(dir->path() + "/Zedrowin.dic", corp);
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    // Every test opens its own Lookup over the shared files, so marks and search fields don't
    // carry over. g points into the session belonging to l and must not be used after l is gone.
    void SetUp() override
    {
        l = std::make_unique<Lookup>(dir->path());
        ASSERT_EQ(V(l->rec.openResult), 0);
        g = &Refs_Find(&l->rec)->session->g[0];
        // Index of the municipality in the corporate table. The main dictionary's table has its
        // own map, so the two indices are not interchangeable.
        cj = g->db->hozin.jisx.map.Find(13101);
        ASSERT_GE(cj, 0);
    }
    // Joins company name and address line into one string, so a comparison checks both and their
    // order. A line without a company gives a marker in place of a null dereference.
    std::vector<std::string> Companies()
    {
        std::vector<std::string> out;
        for (auto& line : l->Lines(true))
            out.push_back((line.corporate ? std::string(line.corporate->slots[0]) : "<none>") + "|" + line.kanji);
        return out;
    }

    static TempDir* dir;
    std::unique_ptr<Lookup> l;
    GSearch* g = nullptr;
    SInt32 cj = -1;
};
TempDir* CorporateGroups::dir = nullptr;

TEST_F(CorporateGroups, CodesOfCompanyEntriesGiveTheirLines)
{
    const JisxRow& row = g->db->hozin.jisx.rows[cj];
    // Four groups take positions 0 to 3 and five companies positions 4 to 8. The Nagatacho
    // companies are entries 5 and 6, which the mark checks at the end rely on.
    EXPECT_EQ(row.towns, 4);
    EXPECT_EQ(row.blocks, 5);
    std::string nagata = SJ("東京都千代田区永田町");
    struct Case {
        const char* code;
        std::vector<std::string> lines;
    } cases[] = {
        {"1008960", {SJ("衆議院") + "|" + nagata}},
        {"1008962", {SJ("参議院") + "|" + nagata}},  // the second company of its group
        {"100896*", {SJ("衆議院") + "|" + nagata, SJ("参議院") + "|" + nagata}},
        {"1028554", {SJ("上智大学") + "|" + SJ("東京都千代田区")}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(l->Find(c.code, 1), 0) << c.code;
        EXPECT_EQ(V(l->Result()), kLantrexResultOK) << c.code;
        EXPECT_EQ(Companies(), c.lines) << c.code;
    }
    // The code marked the company's own entry.
    ASSERT_EQ(l->Find("1008962", 1), 0);
    // A code holds the row index in its upper 16 bits and the position in its lower 16. Entry 5
    // belongs to the same group as entry 6, so its absence shows that the mark is for one company
    // and not for the whole group.
    EXPECT_TRUE(g->marks.corp.Main().HasCode(g->db->hozin.jisx, (static_cast<UInt32>(cj) << 16) | 6));
    EXPECT_FALSE(g->marks.corp.Main().HasCode(g->db->hozin.jisx, (static_cast<UInt32>(cj) << 16) | 5));
}

TEST_F(CorporateGroups, TreeArraysHoldEveryCompanyOfTheGroup)
{
    KestraSearch& b = l->rec.search;
    // Runs a search for one address, with an optional company name, and returns the names in the
    // first company array. An empty name sets the length to 0 and leaves the companies unfiltered.
    auto tree = [&](const char* company) {
        b.mode = 1;
        std::string kanji = SJ("東京都千代田区永田町"), name = SJ(company);
        // The lambda runs twice on the same search block, so the text fields are cleared before
        // each copy. Their lengths count Shift-JIS bytes, not characters.
        std::memset(b.kanji, 0, sizeof b.kanji);
        b.kanjiLength = static_cast<UInt8>(kanji.size());
        std::memcpy(b.kanji, kanji.data(), kanji.size());
        std::memset(b.corpName1, 0, sizeof b.corpName1);
        b.corpName1Length = static_cast<UInt8>(name.size());
        std::memcpy(b.corpName1, name.data(), name.size());
        b.zipLength = 0;
        b.options[5] = 1;
        b.options[6] = 0;
        b.blockSize = 844;
        Lantrex_Search(&l->rec);
        std::vector<std::string> out;
        // Two steps of resolving are needed: corpArray0 leads to an array of 32-bit references,
        // and each of those leads to a company record.
        auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&l->rec, b.corpArray0));
        for (UInt16 i = 0; list && i < b.corpArray0Count; ++i)
            out.push_back(static_cast<const PubHozin*>(Lantrex_Resolve(&l->rec, list[i]))->slots[0]);
        return out;
    };
    EXPECT_EQ(tree(""), (std::vector<std::string>{SJ("衆議院"), SJ("参議院")}));
    EXPECT_EQ(tree("参議院"), std::vector<std::string>{SJ("参議院")});
}

// Searches by company name alone, without a postal code or an address. The name belongs to the
// second company of a group, so finding only the group would give the wrong company.
TEST_F(CorporateGroups, CompanyNamesNameTheirEntries)
{
    KestraSearch& b = l->rec.search;
    std::string name = SJ("参議院");
    b.corpName1Length = static_cast<UInt8>(name.size());
    std::memcpy(b.corpName1, name.data(), name.size());
    b.options[5] = 1;
    b.options[6] = 0;
    b.zipLength = 0;
    Lantrex_Search(&l->rec);
    EXPECT_EQ(V(l->Result()), kLantrexResultOK);
    EXPECT_EQ(Companies(), std::vector<std::string>{SJ("参議院") + "|" + SJ("東京都千代田区永田町")});
}

// Cross-checks the ways to reach a company: reading the municipality in sequence, reading one
// position directly, and going from entry to group and back.
TEST_F(CorporateGroups, DirectReadsFindersAndReadAheadAgree)
{
    // Every entry's group holds it in its range, and the read-ahead gives the same companies at
    // the same positions.
    const HozinDB& h = g->db->hozin;
    const JisxRow& row = h.jisx.rows[cj];
    std::vector<HozinElem> all;
    Err err;
    ASSERT_EQ(HDB_ReadCompanies(h, *g->files, 13101, all, &err), 0);
    ASSERT_EQ(all.size(), row.blocks);
    // Company entries start right after the groups, so the loop covers positions 4 to 8 here.
    for (UInt32 p = row.towns; p < row.Positions(); ++p) {
        HozinElem e;
        ASSERT_TRUE(HDB_ReadH34_Direct(h, *g->files, cj, p, e, &err)) << p;
        UInt32 group = 0, first = 0, count = 0;
        SInt32 groupOffset = -1, offset = -1, again = -1;
        ASSERT_EQ(GMDE_FindL3OfL4(h, *g->files, cj, p, group, groupOffset, offset, &err), 0) << p;
        EXPECT_EQ(group, e.group) << p;
        // Goes back from the group just found to its range of entries. The range must contain p,
        // and both directions must report the same group offset.
        ASSERT_EQ(GMDE_FindL4OfL3(h, *g->files, cj, group, first, count, again, &err), 0) << p;
        EXPECT_EQ(again, groupOffset);
        EXPECT_TRUE(p >= first && p < first + count) << p;
        // The sequential list starts at the first company, so position 4 is element 0.
        const HozinElem& r = all[p - row.towns];
        EXPECT_EQ(r.position, p);
        EXPECT_EQ(r.group, e.group);
        EXPECT_EQ(r.text[0], e.text[0]) << p;
        EXPECT_EQ(r.zip, e.zip);
        EXPECT_EQ(r.association, e.association);
        EXPECT_EQ(e.key, e.association);
    }
    // The Nagatacho group: both companies, the first one also read with the group.
    HozinElem e;
    // Position 1 is a group and not an entry. This reader accepts both kinds and returns the
    // group's first company for a group position.
    ASSERT_TRUE(HDB_ReadH34_Direct(h, *g->files, cj, 1, e, &err));
    EXPECT_EQ(e.text[0], SJ("衆議院"));
    UInt32 first = 0, count = 0;
    SInt32 at = -1;
    GMDE_FindL4OfL3(h, *g->files, cj, 1, first, count, at, &err);
    // Group 0 has a single company at position 4, so the second group's range starts at 5.
    EXPECT_EQ(first, 5u);
    EXPECT_EQ(count, 2u);
    // The company group has no association and stands last.
    EXPECT_NE(all.back().flags & kH3NoAssociation, 0u);
    EXPECT_EQ(err.e.count, 0);
    // A group position is no company entry, and positions past the row read nothing.
    EXPECT_FALSE(HDB_ReadH4_Direct(h, *g->files, cj, 0, e, &err));
    EXPECT_NE(err.e.causes & kCauseRead, 0u);
    // err now holds the failure above, so a fresh record is needed to show that a position one
    // past the end returns false without counting an error.
    Err quiet;
    EXPECT_FALSE(HDB_ReadH34_Direct(h, *g->files, cj, row.Positions(), e, &quiet));
    EXPECT_EQ(quiet.e.count, 0);
}

TEST_F(CorporateGroups, DamagedGroupsAndEntriesNeverCrash)
{
    // Bytes of the element and position parts changed one at a time; every reader must fail
    // cleanly or read.
    std::string corp = ReadFile(dir->path() + "/Zedrowin.dic");
    // The fixed seed makes every run change the same bytes, so a crash can be repeated.
    std::mt19937 rng(7);
    for (UInt32 slotOffset : {176u, 200u}) {
        // Each slot holds the offset and then the length of its part, both as little-endian 32-bit
        // values.
        UInt32 at = endian::ReadLE32(corp.data() + slotOffset), len = endian::ReadLE32(corp.data() + slotOffset + 4);
        // A length of 0 would make the remainder below a division by zero.
        ASSERT_GT(len, 0u);
        for (int round = 0; round < 60; ++round) {
            TempDir d;
            std::string bad = corp;
            // About one round in three writes 0xFF, which pushes counts and offsets to large
            // values more often than random bytes would.
            bad[at + rng() % len] = static_cast<char>(rng() % 3 == 0 ? 0xFF : rng());
            WriteFile(d / "Zedrowin.dic", bad);
            WriteFile(d / "Lantrex.dic", ReadFile(dir->path() + "/Lantrex.dic"));
            Lookup m(d.path());
            // A refused open is an accepted outcome, and there is no session to go on with.
            if (V(m.rec.openResult) != 0) continue;
            GSearch& s = Refs_Find(&m.rec)->session->g[0];
            for (size_t j = 0; j < s.db->hozin.jisx.rows.size(); ++j) {
                Err err;
                std::vector<HozinElem> all;
                HDB_ReadCompanies(s.db->hozin, *s.files, s.db->hozin.jisx.rows[j].jiscode, all, &err);
                // The bound is inclusive so that the first position past the row is tried too.
                for (UInt32 p = 0; p <= s.db->hozin.jisx.rows[j].Positions(); ++p) {
                    Err e2;
                    HozinElem e;
                    UInt32 group = 0, first = 0, count = 0;
                    SInt32 o1 = 0, o2 = 0;
                    HDB_ReadH34_Direct(s.db->hozin, *s.files, static_cast<SInt32>(j), p, e, &e2);
                    GMDE_FindL3OfL4(s.db->hozin, *s.files, static_cast<SInt32>(j), p, group, o1, o2, &e2);
                    // Here p is passed as a group number. In a row with company entries it runs
                    // past the last group, which tries the range check as well.
                    GMDE_FindL4OfL3(s.db->hozin, *s.files, static_cast<SInt32>(j), p, first, count, o1, &e2);
                }
            }
            m.Find("100896*", 1);
        }
    }
}

// Walks the table of old codes by hand and compares it with the full expected list, so an extra,
// absent or misplaced code fails.
TEST(CorporateOldCodes, TheBuilderListsEachOldCodeWithItsMunicipalities)
{
    TempDir d;
    lantrex_test::BuildFixtureDictionaries(d.path());
    Lookup l(d.path());
    ASSERT_EQ(V(l.rec.openResult), 0);
    const OldZipTable& z = Refs_Find(&l.rec)->session->g[0].db->hozin.oldZip;
    std::vector<std::pair<UInt32, std::vector<UInt16>>> got;
    for (UInt32 k = 0; k < z.count; ++k) {
        // An index entry is 6 bytes: the code and then the offset of its record, each with the
        // high byte first and the low 16 bits little-endian. Code 100 is 00 64 00.
        const UInt8* e = &z.index[k * 6];
        UInt32 code = (static_cast<UInt32>(e[0]) << 16) | endian::ReadLE16(e + 1);
        UInt32 at = (static_cast<UInt32>(e[3]) << 16) | endian::ReadLE16(e + 4);
        std::vector<UInt16> jis;
        // The record has a count in its fourth byte and 2-byte jiscodes from the fifth on.
        for (UInt32 i = 0; i < z.records[at + 3]; ++i) jis.push_back(endian::ReadLE16(&z.records[at + 4 + 2 * i]));
        got.emplace_back(code, jis);
    }
    using Entry = std::pair<UInt32, std::vector<UInt16>>;
    EXPECT_EQ(got, (std::vector<Entry>{{60, {1101}}, {100, {13101}}, {102, {13101}}}));
}

TEST(CorporateOldCodes, OlderCorporateSevenDigitRecordsMarkTheirMunicipalities)
{
    // The fixture set with its corporate 7-digit part replaced by one of an older generation:
    // {code in raw order, count, little-endian jiscodes}.
    std::string part = Raw24(1008960) + '\x01' + Le16(13101) + Raw24(1008999) + '\x01' + Le16(1101);
    TempDir d;
    lantrex_test::BuildFixtureDictionaries(d.path());
    Lookup l(d.path());
    ASSERT_EQ(V(l.rec.openResult), 0);
    LLSearch& session = *Refs_Find(&l.rec)->session;
    GSearch& g = session.g[0];
    // A reference to the slot, so assigning the new memory reader puts it where the engine looks
    // for this part.
    ShareFILE*& reader = g.files->reader[kCorpRoleBase + kRoleZipRecords];
    lbase::ShareFILE_Close(reader);
    reader = lbase::ShareFILE_OpenMemory(part.data(), 64, static_cast<UInt32>(part.size()));
    g.files->readerLength[kCorpRoleBase + kRoleZipRecords] = static_cast<UInt32>(part.size());
    g.files->corpMajor = 4;
    g.param->modes[2] = 0x22;  // as the search's parameters set it
    // The prefix table is replaced along with the part, since its offsets belong to the old bytes.
    // The index is the code without its last three digits: 1008960 / 1000 = 1008, which starts at
    // offset 0.
    g.db->hozin.zip.prefix.assign(fmt::kZipPrefixCount, -1);
    g.db->hozin.zip.prefix[1008] = 0;
    // The hit marks are indexed by rows of the main table, so the main map is used here and not
    // the corporate one.
    SInt32 tokyo = g.db->jisx.map.Find(13101), sapporo = g.db->jisx.map.Find(1101);
    ASSERT_GE(tokyo, 0);
    ASSERT_GE(sapporo, 0);
    struct Case {
        const char* code;
        bool tokyo, sapporo;
    } cases[] = {{"1008960", true, false}, {"1008999", false, true}, {"100899*", false, true}, {"1008961", false, false}};
    for (const Case& c : cases) {
        ZipMask mask;
        ZipMask_Set(mask, c.code, 39, 0x22);
        // Clears the marks of the previous case, which would otherwise make a municipality look
        // hit again.
        GSearch_MarkReset(g);
        EXPECT_EQ(HozinZip7_Marking(g, mask), 0) << c.code;
        EXPECT_EQ(HitField(g.marks.hit[tokyo], kHitZip7) != 0, c.tokyo) << c.code;
        EXPECT_EQ(HitField(g.marks.hit[sapporo], kHitZip7) != 0, c.sapporo) << c.code;
    }
    // Starts at a value that is neither answer, so 1 or 0 afterwards must have been written by the
    // call. The return value reports success and the answer comes through out.
    UInt32 out = 7;
    EXPECT_EQ(Lantrex_IsHojinZip(&l.rec, "1008999", &out), 0);
    EXPECT_EQ(out, 1u);
    EXPECT_EQ(Lantrex_IsHojinZip(&l.rec, "1008961", &out), 0);
    EXPECT_EQ(out, 0u);
    // A record cut short is a read failure.
    part.resize(part.size() - 1);
    g.files->readerLength[kCorpRoleBase + kRoleZipRecords] = static_cast<UInt32>(part.size());
    lbase::ShareFILE_Close(reader);
    reader = lbase::ShareFILE_OpenMemory(part.data(), 64, static_cast<UInt32>(part.size()));
    ZipMask mask;
    // The mask asks for the second record's code, so the search has to reach the record that was
    // cut.
    ZipMask_Set(mask, "1008999", 39, 0x22);
    GSearch_MarkReset(g);
    EXPECT_NE(HozinZip7_Marking(g, mask), 0);
    EXPECT_NE(g.err->causes & kCauseRead, 0u);
}

// Changes a single byte of the file and leaves the rest big-endian, so only the version byte can
// account for the different outcome.
TEST(CorporateVersion, TheVersionByteNotTheTextGivesTheGeneration)
{
    TempDir d;
    lantrex_test::BuildFixtureDictionaries(d.path());
    std::string corp = ReadFile(d / "Zedrowin.dic");
    for (char version : {'\x05', '\x04'}) {
        corp[48] = version;
        WriteFile(d / "Zedrowin.dic", corp);
        Lookup l(d.path());
        if (version == 5) {
            ASSERT_EQ(V(l.rec.openResult), 0);
            EXPECT_EQ(Refs_Find(&l.rec)->session->g[0].files->corpMajor, 5);
        } else {
            // Read as little-endian, the big-endian jiscode table does not load.
            EXPECT_NE(V(l.rec.openResult), 0);
        }
    }
}

// ------------------------------------------------------------------ a difference dictionary's companies

TEST(CorporateDifference, CompaniesOfBothDictionariesAreMerged)
{
    // The difference dictionary is a container of a main file and a corporate file that holds
    // one company of the main corporate file and one of its own, both in Nagatacho.
    TempDir d;
    // The main and corporate files go into the same directory first, and the difference container
    // is added before the Lookup opens it.
    lantrex_test::BuildFixtureDictionaries(d.path());
    mkdict::DictBuilder b;
    b.SetDate(20261201);
    b.AddAreaList(ReadFile(testing_support::FixturePath("lantrex/area-sjis.csv")));
    b.AddCorporateList(ReadFile(testing_support::FixturePath("lantrex/corporate-difference.csv")));
    std::string inner, corp;
    ASSERT_TRUE(b.BuildMain(inner) && b.BuildCorporate(corp));
    WriteFile(d / "vroksb.dic", lantrex_test::Container(inner, corp));

    Lookup l(d.path());
    ASSERT_EQ(V(l.rec.openResult), 0);
    ASSERT_NE(V(l.rec.setFlags) & 0x4000, 0);
    KestraSearch& s = l.rec.search;
    // Lists the names in the first company array. A reference that does not resolve becomes a
    // marker, so it shows up in the comparison.
    auto array0 = [&] {
        std::vector<std::string> out;
        auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&l.rec, s.corpArray0));
        for (UInt16 i = 0; list && i < s.corpArray0Count; ++i) {
            auto* h = static_cast<const PubHozin*>(Lantrex_Resolve(&l.rec, list[i]));
            out.push_back(h ? std::string(h->slots[0]) : "<null>");
        }
        return out;
    };
    // Repeats the same address search with only the mode changed, so differing lists come from the
    // mode alone.
    auto tree = [&](UInt8 mode) {
        s.mode = mode;
        std::string kanji = SJ("東京都千代田区永田町");
        std::memset(s.kanji, 0, sizeof s.kanji);
        s.kanjiLength = static_cast<UInt8>(kanji.size());
        std::memcpy(s.kanji, kanji.data(), kanji.size());
        s.zipLength = 0;
        s.options[5] = 1;
        s.options[6] = 0;
        s.blockSize = 844;
        Lantrex_Search(&l.rec);
        return array0();
    };
    // By kana name: the difference dictionary's own company comes before the main one's, and
    // the company both hold is listed once.
    EXPECT_EQ(tree(1), (std::vector<std::string>{SJ("国立国会図書館"), SJ("衆議院")}));
    EXPECT_EQ(V(l.Result()), kLantrexResultOK);
    EXPECT_EQ(tree(23), std::vector<std::string>{SJ("衆議院")});  // the main dictionary alone
    EXPECT_EQ(tree(31), (std::vector<std::string>{SJ("国立国会図書館"), SJ("衆議院")}));

    // The list lookup finds the difference dictionary's own company.
    s.mode = 2;
    // Removes the address left by the tree searches, so that the postal code alone selects the
    // line.
    std::memset(s.kanji, 0, sizeof s.kanji);
    s.kanjiLength = 0;
    ASSERT_EQ(l.Find("1008924", 1), 0);
    auto lines = l.Lines(true);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_NE(lines[0].corporate, nullptr);
    EXPECT_STREQ(lines[0].corporate->slots[0], SJ("国立国会図書館").c_str());
    EXPECT_EQ(lines[0].kanji, SJ("東京都千代田区永田町"));
}

}  // namespace
