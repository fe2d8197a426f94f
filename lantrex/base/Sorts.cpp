/*
 * Sorts a plain block or the elements of a VPArray with the same merge sorter; the two differ in
 * the lambda that turns an index into an address. Both borrow one scratch buffer for the whole
 * sort and free it before returning.
 */
#include "lantrex/base/Sorts.h"

#include "lantrex/base/SortsDetail.h"

#include <cstdlib>
#include <cstring>

namespace lbase {

using detail::MergeSorter;
using detail::SortBuffer;


int msort(void* context, void* base, std::uint32_t count, std::uint32_t elemSize, SortCompare compare)
{
    if (!base || !compare || count == 0 || elemSize == 0) return -1;
    // The largest left half holds (count - 1) / 2 + 1 elements, 3 of 5 for example, so count / 2 +
    // 1 slots suffice.
    std::uint8_t* buffer = SortBuffer(count / 2 + 1, elemSize);
    if (!buffer) return -2;
    auto* bytes = static_cast<std::uint8_t*>(base);
    auto at = [bytes, elemSize](std::uint32_t i) { return bytes + static_cast<std::size_t>(i) * elemSize; };
    MergeSorter<decltype(at)>(context, at, elemSize, compare, buffer).Sort(0, count - 1);
    std::free(buffer);
    return 0;
}

int VPArray_msort(void* context, VPArray* array, std::uint32_t first, std::uint32_t count, SortCompare compare)
{
    if (!array || !compare || count == 0 || array->elemSize == 0) return -1;
    std::uint64_t last = static_cast<std::uint64_t>(first) + count - 1;
    if (last > UINT32_MAX) return -1;
    // Touching the last index creates the elements up to it; the list is read only afterwards
    // because growth can move it.
    if (VPArray_Notice(array, static_cast<std::uint32_t>(last)) != 0) return -2;
    std::uint8_t* buffer = SortBuffer(count / 2 + 1, array->elemSize);
    if (!buffer) return -2;
    void** list = array->list;
    auto at = [list, first](std::uint32_t i) { return static_cast<std::uint8_t*>(list[first + i]); };
    MergeSorter<decltype(at)>(context, at, array->elemSize, compare, buffer).Sort(0, count - 1);
    std::free(buffer);
    return 0;
}

}  // namespace lbase
