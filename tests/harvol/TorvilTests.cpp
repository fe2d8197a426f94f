// The second interface: records of 32-bit fields with the texts inside them.

#include "tests/harvol/HarvolTestSupport.h"

namespace {

using namespace harvol_test;
using testing_support::TempDir;

// Every test starts with a dictionary freshly built in its own folder and a null handle. TearDown
// closes whatever handle the test leaves behind; after a refused open that is null, which
// Torvil_Close answers with 1 and nothing worse.
class TorvilTest : public ::testing::Test {
protected:
    void SetUp() override { mPath = BuildDic(mDir, MergersList()); }
    void TearDown() override { Torvil_Close(mHandle); }

    SInt32 Open(const std::string& path, UInt32 apiLevel = 40)
    {
        TorvilOpenParam param{};
        param.apiLevel = apiLevel;
        std::snprintf(param.path, sizeof param.path, "%s", path.c_str());
        SInt32 r = Torvil_Open(&param, &mHandle);
        // The parameter record dies with this call, so its outputs are saved for the test, after a
        // refusal as well as after success.
        mOutputs[0] = param.outputs[0];
        mOutputs[1] = param.outputs[1];
        mOutputs[2] = param.outputs[2];
        mOutputs[3] = param.outputs[3];
        return r;
    }
    SInt32 Search(const char* address, const char* company = "")
    {
        // Both values survive the reset so that a test can tell whether the search itself writes
        // them. After a search that found one record, a failing search has to turn the old count
        // of 1 into 0.
        UInt32 exitCode = mQuery.exitCode, count = mQuery.count;  // left from the last search
        mQuery = TorvilQuery{};
        mQuery.exitCode = exitCode;
        mQuery.count = count;
        std::string a = SJ(address), c = SJ(company);
        // The text goes in without a terminator and its byte length travels in a separate field.
        // Callers must pass texts that fit the field.
        std::memcpy(mQuery.address, a.data(), a.size());
        mQuery.addressLength = static_cast<UInt32>(a.size());
        std::memcpy(mQuery.company, c.data(), c.size());
        mQuery.companyLength = static_cast<UInt32>(c.size());
        return Torvil_Search(mHandle, &mQuery);
    }

    TempDir mDir;
    std::string mPath;
    TorvilHandle* mHandle = nullptr;
    UInt32 mOutputs[4] = {};
    TorvilQuery mQuery{};
};

TEST_F(TorvilTest, OpenChecksLevelAndDictionary)
{
    mHandle = reinterpret_cast<TorvilHandle*>(this);  // must be cleared by a refusal
    EXPECT_EQ(6, Open(mPath, 19));
    EXPECT_EQ(nullptr, mHandle);
    EXPECT_EQ(2, Open(mDir / "missing"));
    EXPECT_EQ(nullptr, mHandle);
    EXPECT_EQ(1, Torvil_Open(nullptr, &mHandle));
    // A folder is accepted in place of the dictionary file itself.
    ASSERT_EQ(0, Open(mDir.path()));
    ASSERT_NE(nullptr, mHandle);
    EXPECT_EQ(0u, mOutputs[kTorvilOutOpenResult]);
    EXPECT_EQ(3u, mOutputs[kTorvilOutDicMajor]);
    EXPECT_EQ(15u, mOutputs[kTorvilOutDicMinor]);
    // The level reported back is 30 although the helper asked for 40, so this output is not an
    // echo of the request.
    EXPECT_EQ(30u, mOutputs[kTorvilOutApiLevel]);
    for (auto f : {Torvil_Compaction, Torvil_Close}) EXPECT_EQ(1, f(nullptr));
    EXPECT_EQ(1, Torvil_Search(nullptr, &mQuery));
}

TEST_F(TorvilTest, SearchAndGetrecCopyResultsIntoTheRecord)
{
    ASSERT_EQ(0, Open(mPath));
    EXPECT_EQ(0, Search("清水市旭町2", "清水港湾機器"));
    EXPECT_EQ(0u, mQuery.exitCode);
    ASSERT_EQ(1u, mQuery.count);
    TorvilRec rec;
    // The filler exposes bytes the call leaves unwritten. The empty prefecture must come back as
    // 100 zero bytes, not just with a zero first byte.
    std::memset(&rec, 0x55, sizeof rec);
    ASSERT_EQ(0, Torvil_Getrec(mHandle, 0, &rec));
    EXPECT_EQ(SJ("清水市"), std::string(rec.addrFormer.text));
    EXPECT_EQ(SJ("清水市").size(), rec.addrFormer.length);
    EXPECT_EQ(0u, rec.addrPrefecture.length);
    EXPECT_EQ(std::string(100, '\0'), std::string(rec.addrPrefecture.text, 100));
    EXPECT_EQ("424-8601", std::string(rec.postalCode));
    EXPECT_EQ(8u, rec.postalCodeLength);
    EXPECT_EQ(SJ("静岡市清水区"), std::string(rec.currentCity.text));
    EXPECT_EQ(SJ("旭町"), std::string(rec.currentTown.text));
    EXPECT_EQ("2", std::string(rec.rest.text));
    EXPECT_EQ(2u, rec.entryKind);
    // The query gave the name without 株式会社; the record carries the full form.
    EXPECT_EQ(SJ("株式会社清水港湾機器"), std::string(rec.company));
    // With one result only index 0 is valid, so both the index just past it and a negative one are
    // refused.
    EXPECT_EQ(2, Torvil_Getrec(mHandle, 1, &rec));
    EXPECT_EQ(2, Torvil_Getrec(mHandle, -1, &rec));

    // Compaction drops the results: index 0, readable a moment ago, is now refused like one out of
    // range.
    EXPECT_EQ(0, Torvil_Compaction(mHandle));
    EXPECT_EQ(2, Torvil_Getrec(mHandle, 0, &rec));
    EXPECT_EQ(102, Search("東京都千代田区"));
    EXPECT_EQ(0u, mQuery.count);
}

TEST_F(TorvilTest, CallerLengthsAreClippedToTheBuffers)
{
    ASSERT_EQ(0, Open(mPath));
    std::string a = SJ("与野市本町東1");
    // The fields are filled by hand because the Search helper would set the true lengths.
    std::memcpy(mQuery.address, a.data(), a.size());
    mQuery.addressLength = 0xFFFFFFFF;   // no more than the 100-byte buffer is read
    mQuery.companyLength = 0xFFFFFFFF;
    // The company buffer is full and has no terminator, so the clipped length alone can end the
    // reading. The address still finds its record with such a company.
    std::memset(mQuery.company, 'y', sizeof mQuery.company);
    EXPECT_EQ(0, Torvil_Search(mHandle, &mQuery));
    EXPECT_EQ(1u, mQuery.count);
    mQuery.addressLength = 7;            // cuts 本 in half: only 与野市 stays
    EXPECT_EQ(102, Torvil_Search(mHandle, &mQuery));
}

TEST_F(TorvilTest, LongNamesArriveCutAtALetterAndTerminated)
{
    TempDir dir;
    std::string ascii(120, 'A');
    std::string kana;
    for (int i = 0; i < 60; ++i) kana += "あ";
    Torvil_Close(mHandle);
    mHandle = nullptr;
    ASSERT_EQ(0, Open(BuildDic(dir, "静岡県,清水市," + ascii + ",入江,,1,,4240011\n"
                                    "静岡県,蒲原町," + kana + ",中,,1,,4213203\n")));
    struct Case {
        const char* address;
        // A 100-byte field holds 99 bytes and a terminator. The 120 ASCII letters are cut at 99,
        // but the kana take two bytes each, so byte 99 would be half a letter and 49 whole ones,
        // 98 bytes, remain.
        std::size_t length;
    } cases[] = {{"清水市入江1", 99}, {"蒲原町中1", 98}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        ASSERT_EQ(0, Search(c.address));
        TorvilRec rec;
        std::memset(&rec, 0x55, sizeof rec);
        ASSERT_EQ(0, Torvil_Getrec(mHandle, 0, &rec));
        EXPECT_EQ(c.length, rec.currentCity.length);
        // Since the record was filled with 0x55, a missing terminator would make this length run
        // past the stored one.
        EXPECT_EQ(c.length, std::strlen(rec.currentCity.text));
    }
}

TEST_F(TorvilTest, FailedSearchLeavesNoStaleCount)
{
    TempDir dir;
    std::string path = BuildDic(dir, MergersList());
    std::string bytes = ReadFile(path);
    WriteFile(path, bytes.substr(0, bytes.size() - 30));  // the last town block is cut short
    // Opening succeeds on the shortened file; the damage only shows when a search needs the
    // missing block, and 浦和市 can still be found.
    ASSERT_EQ(0, Open(path));
    ASSERT_EQ(0, Search("浦和市高砂1"));
    ASSERT_EQ(1u, mQuery.count);
    // The helper hands in the count of 1 from the search before, so the 0 below must have been
    // written by the failing search.
    EXPECT_EQ(105, Search("清水市入江1"));
    EXPECT_EQ(105u, mQuery.exitCode);
    EXPECT_EQ(0u, mQuery.count);
    TorvilRec rec;
    EXPECT_EQ(2, Torvil_Getrec(mHandle, 0, &rec));
    // a read error is forgiven by the next search
    EXPECT_EQ(0, Search("浦和市高砂1"));
}

}  // namespace
