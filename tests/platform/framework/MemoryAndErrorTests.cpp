/*
 * Exercises three support pieces without a window: the throw helpers and the code their exception
 * carries, a memory reserve that is given up when an allocation fails and rebuilt at idle time,
 * and objects deleted by their last holder. Order matters in the memory test, where the simulated
 * failure is armed just before one allocation and switched off right after it.
 */
#include <gtest/gtest.h>

#include "tests/platform/framework/FakeEvent.h"
#include "platform/core/MacMemory.h"
#include "platform/framework/LException.h"
#include "platform/framework/LGrowZone.h"
#include "platform/framework/LSharable.h"

namespace {

TEST(Exception, CarriesThe32BitCodeAndThrowHelpers)
{
    try {
        ThrowIfNil_(static_cast<int*>(nullptr));
        FAIL();
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), ExceptionCode('nilP'));
        EXPECT_STREQ(e.what(), "framework error 'nilP'");
    }
    EXPECT_THROW(Assert_(false), LException);
    EXPECT_NO_THROW(ThrowIfOSErr_(noErr));
    try {
        ThrowIfOSErr_(fnfErr);
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), -43);
        // This code is described as a signed decimal number, while 'nilP' above came out as four
        // quoted characters.
        EXPECT_EQ(DescribeErrorCode(e.GetErrorCode()), "-43");
    }
    try {
        ThrowIfOSStatus_(-30870);  // a status wider than 16 bits survives
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), -30870);
    }
}

TEST(GrowZone, ReserveIsGivenUpWhenAnAllocationFailsAndTakenBackAtIdleTime)
{
    LGrowZone zone(20000);
    EXPECT_FALSE(zone.MemoryIsLow());
    memtest::FailAllocationAfter(1);
    Handle h = NewHandle(100);  // fails once, the grow zone frees the reserve, the retry works
    memtest::FailAllocationAfter(0);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(zone.MemoryIsLow());
    LPeriodical::DevoteTimeToIdlers(AnyEvent());
    EXPECT_FALSE(zone.MemoryIsLow());
    DisposeHandle(h);
}

TEST(Sharable, LastHolderDeletesTheObject)
{
    static int alive = 0;
    struct Shared : LSharable {
        Shared() { ++alive; }
        ~Shared() override { --alive; }
    };
    {
        TSharablePtr<Shared> a(new Shared);
        TSharablePtr<Shared> b = a;
        EXPECT_EQ(a->GetUseCount(), 2);
        a = nullptr;
        EXPECT_EQ(alive, 1);
        TSharablePtr<Shared> c = std::move(b);
        // The move hands b's hold over to c instead of adding one, so the count is still 1.
        EXPECT_EQ(c->GetUseCount(), 1);
        c = c;  // self-assignment keeps it
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
