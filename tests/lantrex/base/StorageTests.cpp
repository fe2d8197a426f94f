/*
 * Covers the storage helpers: a block allocator, a growable bit vector, and stable sorts for flat
 * arrays and for VPArray. The allocator tests compare addresses to see when a request opens a new
 * block. The bit vector test is one long sequence in which later checks depend on the bits left by
 * earlier ones, so its order matters. The sort tests tag records with their starting index to tell
 * a stable order from a merely sorted one.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "lantrex/base/FixedBlock.h"
#include "lantrex/base/SCBitVector.h"
#include "lantrex/base/Sorts.h"

using namespace lbase;

TEST(FixedBlock, FixedSizeBlocksNeverHandOutTheirLastByte)
{
    FixedBlock* head = FixedBlock_CreateWithAllocSize(100);
    ASSERT_NE(head, nullptr);
    auto* a = static_cast<std::uint8_t*>(FixedAlloc(head, 60));
    auto* b = static_cast<std::uint8_t*>(FixedAlloc(head, 39));
    EXPECT_EQ(b, a + 60);  // back to back in the first block
    auto* c = static_cast<std::uint8_t*>(FixedAlloc(head, 1));
    EXPECT_NE(c, b + 39);  // 60 + 39 + 1 is not below 100
    ASSERT_NE(head->chain->next, nullptr);
    FixedAlloc(head, 150);
    // New blocks are appended to the chain: the first is full, the second was opened for c, and
    // this third one serves the 150 bytes. A request above the fixed size gets a block of just its
    // own size.
    FixedBlockChunk* big = head->chain->next->next;
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->capacity, 150u);
    EXPECT_EQ(head->chain->capacity, 100u);
    std::memset(a, 1, 60);
    std::memset(b, 2, 39);
    EXPECT_EQ(a[59], 1);  // pieces do not overlap
    EXPECT_EQ(FixedAlloc(nullptr, 1), nullptr);
    EXPECT_EQ(FixedBlock_Delete(head), nullptr);
}

TEST(FixedBlock, GlobalContextSizesBlocksByTheLargestRequest)
{
    // The context is global to the process, so anything left by earlier code is dropped first;
    // block size and addresses below depend on a fresh start.
    fixedfreeall();
    void* p = fixedalloc(8);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(fixalloc_allcontext, nullptr);
    EXPECT_EQ(fixalloc_allcontext->largest, 8u);
    // 80 bytes: nine more pieces of 8 fit (72 < 80), the tenth would fill it exactly.
    std::uint8_t* prev = static_cast<std::uint8_t*>(p);
    for (int i = 0; i < 8; ++i) {
        auto* q = static_cast<std::uint8_t*>(fixedalloc(8));
        EXPECT_EQ(q, prev + 8);
        prev = q;
    }
    // Together with p the loop made nine pieces, 72 bytes. This one would end exactly at 80, so it
    // comes from a new block.
    auto* next = static_cast<std::uint8_t*>(fixedalloc(8));
    EXPECT_NE(next, prev + 8);
    fixedfreeall();
    EXPECT_EQ(fixalloc_allcontext, nullptr);
}

TEST(SCBitVector, ResizeClearsAndFindsStayBelowTheSize)
{
    SCBitVector v;
    SCBitVector_Init(&v, 0);
    EXPECT_EQ(v.granule, 256u);
    // Storage grows in whole granules: 300 bits need two of 256, giving 512 reserved bits or 64
    // bytes.
    EXPECT_EQ(SCBitVector_Resize(&v, 300), 300u);
    EXPECT_EQ(v.reserved, 512u);
    EXPECT_EQ(SCBitVector_MemUsed(&v), 64u);
    EXPECT_EQ(SCBitVector_FindFirst(&v, 1), -1);
    EXPECT_EQ(SCBitVector_FindFirst(&v, 0), 0);

    for (std::uint32_t i = 101; i < 300; ++i) SCBitVector_SetTrue(&v, i);
    // The search starts behind the given index, at 101. From there to 299 each bit is set, so a
    // hit could come only from the unused rest of the last word.
    EXPECT_EQ(SCBitVector_FindNext(&v, 0, 100), -1);  // bits 300.. of the last word are clear
    EXPECT_EQ(SCBitVector_FindNext(&v, 1, 0), 101);
    EXPECT_EQ(SCBitVector_FindNext(&v, 1, 299), -1);
    EXPECT_EQ(SCBitVector_FindNext(&v, 1, 5000), -1);
    SCBitVector_Set(&v, 200, 2);  // only the low bit counts
    EXPECT_EQ(SCBitVector_See(&v, 200), 0);
    EXPECT_EQ(SCBitVector_FindNext(&v, 0, 101), 200);

    // The arguments are a start and a count, so bits 120 to 219 are cleared and 220 stays set.
    SCBitVector_Erase(&v, 120, 100);  // across words
    EXPECT_EQ(SCBitVector_See(&v, 119), 1);
    EXPECT_EQ(SCBitVector_See(&v, 120), 0);
    EXPECT_EQ(SCBitVector_See(&v, 219), 0);
    EXPECT_EQ(SCBitVector_See(&v, 220), 1);
    SCBitVector_Erase(&v, 221, 3);  // inside one word
    EXPECT_EQ(SCBitVector_FindNext(&v, 1, 220), 224);

    SCBitVector_Unset(&v, 299);
    EXPECT_EQ(SCBitVector_Resize(&v, 100), 300u);  // never shrinks
    // Plants a stale bit in reserved space. A Resize that only raised the size would bring it to
    // light.
    SCBitVector_SetTrue(&v, 310);                   // above the size but reserved
    EXPECT_EQ(SCBitVector_Resize(&v, 320), 320u);
    EXPECT_EQ(SCBitVector_See(&v, 310), 0);        // bits added by Resize are cleared
    SCBitVector_EraseAll(&v);
    EXPECT_EQ(SCBitVector_FindFirst(&v, 1), -1);
    SCBitVector_Done(&v);
    EXPECT_EQ(SCBitVector_Size(&v), 0u);
    EXPECT_EQ(v.granule, 256u);

    SCBitVector_Init(&v, 40);
    // The granule is rounded up too, 40 to 64, so reserving 65 bits takes two of them.
    EXPECT_EQ(v.granule, 64u);
    EXPECT_EQ(SCBitVector_Reserve(&v, 65), 128u);
    SCBitVector_Done(&v);
}

namespace {

struct Rec {
    int key;
    // The index before sorting. Among equal keys it must still rise, which is how stability is
    // checked.
    int order;
};

// The context must point to an int counter. Subtracting the keys cannot overflow for the small
// values used here, but would for keys near the limits of int.
int ByKey(void* context, const void* a, const void* b)
{
    ++*static_cast<int*>(context);
    return static_cast<const Rec*>(a)->key - static_cast<const Rec*>(b)->key;
}

std::vector<Rec> Shuffled(int n)
{
    std::vector<Rec> v;
    // Keys run 0, 4, 8, 1, 5, ... and repeat after 11 entries, so longer arrays are unsorted and
    // full of duplicates.
    for (int i = 0; i < n; ++i) v.push_back({(i * 37) % 11, i});
    return v;
}

void ExpectStableSorted(const Rec* r, int n)
{
    for (int i = 1; i < n; ++i) {
        ASSERT_LE(r[i - 1].key, r[i].key) << i;
        if (r[i - 1].key == r[i].key) {
            ASSERT_LT(r[i - 1].order, r[i].order) << i;
        }
    }
}

}  // namespace

TEST(Sorts, StableForEveryRunLength)
{
    for (int n : {1, 2, 9, 10, 11, 25, 100, 1000}) {
        auto m = Shuffled(n), s = Shuffled(n);
        int calls = 0;
        ASSERT_EQ(msort(&calls, m.data(), n, sizeof(Rec), ByKey), 0);
        ExpectStableSorted(m.data(), n);
        ASSERT_EQ(isort(&calls, s.data(), n, sizeof(Rec), ByKey), 0);
        ExpectStableSorted(s.data(), n);
        if (n > 1) {
            EXPECT_GT(calls, 0);  // the context reaches the comparator
        }
    }
    std::vector<Rec> equal(25);
    for (int i = 0; i < 25; ++i) equal[i] = {7, i};
    int calls = 0;
    msort(&calls, equal.data(), 25, sizeof(Rec), ByKey);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(equal[i].order, i);
}

TEST(Sorts, BadArguments)
{
    Rec r[2] = {{2, 0}, {1, 1}};
    // The null context would crash ByKey, so these calls also rely on bad arguments being turned
    // down before the first comparison.
    EXPECT_EQ(msort(nullptr, r, 0, sizeof(Rec), ByKey), -1);
    EXPECT_EQ(msort(nullptr, nullptr, 2, sizeof(Rec), ByKey), -1);
    EXPECT_EQ(msort(nullptr, r, 2, 0, ByKey), -1);
    EXPECT_EQ(isort(nullptr, r, 2, sizeof(Rec), nullptr), -1);
    EXPECT_EQ(r[0].key, 2);  // untouched
    EXPECT_EQ(VPArray_msort(nullptr, nullptr, 0, 1, ByKey), -1);
}

TEST(Sorts, VPArrayRangeOnly)
{
    VPArray a;
    VPArray_Init(&a, nullptr, sizeof(Rec), 4);
    const int keys[] = {9, 8, 7, 5, 1, 4, 1, 0, -1};
    std::vector<Rec*> addresses;
    for (int i = 0; i < 9; ++i) {
        auto* r = static_cast<Rec*>(VPArray_Access(&a, i));
        *r = {keys[i], i};
        addresses.push_back(r);
    }
    int calls = 0;
    // Sorts five entries from index 3: 5, 1, 4, 1, 0 become 0, 1, 1, 4, 5. The final -1 is the
    // smallest key but lies outside the range and stays.
    ASSERT_EQ(VPArray_msort(&calls, &a, 3, 5, ByKey), 0);
    const int expected[] = {9, 8, 7, 0, 1, 1, 4, 5, -1};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(static_cast<Rec*>(VPArray_Access(&a, i)), addresses[i]);  // contents move, slots stay
        EXPECT_EQ(addresses[i]->key, expected[i]) << i;
    }
    // The two keys of 1 started at indexes 4 and 6 and must keep that order.
    EXPECT_LT(addresses[4]->order, addresses[5]->order);
    VPArray_Done(&a);
}
