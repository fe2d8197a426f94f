#pragma once
// Stable sorts with a context handed to the comparator. The comparator returns > 0 when a sorts
// after b.

#include <cstdint>

#include "lantrex/base/VArray.h"

namespace lbase {

using SortCompare = int (*)(void* context, const void* a, const void* b);

// 0; -1 for bad arguments (null base or comparator, count or size 0); -2 without memory.
int msort(void* context, void* base, std::uint32_t count, std::uint32_t elemSize, SortCompare compare);
// 0; -1 for bad arguments or without memory.
int isort(void* context, void* base, std::uint32_t count, std::uint32_t elemSize, SortCompare compare);
// Sorts elements first .. first + count - 1 of the array by moving their contents.
int VPArray_msort(void* context, VPArray* array, std::uint32_t first, std::uint32_t count, SortCompare compare);

}  // namespace lbase
