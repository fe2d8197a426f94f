/*
 * Checks the small system services: Gestalt answers, the tick clock, the beep counter and Pascal
 * strings. The first three keep state for the whole process, so the tests reset it before use or
 * restore it afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/Gestalt.h"
#include "platform/core/MacErrors.h"
#include "platform/core/OSTypes.h"
#include "platform/core/PascalString.h"
#include "platform/core/SysBeep.h"
#include "platform/core/Ticks.h"

TEST(Gestalt, AnswersAsThisPlatform)
{
    SInt32 v = 0;
    ASSERT_EQ(Gestalt(gestaltSystemVersion, &v), noErr);
    EXPECT_GE(v, 0x1000);
    ASSERT_EQ(Gestalt(gestaltQuickTimeVersion, &v), noErr);
    EXPECT_GT(v, 0x02507FFF);
    ASSERT_EQ(Gestalt(gestaltQuickdrawFeatures, &v), noErr);
    // The constant is a bit number and not a mask, hence the shift.
    EXPECT_TRUE(v & (1 << gestaltQDHasLongRowBytes));
    EXPECT_EQ(Gestalt('zzzz', &v), gestaltUndefSelectorErr);
    SetGestaltValue('zzzz', 7);
    ASSERT_EQ(Gestalt('zzzz', &v), noErr);
    EXPECT_EQ(v, 7);
    RemoveGestaltValue('zzzz');
}

TEST(Ticks, ManualClockMovesOnlyWhenAdvanced)
{
    ticks::UseManualClock(100);
    EXPECT_EQ(TickCount(), 100u);
    ticks::Advance(30);
    UInt32 final = 0;
    // Delay moves the manual clock itself: 100 + 30 + 5 gives 135.
    Delay(5, &final);
    EXPECT_EQ(final, 135u);
    EXPECT_EQ(TickCount(), 135u);
    ticks::UseRealClock();
    UInt32 a = TickCount();
    EXPECT_GE(TickCount(), a);
}

TEST(SysBeep, IsCounted)
{
    sysbeep::ResetCount();
    SysBeep(1);
    SysBeep(30);
    EXPECT_EQ(sysbeep::Count(), 2);
}

TEST(PascalString, CopiesAppendAndClampToCapacity)
{
    Str255 a;
    pstr::Assign(a, "abc");
    Str31 small;
    pstr::Copy(small, a, 31);
    EXPECT_EQ(pstr::View(small), "abc");
    // The length byte can count no higher than 255, so the 303 characters asked for are cut there.
    pstr::Append(a, std::string(300, 'x'));
    EXPECT_EQ(a[0], 255);
    Str31 s;
    pstr::Assign(s, std::string(40, 'y'), 31);
    EXPECT_EQ(s[0], 31);
    pstr::Append(a, a);  // self-append is safe
    EXPECT_EQ(a[0], 255);

    Str255 n;
    NumToString(-1234, n);
    EXPECT_EQ(pstr::View(n), "-1234");
    SInt32 v = 0;
    StringToNum(n, &v);
    EXPECT_EQ(v, -1234);

    EXPECT_EQ(OSTypeToString('QMAD'), "QMAD");
    // Codes made of unprintable bytes are shown as question marks.
    EXPECT_EQ(OSTypeToString(0x01020304), "????");
}
