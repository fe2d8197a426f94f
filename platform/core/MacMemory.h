#pragma once
// The Memory Manager subset: relocatable blocks reached through master pointers (Handles),
// nonrelocatable blocks (Ptrs), block moves and the last error. Blocks come from the C heap;
// a failed allocation reports memFullErr through MemError() and, before that, asks the grow
// zone procedure for room once.

#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"

// Handle state bits as HGetState reports them.
enum : SInt8 {
    kHandleIsResourceBit = 5,
    kHandlePurgeableBit = 6,
    kHandleLockedBit = 7,
    kHandleIsResourceMask = 0x20,
    kHandlePurgeableMask = 0x40,
    kHandleLockedMask = static_cast<SInt8>(0x80),
};

OSErr MemError();

Handle NewHandle(Size byteCount);
Handle NewHandleClear(Size byteCount);
Handle NewEmptyHandle();
Handle TempNewHandle(Size byteCount, OSErr* resultCode);
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
void SetHandleSize(Handle h, Size newSize);
void EmptyHandle(Handle h);
void ReallocateHandle(Handle h, Size byteCount);
Handle RecoverHandle(Ptr p);

void HLock(Handle h);
void HUnlock(Handle h);
void HLockHi(Handle h);
void MoveHHi(Handle h);
void HPurge(Handle h);
void HNoPurge(Handle h);
SInt8 HGetState(Handle h);
void HSetState(Handle h, SInt8 flags);
void HSetRBit(Handle h);
void HClrRBit(Handle h);
bool IsHandleValid(Handle h);

OSErr HandToHand(Handle* theHndl);
OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, Size size);
OSErr PtrToXHand(const void* srcPtr, Handle dstHndl, Size size);
OSErr HandAndHand(Handle hand1, Handle hand2);
OSErr PtrAndHand(const void* ptr1, Handle hand2, Size size);
// Replaces len1 bytes at offset (searching for ptr1 from offset when ptr1 is given) by len2
// bytes of ptr2; answers the offset after the replacement, or a negative value when not found.
SInt32 Munger(Handle h, SInt32 offset, const void* ptr1, SInt32 len1, const void* ptr2, SInt32 len2);

Ptr NewPtr(Size byteCount);
Ptr NewPtrClear(Size byteCount);
void DisposePtr(Ptr p);
Size GetPtrSize(Ptr p);
void SetPtrSize(Ptr p, Size newSize);

void BlockMove(const void* srcPtr, void* destPtr, Size byteCount);
void BlockMoveData(const void* srcPtr, void* destPtr, Size byteCount);
void BlockZero(void* destPtr, Size byteCount);

// Room is never short in the way a fixed heap was; these answer generous constants.
SInt32 FreeMem();
SInt32 MaxBlock();
Size CompactMem(Size cbNeeded);
void PurgeMem(Size cbNeeded);
SInt32 TempFreeMem();

// Called with the size that could not be allocated; answers the number of bytes it freed.
using GrowZoneProcPtr = SInt32 (*)(Size cbNeeded);
void SetGrowZone(GrowZoneProcPtr growZone);
GrowZoneProcPtr GetGrowZone();

namespace memtest {
// Makes the n-th allocation from now fail (1 = the next one); 0 turns failures off.
void FailAllocationAfter(SInt32 n);
// Number of live handles and pointers, for leak checks in tests.
SInt32 LiveBlocks();
}  // namespace memtest
