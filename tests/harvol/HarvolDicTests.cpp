// Opening and loading the conversion dictionary, and reading its town elements.

#include "tests/harvol/HarvolTestSupport.h"

#include <sys/stat.h>

#include "harvol/HarvolDic.h"
#include "platform/core/Endian.h"

namespace {

using namespace harvol_test;
using testing_support::TempDir;

// Fields run prefecture, former municipality, current municipality, town, current town, entry
// kind, company, postal code. The first row changes its municipality and the second keeps it.
// Neither has a company, so the list can also be built for versions before 3.00.
const char kSmallList[] =
    "埼玉県,浦和市,さいたま市浦和区,高砂,,1,,3300063\n"
    "埼玉県,川口市,川口市,本町,,1,,3320012\n";

// The whole record is copied out before the session closes it. The plain numbers in the copy stay
// good after the return, but its references belong to a closed record and must not be resolved.
SInt32 OpenResult(const std::string& path, Harvol* out = nullptr)
{
    Session s(path);
    SInt32 r = s.Open();
    EXPECT_EQ(r, SInt32{s.rec->openResult});
    if (out) std::memcpy(out, s.rec, sizeof(Harvol));
    return r;
}

TEST(HarvolDicTest, OpensFileOrFolderAndReportsVersions)
{
    TempDir dir;
    std::string file = BuildDic(dir, kSmallList, "3.15");
    Harvol rec{};
    EXPECT_EQ(0, OpenResult(file, &rec));
    EXPECT_EQ(3, rec.dicMajor);
    EXPECT_EQ(15, rec.dicMinor);
    EXPECT_EQ(3, rec.engineMajor);
    EXPECT_EQ(10, rec.engineMinor);
    // A folder is accepted with or without a closing slash, and harvol.dic is looked up inside it.
    EXPECT_EQ(0, OpenResult(dir.path()));
    EXPECT_EQ(0, OpenResult(dir.path() + "/"));
    // rec still holds 3.15 from the first open, so the 255s and the zero engine show that a failed
    // open overwrites the version fields instead of leaving them as they were.
    EXPECT_EQ(2, OpenResult(dir / "missing.dic", &rec));
    EXPECT_EQ(255, rec.dicMajor);
    EXPECT_EQ(255, rec.dicMinor);
    EXPECT_EQ(0u, UInt32{rec.engine});

    // a path longer than the inline text goes in its pointer form
    std::string deep = dir.path() + "/" + std::string(120, 'd');
    ASSERT_EQ(0, ::mkdir(deep.c_str(), 0700));
    BuildDic(deep, kSmallList);
    Session s(deep);
    // This also guards the test itself. The slash and the letters make 121 bytes, so the temporary
    // folder must add at least 8 more to pass the 128 bytes that fit inline; with a shorter one
    // the pointer form would go untested.
    EXPECT_EQ(0xFF, s.rec->pathLength);
    EXPECT_EQ(0, s.Open());
    EXPECT_EQ(0, s.Search("浦和市高砂1"));
}

TEST(HarvolDicTest, DamagedOrForeignFilesAreRefusedWithTheirCode)
{
    TempDir dir;
    const std::string good = ReadFile(BuildDic(dir, kSmallList, "3.15"));
    // Only the four bytes of version text at the start of the file change. The body stays that of
    // a valid 3.15 dictionary, so a refusal can come from the version alone.
    auto withVersion = [&](const char* v) {
        std::string b = good;
        std::memcpy(&b[0], v, 4);
        return b;
    };
    // The result depends on where the damage lies: a missing or unreadable header gives 2, a
    // header followed by a broken table gives 4, and a readable version that is too new gives 5.
    struct Case {
        const char* what;
        std::string bytes;
        SInt32 result;
    } cases[] = {
        {"3.19 opens", withVersion("3.19"), 0},
        {"3.20 is too new", withVersion("3.20"), 5},
        {"two-part 4.00", withVersion("4.00"), 5},
        {"no version text", withVersion("abcd"), 2},
        {"shorter than a header", good.substr(0, 100), 2},
        {"cut inside the table", good.substr(0, 300), 4},
        {"empty", std::string(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir / "harvol.dic", c.bytes);
        EXPECT_EQ(c.result, OpenResult(dir / "harvol.dic"));
    }

    // a name of 254 bytes in the table is damage
    std::string b = good;
    std::size_t at = b.find(SJ("浦和市"));
    ASSERT_NE(std::string::npos, at);
    // The name takes 6 bytes in Shift-JIS, so 254 bytes make the table 248 longer. The header
    // values at 68 and 72 are raised by the same 248; otherwise the file could be refused for its
    // shifted contents and the length limit would not be tested. A name of 253 bytes is still
    // accepted, as LargestTextsFitTheResult shows.
    b.replace(at, 6, std::string(254, 'x'));
    endian::WriteLE32(&b[68], endian::ReadLE32(&b[68]) + 248);
    endian::WriteLE32(&b[72], endian::ReadLE32(&b[72]) + 248);
    WriteFile(dir / "harvol.dic", b);
    EXPECT_EQ(4, OpenResult(dir / "harvol.dic"));
}

TEST(HarvolDicTest, NoDamagedByteCrashesOpenOrSearch)
{
    TempDir dir;
    const std::string good = ReadFile(BuildDic(dir, MergersList()));
    const std::string path = dir / "harvol.dic";
    int opened = 0;
    // One byte is changed at a time, always starting from the good file, so a failure points to a
    // single position, which the messages print. Any result code from 0 to 5 is accepted; the test
    // is about surviving, not about which code a given byte gives.
    for (std::size_t at = 0; at < good.size(); ++at) {
        if (at >= 12 && at < 64) continue;  // header bytes nothing reads
        for (char value : {'\x00', '\xFF', '\x81', '\x7F'}) {
            std::string bytes = good;
            bytes[at] = value;
            WriteFile(path, bytes);
            Session s(path);
            SInt32 r = s.Open();
            ASSERT_TRUE(r >= 0 && r <= 5) << at;
            if (r != 0) continue;
            ++opened;
            for (const char* address : {"埼玉県浦和市高砂1", "清水市旭町2", "鳩ケ谷市本町2"}) {
                s.Search(address, "清水港湾機器");
                UInt32 exit = s.Exit();
                EXPECT_TRUE(exit == 0 || exit == 101 || exit == 102 || exit == 105) << at << " " << exit;
                for (const HarvolOut30* out : s.Results())
                    for (int k = 0; k < 9; ++k) s.Text(out->texts, k);
            }
        }
    }
    // Without this the test would also pass if every changed file were refused and no search ever
    // ran.
    EXPECT_GT(opened, 0);
}

// Several causes can be set at once and the result follows a fixed order: damage wins over
// version, version over file, and file over memory. A read error also wins over memory, so 3 is
// returned only when memory is the sole cause.
TEST(HarvolDicTest, OpenResultFollowsTheCauses)
{
    struct Case {
        UInt32 causes;
        SInt32 result;
    } cases[] = {
        {lbase::kLErr_Memory, 3},  // out of memory while loading
        {lbase::kLErr_Memory | lbase::kLErr_Read, 4},
        {lbase::kLErr_Read, 4},
        {lbase::kLErr_Damaged | lbase::kLErr_Version, 4},
        {lbase::kLErr_Version | lbase::kLErr_File, 5},
        {lbase::kLErr_File | lbase::kLErr_Memory, 2},
        {0, 4},  // counted without a cause
    };
    for (const Case& c : cases) {
        // The last field is what marks a failure. With -1 there and no cause the result is still
        // 4, while the zeroed LErr after the loop gives 0.
        lbase::LErr err{nullptr, c.causes, -1};
        EXPECT_EQ(c.result, harvol::LDB::CheckLoading(err)) << c.causes;
    }
    EXPECT_EQ(0, harvol::LDB::CheckLoading(lbase::LErr{}));
}

TEST(HarvolDicTest, EveryAcceptedVersionReadsItsElementLayout)
{
    for (const char* version : {"1.05", "2.50", "3.05", "3.19"}) {
        SCOPED_TRACE(version);
        TempDir dir;
        // The session is declared after the folder, so it closes the dictionary before the folder
        // is removed. Each version gets a folder of its own.
        Session s(BuildDic(dir, kSmallList, version));
        ASSERT_EQ(0, s.Open());
        EXPECT_EQ(0, s.Search("埼玉県浦和市高砂1"));
        ASSERT_EQ(1u, s.Count());
        EXPECT_EQ("さいたま市浦和区", s.Text(s.First(), kHarvolCurrentCity));
        EXPECT_EQ("330-0063", s.Text(s.First(), kHarvolPostalCode));
    }
}

TEST(HarvolDicTest, TableIsSortedStablyAndIndexedByFirstLetter)
{
    TempDir dir;
    std::string path = BuildDic(dir, MergersList());
    Harvol rec{};
    harvol::LDB* ldb = nullptr;
    // LDB_Open is called directly because the sorted table cannot be reached through the Harvol_
    // functions. No Session owns this handle, so the test closes it itself.
    ASSERT_EQ(0, harvol::LDB_Open(&rec, path.c_str(), &ldb));
    const harvol::LDB_L12& l12 = ldb->gen[0].l12;
    ASSERT_EQ(8u, l12.count);

    // the two rows of 大宮市 keep their order in the former-name list
    SInt32 pos = harvol::LL12K_EntryByLetter(&l12, harvol::L12_LetterKey(SJ("大").c_str()));
    ASSERT_GE(pos, 0);
    EXPECT_EQ(SJ("さいたま市大宮区"), l12.byFormer[pos]->Current());
    EXPECT_EQ(SJ("さいたま市北区"), l12.byFormer[pos + 1]->Current());
    EXPECT_EQ(-1, harvol::LL12N_EntryByLetter(&l12, harvol::L12_LetterKey(SJ("東").c_str())));

    for (UInt32 i = 0; i < l12.count; ++i) {
        const harvol::L12Image* row = l12.bySection[i];
        // One side is made a std::string so that the characters are compared and not the two
        // pointers.
        bool same = std::string(row->Former()) == row->Current();
        EXPECT_EQ(same, (row->flags & harvol::kL12SameName) != 0) << i;
        EXPECT_EQ(i, row->row);
    }
    harvol::LDB_Close(ldb);
}

// One town element of version 3.15, as the file holds it.
std::string Element(UInt8 flags, const std::string& town, const std::string& currentTown = "")
{
    // The pieces must stand in the order the reader takes them, because an element has no length
    // field: a missing terminator or byte would shift everything after it.
    std::string e;
    e += static_cast<char>(flags);
    e += town + '\0';
    e += '\x01';  // entry kind
    e += '\0';
    e += currentTown + '\0';
    e += '\0';    // company
    char code[4];
    endian::WriteLE32(code, 4240806);
    // The length is given because the number contains a zero byte: 4240806 is stored as A6 B5 40
    // 00, and appending it as a C string would drop the last byte. The order key below needs its
    // length for the same reason.
    e.append(code, 4);
    e.append("\x07\x00", 2);  // order key
    return e;
}

// Feeds hand-made blocks to the read-ahead from memory, without a dictionary file. SetUp sets
// version 3.15 because the reader picks the element layout by version and Element() writes that
// one.
class ElementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mGen.info.major = 3;
        mGen.info.minor = 15;
    }
    void TearDown() override
    {
        harvol::L3ReadAhead_Done(&mRa);
        mGen.l3File = lbase::ShareFILE_Close(mGen.l3File);
    }
    // Reads a block of the given marker and elements.
    UInt32 ReadBlock(UInt32 marker, UInt16 count, const std::string& elements)
    {
        // The block starts with 8 bytes: the marker at 0, the element count at 4 and two bytes
        // left zero. The elements follow at once.
        mBytes.assign(8, '\0');
        endian::WriteLE32(&mBytes[0], marker);
        endian::WriteLE16(&mBytes[4], count);
        mBytes += elements;
        // A test may read several blocks, so the file of the previous call is closed before its
        // pointer is replaced.
        mGen.l3File = lbase::ShareFILE_Close(mGen.l3File);
        mGen.l3File = lbase::ShareFILE_OpenMemory(mBytes.data(), 4096, static_cast<UInt32>(mBytes.size()));
        mGen.l3Length = static_cast<UInt32>(mBytes.size());
        lbase::LErr_Init(&mErr, nullptr);
        harvol::L3ReadAhead_Read(&mGen, &mRa, 0, &mErr);
        // This is the number of elements actually read, which can be lower than the count written
        // in the header.
        return harvol::L3ReadAhead_Count(&mRa);
    }
    std::string mBytes;
    harvol::GENDB mGen;
    harvol::L3ReadAhead mRa;
    lbase::LErr mErr{};
};

// File flag 0x40 alone sets both marks in memory, since an entry for addresses going on with a
// number is also municipality-wide; 0x10 sets only the wide mark.
TEST_F(ElementTest, FlagsMarkMunicipalityWideAndNumberFollowing)
{
    ASSERT_EQ(3u, ReadBlock(1, 3, Element(0, "a") + Element(0x10, "") + Element(0x40, "")));
    EXPECT_EQ(0, mErr.count);
    EXPECT_EQ(0u, harvol::L3ReadAhead_Item(&mRa, 0)->flags);
    EXPECT_EQ(harvol::kL34Wide, harvol::L3ReadAhead_Item(&mRa, 1)->flags);
    EXPECT_EQ(harvol::kL34Wide | harvol::kL34NumberFollows, harvol::L3ReadAhead_Item(&mRa, 2)->flags);
    EXPECT_EQ(7, harvol::L3ReadAhead_Item(&mRa, 0)->orderKey);
    EXPECT_EQ(4240806u, harvol::L3ReadAhead_Item(&mRa, 0)->postalCode);
}

// With marker 0 the count of 3 is ignored and no error is recorded. With marker 1 and a count of 2
// but one element present, the complete element is kept and the missing one is recorded as a read
// error.
TEST_F(ElementTest, EmptyMarkerHoldsNoElementsAndShortBlockIsAReadError)
{
    EXPECT_EQ(0u, ReadBlock(0, 3, Element(0, "a")));
    EXPECT_EQ(0, mErr.count);
    EXPECT_EQ(1u, ReadBlock(1, 2, Element(0, "a")));
    EXPECT_NE(0, mErr.count);
    EXPECT_TRUE(mErr.causes & lbase::kLErr_Read);
}

TEST_F(ElementTest, OverlongTownNamesAreCutAtALetterAndTerminated)
{
    std::string kana;
    // 45 letters of 2 bytes make 90, over the limit of 80. Without a prefix the cut falls exactly
    // after the 40th letter.
    for (int i = 0; i < 45; ++i) kana += SJ("あ");
    ASSERT_EQ(2u, ReadBlock(1, 2, Element(0, kana, "x" + kana) + Element(0, "next")));
    const harvol::L34Image* e = harvol::L3ReadAhead_Item(&mRa, 0);
    EXPECT_EQ(80, e->townLength);
    EXPECT_EQ(kana.substr(0, 80), std::string(e->town));
    EXPECT_EQ(79, e->currentTownLength);  // 'x' and 39 letters: the 40th would pass byte 80
    EXPECT_EQ("x" + kana.substr(0, 78), std::string(e->currentTown));
    // Shows that the reader skipped the rest of both overlong names and found the start of the
    // next element.
    EXPECT_EQ("next", std::string(harvol::L3ReadAhead_Item(&mRa, 1)->town));
}

}  // namespace
