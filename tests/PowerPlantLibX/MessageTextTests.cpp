// Marks of the resources' messages filled in: each ^n at every place it stands, nothing read as a
// format, and a long result cut between characters.

#include <gtest/gtest.h>

#include <string>

#include "PowerPlantLibX/Dialogs/UMessageText.h"
#include "platform/core/PascalString.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

TEST(MessageText, EachMarkTakesItsValueWhereverItStands)
{
    struct Case {
        std::string pattern;
        std::string expected;
    } cases[] = {
        {"^0 of ^1", "12 of 999"},
        {SJ("入るのは ^1 件まで、^0 件のうち ^1 件で開きました"), SJ("入るのは 999 件まで、12 件のうち 999 件で開きました")},
        {"^1^0", "99912"},
        {"^2 ^9 ^ ^a %d %s", "^2 ^9 ^ ^a %d %s"},  // no value, no mark, no format
        {"ends ^", "ends ^"},
        {"\x83^0", "\x83^0"},  // the double-byte character 0x835E, then '0'
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FillMarks(c.pattern, {"12", "999"}), c.expected) << c.pattern;
    // A value is put in as it is: a mark inside it is not filled again.
    EXPECT_EQ(FillMarks("[^0] [^1]", {"^1", "x"}), "[^1] [x]");
}

TEST(MessageText, TheMessageIsCutBetweenCharactersAndMayFillItsOwnPattern)
{
    Str255 text;
    pstr::Assign(text, SJ("「^0」は壊れているため開けません。"));
    FillMessage(text, text, {SJ("年賀状.qmcd")});
    EXPECT_EQ(pstr::ToStd(text), SJ("「年賀状.qmcd」は壊れているため開けません。"));

    // A long name whose last character would straddle the limit goes as a whole.
    pstr::Assign(text, "^0");
    FillMessage(text, text, {std::string(254, 'x') + SJ("山")});
    EXPECT_EQ(text[0], 254);
    pstr::Assign(text, "^0");
    FillMessage(text, text, {std::string(200, 'x') + SJ("山")}, 201);
    EXPECT_EQ(text[0], 200);
}

}  // namespace
