/*
 * Provides handles and nonrelocatable pointers on top of malloc. A handle is the address of a
 * small block's master pointer, so the data can move on a resize while the handle stays the same;
 * a pointer has its header just before the data. Both are recognized by a magic number before use,
 * and both get their data through Allocate, which adds the grow zone and test failures. Results
 * are left in sMemError, so a caller must read MemError before the next call overwrites it.
 */
#include "platform/core/MacMemory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// A handle points at `master`, the first member, so *h is the block's data.
struct HandleBlock {
    // Null marks an empty handle, which differs from a zero-length one: that still owns an
    // allocation.
    char* master = nullptr;
    Size size = 0;
    // Lock, purge and resource bits. Only the lock bit is acted on here, by EmptyHandle and
    // ReallocateHandle; the others are just stored.
    SInt8 state = 0;
    UInt32 magic = kMagic;
    static constexpr UInt32 kMagic = 0x48444C45;  // 'HDLE'
};

// Nonrelocatable blocks carry their size in a header before the data.
struct PtrHeader {
    // The data size the caller asked for, without the header.
    Size size;
    UInt32 magic;
    UInt32 pad[2];
    static constexpr UInt32 kMagic = 0x50545221;  // 'PTR!'
};
// The data starts right after the header, so the header must be a multiple of the strictest
// alignment to keep what malloc guarantees.
static_assert(sizeof(PtrHeader) % alignof(std::max_align_t) == 0);

// One per thread, so a failure on one thread does not replace the result another is about to read.
thread_local OSErr sMemError = noErr;
GrowZoneProcPtr sGrowZone = nullptr;
std::atomic<SInt32> sFailCountdown{0};
std::atomic<SInt32> sLiveBlocks{0};

// Counts down one step per Allocate call and fires once: from 3, two calls pass, the third fails,
// and the counter rests at 0, which means off.
bool InjectedFailure()
{
    SInt32 n = sFailCountdown.load();
    if (n <= 0) return false;
    if (n == 1) {
        sFailCountdown = 0;
        return true;
    }
    sFailCountdown = n - 1;
    return false;
}

// malloc/realloc with one call to the grow zone when memory is short.
void* Allocate(void* old, std::size_t bytes)
{
    // A request for zero bytes becomes one, because malloc(0) may answer null and realloc to zero
    // may free the block; either would look like a failure.
    std::size_t n = bytes == 0 ? 1 : bytes;
    void* p = InjectedFailure() ? nullptr : (old ? std::realloc(old, n) : std::malloc(n));
    // A positive answer from the grow zone earns a single retry. The retry skips the injected
    // failure, so a grow zone can rescue a test allocation. If it fails too, realloc has left the
    // old block intact.
    if (!p && sGrowZone && sGrowZone(static_cast<Size>(bytes)) > 0) {
        p = old ? std::realloc(old, n) : std::malloc(n);
    }
    return p;
}

// The cast works because master is the first member. The magic is read through the handle, so a
// non-null argument must at least point at readable memory.
HandleBlock* BlockOf(Handle h)
{
    if (!h) return nullptr;
    auto* b = reinterpret_cast<HandleBlock*>(h);
    return b->magic == HandleBlock::kMagic ? b : nullptr;
}

PtrHeader* HeaderOf(Ptr p)
{
    if (!p) return nullptr;
    auto* hdr = reinterpret_cast<PtrHeader*>(p - sizeof(PtrHeader));
    return hdr->magic == PtrHeader::kMagic ? hdr : nullptr;
}

// Must pass before a size is cast to size_t, where a negative one would turn into a huge request.
bool ValidSize(Size s) { return s >= 0; }

}  // namespace

OSErr MemError() { return sMemError; }

Handle NewHandle(Size byteCount)
{
    if (!ValidSize(byteCount)) {
        sMemError = memSCErr;
        return nullptr;
    }
    auto* b = new (std::nothrow) HandleBlock;
    if (!b) {
        sMemError = memFullErr;
        return nullptr;
    }
    b->master = static_cast<char*>(Allocate(nullptr, static_cast<std::size_t>(byteCount)));
    // The data allocation failed, so the block made above must be released or it would leak.
    if (!b->master) {
        delete b;
        sMemError = memFullErr;
        return nullptr;
    }
    b->size = byteCount;
    ++sLiveBlocks;
    sMemError = noErr;
    return &b->master;
}

Handle NewHandleClear(Size byteCount)
{
    Handle h = NewHandle(byteCount);
    if (h) std::memset(*h, 0, static_cast<std::size_t>(byteCount));
    return h;
}

// Makes a handle with no data. SetHandleSize can fill it later, since Allocate with a null old
// pointer is a plain malloc.
Handle NewEmptyHandle()
{
    auto* b = new (std::nothrow) HandleBlock;
    if (!b) {
        sMemError = memFullErr;
        return nullptr;
    }
    ++sLiveBlocks;
    sMemError = noErr;
    return &b->master;
}

// There is no separate temporary heap: this is NewHandle with the result also handed back
// directly.
Handle TempNewHandle(Size byteCount, OSErr* resultCode)
{
    Handle h = NewHandle(byteCount);
    if (resultCode) *resultCode = MemError();
    return h;
}

void DisposeHandle(Handle h)
{
    HandleBlock* b = BlockOf(h);
    if (!b) {
        // Here a non-null handle without the magic gets its own error; the size and state calls
        // report nilHandleErr for both cases.
        sMemError = h ? memWZErr : nilHandleErr;
        return;
    }
    std::free(b->master);
    b->magic = 0;
    delete b;
    --sLiveBlocks;
    sMemError = noErr;
}

Size GetHandleSize(Handle h)
{
    HandleBlock* b = BlockOf(h);
    if (!b) {
        sMemError = nilHandleErr;
        return 0;
    }
    sMemError = noErr;
    return b->master ? b->size : 0;
}

void SetHandleSize(Handle h, Size newSize)
{
    HandleBlock* b = BlockOf(h);
    if (!b) {
        sMemError = nilHandleErr;
        return;
    }
    if (!ValidSize(newSize)) {
        sMemError = memSCErr;
        return;
    }
    // The block may move even when locked: there is no fixed heap to grow in place, and the
    // ported code never keeps a dereferenced pointer across a resize.
    void* p = Allocate(b->master, static_cast<std::size_t>(newSize));
    // The handle still has its old data and size, so a failed resize loses nothing.
    if (!p) {
        sMemError = memFullErr;
        return;
    }
    b->master = static_cast<char*>(p);
    b->size = newSize;
    sMemError = noErr;
}

void EmptyHandle(Handle h)
{
    HandleBlock* b = BlockOf(h);
    if (!b) {
        sMemError = nilHandleErr;
        return;
    }
    if (b->state & kHandleLockedMask) {
        sMemError = memLockedErr;
        return;
    }
    std::free(b->master);
    b->master = nullptr;
    b->size = 0;
    sMemError = noErr;
}

// Frees the old data before asking for the new, so the contents are not kept, and if the new size
// is refused or memory is short the handle is left empty.
void ReallocateHandle(Handle h, Size byteCount)
{
    HandleBlock* b = BlockOf(h);
    if (!b) {
        sMemError = nilHandleErr;
        return;
    }
    if (b->state & kHandleLockedMask) {
        sMemError = memLockedErr;
        return;
    }
    std::free(b->master);
    b->master = nullptr;
    b->size = 0;
    SetHandleSize(h, byteCount);
}

Handle RecoverHandle(Ptr)
{
    // Not kept: nothing maps data back to its handle.
    sMemError = memBCErr;
    return nullptr;
}

// Bits in clear are removed before those in set are added. With both zero, as in MoveHHi, it only
// checks the handle and sets MemError.
static void ChangeState(Handle h, SInt8 set, SInt8 clear)
{
    HandleBlock* b = BlockOf(h);
    if (!b) {
        sMemError = nilHandleErr;
        return;
    }
    b->state = static_cast<SInt8>((b->state & ~clear) | set);
    sMemError = noErr;
}

void HLock(Handle h) { ChangeState(h, kHandleLockedMask, 0); }
void HUnlock(Handle h) { ChangeState(h, 0, kHandleLockedMask); }
void HLockHi(Handle h) { HLock(h); }
void MoveHHi(Handle h) { ChangeState(h, 0, 0); }
void HPurge(Handle h) { ChangeState(h, kHandlePurgeableMask, 0); }
void HNoPurge(Handle h) { ChangeState(h, 0, kHandlePurgeableMask); }
void HSetRBit(Handle h) { ChangeState(h, kHandleIsResourceMask, 0); }
void HClrRBit(Handle h) { ChangeState(h, 0, kHandleIsResourceMask); }

SInt8 HGetState(Handle h)
{
    HandleBlock* b = BlockOf(h);
    if (!b) {
        sMemError = nilHandleErr;
        return 0;
    }
    sMemError = noErr;
    return b->state;
}

// Replaces all the flags at once, so a value saved with HGetState before HLock puts back the
// earlier lock state.
void HSetState(Handle h, SInt8 flags)
{
    HandleBlock* b = BlockOf(h);
    if (!b) {
        sMemError = nilHandleErr;
        return;
    }
    b->state = flags;
    sMemError = noErr;
}

bool IsHandleValid(Handle h) { return BlockOf(h) != nullptr; }

// Replaces the caller's handle with a copy. The original is not disposed, so someone else must
// still hold it. The copy starts with clear state flags, and on failure the caller's handle is
// unchanged.
OSErr HandToHand(Handle* theHndl)
{
    if (!theHndl || !BlockOf(*theHndl)) return sMemError = nilHandleErr;
    Size n = GetHandleSize(*theHndl);
    Handle copy = NewHandle(n);
    if (!copy) return sMemError;
    if (n) std::memcpy(*copy, **theHndl, static_cast<std::size_t>(n));
    *theHndl = copy;
    return sMemError = noErr;
}

OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, Size size)
{
    if (!dstHndl) return sMemError = paramErr;
    *dstHndl = NewHandle(size);
    // On failure the caller's variable has already been set to null.
    if (!*dstHndl) return sMemError;
    if (size) std::memcpy(**dstHndl, srcPtr, static_cast<std::size_t>(size));
    return sMemError = noErr;
}

OSErr PtrToXHand(const void* srcPtr, Handle dstHndl, Size size)
{
    // The new data replaces the old from the start; if the resize fails, the old contents stay.
    SetHandleSize(dstHndl, size);
    if (sMemError != noErr) return sMemError;
    if (size) std::memmove(*dstHndl, srcPtr, static_cast<std::size_t>(size));
    return noErr;
}

OSErr PtrAndHand(const void* ptr1, Handle hand2, Size size)
{
    Size old = GetHandleSize(hand2);
    if (sMemError != noErr) return sMemError;
    // Tests the sum without forming it, as old + size could overflow. The negative test must come
    // first, or max - size would itself overflow.
    if (size < 0 || old > std::numeric_limits<Size>::max() - size) return sMemError = memSCErr;
    SetHandleSize(hand2, old + size);
    if (sMemError != noErr) return sMemError;
    if (size) std::memmove(*hand2 + old, ptr1, static_cast<std::size_t>(size));
    return noErr;
}

OSErr HandAndHand(Handle hand1, Handle hand2)
{
    if (!BlockOf(hand1)) return sMemError = nilHandleErr;
    Size n = GetHandleSize(hand1);
    // Appending a handle to itself cannot go through PtrAndHand: the source pointer would be taken
    // before the resize, which may move the data. Here both addresses are read afterwards, so "ab"
    // becomes "abab".
    if (hand1 == hand2) {
        Size old = n;
        SetHandleSize(hand2, old * 2);
        if (sMemError != noErr) return sMemError;
        if (n) std::memcpy(*hand2 + old, *hand2, static_cast<std::size_t>(n));
        return noErr;
    }
    return PtrAndHand(*hand1, hand2, n);
}

// Finds ptr1 from offset on and puts ptr2 in its place. With "abcabc", offset 1, "ab" and "xyz",
// the match is at 3, the tail "c" moves from 5 to 6, and the result is "abcxyzc" with 6 returned.
// A non-null ptr2 with len2 of 0 deletes the match.
SInt32 Munger(Handle h, SInt32 offset, const void* ptr1, SInt32 len1, const void* ptr2, SInt32 len2)
{
    Size size = GetHandleSize(h);
    if (sMemError != noErr || offset < 0 || offset > size) return -1;
    SInt32 at = offset;
    if (ptr1) {
        if (len1 <= 0) return -1;
        at = -1;
        for (SInt32 i = offset; i + len1 <= size; ++i) {
            if (std::memcmp(*h + i, ptr1, static_cast<std::size_t>(len1)) == 0) {
                at = i;
                break;
            }
        }
        if (at < 0) return -1;
    } else if (len1 < 0 || len1 > size - offset) {
        // Without a pattern, a negative or too large len1 means everything from offset to the end.
        len1 = size - offset;
    }
    if (!ptr2) return at;  // search only
    if (len2 < 0) return -1;
    Size newSize = size - len1 + len2;
    // Growth comes before the tail moves, to make room for it; shrinking comes after, or the tail
    // would be cut off first.
    if (len2 > len1) {
        SetHandleSize(h, newSize);
        if (sMemError != noErr) return -1;
    }
    std::memmove(*h + at + len2, *h + at + len1, static_cast<std::size_t>(size - at - len1));
    if (len2) std::memmove(*h + at, ptr2, static_cast<std::size_t>(len2));
    if (len2 < len1) SetHandleSize(h, newSize);
    // The offset just past the replacement, from which a repeated search can go on without
    // matching the new text.
    return at + len2;
}

Ptr NewPtr(Size byteCount)
{
    // The second test keeps header plus data from wrapping around size_t into a small allocation.
    if (!ValidSize(byteCount) ||
        static_cast<std::size_t>(byteCount) > std::numeric_limits<std::size_t>::max() - sizeof(PtrHeader)) {
        sMemError = memSCErr;
        return nullptr;
    }
    auto* hdr = static_cast<PtrHeader*>(Allocate(nullptr, sizeof(PtrHeader) + static_cast<std::size_t>(byteCount)));
    if (!hdr) {
        sMemError = memFullErr;
        return nullptr;
    }
    hdr->size = byteCount;
    hdr->magic = PtrHeader::kMagic;
    ++sLiveBlocks;
    sMemError = noErr;
    return reinterpret_cast<Ptr>(hdr + 1);
}

Ptr NewPtrClear(Size byteCount)
{
    Ptr p = NewPtr(byteCount);
    if (p) std::memset(p, 0, static_cast<std::size_t>(byteCount));
    return p;
}

void DisposePtr(Ptr p)
{
    PtrHeader* hdr = HeaderOf(p);
    if (!hdr) {
        // Disposing null counts as success here, while DisposeHandle reports an error for it.
        sMemError = p ? memWZErr : noErr;
        return;
    }
    hdr->magic = 0;
    std::free(hdr);
    --sLiveBlocks;
    sMemError = noErr;
}

Size GetPtrSize(Ptr p)
{
    PtrHeader* hdr = HeaderOf(p);
    if (!hdr) {
        sMemError = memWZErr;
        return 0;
    }
    sMemError = noErr;
    return hdr->size;
}

void SetPtrSize(Ptr p, Size newSize)
{
    // A nonrelocatable block cannot move, so it can only shrink.
    PtrHeader* hdr = HeaderOf(p);
    if (!hdr) {
        sMemError = memWZErr;
        return;
    }
    // The limit is the current recorded size, not the first one: after shrinking from 100 to 40, a
    // request for 60 is refused. Only the record changes; no memory is given back.
    if (!ValidSize(newSize) || newSize > hdr->size) {
        sMemError = memFullErr;
        return;
    }
    hdr->size = newSize;
    sMemError = noErr;
}

// Source comes first, the reverse of memmove. The ranges may overlap, and a zero or negative count
// does nothing.
void BlockMove(const void* srcPtr, void* destPtr, Size byteCount)
{
    if (byteCount > 0) std::memmove(destPtr, srcPtr, static_cast<std::size_t>(byteCount));
}

void BlockMoveData(const void* srcPtr, void* destPtr, Size byteCount) { BlockMove(srcPtr, destPtr, byteCount); }

void BlockZero(void* destPtr, Size byteCount)
{
    if (byteCount > 0) std::memset(destPtr, 0, static_cast<std::size_t>(byteCount));
}

// This and the other free-space queries answer a fixed figure just under 2 GB, so a check made
// ahead tells nothing of a real shortage; that shows only when an allocation fails.
SInt32 FreeMem() { return 0x7FFFFFF0; }
SInt32 MaxBlock() { return 0x7FFFFFF0; }
Size CompactMem(Size) { return 0x7FFFFFF0; }
void PurgeMem(Size) { sMemError = noErr; }
SInt32 TempFreeMem() { return 0x7FFFFFF0; }

void SetGrowZone(GrowZoneProcPtr growZone) { sGrowZone = growZone; }
GrowZoneProcPtr GetGrowZone() { return sGrowZone; }

namespace memtest {
// 1 makes the next Allocate call fail, resizes included; zero or less turns the injection off.
void FailAllocationAfter(SInt32 n) { sFailCountdown = n < 0 ? 0 : n; }
// Counts handles and pointers together, so equal values before and after a piece of work mean it
// left no net blocks behind.
SInt32 LiveBlocks() { return sLiveBlocks.load(); }
}  // namespace memtest
