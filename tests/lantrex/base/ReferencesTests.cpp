/*
 * Tests the numbers that stand for addresses within a record. Ref_Make gives a number under a
 * record and a scope, Ref_Resolve turns it back into the address, and Ref_Release or Ref_Close
 * ends its life for one scope or the whole record. The central rule is that a dead number stays
 * dead: it resolves to null and is not given out again, so an outdated number cannot reach a newer
 * address.
 */
#include <gtest/gtest.h>

#include <set>

#include "lantrex/base/References.h"

using namespace lbase;

namespace {

// Each test names its own records by the address of a local, so no two tests share one.
TEST(References, AReleasedNumberResolvesToNullAndIsNeverHandedOutAgain)
{
    char record = 0;
    int a = 0, b = 0, c = 0;
    // Shared by all three scopes, so a number repeated in another scope would also be noticed.
    std::set<std::uint32_t> seen;
    for (RefScope scope : {kRefCaller, kRefEngine, kRefResults}) {
        SCOPED_TRACE(static_cast<int>(scope));
        std::uint32_t first = Ref_Make(&record, &a, scope);
        ASSERT_NE(first, 0u);
        EXPECT_EQ(Ref_Resolve(&record, first), &a);
        EXPECT_TRUE(seen.insert(first).second);
        Ref_Release(&record, scope);
        EXPECT_EQ(Ref_Resolve(&record, first), nullptr);
        EXPECT_EQ(Ref_ResolveIn(&record, first, scope), nullptr);
        // The same address again, and others: new numbers every time.
        for (const void* p : {static_cast<const void*>(&a), static_cast<const void*>(&b), static_cast<const void*>(&c)}) {
            // The first address is made again after its release and must get a new number,
            // otherwise the old one would come back to life.
            std::uint32_t next = Ref_Make(&record, p, scope);
            ASSERT_NE(next, 0u);
            EXPECT_TRUE(seen.insert(next).second) << next;
            EXPECT_EQ(Ref_Resolve(&record, next), p);
        }
        // Checked once more because the new entries might have taken over the released one's
        // place.
        EXPECT_EQ(Ref_Resolve(&record, first), nullptr);
    }
    Ref_Close(&record);
}

TEST(References, ClosingAndOpeningARecordAtTheSameAddressKeepsOldNumbersDead)
{
    char record = 0;
    int a = 0, b = 0;
    std::uint32_t old[3];
    // The scope serves as array index, which relies on the three scopes having the values 0 to 2.
    for (RefScope scope : {kRefCaller, kRefEngine, kRefResults}) old[scope] = Ref_Make(&record, &a, scope);
    Ref_Close(&record);
    for (RefScope scope : {kRefCaller, kRefEngine, kRefResults}) {
        EXPECT_EQ(Ref_Resolve(&record, old[scope]), nullptr);
        // A different address is stored under the same record, so an old number coming back to
        // life would wrongly lead to b. Closing must therefore not restart the numbering.
        std::uint32_t fresh = Ref_Make(&record, &b, scope);
        EXPECT_NE(fresh, old[scope]);
        EXPECT_EQ(Ref_Resolve(&record, old[scope]), nullptr);
        EXPECT_EQ(Ref_Resolve(&record, fresh), &b);
    }
    Ref_Close(&record);
}

TEST(References, ScopesAndRecordsDoNotShareNumbers)
{
    char one = 0, two = 0;
    int a = 0, b = 0;
    std::uint32_t caller = Ref_Make(&one, &a, kRefCaller);
    std::uint32_t engine = Ref_Make(&one, &b, kRefEngine);
    std::uint32_t result = Ref_Make(&one, &b, kRefResults);
    EXPECT_EQ(Ref_ResolveIn(&one, caller, kRefCaller), &a);
    // Ref_ResolveIn demands the scope the number was made in, whereas Ref_Resolve accepts a number
    // from any scope of the record.
    EXPECT_EQ(Ref_ResolveIn(&one, caller, kRefEngine), nullptr);
    EXPECT_EQ(Ref_ResolveIn(&one, engine, kRefCaller), nullptr);
    EXPECT_EQ(Ref_ResolveIn(&one, result, kRefCaller), nullptr);
    EXPECT_EQ(Ref_ResolveIn(&one, result, kRefResults), &b);
    // Another record knows none of them; a number never given and 0 name nothing.
    EXPECT_EQ(Ref_Resolve(&two, caller), nullptr);
    EXPECT_EQ(Ref_Resolve(&two, result), nullptr);
    // Small values and long runs of set bits are tried because they could fall outside the bounds
    // of whatever a number encodes.
    for (std::uint32_t wild : {0u, 7u, 0x00FFFFFFu, 0x0FFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu})
        EXPECT_EQ(Ref_Resolve(&one, wild), nullptr) << wild;
    // Releasing the results leaves the caller's and the engine's.
    Ref_Release(&one, kRefResults);
    EXPECT_EQ(Ref_Resolve(&one, caller), &a);
    EXPECT_EQ(Ref_Resolve(&one, engine), &b);
    Ref_Close(&one);
}

TEST(References, ACallersAddressStillHeldKeepsItsReference)
{
    char record = 0;
    int a = 0;
    std::uint32_t first = Ref_Make(&record, &a, kRefCaller);
    // Within the caller's scope an address that is still held gets its existing number back. Null
    // gets 0, the number that names nothing, and the results scope gives the same address a
    // separate number.
    EXPECT_EQ(Ref_Make(&record, &a, kRefCaller), first);
    EXPECT_EQ(Ref_Make(&record, nullptr, kRefCaller), 0u);
    EXPECT_NE(Ref_Make(&record, &a, kRefResults), first);
    Ref_Close(&record);
}

}  // namespace
