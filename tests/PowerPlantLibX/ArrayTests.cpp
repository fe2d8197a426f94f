/*
 * Drives the array classes through their public calls and compares the whole contents after each
 * change. Items reads an array out into a vector for that comparison, and Make builds one by
 * adding values one at a time, so a keep-sorted array is ordered while it fills. The ownership
 * tests count destructor runs in a static counter that they reset before use. The failed-growth
 * test arms an allocation failure through the memtest hooks and has to clear it again before it
 * ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PowerPlantLibX/Array/CStringArray.h"
#include "PowerPlantLibX/Array/CTArray.h"
#include "PowerPlantLibX/Array/CTPtrArray.h"
#include "PowerPlantLibX/Headers/UFailure.h"
#include "platform/core/MacMemory.h"

namespace {

// Reads through the index operator from 0 up to the count, so the vector shows the stored order,
// not the order of insertion.
std::vector<SInt32> Items(const CTArray<SInt32>& a)
{
    std::vector<SInt32> v;
    for (UInt32 i = 0; i < a.GetCount(); ++i) v.push_back(a[static_cast<SInt32>(i)]);
    return v;
}

// The caller owns the result, which the tests put in a unique_ptr. The null comparator selects the
// default ones, which compare items by value but know no keys.
CTArray<SInt32>* Make(std::initializer_list<SInt32> values, bool keepSorted = false)
{
    auto* a = new CTArray<SInt32>(nullptr, keepSorted);
    for (SInt32 v : values) a->Add(v);
    return a;
}

// The counter is shared by all instances, including ones on the stack, so a test must set it to 0
// before the deletions it wants to count.
struct Counted {
    static inline int sDeleted = 0;
    ~Counted() { ++sDeleted; }
};

}  // namespace

TEST(CArray, IndexesOutsideTheArrayAreClampedOrRefused)
{
    struct Case {
        const char* what;
        void (*op)(CTArray<SInt32>&, SInt32& result);
        SInt32 result;
        std::vector<SInt32> after;
    };
    // The lambdas capture nothing and so convert to plain function pointers. Operations without a
    // return value leave the result at the 0 it started with; only the insert and assign rows
    // really test it.
    const Case cases[] = {
        {"insert at -5 goes to the front", [](CTArray<SInt32>& a, SInt32& r) { r = a.InsertAt(1, -5, 9); }, 0, {9, 1, 2, 3, 4}},
        {"insert at 10 appends", [](CTArray<SInt32>& a, SInt32& r) { r = a.InsertAt(1, 10, 9); }, 4, {1, 2, 3, 4, 9}},
        {"insert of none", [](CTArray<SInt32>& a, SInt32& r) { r = a.InsertAt(0, 0, 9); }, -1, {1, 2, 3, 4}},
        {"remove past the end stops at the last", [](CTArray<SInt32>& a, SInt32&) { a.RemoveAt(5, 2); }, 0, {1, 2}},
        {"remove at the count does nothing", [](CTArray<SInt32>& a, SInt32&) { a.RemoveAt(1, 4); }, 0, {1, 2, 3, 4}},
        {"remove at -1 does nothing", [](CTArray<SInt32>& a, SInt32&) { a.RemoveAt(1, -1); }, 0, {1, 2, 3, 4}},
        {"assign past the end stops at the last", [](CTArray<SInt32>& a, SInt32& r) { r = a.AssignAt(3, 3, 9); }, 3, {1, 2, 3, 9}},
        {"assign at the count is refused", [](CTArray<SInt32>& a, SInt32& r) { r = a.AssignAt(1, 4, 9); }, -1, {1, 2, 3, 4}},
        {"swap with a bad index does nothing", [](CTArray<SInt32>& a, SInt32&) { a.SwapItems(0, 4); }, 0, {1, 2, 3, 4}},
        {"swap", [](CTArray<SInt32>& a, SInt32&) { a.SwapItems(0, 3); }, 0, {4, 2, 3, 1}},
        {"move forward", [](CTArray<SInt32>& a, SInt32&) { a.MoveItem(0, 2); }, 0, {2, 3, 1, 4}},
        {"move back", [](CTArray<SInt32>& a, SInt32&) { a.MoveItem(3, 1); }, 0, {1, 4, 2, 3}},
        {"remove a value not held", [](CTArray<SInt32>& a, SInt32&) { a.Remove(7); }, 0, {1, 2, 3, 4}},
        {"remove the first equal value", [](CTArray<SInt32>& a, SInt32&) { a.Remove(3); }, 0, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        // A new array for each row keeps one row's edits out of the next.
        std::unique_ptr<CTArray<SInt32>> a(Make({1, 2, 3, 4}));
        SInt32 r = 0;
        c.op(*a, r);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(Items(*a), c.after) << c.what;
    }
}

TEST(CArray, FetchesAndSearchesOfAnUnsortedArray)
{
    std::unique_ptr<CTArray<SInt32>> a(Make({5, 7, 5, 1}));
    SInt32 v = 42;
    // The array has four items, so index 4 is one too far. The refused fetch must leave v at 42.
    EXPECT_FALSE(a->FetchAt(4, v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(a->FetchAt(1, v));
    EXPECT_EQ(v, 7);
    EXPECT_EQ(a->FetchOf(5), 0);  // the first of equal items
    EXPECT_EQ(a->FetchOf(9), -1);
    // Appended, never sorted: there is no insertion place, and inserting there appends.
    EXPECT_EQ(a->FetchInsertOf(3), CArray::kIndexLast);
    // kIndexLast can go straight into InsertAt: with four items held, the 3 lands at index 4.
    EXPECT_EQ(a->InsertAt(1, a->FetchInsertOf(3), 3), 4);
    // The default comparators know no keys.
    SInt32 key = 7;
    EXPECT_EQ(a->FetchIndexOfKey(&key), -1);
    // Sorting gives 1, 3, 5, 5, 7, so a 7 is present and the order is known, yet the key lookup
    // must still fail because the comparator cannot compare keys.
    a->Sort();
    EXPECT_EQ(a->FetchIndexOfKey(&key), -1);

    CTArray<SInt32> empty;
    EXPECT_EQ(empty.FetchOf(1), -1);
    // An empty array counts as ordered, so it does have an insertion place, 0, instead of
    // kIndexLast.
    EXPECT_EQ(empty.FetchInsertOf(1), 0);
}

TEST(CArray, KeptSortedArraysInsertInOrderAndSearchBinary)
{
    std::unique_ptr<CTArray<SInt32>> a(Make({}, true));
    for (SInt32 v : {40, -3, 17, 17, 100, 0}) a->Add(v);
    EXPECT_EQ(Items(*a), (std::vector<SInt32>{-3, 0, 17, 17, 40, 100}));
    EXPECT_TRUE(a->IsKnownInOrder());
    // 50 belongs between 40 at index 4 and 100, hence 5. The array now holds seven items, which is
    // why 1000 below would go in at 7.
    EXPECT_EQ(a->InsertAt(1, 0, 50), 5);  // the index is ignored
    EXPECT_EQ(a->FetchOf(40), 4);
    EXPECT_EQ(a->FetchOf(41), -1);
    EXPECT_EQ(a->FetchInsertOf(41), 5);
    EXPECT_EQ(a->FetchInsertOf(-10), 0);
    EXPECT_EQ(a->FetchInsertOf(1000), 7);
    // Swapping and moving would break the order, so they do nothing.
    a->SwapItems(0, 6);
    a->MoveItem(0, 6);
    EXPECT_EQ((*a)[0], -3);
    // Assigning replaces as many items as it covers, at their sorted place.
    EXPECT_EQ(a->AssignAt(5, 5, 1), 2);
    EXPECT_EQ(Items(*a), (std::vector<SInt32>{-3, 0, 1, 1, 17, 17, 40}));
    SInt32 none = 0;
    EXPECT_EQ(a->InsertItemsAt(1, 0, nullptr), -1);
    (void)none;
}

TEST(CArray, ShellSortOrdersAnySizeAndSetsTheFlag)
{
    for (UInt32 n : {0u, 1u, 2u, 17u, 18u, 44u, 45u, 500u}) {
        CTArray<SInt32> a;
        UInt32 x = 12345;
        for (UInt32 i = 0; i < n; ++i) {
            // Unsigned arithmetic wraps by definition, so the fixed seed gives the same sequence
            // on each run. The shift leaves 24 bits, and the subtraction below moves part of that
            // range under zero, so both signs get sorted.
            x = x * 1103515245u + 12345u;
            a.Add(static_cast<SInt32>(x >> 8) - 0x400000);
        }
        // One Add to an array that is not kept sorted is enough to drop the flag, even though a
        // single item is trivially in order.
        EXPECT_EQ(a.IsKnownInOrder(), n == 0);
        a.Sort();
        EXPECT_TRUE(a.IsKnownInOrder());
        for (UInt32 i = 1; i < n; ++i) ASSERT_LE(a[static_cast<SInt32>(i - 1)], a[static_cast<SInt32>(i)]) << n;
    }
}

TEST(CArray, CustomComparatorAndKeyLookups)
{
    struct ByAbs : LComparator {
        SInt32 Compare(const void* a, const void* b, UInt32, UInt32) const override
        {
            const SInt32 x = std::abs(*static_cast<const SInt32*>(a));
            const SInt32 y = std::abs(*static_cast<const SInt32*>(b));
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        SInt32 CompareToKey(const void* item, UInt32, const void* key) const override
        {
            // Only the sign of the difference matters. The key itself is not made absolute, so
            // callers must pass it as zero or more: item -5 against key 5 gives 0, a match.
            return std::abs(*static_cast<const SInt32*>(item)) - *static_cast<const SInt32*>(key);
        }
    };
    CTArray<SInt32> a(new ByAbs, true);  // owned: deleted with the array (ASan watches)
    for (SInt32 v : {-5, 3, -1, 4}) a.Add(v);
    EXPECT_EQ(Items(a), (std::vector<SInt32>{-1, 3, 4, -5}));
    SInt32 key = 5;
    EXPECT_EQ(a.FetchIndexOfKey(&key), 3);
    key = 2;
    // Key 2 falls between the absolute values 1 and 3, so it would go in at index 1.
    EXPECT_EQ(a.FetchInsertIndexOfKey(&key), 1);
}

TEST(CArray, StorageGrowsByDoublingAndShrinksByTheBytesRemoved)
{
    CTArray<SInt32> a;
    a.Add(1);
    EXPECT_EQ(a.GetAllocatedBytes(), 4u);
    a.Add(2);
    EXPECT_EQ(a.GetAllocatedBytes(), 8u);
    a.Add(3);
    // The third item needs 12 bytes and doubling 8 gives 16. Removing one item then takes off just
    // its own 4 bytes, leaving 12 although two items use 8.
    EXPECT_EQ(a.GetAllocatedBytes(), 16u);
    a.RemoveAt(1, 0);
    EXPECT_EQ(a.GetAllocatedBytes(), 12u);
    a.AdjustAllocation(0);
    EXPECT_EQ(a.GetAllocatedBytes(), 8u);
    // The argument is spare room on top of the items held: (2 + 10) items of 4 bytes make 48,
    // while 0 above trims to the 8 bytes in use.
    a.AdjustAllocation(10);
    EXPECT_EQ(a.GetAllocatedBytes(), 48u);
}

TEST(CArray, FailedGrowthRetriesOnceForExactlyTheBytesNeeded)
{
    CTArray<SInt32> a;
    for (SInt32 i = 0; i < 4; ++i) a.Add(i);
    // The doubling fails, the exact retry succeeds.
    memtest::FailAllocationAfter(1);
    a.Add(4);
    memtest::FailAllocationAfter(0);
    // Four items fill 16 bytes. Doubling would have given 32, so 20 shows that the retry asked for
    // five items exactly.
    EXPECT_EQ(a.GetAllocatedBytes(), 20u);
    EXPECT_EQ(a.GetCount(), 5u);
}

TEST(CArray, MemoryThatCannotBeHadIsThrownAndLeavesTheArrayAsItWas)
{
    CTArray<SInt32> a;
    for (SInt32 i = 0; i < 5; ++i) a.Add(i);
    // The unary plus turns each lambda into a function pointer; without it the two would have
    // different types and could not share one list. The item count times 4 bytes does not fit in
    // 32 bits, so a wrapped product must not pass for a smaller request.
    for (auto op : {+[](CTArray<SInt32>& x) { x.InsertAt(0x7FFFFFF0u, 2, 9); },
                    +[](CTArray<SInt32>& x) { x.AdjustAllocation(0x7FFFFFF0u); }}) {
        SInt32 code = 0;
        try {
            op(a);
        } catch (...) {
            code = ErrorCodeOfCurrentException();
        }
        EXPECT_EQ(code, memFullErr);
        EXPECT_EQ(Items(a), (std::vector<SInt32>{0, 1, 2, 3, 4}));
    }
}

TEST(CTPtrArray, OwnsItsObjectsAndDeletesEachOnce)
{
    // Lives on the stack until the test ends, after the last check, so its own destructor does not
    // disturb the counts.
    Counted stranger;
    Counted::sDeleted = 0;
    {
        CTPtrArray<Counted> a;
        auto* x = new Counted;
        auto* y = new Counted;
        a.Add(x);
        a.Add(nullptr);
        a.Add(y);
        a.Remove(&stranger);  // not held: nothing deleted
        EXPECT_EQ(Counted::sDeleted, 0);
        a.Remove(x, false);  // taken out without deleting
        EXPECT_EQ(a.GetCount(), 2u);
        EXPECT_EQ(Counted::sDeleted, 0);
        // Removing without deletion hands the object back to the caller, so the test has to delete
        // it.
        delete x;
        EXPECT_EQ(Counted::sDeleted, 1);
    }
    EXPECT_EQ(Counted::sDeleted, 2);  // y once, the null slot skipped
}

TEST(CTPtrArray, OneObjectInSeveralSlotsIsNeverDeletedTwice)
{
    Counted::sDeleted = 0;
    {
        CTPtrArray<Counted> a;
        auto* shared = new Counted;
        // Puts the same pointer into three slots. Removing one leaves two, and the object may go
        // only when no slot holds it.
        a.InsertAt(3, 0, shared);
        a.RemoveAt(1, 0, true);  // still held by two slots
        EXPECT_EQ(Counted::sDeleted, 0);
        auto* other = new Counted;
        a.AssignAt(2, 0, other, true);  // the last slots of shared go: deleted once
        EXPECT_EQ(Counted::sDeleted, 1);
        a.AssignAt(1, 0, other, true);  // storing the object already there keeps it
        EXPECT_EQ(Counted::sDeleted, 1);
        EXPECT_EQ(a[0], other);
    }
    // other sat in two slots when the array was destroyed, yet adds one deletion to the earlier
    // one.
    EXPECT_EQ(Counted::sDeleted, 2);
}

TEST(CStringArray, HoldsExactCopies)
{
    CStringArray a;
    // The literal is split because a hex escape takes as many hex digits as follow; joined, the
    // digits would become part of the length byte.
    const unsigned char ten[] = "\x0A" "0123456789";
    EXPECT_TRUE(a.Add(ten));
    EXPECT_TRUE(a.Add(nullptr));
    // Each slot holds a pointer to a block of its own, sized for the length byte plus ten
    // characters.
    EXPECT_EQ(GetPtrSize(*static_cast<Ptr*>(a.GetItemPtr(0))), 11);
    Str255 out;
    // Unlike the typed array, a refused fetch here clears the output to an empty string.
    EXPECT_FALSE(a.FetchAt(-1, out));
    EXPECT_EQ(out[0], 0);
    EXPECT_TRUE(a.FetchAt(0, out));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), "0123456789");
    EXPECT_TRUE(a.FetchAt(1, out));
    EXPECT_EQ(out[0], 0);
    const unsigned char ab[] = "\x02" "ab";
    EXPECT_EQ(a.InsertAt(2, -5, ab), 0);
    // Only slot 3 exists from there on, so it takes the string and the other four copies are
    // dropped without growing the array.
    a.AssignAt(5, 3, ten);  // past the end: skipped
    EXPECT_EQ(a.GetCount(), 4u);
    EXPECT_TRUE(a.FetchAt(3, out));
    EXPECT_EQ(out[0], 10);
    const SInt32 before = memtest::LiveBlocks();
    a.RemoveAt(2, 0);
    // Each string has its own block. The array's storage stays, as two items remain, so exactly
    // two blocks disappear.
    EXPECT_EQ(memtest::LiveBlocks(), before - 2);
}
