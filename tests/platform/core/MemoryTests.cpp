/*
 * Checks handles and pointers through their life: creating, resizing, locking, copying, emptying
 * and running out of memory. MemError tells how the latest call went, so it is read directly after
 * the call it is about. Failure injection, the grow-zone function and the live-block count are
 * shared by all the tests.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/MacMemory.h"

TEST(Memory, ResizeKeepsContentsAndLockedState)
{
    Handle h = NewHandle(4);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "abcd", 4);
    HLock(h);
    SetHandleSize(h, 100000);
    ASSERT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 100000);
    // Growing may move the block, so the data is reached through the handle again and not through
    // an old pointer.
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    EXPECT_TRUE(HGetState(h) & kHandleLockedMask);
    SetHandleSize(h, 2);
    EXPECT_EQ(GetHandleSize(h), 2);
    EXPECT_EQ(std::memcmp(*h, "ab", 2), 0);
    HUnlock(h);
    EXPECT_FALSE(HGetState(h) & kHandleLockedMask);
    DisposeHandle(h);
    EXPECT_EQ(MemError(), noErr);
}

TEST(Memory, StateRoundTripsThroughHSetState)
{
    Handle h = NewHandleClear(8);
    HLock(h);
    HSetRBit(h);
    // The saved byte holds the lock and resource bits together, so one HSetState restores both
    // after they are cleared.
    SInt8 saved = HGetState(h);
    HUnlock(h);
    HClrRBit(h);
    EXPECT_EQ(HGetState(h), 0);
    HSetState(h, saved);
    EXPECT_EQ(HGetState(h), saved);
    DisposeHandle(h);
}

TEST(Memory, FailedAllocationReportsMemFull)
{
    // Makes the next allocation fail, once: the NewHandle(4) further down succeeds again.
    memtest::FailAllocationAfter(1);
    EXPECT_EQ(NewHandle(16), nullptr);
    EXPECT_EQ(MemError(), memFullErr);

    Handle h = NewHandle(4);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "keep", 4);
    memtest::FailAllocationAfter(1);
    SetHandleSize(h, 1 << 20);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(GetHandleSize(h), 4);  // unchanged on failure
    EXPECT_EQ(std::memcmp(*h, "keep", 4), 0);
    DisposeHandle(h);

    memtest::FailAllocationAfter(1);
    EXPECT_EQ(NewPtr(8), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
}

static SInt32 sGrowZoneCalls = 0;
static SInt32 CountingGrowZone(Size)
{
    ++sGrowZoneCalls;
    // A result other than zero says memory was freed, which leads to the second try.
    return 1;
}

TEST(Memory, GrowZoneIsAskedBeforeFailing)
{
    sGrowZoneCalls = 0;
    SetGrowZone(CountingGrowZone);
    memtest::FailAllocationAfter(1);
    Handle h = NewHandle(8);  // the injected failure hits the first try; the retry succeeds
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(sGrowZoneCalls, 1);
    DisposeHandle(h);
    SetGrowZone(nullptr);
}

TEST(Memory, HandleAndPointerHelpers)
{
    // The count is compared again at the end, so a block left behind by any helper fails the test.
    SInt32 live = memtest::LiveBlocks();
    Handle a = nullptr;
    ASSERT_EQ(PtrToHand("hello", &a, 5), noErr);
    Handle b = a;
    // HandToHand replaces the handle passed in with one to a copy, so b starts equal to a and ends
    // different.
    ASSERT_EQ(HandToHand(&b), noErr);
    EXPECT_NE(a, b);
    ASSERT_EQ(HandAndHand(a, b), noErr);
    ASSERT_EQ(GetHandleSize(b), 10);
    EXPECT_EQ(std::memcmp(*b, "hellohello", 10), 0);
    ASSERT_EQ(PtrAndHand("!", b, 1), noErr);
    EXPECT_EQ(GetHandleSize(b), 11);

    // Munger: replace the first "llo" after offset 3 by "LP".
    SInt32 next = Munger(b, 3, "llo", 3, "LP", 2);
    // The search starts at 3, past the start of the first "llo", so it finds the one at 7. The
    // answer is the place after the new text, 7 + 2 = 9.
    EXPECT_EQ(next, 9);
    EXPECT_EQ(std::string(*b, static_cast<std::size_t>(GetHandleSize(b))), "helloheLP!");
    EXPECT_LT(Munger(b, 0, "zz", 2, "x", 1), 0);

    Ptr p = NewPtrClear(12);
    EXPECT_EQ(GetPtrSize(p), 12);
    SetPtrSize(p, 20);
    EXPECT_EQ(MemError(), memFullErr);  // a nonrelocatable block cannot grow
    DisposePtr(p);
    DisposeHandle(a);
    DisposeHandle(b);
    EXPECT_EQ(memtest::LiveBlocks(), live);
}

TEST(Memory, EmptyHandleHasNoDataAndRefusesWhenLocked)
{
    Handle h = NewHandle(10);
    HLock(h);
    EmptyHandle(h);
    EXPECT_EQ(MemError(), memLockedErr);
    HUnlock(h);
    EmptyHandle(h);
    // The handle itself stays valid with no block behind it, so ReallocateHandle can give it a new
    // one.
    EXPECT_EQ(*h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 0);
    ReallocateHandle(h, 3);
    EXPECT_NE(*h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 3);
    DisposeHandle(h);
}
