/*
 * Sorts an array in place by running just the insertion step of the shared merge sorter with a
 * temporary buffer.
 */
#include "lantrex/base/Sorts.h"

#include "lantrex/base/SortsDetail.h"

namespace lbase {

using detail::MergeSorter;
using detail::SortBuffer;

int isort(void* context, void* base, std::uint32_t count, std::uint32_t elemSize, SortCompare compare)
{
    if (!base || !compare || count == 0 || elemSize == 0) return -1;
    std::uint8_t* buffer = SortBuffer(1, elemSize);
    if (!buffer) return -1;
    auto* bytes = static_cast<std::uint8_t*>(base);
    auto at = [bytes, elemSize](std::uint32_t i) { return bytes + static_cast<std::size_t>(i) * elemSize; };
    // The last index is passed, not the count; the count == 0 test above keeps this subtraction
    // from wrapping.
    MergeSorter<decltype(at)>(context, at, elemSize, compare, buffer).Insertion(0, count - 1);
    std::free(buffer);
    return 0;
}

}  // namespace lbase
