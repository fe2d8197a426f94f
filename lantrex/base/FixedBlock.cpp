/*
 * Hands out memory by advancing a fill mark through malloc'ed blocks kept in a linked chain. A
 * request goes to the first block with room, or to a new block appended to the chain; deleting the
 * head releases the whole chain. The process-wide functions at the end create their head on first
 * use and can start afresh after being freed.
 */
#include "lantrex/base/FixedBlock.h"

#include <cstddef>
#include <cstdlib>

namespace lbase {

namespace {

// The header size is rounded up to the strictest standard alignment, so the first piece of a block
// is suitably aligned.
constexpr std::size_t kChunkHeader =
    (sizeof(FixedBlockChunk) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

std::uint8_t* DataOf(FixedBlockChunk* chunk) { return reinterpret_cast<std::uint8_t*>(chunk) + kChunkHeader; }

}  // namespace

FixedBlock* fixalloc_allcontext = nullptr;

FixedBlock* FixedBlock_Create(std::uint32_t minimumAllocation, std::uint32_t factor)
{
    auto* head = static_cast<FixedBlock*>(std::malloc(sizeof(FixedBlock)));
    if (!head) return nullptr;
    *head = FixedBlock{};
    head->largest = minimumAllocation;
    // A factor of 0 would make every computed capacity 0 and shrink each block to the bare
    // request.
    head->factor = factor == 0 ? 1 : factor;
    return head;
}

FixedBlock* FixedBlock_CreateWithAllocSize(std::uint32_t blockSize)
{
    FixedBlock* head = FixedBlock_Create(blockSize, 1);
    if (!head) return nullptr;
    head->flags = 1;
    head->blockSize = blockSize;
    return head;
}

void* FixedAlloc(FixedBlock* head, std::uint32_t bytes)
{
    if (!head) return nullptr;
    // Kept local until an allocation succeeds, so a failed request does not enlarge later blocks.
    std::uint32_t largest = head->largest > bytes ? head->largest : bytes;
    FixedBlockChunk* last = nullptr;
    for (FixedBlockChunk* chunk = head->chain; chunk; chunk = chunk->next) {
        // The last byte of a block is never handed out.
        if (static_cast<std::uint64_t>(chunk->used) + bytes < chunk->capacity) {
            void* piece = DataOf(chunk) + chunk->used;
            chunk->used += bytes;
            head->largest = largest;
            return piece;
        }
        last = chunk;
    }
    // With factor 10 and a largest request of 24, the block gets 240 bytes. A fixed-size head uses
    // blockSize, raised below when the request is bigger.
    std::uint64_t capacity = (head->flags & 1) ? head->blockSize : static_cast<std::uint64_t>(head->factor) * largest;
    if (capacity < bytes) capacity = bytes;
    if (capacity > UINT32_MAX) return nullptr;
    auto* chunk = static_cast<FixedBlockChunk*>(std::malloc(kChunkHeader + capacity));
    if (!chunk) return nullptr;
    chunk->next = nullptr;
    chunk->capacity = static_cast<std::uint32_t>(capacity);
    chunk->used = bytes;
    if (last)
        last->next = chunk;
    else
        head->chain = chunk;
    head->largest = largest;
    return DataOf(chunk);
}

FixedBlock* FixedBlock_Delete(FixedBlock* head)
{
    if (!head) return nullptr;
    for (FixedBlockChunk* chunk = head->chain; chunk;) {
        // The link must be read before the block holding it is freed.
        FixedBlockChunk* next = chunk->next;
        std::free(chunk);
        chunk = next;
    }
    std::free(head);
    return nullptr;
}

void* fixedalloc(std::uint32_t bytes)
{
    if (!fixalloc_allcontext) {
        fixalloc_allcontext = FixedBlock_Create(0, 10);
        if (!fixalloc_allcontext) return nullptr;
    }
    return FixedAlloc(fixalloc_allcontext, bytes);
}

void fixedfreeall() { fixalloc_allcontext = FixedBlock_Delete(fixalloc_allcontext); }

}  // namespace lbase
