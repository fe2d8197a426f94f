// The list reader of the dictionary builder: every refused line names its line and its fault.

#include "tests/harvol/HarvolTestSupport.h"

namespace {

// Each list has a single fault, so the message cannot come from another check. The first starts
// with a comment line to show that comments count in the line number, and one postal code has the
// letter O in place of a zero.
TEST(HarvolMkdictTest, BadLinesAreRefusedWithTheirLine)
{
    struct Case {
        const char* list;
        const char* message;
    } cases[] = {
        {"# c\n埼玉県,浦和市,さいたま市,高砂,,1,,3300063,wide,x\n", "line 2: expected 8 or 9 fields"},
        {"埼玉県,浦和市,さいたま市,高砂,,3,,3300063\n", "line 1: the entry kind must be 1 or 2"},
        {"埼玉県,浦和市,さいたま市,高砂,,1,,330006\n", "line 1: the postal code must have 7 digits"},
        {"埼玉県,浦和市,さいたま市,高砂,,1,,33O0063\n", "line 1: the postal code must have 7 digits"},
        {"埼玉県,,さいたま市,高砂,,1,,3300063\n", "line 1: the prefecture and both municipality names are required"},
        {"埼玉県,浦和市,さいたま市,😀,,1,,3300063\n", "line 1: the town has a character without a Shift-JIS code"},
        {"埼玉県,浦和市,さいたま市,高砂,,1,,3300063,all\n", "line 1: the flags must be"},
        {"埼玉県,浦和市,さいたま市,高砂,,1,,3300063,wide\n", "line 1: a municipality-wide entry has no town"},
        {"埼玉県,\"浦和市,さいたま市,高砂,,1,,3300063\n", "line 1: a quoted field is not closed"},
    };
    for (const Case& c : cases) {
        std::vector<harvol_mkdict::Entry> entries;
        std::string error;
        EXPECT_FALSE(harvol_mkdict::ParseList(c.list, entries, error)) << c.list;
        // Position 0 means the message starts with the expected text; what follows it is left
        // open.
        EXPECT_EQ(0u, error.find(c.message)) << error;
    }

    std::string error;
    std::vector<harvol_mkdict::Entry> entries;
    // 81 single-byte letters are one more than a town may have.
    EXPECT_FALSE(harvol_mkdict::ParseList("埼玉県,浦和市,さいたま市," + std::string(81, 'a') + ",,1,,3300063\n", entries, error));
    EXPECT_NE(std::string::npos, error.find("longer than 80 bytes"));

    harvol_mkdict::Options options;
    // Too new, too old, a minor part of one digit, and no digits at all.
    for (const char* version : {"3.20", "4.00", "0.99", "3.1", "x.yz"})
        EXPECT_FALSE(harvol_mkdict::ParseVersion(version, options, error)) << version;
    ASSERT_TRUE(harvol_mkdict::ParseVersion("2.50", options, error));
    // Inside a quoted field a doubled quote stands for one, so the company is read as 株式会社 "港".
    ASSERT_TRUE(harvol_mkdict::ParseList("静岡県,清水市,静岡市清水区,旭町,,2,\"株式会社 \"\"港\"\"\",4248601\n", entries, error)) << error;
    EXPECT_EQ(testing_support::SJ("株式会社 \"港\""), entries[0].company);
    std::string bytes;
    // The list alone is valid. The conflict with version 2.50 shows only when entries and options
    // meet here, and the message still names the line of the list.
    EXPECT_FALSE(harvol_mkdict::BuildDictionary(entries, options, bytes, error));
    EXPECT_EQ("line 1: company entries need version 3.00 or later", error);
}

}  // namespace
