/*
 * Checks small helpers one by one: key filters, the scrap, marching ants, offscreen worlds and
 * bounded strings. The drawing tests first make an OffscreenRoot's world the current port, because
 * pen state and drawing belong to the current port. The scrap and the tick clock are shared beyond
 * a single object, so the tests clear the scrap and go back to the real clock when done.
 */
#include <gtest/gtest.h>

#include "tests/platform/framework/PaneFixture.h"
#include "platform/core/MacMemory.h"
#include "platform/core/Ticks.h"
#include "platform/framework/LGWorld.h"
#include "platform/framework/LMarchingAnts.h"
#include "platform/framework/UUtilities.h"
#include "platform/qd/QuickDraw.h"

namespace {

// The filter sees one byte at a time, so a Shift-JIS lead byte has to pass without its second
// byte. PassUp leaves a key to others, as with Return, Tab or a command key; Reject refuses it.
TEST(KeyFilters, PrintingCharFieldClassifiesEveryKind)
{
    struct Case {
        UInt16 ch;
        EventModifiers mods;
        EKeyStatus want;
    } cases[] = {
        {'a', 0, keyStatus_Input},
        {0x82, 0, keyStatus_Input},  // a Shift-JIS lead byte
        {kBackspaceCharCode, 0, keyStatus_TEDelete},
        {kLeftArrowCharCode, 0, keyStatus_TECursor},
        {kDownArrowCharCode, shiftKey, keyStatus_TECursor},
        {kDeleteCharCode, 0, keyStatus_ExtraEdit},
        {kReturnCharCode, 0, keyStatus_PassUp},
        {kTabCharCode, 0, keyStatus_PassUp},
        {kPageDownCharCode, 0, keyStatus_PassUp},
        {'c', cmdKey, keyStatus_PassUp},
        {0x02, 0, keyStatus_Reject},
    };
    for (const Case& c : cases) {
        UInt16 ch = c.ch;
        EXPECT_EQ(UKeyFilters::PrintingCharField(nullptr, 0, ch, c.mods), c.want) << "char " << c.ch;
    }
    UInt16 digit = '7', letter = 'x', minus = '-';
    EXPECT_EQ(UKeyFilters::IntegerField(nullptr, 0, digit, 0), keyStatus_Input);
    EXPECT_EQ(UKeyFilters::IntegerField(nullptr, 0, letter, 0), keyStatus_Reject);
    EXPECT_EQ(UKeyFilters::NegativeIntegerField(nullptr, 0, minus, 0), keyStatus_Input);
}

TEST(Scrap, DataRoundTripsAndClears)
{
    UScrap::SetData('TEXT', "abc", 3);
    // The handle starts empty, so GetData has to resize it to the 3 bytes it reports.
    Handle h = NewHandle(0);
    EXPECT_EQ(UScrap::GetData('TEXT', h), 3);
    EXPECT_EQ(std::string(*h, 3), "abc");
    UScrap::ClearData();
    EXPECT_FALSE(UScrap::HasData('TEXT'));
    EXPECT_EQ(UScrap::GetData('TEXT', h), 0);
    DisposeHandle(h);
}

TEST(MarchingAnts, StepsOnlyAfterTheIntervalAndRestoresThePen)
{
    OffscreenRoot port;
    SetPort(reinterpret_cast<GrafPtr>(port.World()));
    // A clock moved by hand makes the interval exact: the march starts at tick 100, is refused at
    // 100 and goes on at 104.
    ticks::UseManualClock(100);
    LMarchingAnts ants(4);
    PenState before;
    GetPenState(&before);
    ASSERT_TRUE(ants.BeginMarch());
    const Pattern first = ants.GetPattern();
    ants.EndMarch();
    PenState after;
    GetPenState(&after);
    EXPECT_EQ(after.pnPat, before.pnPat);
    // EndMarch is called only after a BeginMarch that answered true, so this refusal has no
    // matching end.
    EXPECT_FALSE(ants.BeginMarch());  // too soon
    ticks::Advance(4);
    ASSERT_TRUE(ants.BeginMarch());
    EXPECT_NE(ants.GetPattern(), first);  // the next phase
    ants.EndMarch();
    ticks::UseRealClock();
}

TEST(GWorld, DrawsOffscreenAndCopiesIntoAPort)
{
    OffscreenRoot port;
    SetPort(reinterpret_cast<GrafPtr>(port.World()));
    {
        const Rect bounds{0, 0, 10, 10};
        LGWorld world(bounds);
        ASSERT_TRUE(world.BeginDrawing());
        const RGBColor red{0xFFFF, 0, 0};
        RGBForeColor(&red);
        PaintRect(&bounds);
        world.EndDrawing();
        GrafPtr current = nullptr;
        GetPort(&current);
        EXPECT_EQ(current, reinterpret_cast<GrafPtr>(port.World()));  // back where it was
        // Rect lists top, left, bottom, right, so the copy covers x from 30 to 40 and y from 20 to
        // 30. The point (35, 25) lies inside it, and (45, 25) to its right stays white.
        world.CopyImage(reinterpret_cast<GrafPtr>(port.World()), Rect{20, 30, 30, 40});
    }
    EXPECT_EQ(port.Pixel(35, 25), 0xFF0000u);
    EXPECT_EQ(port.Pixel(45, 25), 0xFFFFFFu);
}

}  // namespace

#include "platform/framework/LString.h"

namespace {

TEST(Strings, CapacityIsNeverExceededAndComparisonIsByteWise)
{
    // The text has 40 characters; those past the 31st are dropped, and so is everything appended
    // later.
    LStr31 shortString("0123456789012345678901234567890123456789");
    EXPECT_EQ(shortString.Length(), 31);
    shortString += "more";
    EXPECT_EQ(shortString.Length(), 31);

    LStr255 number(SInt32(-1234));
    EXPECT_EQ(number.View(), "-1234");
    EXPECT_EQ(SInt32(number), -1234);
    LStr255 text("abc");
    text += '-';
    text += LStr255(SInt32(7));
    EXPECT_EQ(text.View(), "abc-7");
    // Positions count from 1, so the "-" after "abc" is at 4 and 0 is free to mean not found.
    EXPECT_EQ(text.Find(LStr255("-7")), 4);
    EXPECT_EQ(text.Find(LStr255("x")), 0);

    // When one string begins with the other, the shorter sorts first. In the two-byte characters
    // below the first bytes are equal and the second, A0 against A2, decides.
    EXPECT_TRUE(LStr255("ab") < LStr255("abc"));
    EXPECT_TRUE(LStr255("\x82\xA0") == LStr255("\x82\xA0"));
    EXPECT_LT(LStr255("\x82\xA0").CompareTo(LStr255("\x82\xA2")), 0);
    LStr63 copy = text;
    copy = copy;  // self-assignment keeps the text
    EXPECT_EQ(copy.View(), "abc-7");
}

}  // namespace
