/*
 * Exercises three growable arrays that differ in what may move. VArray keeps its elements in one
 * block, VPArray keeps a list of pointers to equal-sized elements, and VVArray gives each element
 * a size of its own. Init ties an array to an optional owner pointer, which follows the block or
 * list as it grows and is nulled by Done. Notice and Access grow the array on demand, and new
 * bytes read as zero.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "lantrex/base/VArray.h"

using namespace lbase;

namespace {
bool AllZero(const void* p, std::size_t n)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}
}  // namespace

TEST(VArray, GrowsInWholeStepsAndPublishesTheBlock)
{
    VArray a;
    std::uint32_t* owner = nullptr;
    ASSERT_EQ(VArray_Init(&a, &owner, sizeof(std::uint32_t), 50), 0);
    auto* first = static_cast<std::uint32_t*>(VArray_Access(&a, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(a.capacity, 50u);
    EXPECT_EQ(VArray_EndOfIndex(&a), 0u);
    EXPECT_EQ(VArray_Peek(&a, 0), nullptr);  // the end index is not above 0
    EXPECT_EQ(owner, first);
    EXPECT_TRUE(AllZero(first, 50 * 4));

    // Capacity moves in steps of 50 and index 49 already asks for the next one, although 50 slots
    // would hold it. For 230 the step above is 250.
    const struct { std::uint32_t index, capacity; } steps[] = {{48, 50}, {49, 100}, {230, 250}};
    for (auto s : steps) {
        ASSERT_EQ(VArray_Notice(&a, s.index), 0);
        EXPECT_EQ(a.capacity, s.capacity) << s.index;
        EXPECT_EQ(VArray_EndOfIndex(&a), s.index);
    }
    // Growth may move the block, so the first pointer is not used again; the owner and the array
    // must agree on the new address.
    EXPECT_EQ(static_cast<void*>(owner), a.block);
    EXPECT_EQ(VArray_Peek(&a, 100), VArray_Access(&a, 100));
    EXPECT_TRUE(AllZero(VArray_Peek(&a, 229), 4));
    EXPECT_EQ(VArray_Done(&a), 0);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(VArray_EndOfIndex(&a), 0u);

    ASSERT_NE(VArray_Access(&a, 1000), nullptr);  // reusable after Done
    EXPECT_EQ(a.capacity, 1050u);
    VArray_Done(&a);
}

TEST(VArray, BadArgumentsAndOverflow)
{
    VArray a;
    EXPECT_EQ(VArray_Init(nullptr, nullptr, 4, 1), -1);
    EXPECT_EQ(VArray_Init(&a, nullptr, 0, 1), -1);
    EXPECT_EQ(VArray_Init(&a, nullptr, 4, 0), -1);
    EXPECT_EQ(VArray_Notice(nullptr, 0), 1);
    EXPECT_EQ(VArray_Access(nullptr, 0), nullptr);
    EXPECT_EQ(VArray_Done(nullptr), -1);
    // With elements of 0x10000 bytes, index 0x20000 lies 8 GiB in. The request must fail before
    // anything is allocated, which the capacity of 0 confirms.
    ASSERT_EQ(VArray_Init(&a, nullptr, 0x10000, 16), 0);
    EXPECT_EQ(VArray_Notice(&a, 0x20000), 1);  // 4 GiB and more cannot be expressed
    EXPECT_EQ(a.capacity, 0u);
    VArray_Done(&a);
}

TEST(VPArray, ElementsStayPutWhenTheListGrows)
{
    VPArray a;
    void** owner = nullptr;
    ASSERT_EQ(VPArray_Init(&a, &owner, 12, 4), 0);
    auto* e2 = static_cast<char*>(VPArray_Access(&a, 2));
    std::strcpy(e2, "kept");
    ASSERT_NE(VPArray_Access(&a, 40), nullptr);
    EXPECT_EQ(a.capacity % 4, 0u);
    EXPECT_EQ(VPArray_GetPList(&a), owner);
    // Only the list of pointers was enlarged. The element keeps its address, so pointers handed
    // out earlier remain valid.
    EXPECT_EQ(owner[2], e2);
    EXPECT_STREQ(static_cast<char*>(VPArray_Access(&a, 2)), "kept");
    EXPECT_TRUE(AllZero(VPArray_Access(&a, 39), 12));
    EXPECT_EQ(VPArray_EndOfIndex(&a), 40u);
    EXPECT_EQ(VPArray_ElemSize(&a), 12u);
    VPArray_Done(&a);
    EXPECT_EQ(owner, nullptr);
    // The failure value differs by type: a null array gives -1 here, but 1 from VArray_Notice and
    // VVArray_Notice.
    EXPECT_EQ(VPArray_Notice(nullptr, 0), -1);
}

TEST(VVArray, ElementsGrowKeepingTheirBytes)
{
    VVArray a;
    void** owner = nullptr;
    ASSERT_EQ(VVArray_Init(&a, &owner, 8), 0);
    ASSERT_EQ(VVArray_Notice(&a, 3, 10), 0);
    auto* e = static_cast<std::uint8_t*>(VVArray_Access(&a, 3));
    std::memset(e, 0xAB, 10);
    ASSERT_EQ(VVArray_Notice(&a, 3, 40), 0);
    // The element has to be fetched again after Notice, because enlarging it may move it. Its
    // first 10 bytes are carried over and the 30 new ones are zero.
    e = static_cast<std::uint8_t*>(VVArray_Access(&a, 3));
    EXPECT_EQ(e[9], 0xAB);
    EXPECT_TRUE(AllZero(e + 10, 30));
    e[39] = 7;
    // Asking for 20 bytes where 40 exist does not shrink the element: byte 39 must still hold its
    // 7.
    auto* same = static_cast<std::uint8_t*>(VVArray_Resize(&a, 3, 20));
    EXPECT_EQ(same, e);  // large enough: unchanged
    EXPECT_EQ(same[39], 7);
    EXPECT_EQ(VVArray_EndOfIndex(&a), 3u);
    EXPECT_EQ(VVArray_Access(&a, 2), nullptr);      // slot without an element
    EXPECT_EQ(VVArray_Access(&a, 1000), nullptr);   // beyond the capacity
    EXPECT_EQ(VVArray_GetPList(&a), owner);
    // Elements must be aligned for any standard type, since callers cast them freely.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e) % alignof(std::max_align_t), 0u);
    VVArray_Done(&a);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(VVArray_Notice(nullptr, 0, 1), 1);
    EXPECT_EQ(VVArray_Init(&a, nullptr, 0), -1);
}
