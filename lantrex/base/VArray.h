#pragma once
// Growable arrays. Each grows when an index is touched, zero-fills what it adds and can publish
// its storage address into a caller's pointer variable (the owner slot), which follows every
// move. The end index is the largest index made valid so far, not a count.

#include <cstdint>

namespace lbase {

// Fixed-size elements in one block that moves when it grows.
struct VArray {
    void* owner = nullptr;        // address of the caller's pointer variable, or null
    std::uint8_t* block = nullptr;
    std::uint32_t elemSize = 0;
    std::uint32_t endIndex = 0;
    std::uint32_t capacity = 0;
    std::uint32_t step = 0;
};

// Fixed-size elements in chunks of `step`; element addresses never change until Done.
struct VPArray {
    void* owner = nullptr;
    void** list = nullptr;        // one pointer per allocated element
    std::uint32_t elemSize = 0;
    std::uint32_t endIndex = 0;
    std::uint32_t capacity = 0;   // a multiple of step
    std::uint32_t step = 0;
};

// Separately allocated elements of varying size, each with a hidden size word in front.
struct VVArray {
    void* owner = nullptr;
    void** list = nullptr;        // null for a slot without an element
    std::uint32_t endIndex = 0;
    std::uint32_t capacity = 0;
    std::uint32_t step = 0;
};

int VArray_Init(VArray* array, void* ownerSlot, std::uint32_t elemSize, std::uint32_t step);
int VArray_Done(VArray* array);
int VArray_Notice(VArray* array, std::uint32_t index);      // 0, or 1 for null/no memory
void* VArray_Access(VArray* array, std::uint32_t index);
void* VArray_Peek(const VArray* array, std::uint32_t index);
std::uint32_t VArray_EndOfIndex(const VArray* array);

int VPArray_Init(VPArray* array, void* ownerSlot, std::uint32_t elemSize, std::uint32_t step);
int VPArray_Done(VPArray* array);
int VPArray_Notice(VPArray* array, std::uint32_t index);    // 0, or -1 for null/no memory
void* VPArray_Access(VPArray* array, std::uint32_t index);
void** VPArray_GetPList(const VPArray* array);
std::uint32_t VPArray_EndOfIndex(const VPArray* array);
std::uint32_t VPArray_ElemSize(const VPArray* array);

int VVArray_Init(VVArray* array, void* ownerSlot, std::uint32_t step);
int VVArray_Done(VVArray* array);
int VVArray_Notice(VVArray* array, std::uint32_t index, std::uint32_t size);  // 0, 1 null, -1 no memory
void* VVArray_Resize(VVArray* array, std::uint32_t index, std::uint32_t size);
void* VVArray_Access(const VVArray* array, std::uint32_t index);
void** VVArray_GetPList(const VVArray* array);
std::uint32_t VVArray_EndOfIndex(const VVArray* array);

// Element allocators of VVArray: the usable size is kept in front of the element.
void* alloc_elem(std::uint32_t size);
void free_elem(void* elem);

}  // namespace lbase
