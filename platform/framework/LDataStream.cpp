/*
 * Moves bytes between callers and a fixed buffer at the stream's marker, cutting each transfer at
 * the stream's length and reporting the count really moved.
 */
#include "platform/framework/LDataStream.h"

#include <algorithm>
#include <cstring>

LDataStream::LDataStream(void* inBuffer, SInt32 inLength) { SetBuffer(inBuffer, inLength); }

void LDataStream::SetBuffer(void* inBuffer, SInt32 inLength)
{
    mBuffer = static_cast<char*>(inBuffer);
    // A null buffer or a negative length gives capacity 0, which leaves no room for any transfer.
    mCapacity = inBuffer ? std::max<SInt32>(inLength, 0) : 0;
    mMarker = 0;
    mLength = mCapacity;
}

void LDataStream::SetLength(SInt32 inLength) { LStream::SetLength(std::min(inLength, mCapacity)); }

ExceptionCode LDataStream::PutBytes(const void* inBuffer, SInt32& ioByteCount)
{
    if (!mBuffer || ioByteCount <= 0 || !inBuffer) {
        // Worked out before the count is cleared. Zero bytes asked of a real buffer is a success;
        // a null pointer with a nonzero count, or a negative count, is an error.
        bool nothingAsked = ioByteCount == 0 && mBuffer;
        ioByteCount = 0;
        return nothingAsked ? 0 : writErr;
    }
    // Writing does not extend the length. With length 10 and marker 7, a write of 5 bytes copies
    // 3, leaves the marker at 10, sets ioByteCount to 3 and answers writErr.
    SInt32 room = mLength - mMarker;
    SInt32 n = std::min(ioByteCount, room);
    if (n > 0) std::memmove(mBuffer + mMarker, inBuffer, static_cast<std::size_t>(n));
    mMarker += n;
    bool whole = n == ioByteCount;
    ioByteCount = n;
    return whole ? 0 : writErr;
}

ExceptionCode LDataStream::GetBytes(void* outBuffer, SInt32& ioByteCount)
{
    if (!mBuffer || ioByteCount <= 0 || !outBuffer) {
        bool nothingAsked = ioByteCount == 0 && mBuffer;
        ioByteCount = 0;
        return nothingAsked ? 0 : readErr;
    }
    SInt32 n = std::min(ioByteCount, mLength - mMarker);
    // memmove, because the caller's memory may overlap the buffer.
    if (n > 0) std::memmove(outBuffer, mBuffer + mMarker, static_cast<std::size_t>(n));
    mMarker += n;
    bool whole = n == ioByteCount;
    ioByteCount = n;
    return whole ? 0 : readErr;
}
