/*
 * Saves address books to bytes or to disk, loads them back and compares both the records and the
 * load report with what was written. The expected sizes follow one layout: a 4-byte big-endian
 * count, the records at 3332 bytes each, a 2-byte number, then a tail of 256 bytes per record with
 * the joint honorifics, hence 6 + 3588 * n. The stream tests go through Saved and Loaded, while
 * the fixture tests go through CAddressFile and look at the data file, its type and creator, and
 * the backup. Fill makes the bulk data, and FieldOf reads by entry number, so a sort does not
 * disturb the comparisons.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "app/ApplicationFacts.h"
#include "platform/core/Endian.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LHandleStream.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

// The length comes from the stream, not from the handle, so the result holds just what was
// written.
std::string Bytes(const LHandleStream& s) { return std::string(*s.GetDataHandle(), static_cast<std::size_t>(s.GetLength())); }

std::string Saved(CAddressDoc& doc)
{
    LHandleStream s;
    doc.SaveToStream(s);
    return Bytes(s);
}

SAddressLoadReport Loaded(CAddressDoc& doc, const std::string& bytes)
{
    LHandleStream s;
    s.WriteBlock(bytes.data(), static_cast<SInt32>(bytes.size()));
    // Writing leaves the marker behind the last byte. Without this step the load would begin there
    // and find nothing to read.
    s.SetMarker(0, streamFrom_Start);
    return doc.LoadFromStream(s);
}

// SJ turns the UTF-8 literal into the encoding the book stores, so expected values taken from
// FieldOf must go through SJ too.
void Set(SAddressData& r, SInt16 field, const std::string& utf8)
{
    Str255 s;
    pstr::Assign(s, SJ(utf8));
    r.SetField(field, s);
}

// The number counts records in entry order from 0, whatever sort is set on the document. The
// result is in the stored encoding.
std::string FieldOf(const CAddressDoc& doc, SInt32 number, SInt16 field)
{
    SAddressData r;
    doc.GetDataUnSorted(number, r);
    return pstr::ToStd(r.field[field]);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A document of n records whose every field holds 255 bytes, all different.
void Fill(CAddressDoc& doc, SInt32 n)
{
    for (SInt32 i = 0; i < n; ++i) {
        SAddressData r;
        for (SInt16 f = 0; f < kAddrFieldCount; ++f) {
            r.field[f][0] = 255;
            // The values run from 0x21 to 0x7A, so no byte is zero and none has its high bit set.
            // For record 1, field 2, k = 1 the sum is 7 + 26 + 1 = 34, giving 0x43. The dependence
            // on i and f makes a record or field read from a neighbour's place show up as a
            // difference.
            for (int k = 1; k <= 255; ++k) r.field[f][k] = static_cast<unsigned char>(0x21 + (i * 7 + f * 13 + k) % 90);
        }
        // Senders go round 0, 1, 2, the values a load accepts.
        r.sender = static_cast<UInt8>(i % 3);
        // A fatal assertion in a helper leaves the helper alone. The calling test runs on with
        // fewer records, and its own size checks then fail as well.
        ASSERT_GE(doc.AddData(r), 0);
    }
}

}  // namespace

TEST(AddressFile, BytesOfASmallBookMatchTheFileLayout)
{
    CAddressDoc doc;
    SAddressData a;
    Set(a, kAddrReading, "やまだ たろう");
    Set(a, kAddrName, "山田 太郎");
    Set(a, kAddrHonorific, "様");
    Set(a, kAddrZip, "100-0001");
    Set(a, kAddrAddress1, "東京都千代田区1-1");
    Set(a, kAddrTel, "03-1234-5678");
    Set(a, kAddrJointHonorific, "様");
    a.sender = 1;
    SAddressData b;
    Set(b, kAddrName, "ＡＣＭＥ");
    Set(b, kAddrCompany, "株式会社ＡＣＭＥ");
    Set(b, kAddrEmail, "info@example.jp");
    Set(b, kAddrJointHonorific, "御中");
    b.sender = 2;
    doc.AddData(a);
    doc.AddData(b);
    doc.SetSortField(kAddrName);
    doc.SetSortOrder(1);  // sorted otherwise: the file still holds entry order
    // The filter narrows the view to sender 2, but the save must still write both records.
    doc.Extract(2);
    const std::string fixture = ReadFile(testing_support::FixturePath("app/address-two-records.bin"));
    ASSERT_EQ(fixture.size(), 6u + 3588u * 2);
    // Comparing inside EXPECT_TRUE keeps 7182 binary bytes out of the failure message.
    EXPECT_TRUE(Saved(doc) == fixture);

    CAddressDoc back;
    // Set before the load, so that the check further down can tell a sort that was kept from one
    // that was reset.
    back.SetSortField(kAddrCompany);
    const SAddressLoadReport report = Loaded(back, fixture);
    EXPECT_TRUE(report.IsSound());
    EXPECT_EQ(report.recordsLoaded, 2);
    EXPECT_EQ(back.GetSortField(), kAddrCompany);  // the sort is as it was before the load
    EXPECT_EQ(FieldOf(back, 1, kAddrJointHonorific), SJ("御中"));
    SAddressData r;
    back.GetDataUnSorted(0, r);
    EXPECT_TRUE(r.SameContent(a));
}

TEST(AddressFile, AnEmptyBookIsSixBytes)
{
    CAddressDoc doc;
    // The explicit length is needed because the text starts with a zero byte; built from the
    // pointer alone the string would be empty. Four bytes are the count 0, two are the number 1
    // that stands before the honorifics even when there are none.
    EXPECT_EQ(Saved(doc), std::string("\0\0\0\0\0\1", 6));
    CAddressDoc back;
    EXPECT_TRUE(Loaded(back, std::string("\0\0\0\0\0\1", 6)).IsSound());
    EXPECT_EQ(back.GetDataCount(), 0);
}

TEST(AddressFile, AThousandFullRecordsComeBackEqual)
{
    CAddressDoc doc;
    Fill(doc, 1000);
    const std::string bytes = Saved(doc);
    ASSERT_EQ(bytes.size(), 6u + 3588u * 1000);

    CAddressDoc back;
    EXPECT_TRUE(Loaded(back, bytes).IsSound());
    ASSERT_EQ(back.GetRecordCount(), 1000);
    for (SInt32 i = 0; i < 1000; ++i) {
        SAddressData x, y;
        doc.GetDataUnSorted(i, x);
        back.GetDataUnSorted(i, y);
        ASSERT_TRUE(x.SameContent(y)) << i;
    }

    // The address book takes 999: the rest is reported, and each kept record has its own honorific.
    CAddressDoc book;
    // The honorifics must be found from the file's count, not from the number kept. With 1000
    // records they start at 4 + 3332 * 1000 + 2 = 3332006; a loader that skipped just 999 records
    // would read them out of the last record.
    book.SetRecordLimit(999);
    const SAddressLoadReport report = Loaded(book, bytes);
    EXPECT_EQ(report.recordsLoaded, 999);
    EXPECT_EQ(report.recordsOverLimit, 1);
    EXPECT_FALSE(report.IsSound());
    EXPECT_EQ(FieldOf(book, 998, kAddrJointHonorific), FieldOf(doc, 998, kAddrJointHonorific));
}

TEST(AddressFile, AnOlderFileGivesTheDefaultHonorific)
{
    CAddressDoc doc;
    Fill(doc, 3);
    // Cuts the save right behind the third record, at byte 10000, so that both the 2-byte number
    // and the honorifics are gone. This is reported as an older format and not as truncation. Fill
    // gave the records 255-byte honorifics, so the short default can't have come from the file.
    const std::string bytes = Saved(doc).substr(0, 4 + 3332 * 3);
    CAddressDoc back;
    const SAddressLoadReport report = Loaded(back, bytes);
    EXPECT_TRUE(report.IsSound());
    EXPECT_TRUE(report.olderFormat);
    for (SInt32 i = 0; i < 3; ++i) EXPECT_EQ(FieldOf(back, i, kAddrJointHonorific), SJ("様"));
}

TEST(AddressFile, TruncatedAndCorruptedFilesLoadWhatIsSound)
{
    CAddressDoc doc;
    Fill(doc, 4);
    const std::string good = Saved(doc);
    // Input bytes with the outcome expected of them. The flags are independent: a file can have a
    // bad count without being truncated, and the other way round.
    struct Case {
        const char* what;
        std::string bytes;
        SInt32 loaded;
        bool badCount, truncated;
        SInt32 badSenders;
    };
    std::string hugeCount = good;
    endian::WriteBE32(hugeCount.data(), 0x7FFFFFFF);
    std::string negativeCount = good;
    // Read as a signed number this is -2. The records are still there in full, so four are loaded
    // and truncation is not reported.
    endian::WriteBE32(negativeCount.data(), 0xFFFFFFFE);
    std::string badSender = good;
    // Skips the count and the first record, then the thirteen 256-byte fields of the second, which
    // lands on its sender byte.
    badSender[4 + 3332 + 3328] = 7;
    // When the count can't be right, the file's size decides. The full file has 14354 bytes behind
    // its count, which is four records of 3332 with 1026 left over, so a huge count still gives
    // four. The cut in the third record leaves 6764 bytes, which is two records and 100 bytes.
    const Case cases[] = {
        {"cut inside the third record", good.substr(0, 4 + 3332 * 2 + 100), 2, true, true, 0},
        {"cut inside the honorifics", good.substr(0, 6 + 3332 * 4 + 300), 4, false, true, 0},
        {"cut inside the count", good.substr(0, 3), 0, false, true, 0},
        {"a count beyond the file", hugeCount, 4, true, true, 0},
        {"a negative count", negativeCount, 4, true, false, 0},
        {"a sender byte out of range", badSender, 4, false, false, 1},
    };
    for (const Case& c : cases) {
        CAddressDoc back;
        const SAddressLoadReport r = Loaded(back, c.bytes);
        EXPECT_EQ(r.recordsLoaded, c.loaded) << c.what;
        EXPECT_EQ(back.GetRecordCount(), c.loaded) << c.what;
        EXPECT_EQ(r.badCount, c.badCount) << c.what;
        EXPECT_EQ(r.truncated, c.truncated) << c.what;
        EXPECT_EQ(r.badSenders, c.badSenders) << c.what;
        EXPECT_FALSE(r.IsSound()) << c.what;
        for (SInt32 i = 0; i < back.GetRecordCount(); ++i) {
            SAddressData x;
            back.GetDataUnSorted(i, x);
            // Holds for the record whose sender byte was 7 as well: it is kept, with its sender
            // brought into range.
            EXPECT_LE(x.sender, 2) << c.what;
            // Damage in one place must not shift the records behind it, so the names are compared
            // by position.
            EXPECT_EQ(pstr::ToStd(x.field[kAddrName]), FieldOf(doc, i, kAddrName)) << c.what;
        }
    }
    // The honorifics that were there survive a cut inside the tail.
    CAddressDoc back;
    // 300 bytes of honorifics are one complete entry of 256 and 44 bytes of the second. The
    // incomplete one is dropped in favour of the default.
    Loaded(back, good.substr(0, 6 + 3332 * 4 + 300));
    EXPECT_EQ(FieldOf(back, 0, kAddrJointHonorific), FieldOf(doc, 0, kAddrJointHonorific));
    EXPECT_EQ(FieldOf(back, 1, kAddrJointHonorific), SJ("様"));
}

// Points the user data folder at a temporary directory, so that the tests work on a file of their
// own. mSpec addresses it for CAddressFile and mPath for plain file access.
class AddressFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallApplicationFacts();
        // Must come before MakeSpec, which places the file below this folder.
        setenv("XDG_DATA_HOME", mDir.path().c_str(), 1);
        Str255 name;
        pstr::Assign(name, SJ("住所録"));
        // A fatal failure in SetUp keeps the test body from running with an unusable spec.
        ASSERT_EQ(CAddressFile::MakeSpec(mSpec, name), noErr);
        ASSERT_EQ(files::PathFromFSSpec(mSpec, mPath), noErr);
    }
    testing_support::TempDir mDir;
    FSSpec mSpec;
    std::string mPath;
};

TEST_F(AddressFileOnDisk, SavesInTheUserDataFolderWithTypeAndCreator)
{
    EXPECT_EQ(mPath, mDir.path() + "/Quellmarin/住所録");
    CAddressDoc doc;
    Fill(doc, 5);
    doc.Extract(1);
    EXPECT_EQ(CAddressFile::Save(doc, mSpec), noErr);
    // Saving drops the filter. The size check below shows that the five records went out, not just
    // those of sender 1.
    EXPECT_EQ(doc.GetSenderFilter(), -1);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&mSpec, &info), noErr);
    EXPECT_EQ(info.fdType, 'QMAD');
    EXPECT_EQ(info.fdCreator, 'QM05');
    EXPECT_EQ(ReadFile(mPath).size(), 6u + 3588u * 5);

    // A smaller book over a larger file leaves exactly its own bytes.
    CAddressDoc smaller;
    Fill(smaller, 2);
    EXPECT_EQ(CAddressFile::Save(smaller, mSpec), noErr);
    EXPECT_EQ(ReadFile(mPath).size(), 6u + 3588u * 2);

    CAddressDoc back;
    EXPECT_TRUE(CAddressFile::Load(back, mSpec).IsSound());
    EXPECT_EQ(back.GetRecordCount(), 2);
    EXPECT_EQ(CAddressFile::EnsureResourceFork(mSpec), noErr);
    EXPECT_EQ(ReadFile(mPath).size(), 6u + 3588u * 2);  // the data fork is untouched
}

// The old file must survive a save that breaks off while writing, so the new bytes can't go
// straight over it.
TEST_F(AddressFileOnDisk, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    CAddressDoc doc;
    Fill(doc, 3);
    ASSERT_EQ(CAddressFile::Save(doc, mSpec), noErr);
    const std::string before = ReadFile(mPath);

    CAddressDoc bigger;
    Fill(bigger, 10);
    filetest::FailWriteAfter(1);
    EXPECT_NE(CAddressFile::Save(bigger, mSpec), noErr);
    // Turned off again before anything else is written, or the forced failure could reach later
    // saves.
    filetest::FailWriteAfter(0);
    EXPECT_TRUE(ReadFile(mPath) == before);
}

TEST_F(AddressFileOnDisk, AMissingFileIsAnEmptyBookAndADamagedOneIsKept)
{
    CAddressDoc empty;
    EXPECT_TRUE(CAddressFile::Load(empty, mSpec).IsSound());
    EXPECT_EQ(empty.GetRecordCount(), 0);

    CAddressDoc doc;
    Fill(doc, 3);
    ASSERT_EQ(CAddressFile::Save(doc, mSpec), noErr);
    const std::string whole = ReadFile(mPath);
    {
        // The inner block closes the stream, and so flushes it, before the file is loaded. The
        // count still says 3, but just one record is complete, with 10 bytes of the next.
        std::ofstream cut(mPath, std::ios::binary | std::ios::trunc);
        cut.write(whole.data(), 4 + 3332 + 10);
    }
    CAddressDoc damaged;
    const SAddressLoadReport report = CAddressFile::Load(damaged, mSpec);
    EXPECT_FALSE(report.IsSound());
    EXPECT_EQ(damaged.GetRecordCount(), 1);
    // Saving after a damaged load keeps the original beside the new file, once.
    EXPECT_TRUE(damaged.LoadedFromDamagedFile());
    EXPECT_EQ(CAddressFile::Save(damaged, mSpec), noErr);
    EXPECT_EQ(ReadFile(mPath + ".bak").size(), 4u + 3332 + 10);
    EXPECT_EQ(ReadFile(mPath).size(), 6u + 3588u);
    // The second save must leave the backup alone. If it copied again, the backup would be the
    // 3594-byte file of the first save and the 3346 damaged bytes would be lost.
    EXPECT_EQ(CAddressFile::Save(damaged, mSpec), noErr);
    EXPECT_EQ(ReadFile(mPath + ".bak").size(), 4u + 3332 + 10);
}

// As cp, a download or a FAT stick copy it: the data fork alone. The book is read from it, and
// the next save gives the file its type and creator again.
TEST_F(AddressFileOnDisk, ABookCopiedWithoutItsCompanionLoadsAndASaveGivesItsTypeBack)
{
    CAddressDoc doc;
    Fill(doc, 3);
    ASSERT_EQ(CAddressFile::Save(doc, mSpec), noErr);
    // Gives the file its companion, so that the removal below takes away something that existed.
    ASSERT_EQ(CAddressFile::EnsureResourceFork(mSpec), noErr);
    const std::string data = ReadFile(mPath);
    const std::string companion = files::CompanionPath(mPath);
    std::remove(mPath.c_str());
    std::remove(companion.c_str());
    {
        std::ofstream copy(mPath, std::ios::binary);
        copy << data;
    }
    EXPECT_FALSE(files::HasFinderInfo(mSpec));
    CAddressDoc back;
    EXPECT_TRUE(CAddressFile::Load(back, mSpec).IsSound());
    ASSERT_EQ(back.GetRecordCount(), 3);
    EXPECT_EQ(FieldOf(back, 2, kAddrName), FieldOf(doc, 2, kAddrName));
    EXPECT_EQ(CAddressFile::EnsureResourceFork(mSpec), noErr);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&mSpec, &info), noErr);
    EXPECT_EQ(info.fdType, 'QMAD');
    EXPECT_EQ(info.fdCreator, 'QM05');
    // EnsureResourceFork has just restored the type. Removing the companion once more shows that
    // Save does so by itself.
    std::remove(companion.c_str());
    ASSERT_EQ(CAddressFile::Save(back, mSpec), noErr);
    ASSERT_EQ(FSpGetFInfo(&mSpec, &info), noErr);
    EXPECT_EQ(info.fdType, 'QMAD');
    EXPECT_EQ(info.fdCreator, 'QM05');
    EXPECT_EQ(ReadFile(mPath), data);
}

// The address file as a link to a book elsewhere that is not there yet: the first save makes it
// there, and the link stays.
TEST_F(AddressFileOnDisk, ABookBehindALinkToAFileNotThereYetIsSavedWhereTheLinkLeads)
{
    const std::string elsewhere = mDir.path() + "/Documents";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    // The target does not exist yet, but its folder does. Loading through such a link counts as a
    // missing file, hence an empty book without a complaint.
    ASSERT_EQ(::symlink((elsewhere + "/newbook").c_str(), mPath.c_str()), 0);
    CAddressDoc doc;
    EXPECT_TRUE(CAddressFile::Load(doc, mSpec).IsSound());
    EXPECT_EQ(doc.GetRecordCount(), 0);
    Fill(doc, 2);
    ASSERT_EQ(CAddressFile::Save(doc, mSpec), noErr);
    ASSERT_EQ(CAddressFile::EnsureResourceFork(mSpec), noErr);
    struct stat st{};
    // lstat looks at the link itself; stat would follow it and could not tell whether the save had
    // replaced it with a plain file.
    ASSERT_EQ(::lstat(mPath.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFile(elsewhere + "/newbook").size(), 6u + 3588u * 2);
    CAddressDoc back;
    EXPECT_TRUE(CAddressFile::Load(back, mSpec).IsSound());
    EXPECT_EQ(back.GetRecordCount(), 2);
}

TEST(AddressFile, AnyCutOrDamageLoadsWithoutHarm)
{
    CAddressDoc doc;
    Fill(doc, 3);
    const std::string good = Saved(doc);
    // A fixed start value makes the 200 rounds the same in each run, so a failing round can be
    // repeated.
    UInt32 x = 777;
    for (int round = 0; round < 200; ++round) {
        std::string bytes = good;
        x = x * 1664525u + 1013904223u;
        // The new length may be anything from 0 to the full size. The shift drops the low bits,
        // which repeat quickly in a generator of this kind.
        bytes.resize((x >> 8) % (good.size() + 1));
        // An empty input is left as it is, since the modulo below would divide by zero.
        for (int k = 0; k < 4 && !bytes.empty(); ++k) {
            x = x * 1664525u + 1013904223u;
            bytes[(x >> 8) % bytes.size()] = static_cast<char>(x >> 24);
        }
        CAddressDoc back;
        const SAddressLoadReport r = Loaded(back, bytes);
        // Holds even if the count was overwritten: at most 10766 bytes follow it, which is room
        // for three records of 3332.
        ASSERT_LE(back.GetRecordCount(), 3);
        ASSERT_EQ(back.GetRecordCount(), r.recordsLoaded);
        for (SInt32 i = 0; i < back.GetRecordCount(); ++i) {
            SAddressData rec;
            back.GetDataUnSorted(i, rec);
            ASSERT_LE(rec.sender, 2);
        }
        // Whatever was loaded saves as a well-formed file again.
        const std::string again = Saved(back);
        ASSERT_EQ(again.size(), 6u + 3588u * static_cast<std::size_t>(back.GetRecordCount()));
    }
}
