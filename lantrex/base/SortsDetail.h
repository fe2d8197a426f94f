/*
 * Sorts in place by halving the range, sorting short runs by insertion and merging upwards, all
 * through one buffer that the caller gets from SortBuffer and frees. Elements are copied bytewise,
 * so they must tolerate memcpy.
 */
#pragma once
// The merge sort shared by msort, isort and VPArray_msort.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lantrex/base/Sorts.h"

namespace lbase::detail {

// Merge sort over elements reached through `at(index)`, with a buffer of count / 2 + 1
// elements; runs shorter than the threshold are sorted by insertion.
template <class At>
class MergeSorter {
public:
    // The threshold is 10 until size exceeds 0xFFFFFFFF / 10, then shrinks so that threshold *
    // size stays within 32 bits: 1000000000 bytes give 4.
    MergeSorter(void* context, At at, std::uint32_t size, SortCompare compare, std::uint8_t* buffer)
        : mContext(context), mAt(at), mSize(size), mCompare(compare), mBuffer(buffer),
          mThreshold(size > 0xFFFFFFFFu / 10 ? 0xFFFFFFFFu / size : 10)
    {
    }

    void Sort(std::uint32_t lo, std::uint32_t hi)
    {
        if (lo >= hi) return;
        if (hi - lo < mThreshold) {
            Insertion(lo, hi);
            return;
        }
        // Halving before adding avoids an overflow of lo + hi; 3 and 7 give 1 + 3 + 1 = 5.
        std::uint32_t mid = lo / 2 + hi / 2 + ((lo % 2) + (hi % 2)) / 2;
        Sort(lo, mid);
        Sort(mid + 1, hi);
        Merge(lo, mid, hi);
    }

    void Insertion(std::uint32_t lo, std::uint32_t hi)
    {
        std::uint8_t* saved = mBuffer;
        for (std::uint32_t i = lo + 1; i <= hi; ++i) {
            std::memcpy(saved, mAt(i), mSize);
            std::uint32_t j = i;
            // Only a strictly greater neighbour moves, which keeps equal elements in order.
            while (j > lo && mCompare(mContext, mAt(j - 1), saved) > 0) {
                std::memcpy(mAt(j), mAt(j - 1), mSize);
                --j;
            }
            if (j != i) std::memcpy(mAt(j), saved, mSize);
        }
    }

private:
    void Merge(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi)
    {
        // Saving the left run alone is enough: k stays below j while left elements remain, so no
        // unread right element is overwritten.
        std::uint32_t leftCount = mid - lo + 1;
        for (std::uint32_t i = 0; i < leftCount; ++i) std::memcpy(mBuffer + static_cast<std::size_t>(i) * mSize, mAt(lo + i), mSize);
        std::uint32_t i = 0, j = mid + 1, k = lo;
        while (i < leftCount && j <= hi) {
            std::uint8_t* left = mBuffer + static_cast<std::size_t>(i) * mSize;
            if (mCompare(mContext, left, mAt(j)) > 0) {
                std::memcpy(mAt(k++), mAt(j++), mSize);
            } else {
                std::memcpy(mAt(k++), left, mSize);
                ++i;
            }
        }
        // Right elements left over already sit in their final place.
        for (; i < leftCount; ++i) std::memcpy(mAt(k++), mBuffer + static_cast<std::size_t>(i) * mSize, mSize);
    }

    void* mContext;
    At mAt;
    std::uint32_t mSize;
    SortCompare mCompare;
    std::uint8_t* mBuffer;
    std::uint32_t mThreshold;
};

inline std::uint8_t* SortBuffer(std::uint64_t elements, std::uint32_t size)
{
    // In 64 bits the product cannot wrap for the count / 2 + 1 elements the sorts ask for.
    std::uint64_t bytes = elements * size;
    if (bytes > SIZE_MAX / 2) return nullptr;
    return static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(bytes)));
}


}  // namespace lbase::detail
