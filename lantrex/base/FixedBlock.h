#pragma once
// Bump allocator: pieces of large blocks, packed back to back and freed only all at once.
// Pieces are not aligned beyond what the earlier sizes give; round records up yourself.

#include <cstdint>

namespace lbase {

// One block: this header, then `capacity` bytes of pieces.
struct FixedBlockChunk {
    FixedBlockChunk* next;
    std::uint32_t capacity;
    std::uint32_t used;
};

struct FixedBlock {
    FixedBlockChunk* chain = nullptr;
    std::uint32_t flags = 0;          // bit 0: fixed block size
    std::uint32_t largest = 0;        // largest request so far (starts at the minimum allocation)
    std::uint32_t factor = 1;         // blocks-per-chunk factor
    std::uint32_t blockSize = 0;      // with flag bit 0
};

FixedBlock* FixedBlock_Create(std::uint32_t minimumAllocation, std::uint32_t factor);
FixedBlock* FixedBlock_CreateWithAllocSize(std::uint32_t blockSize);
void* FixedAlloc(FixedBlock* head, std::uint32_t bytes);
FixedBlock* FixedBlock_Delete(FixedBlock* head);  // returns null

// One process-wide context behind fixedalloc; not locked.
extern FixedBlock* fixalloc_allcontext;
void* fixedalloc(std::uint32_t bytes);
void fixedfreeall();

}  // namespace lbase
