/*
 * Keeps arrays that grow when an index is touched: VArray in one block whose elements can move on
 * growth, VPArray in chunks whose elements stay put behind a pointer list that can move. The
 * Notice functions do the growing, raise the end index and publish the new address, and the Access
 * functions rely on them. Init must come first; Done frees the storage but keeps owner, element
 * size and step, so the array can be filled again.
 */
#include "lantrex/base/VArray.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "lantrex/base/VArrayDetail.h"

namespace lbase {

using namespace detail;

// VArray

int VArray_Init(VArray* array, void* ownerSlot, std::uint32_t elemSize, std::uint32_t step)
{
    // The struct is overwritten without freeing, so a live array needs Done first. The owner's
    // variable is not written until the first growth.
    if (!array || elemSize == 0 || step == 0) return -1;
    *array = VArray{};
    array->owner = ownerSlot;
    array->elemSize = elemSize;
    array->step = step;
    return 0;
}

int VArray_Done(VArray* array)
{
    if (!array) return -1;
    if (array->block) {
        std::free(array->block);
        array->block = nullptr;
        Publish(array->owner, nullptr);
    }
    array->endIndex = 0;
    array->capacity = 0;
    return 0;
}

int VArray_Notice(VArray* array, std::uint32_t index)
{
    if (!array) return 1;
    // Growth starts one element early: with step 4 and capacity 4, index 2 fits but index 3 raises
    // the capacity to 8.
    if (NeedsGrowth(array->capacity, index)) {
        std::uint64_t capacity = GrownCapacity(array->capacity, array->step, index);
        if (!FitsBytes(capacity, array->elemSize)) return 1;
        auto* block = static_cast<std::uint8_t*>(std::realloc(array->block, capacity * array->elemSize));
        // On failure the old block, capacity and end index stay valid.
        if (!block) return 1;
        std::memset(block + static_cast<std::size_t>(array->capacity) * array->elemSize, 0,
                    (capacity - array->capacity) * array->elemSize);
        array->block = block;
        array->capacity = static_cast<std::uint32_t>(capacity);
        Publish(array->owner, block);
    }
    if (array->endIndex < index) array->endIndex = index;
    return 0;
}

void* VArray_Access(VArray* array, std::uint32_t index)
{
    if (!array) return nullptr;
    // The end index itself goes through Notice, since 0 also describes an array without storage.
    if (index >= array->endIndex && VArray_Notice(array, index) != 0) return nullptr;
    return array->block + static_cast<std::size_t>(index) * array->elemSize;
}

void* VArray_Peek(const VArray* array, std::uint32_t index)
{
    if (!array || index >= array->endIndex || !array->block) return nullptr;
    return array->block + static_cast<std::size_t>(index) * array->elemSize;
}

std::uint32_t VArray_EndOfIndex(const VArray* array) { return array ? array->endIndex : 0; }

// VPArray

int VPArray_Init(VPArray* array, void* ownerSlot, std::uint32_t elemSize, std::uint32_t step)
{
    if (!array || elemSize == 0 || step == 0) return -1;
    *array = VPArray{};
    array->owner = ownerSlot;
    array->elemSize = elemSize;
    array->step = step;
    return 0;
}

int VPArray_Done(VPArray* array)
{
    if (!array) return -1;
    if (array->list) {
        // Only the first pointer of each chunk came from calloc; the others point inside it.
        for (std::uint32_t i = 0; i < array->capacity; i += array->step) std::free(array->list[i]);
        std::free(array->list);
        array->list = nullptr;
    }
    Publish(array->owner, nullptr);
    array->endIndex = 0;
    array->capacity = 0;
    return 0;
}

int VPArray_Notice(VPArray* array, std::uint32_t index)
{
    if (!array) return -1;
    if (NeedsGrowth(array->capacity, index)) {
        std::uint64_t capacity = GrownCapacity(array->capacity, array->step, index);
        if (!FitsBytes(capacity, sizeof(void*)) || !FitsBytes(array->step, array->elemSize)) return -1;
        auto** list = static_cast<void**>(std::realloc(array->list, capacity * sizeof(void*)));
        if (!list) return -1;
        // Stored at once because realloc may have released the old list, even if a chunk
        // allocation fails below.
        array->list = list;
        Publish(array->owner, list);
        for (std::uint64_t i = array->capacity; i < capacity; ++i) list[i] = nullptr;
        std::size_t chunkBytes = static_cast<std::size_t>(array->step) * array->elemSize;
        // From capacity 4 with step 4, index 9 gives capacity 12, so new chunks start at 4 and 8.
        for (std::uint64_t chunk = array->capacity; chunk < capacity; chunk += array->step) {
            auto* elems = static_cast<std::uint8_t*>(std::calloc(1, chunkBytes));
            if (!elems) {
                // Frees only this call's chunks; the capacity is still the old one, so earlier
                // elements survive and a later call can retry.
                for (std::uint64_t undo = array->capacity; undo < chunk; undo += array->step)
                    std::free(list[undo]);
                for (std::uint64_t i = array->capacity; i < capacity; ++i) list[i] = nullptr;
                return -1;
            }
            for (std::uint32_t i = 0; i < array->step; ++i)
                list[chunk + i] = elems + static_cast<std::size_t>(i) * array->elemSize;
        }
        array->capacity = static_cast<std::uint32_t>(capacity);
    }
    if (array->endIndex < index) array->endIndex = index;
    return 0;
}

void* VPArray_Access(VPArray* array, std::uint32_t index)
{
    // Reading an element can thus create it and raise the end index.
    if (VPArray_Notice(array, index) != 0) return nullptr;
    return array->list[index];
}

void** VPArray_GetPList(const VPArray* array) { return array ? array->list : nullptr; }
std::uint32_t VPArray_EndOfIndex(const VPArray* array) { return array ? array->endIndex : 0; }
std::uint32_t VPArray_ElemSize(const VPArray* array) { return array ? array->elemSize : 0; }

}  // namespace lbase
