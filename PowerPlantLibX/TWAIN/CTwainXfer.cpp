/*
 * Allocates the buffer and points the transfer block at it; with size zero or no memory, IsValid
 * answers false.
 */
#include "PowerPlantLibX/TWAIN/CTwainXfer.h"

#include "platform/core/MacMemory.h"

CTwainXfer::CTwainXfer(TW_UINT32 inSize)
{
    if (inSize == 0) return;
    OSErr err = noErr;
    mBuffer = TempNewHandle(static_cast<Size>(inSize), &err);
    if (mBuffer == nullptr) mBuffer = NewHandle(static_cast<Size>(inSize));
    if (mBuffer == nullptr) return;
    // TheMem is a raw pointer into a relocatable block, so the block must not move.
    HLock(mBuffer);
    Memory.Flags = TWMF_APPOWNS | TWMF_POINTER;
    Memory.Length = inSize;
    Memory.TheMem = *mBuffer;
}

CTwainXfer::~CTwainXfer()
{
    if (mBuffer) DisposeHandle(mBuffer);
}
