/*
 * Reads and writes bytes at a marker in a Memory Manager handle that belongs to the stream.
 * Writing past the end grows the handle, while reading stops at the end and reports how much it
 * got. Keep mLength equal to the handle's size, because both paths take their limits from it.
 */
#include "platform/framework/LHandleStream.h"

#include <algorithm>
#include <cstring>

#include "platform/core/MacMemory.h"

LHandleStream::LHandleStream()
{
    mDataH = NewHandle(0);
    if (!mDataH) Throw_(memFullErr);
}

LHandleStream::LHandleStream(Handle inHandle)
{
    mDataH = inHandle ? inHandle : NewHandle(0);
    if (!mDataH) Throw_(memFullErr);
    mLength = GetHandleSize(mDataH);
}

LHandleStream::~LHandleStream()
{
    if (mDataH) DisposeHandle(mDataH);
}

void LHandleStream::SetLength(SInt32 inLength)
{
    inLength = std::max<SInt32>(inLength, 0);
    SetHandleSize(mDataH, inLength);
    if (OSErr err = MemError()) Throw_(err);
    LStream::SetLength(inLength);
}

ExceptionCode LHandleStream::PutBytes(const void* inBuffer, SInt32& ioByteCount)
{
    if (ioByteCount <= 0) {
        ioByteCount = 0;
        return 0;
    }
    if (!inBuffer) {
        ioByteCount = 0;
        return writErr;
    }
    // Tested as a subtraction because mMarker + ioByteCount could overflow before it was compared.
    if (ioByteCount > 0x7FFFFFFF - mMarker) {
        ioByteCount = 0;
        return memFullErr;
    }
    SInt32 end = mMarker + ioByteCount;
    // With length 12 and marker 10, writing 5 bytes grows the handle to 15; writing 2 leaves its
    // size alone.
    if (end > mLength) {
        SetHandleSize(mDataH, end);
        if (OSErr err = MemError()) {
            ioByteCount = 0;
            return err;
        }
        mLength = end;
    }
    // The handle is dereferenced only after the resize, which can move its block.
    std::memmove(*mDataH + mMarker, inBuffer, static_cast<std::size_t>(ioByteCount));
    mMarker = end;
    return 0;
}

ExceptionCode LHandleStream::GetBytes(void* outBuffer, SInt32& ioByteCount)
{
    if (ioByteCount <= 0) {
        ioByteCount = 0;
        return 0;
    }
    // With length 12 and marker 10, a request for 5 copies 2, sets ioByteCount to 2 and answers
    // readErr.
    SInt32 n = std::min(ioByteCount, mLength - mMarker);
    if (n > 0 && outBuffer) std::memmove(outBuffer, *mDataH + mMarker, static_cast<std::size_t>(n));
    if (!outBuffer) n = 0;
    mMarker += n;
    bool whole = n == ioByteCount;
    ioByteCount = n;
    return whole ? 0 : readErr;
}

void LHandleStream::SetDataHandle(Handle inHandle)
{
    Handle fresh = inHandle ? inHandle : NewHandle(0);
    if (!fresh) Throw_(memFullErr);
    // Setting the handle already held must not dispose of it.
    if (mDataH && mDataH != fresh) DisposeHandle(mDataH);
    mDataH = fresh;
    mMarker = 0;
    mLength = GetHandleSize(mDataH);
}

Handle LHandleStream::DetachDataHandle()
{
    // Allocated first, so that a throw leaves the stream with its old data.
    Handle fresh = NewHandle(0);
    if (!fresh) Throw_(memFullErr);
    Handle h = mDataH;
    mDataH = fresh;
    mMarker = 0;
    mLength = 0;
    return h;
}
