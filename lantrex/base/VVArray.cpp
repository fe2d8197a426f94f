/*
 * Holds separately allocated elements of differing sizes behind a growing pointer list. Each
 * element remembers its usable size in a header in front of the address handed out, which lets
 * VVArray_Notice decide whether to enlarge it. Elements must therefore come from alloc_elem and go
 * back through free_elem, not plain free.
 */
#include "lantrex/base/VArray.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "lantrex/base/VArrayDetail.h"

namespace lbase {

using namespace detail;

namespace {

// Elements keep their size word in a header as wide as malloc's alignment, so that records
// placed in them stay aligned.
constexpr std::size_t kElemHeader = alignof(std::max_align_t);

std::uint32_t ElemSize(const void* elem)
{
    std::uint32_t size;
    std::memcpy(&size, static_cast<const std::uint8_t*>(elem) - kElemHeader, sizeof size);
    return size;
}

}  // namespace

// VVArray

void* alloc_elem(std::uint32_t size)
{
    // A size of 0 still yields a non-null address, so an empty element differs from an empty slot.
    auto* raw = static_cast<std::uint8_t*>(std::calloc(1, kElemHeader + size));
    if (!raw) return nullptr;
    std::memcpy(raw, &size, sizeof size);
    return raw + kElemHeader;
}

void free_elem(void* elem)
{
    if (elem) std::free(static_cast<std::uint8_t*>(elem) - kElemHeader);
}

int VVArray_Init(VVArray* array, void* ownerSlot, std::uint32_t step)
{
    if (!array || step == 0) return -1;
    *array = VVArray{};
    array->owner = ownerSlot;
    array->step = step;
    return 0;
}

int VVArray_Done(VVArray* array)
{
    if (!array) return -1;
    if (array->list) {
        // Runs to the capacity; slots that were never filled are null, which free_elem accepts.
        for (std::uint32_t i = 0; i < array->capacity; ++i) free_elem(array->list[i]);
        std::free(array->list);
        array->list = nullptr;
    }
    Publish(array->owner, nullptr);
    array->endIndex = 0;
    array->capacity = 0;
    return 0;
}

int VVArray_Notice(VVArray* array, std::uint32_t index, std::uint32_t size)
{
    if (!array) return 1;
    if (NeedsGrowth(array->capacity, index)) {
        std::uint64_t capacity = GrownCapacity(array->capacity, array->step, index);
        if (!FitsBytes(capacity, sizeof(void*))) return -1;
        auto** list = static_cast<void**>(std::realloc(array->list, capacity * sizeof(void*)));
        if (!list) return -1;
        // New slots must read as null, as the test below and Done take any other value for an
        // element.
        for (std::uint64_t i = array->capacity; i < capacity; ++i) list[i] = nullptr;
        array->list = list;
        array->capacity = static_cast<std::uint32_t>(capacity);
        Publish(array->owner, list);
    }
    void*& slot = array->list[index];
    // Only the touched slot gets an element; lower ones stay null until noticed themselves.
    if (!slot) {
        slot = alloc_elem(size);
        if (!slot) return -1;
    } else {
        std::uint32_t had = ElemSize(slot);
        // Elements never shrink: from 8 bytes, a request for 20 zeroes bytes 8 to 19 and stores
        // 20, while one for 4 changes nothing.
        if (had < size) {
            auto* raw = static_cast<std::uint8_t*>(
                std::realloc(static_cast<std::uint8_t*>(slot) - kElemHeader, kElemHeader + static_cast<std::size_t>(size)));
            // The old element stays in its slot when realloc fails.
            if (!raw) return -1;
            std::memset(raw + kElemHeader + had, 0, size - had);
            std::memcpy(raw, &size, sizeof size);
            slot = raw + kElemHeader;
        }
    }
    if (array->endIndex < index) array->endIndex = index;
    return 0;
}

void* VVArray_Resize(VVArray* array, std::uint32_t index, std::uint32_t size)
{
    // Enlarging can move the element, so earlier addresses of it must be replaced by the result.
    if (VVArray_Notice(array, index, size) != 0) return nullptr;
    return array->list[index];
}

void* VVArray_Access(const VVArray* array, std::uint32_t index)
{
    if (!array || !array->list || index >= array->capacity) return nullptr;
    return array->list[index];
}

void** VVArray_GetPList(const VVArray* array) { return array ? array->list : nullptr; }
std::uint32_t VVArray_EndOfIndex(const VVArray* array) { return array ? array->endIndex : 0; }

}  // namespace lbase
