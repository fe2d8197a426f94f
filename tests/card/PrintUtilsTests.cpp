// The layout resources' stream and the printer's postcard paper.

#include <gtest/gtest.h>

#include <string>

#include "card/PrintUtils.h"
#include "card/ResourceStream.h"
#include "platform/core/MacErrors.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LException.h"
#include "platform/resources/Resources.h"
#include "tests/support/TestSupport.h"

TEST(ResourceStream, NewResourcesGetFreeIDsAndWhatIsWrittenIsThereWhenReadAgain)
{
    testing_support::TempDir dir;
    FSSpec spec;
    const OSErr made = files::FSSpecFromPath(dir / "book", &spec);
    ASSERT_TRUE(made == noErr || made == fnfErr);  // not there yet
    FSpCreateResFile(&spec, 'QM05', 'QMAD', 0);
    ASSERT_EQ(ResError(), noErr);
    ResIDT id = 0;
    {
        ResourceStream s(spec, 'LYOT', 0, nullptr, true);
        id = s.GetID();
        EXPECT_GE(id, 128);
        s << static_cast<SInt32>(0x12345678) << static_cast<SInt16>(7);
    }
    {
        ResourceStream s(spec, 'LYOT', id, nullptr, false);
        EXPECT_EQ(s.GetLength(), 6);
        SInt32 a = 0;
        SInt16 b = 0;
        s >> a >> b;
        EXPECT_EQ(a, 0x12345678);
        EXPECT_EQ(b, 7);
        // Shortened in place.
        s.SetLength(4);
    }
    {
        ResourceStream s(spec, 'LYOT', id, nullptr, false);
        EXPECT_EQ(s.GetLength(), 4);
    }
    // A second new one takes another ID; one asked for by an ID that is not there is refused.
    {
        ResourceStream s(spec, 'LYOT', 0, nullptr, true);
        EXPECT_NE(s.GetID(), id);
    }
    try {
        ResourceStream s(spec, 'LYOT', 999, nullptr, false);
        ADD_FAILURE() << "opened";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), resNotFound);
    }
}

TEST(PrinterPaper, PostcardPaperInEitherOrientationIsReadAgainAfterItIsSet)
{
    SetPrinterPaper(kPostcardPaper, 0);
    Rect paper = GetPaperRect();
    EXPECT_NEAR(paper.right - paper.left, 283, 1);
    EXPECT_NEAR(paper.bottom - paper.top, 420, 1);
    SetPrinterPaper(kPostcardPaper, 1);
    paper = GetPaperRect();
    EXPECT_NEAR(paper.right - paper.left, 420, 1);
    EXPECT_NEAR(paper.bottom - paper.top, 283, 1);
    const Rect page = GetPageRect();
    EXPECT_LE(page.right - page.left, paper.right - paper.left);
    ClearPaperRect();
    ClearPageRect();

    Str255 out;
    const std::string longText(300, 'x');
    Format(out, longText);
    EXPECT_EQ(out[0], 254);
}

// The number goes where the message's ^0 is and nowhere else: a message is never read as a
// format, a '^' that is the second byte of a double-byte character is no mark, and a long
// result is cut between characters.
TEST(PrintUtils, MessagesTakeTheirNumberAtTheMarkOnly)
{
    struct Case {
        std::string pattern;
        SInt32 number;
        std::string expected;
    } cases[] = {
        {"^0 cards", 3, "3 cards"},
        {"^0 of ^0", 12, "12 of 12"},
        {"%d %s %n cards", 3, "%d %s %n cards"},
        {"no mark", 3, "no mark"},
        {"^1 ^ ^", 3, "^1 ^ ^"},
        {"ends ^", 0, "ends ^"},
        {"\x81^0", 5, "\x81^0"},  // the double-byte character 0x815E, then '0'
        {"", 7, ""},
    };
    for (const Case& c : cases) {
        Str255 pattern, out;
        Format(pattern, c.pattern);
        Format(out, pattern, c.number);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), out[0]), c.expected) << c.pattern;
    }
    // 255 bytes once the number is in, the last a double-byte character: it goes as a whole.
    Str255 pattern, out;
    Format(pattern, std::string(250, 'x') + "^0\x82\xA0");
    Format(out, pattern, 123);
    EXPECT_EQ(out[0], 253);
    EXPECT_EQ(out[253], '3');
}
