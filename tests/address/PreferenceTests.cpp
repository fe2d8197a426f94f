/*
 * Writes and reads preferences in a temporary configuration folder, both through CSenderDoc and
 * directly through CPreference. CPreference objects count as users of one shared open file: the
 * first opens it, the last closes it, and the static ReadData and WriteData work while one exists.
 * The tests therefore use inner blocks to end a user before they reopen the file or touch it from
 * outside. Sender n is stored as resource 'Sndr' with the number 1000 + n.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "PowerPlantLibX/Headers/UFailure.h"
#include "address/CPreference.h"
#include "app/ApplicationFacts.h"
#include "address/CSenderDoc.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Folders.h"
#include "platform/resources/Resources.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

class Preferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallApplicationFacts();
        setenv("XDG_CONFIG_HOME", mDir.path().c_str(), 1);
        // The name is static state in CPreference and has to be set before the first object opens
        // the file. TearDown takes it away again.
        Str255 name;
        pstr::Assign(name, "Quellmarin Prefs");
        CPreference::SetFileName(name);
    }
    void TearDown() override { CPreference::SetFileName(nullptr); }

    // Names the file from outside, for checks on its type and creator. The folder between is the
    // one CPreference puts below the configuration home.
    FSSpec Spec()
    {
        FSSpec spec;
        files::FSSpecFromPath(mDir.path() + "/Quellmarin/Quellmarin Prefs", &spec);
        return spec;
    }

    testing_support::TempDir mDir;
};

TEST_F(Preferences, AFirstRunCreatesTheFileWithThreeEmptySenders)
{
    for (SInt16 n = 1; n <= 3; ++n) {
        // Destroyed at the end of each pass, so the file is opened and closed three times and has
        // no user left when GetRefNum is checked.
        CSenderDoc s(n);
        EXPECT_EQ(s.Field(CSenderDoc::kName)[0], 0);
        // A sender without a stored record still starts with 1 in the reserved byte, not 0.
        EXPECT_EQ(s.Bytes()[CSenderDoc::kReserved], 1);
    }
    FSSpec spec = Spec();
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, 'pref');
    EXPECT_EQ(info.fdCreator, 'QM05');
    EXPECT_EQ(CPreference::GetRefNum(), -1);  // closed again when the last user went
}

TEST_F(Preferences, ASenderRoundTripsAndLeavesTheOthersAlone)
{
    {
        CSenderDoc s(2);
        Str255 v;
        pstr::Assign(v, SJ("山田 太郎"));
        s.SetField(CSenderDoc::kName, v);
        pstr::Assign(v, "03-1111");
        s.SetField(CSenderDoc::kTel, v);
        pstr::Assign(v, "x@example.jp");
        s.SetField(CSenderDoc::kEmail, v);
        s.Write();
    }
    CSenderDoc two(2);
    EXPECT_EQ(pstr::ToStd(two.Field(CSenderDoc::kName)), SJ("山田 太郎"));
    EXPECT_EQ(pstr::ToStd(two.Field(CSenderDoc::kTel)), "03-1111");
    CSenderDoc one(1);
    CSenderDoc three(3);
    EXPECT_EQ(one.Field(CSenderDoc::kName)[0], 0);
    EXPECT_EQ(three.Field(CSenderDoc::kName)[0], 0);

    // The stored bytes: 2817 of them, the reserved byte 1, e-mail at the odd offset 2049.
    CPreference prefs;
    // Larger than the record, so the returned 2817 is the stored size and not the limit of the
    // buffer. Eight fields of 256 bytes end at 2048, the reserved byte follows, and three more
    // fields run from 2049 to 2817.
    UInt8 raw[3000];
    EXPECT_EQ(CPreference::ReadData(raw, sizeof raw, 'Sndr', 1002), 2817);
    EXPECT_EQ(raw[2048], 1);
    EXPECT_EQ(raw[2049], 12);
    EXPECT_EQ(std::memcmp(raw, two.Bytes(), 2817), 0);
    // Reading sender 1 above gave an empty one but stored nothing, so there is still no record
    // under its number.
    EXPECT_EQ(CPreference::ReadData(raw, sizeof raw, 'Sndr', 1001), 0);
}

TEST_F(Preferences, NestedUsersOpenTheFileOnce)
{
    {
        CPreference outer;
        const SInt16 ref = CPreference::GetRefNum();
        EXPECT_NE(ref, -1);
        {
            CPreference inner;
            EXPECT_EQ(CPreference::GetRefNum(), ref);
            EXPECT_EQ(CPreference::GetUserCount(), 2);
        }
        // The end of the inner user must not close the file under the outer one.
        EXPECT_EQ(CPreference::GetRefNum(), ref);
        const UInt8 zero = 0;
        CPreference::WriteData(&zero, 1, kAddressSiteViewType, kAddressSiteViewID);
    }
    EXPECT_EQ(CPreference::GetRefNum(), -1);
    CPreference again;
    // Starts at a value other than the stored 0, so a read that left the byte alone would be
    // noticed.
    UInt8 b = 9;
    // Type and number are written out here, while the write used the constants. A change to either
    // constant would lose settings already stored, and this line would catch it.
    EXPECT_EQ(CPreference::ReadData(&b, 1, 'Asvw', 26214), 1);
    EXPECT_EQ(b, 0);
}

TEST_F(Preferences, AShortRecordFillsOnlyTheFieldsItCovers)
{
    {
        CPreference prefs;
        // 300 bytes cover the first field and 44 bytes of the second. The name and the reserved
        // byte lie beyond that and must keep their defaults.
        UInt8 shortRecord[300] = {};
        shortRecord[0] = 3;
        std::memcpy(shortRecord + 1, "100", 3);
        shortRecord[256] = 2;
        shortRecord[257] = 'A';
        shortRecord[258] = 'B';
        CPreference::WriteData(shortRecord, sizeof shortRecord, 'Sndr', 1003);
    }
    CSenderDoc s(3);
    EXPECT_EQ(pstr::ToStd(s.Field(CSenderDoc::kZip)), "100");
    EXPECT_EQ(s.Field(CSenderDoc::kAddress1)[0], 2);
    EXPECT_EQ(s.Field(CSenderDoc::kName)[0], 0);
    EXPECT_EQ(s.Bytes()[CSenderDoc::kReserved], 1);
}

TEST_F(Preferences, SenderNumbersOutsideOneToThreeAreRefused)
{
    for (SInt16 n : {0, 4, -1}) {
        SInt32 code = 0;
        try {
            CSenderDoc s(n);
        } catch (...) {
            // The code can be asked for only while the exception is being handled, so the call has
            // to stay inside the handler.
            code = ErrorCodeOfCurrentException();
        }
        EXPECT_EQ(code, 'asrt') << n;
        // Cleared so that the result of the constructor can't pass for that of SetCurrSender.
        code = 0;
        try {
            CSenderDoc::SetCurrSender(n);
        } catch (...) {
            code = ErrorCodeOfCurrentException();
        }
        EXPECT_EQ(code, 'asrt') << n;
    }
    CSenderDoc::SetCurrSender(3);
    EXPECT_EQ(CSenderDoc::sCurrSender, 3);
    // The current sender is static, so it is put back to 1 for the tests that follow.
    CSenderDoc::SetCurrSender(1);
}

// Copied without its companion, the file holds nothing of the senders (they are resources), but
// it is taken as the preferences file: the senders read empty, a change is kept, the type is back.
TEST_F(Preferences, AFileThatLostItsCompanionIsUsedAndGetsItsTypeBack)
{
    {
        CSenderDoc s(1);
        Str255 v;
        pstr::Assign(v, SJ("山田 太郎"));
        s.SetField(CSenderDoc::kName, v);
        s.Write();
    }
    const std::string path = mDir.path() + "/Quellmarin/Quellmarin Prefs";
    // The block above has ended and closed the file, so nothing still holds the companion or
    // writes it back after the removal.
    ASSERT_EQ(std::remove((mDir.path() + "/Quellmarin/._Quellmarin Prefs").c_str()), 0);
    FSSpec spec = Spec();
    EXPECT_FALSE(files::HasFinderInfo(spec));
    {
        CSenderDoc s(1);
        // Empty and not an error: the name was in the companion, and the file that is left is
        // accepted without it.
        EXPECT_EQ(s.Field(CSenderDoc::kName)[0], 0);
        Str255 v;
        pstr::Assign(v, SJ("鈴木 花子"));
        s.SetField(CSenderDoc::kName, v);
        s.Write();
    }
    // Opened afresh, so the name comes from the file and shows that the new companion was written.
    CSenderDoc back(1);
    EXPECT_EQ(pstr::ToStd(back.Field(CSenderDoc::kName)), SJ("鈴木 花子"));
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, 'pref');
    EXPECT_EQ(info.fdCreator, 'QM05');
}
