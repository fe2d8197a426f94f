/*
 * Keeps a logical marker and length of its own, while the inner stream's marker may lag behind or
 * run ahead of them. Before each inner transfer AdjustStreamMarker brings the inner marker to
 * where the bytes belong. The reader fills its buffer from the marker on and drops it when a
 * request or a move leaves it; the writer collects bytes until they would fill the buffer, then
 * flushes and takes marker and length over from the inner stream. A change made to the inner
 * stream directly goes unnoticed until then.
 */
#include "PowerPlantLibX/Utilities/CBufferedStream.h"

#include <algorithm>
#include <cstring>

#include "PowerPlantLibX/Headers/UFailure.h"
#include "platform/core/MacErrors.h"

namespace {
constexpr ExceptionCode kReadErr = -19;  // readErr: a read past the end

// Turns any of the three origins into a position from 0 to length. The sum is made in 64 bits so
// it cannot overflow: with marker 90, length 100 and offset 20 from the marker, 110 becomes 100.
SInt32 ClampedMarker(SInt32 offset, EStreamFrom from, SInt32 marker, SInt32 length)
{
    SInt64 m = offset;
    if (from == streamFrom_End) m = static_cast<SInt64>(length) + offset;
    else if (from == streamFrom_Marker) m = static_cast<SInt64>(marker) + offset;
    if (m < 0) m = 0;
    if (m > length) m = length;
    return static_cast<SInt32>(m);
}
}  // namespace

CBufferedStream::CBufferedStream(LStream& inner, void* buffer, SInt32 size) : mInner(inner)
{
    if (buffer && size > 0) {
        mBuffer = static_cast<char*>(buffer);
        mCapacity = size;
    } else {
        mCapacity = std::max(size, kMinimumBuffer);
        mOwnedBuffer = std::make_unique<char[]>(static_cast<std::size_t>(mCapacity));
        mBuffer = mOwnedBuffer.get();
    }
    TakeInnerPosition();
}

CBufferedStream::~CBufferedStream() = default;

void CBufferedStream::TakeInnerPosition()
{
    mLength = mInner.GetLength();
    mMarker = mInner.GetMarker();
}

void CBufferedStream::SetLength(SInt32 inLength)
{
    if (inLength == mLength) return;
    // Pending bytes must reach their place before the length changes, and the marker they are
    // located by is replaced afterwards.
    FlushBuffer();
    mInner.SetLength(inLength);
    TakeInnerPosition();
}

ExceptionCode CBufferedStream::AdjustStreamMarker(SInt32 pos)
{
    try {
        if (mInner.GetMarker() != pos) mInner.SetMarker(pos, streamFrom_Start);
        // Asks again because a stream may stop short of the position without an error.
        if (mInner.GetMarker() != pos) return posErr;
    } catch (...) {
        const SInt32 code = ErrorCodeOfCurrentException();
        return code != 0 ? code : static_cast<SInt32>(posErr);
    }
    return 0;
}

CReadBufferedStream::CReadBufferedStream(LStream& inner, void* buffer, SInt32 size)
    : CBufferedStream(inner, buffer, size)
{
    CReadBufferedStream::FlushBuffer();
}

ExceptionCode CReadBufferedStream::FlushBuffer()
{
    mValid = 0;
    mOffset = 0;
    return 0;
}

void CReadBufferedStream::SetMarker(SInt32 inOffset, EStreamFrom inFromWhere)
{
    const SInt32 old = mMarker;
    const SInt32 target = ClampedMarker(inOffset, inFromWhere, mMarker, mLength);
    if (target == old) return;
    mMarker = target;
    // The buffer offset moves as far as the marker. With marker 500, offset 100 and 300 valid
    // bytes, a move to 650 gives offset 250 and keeps the buffer; a move to 700 gives 300, just
    // past the data, and drops it.
    const SInt64 offset = static_cast<SInt64>(mOffset) + (static_cast<SInt64>(target) - old);
    if (offset < 0 || offset >= mValid) FlushBuffer();
    else mOffset = static_cast<SInt32>(offset);
}

ExceptionCode CReadBufferedStream::GetBytes(void* outBuffer, SInt32& ioByteCount)
{
    ExceptionCode result = 0;
    if (ioByteCount < 0) ioByteCount = 0;
    if (static_cast<SInt64>(mMarker) + ioByteCount > mLength) {
        ioByteCount = std::max<SInt32>(0, mLength - mMarker);
        result = kReadErr;
    }
    if (ioByteCount == 0) return result;

    // A request that the buffer cannot serve whole drops it, even if some bytes were there. At
    // offset 1000 of 1024 valid bytes, a read of 100 starts afresh at the marker instead of being
    // joined from two parts.
    if (mValid < mOffset + ioByteCount) FlushBuffer();

    if (ioByteCount > mCapacity) {
        // Too large for the buffer: straight from the inner stream.
        const ExceptionCode err = AdjustStreamMarker(mMarker);
        if (err) {
            ioByteCount = 0;
            return err;
        }
        const ExceptionCode readErr = mInner.GetBytes(outBuffer, ioByteCount);
        // The inner stream has put the delivered count into ioByteCount, so the marker follows the
        // bytes that really came.
        mMarker += ioByteCount;
        return readErr ? readErr : result;
    }

    ExceptionCode refillErr = 0;
    if (mValid == 0) {
        mOffset = 0;
        // Never asks for more than the stream still holds, so a short last block is no error in
        // itself.
        SInt32 want = std::min(mLength - mMarker, mCapacity);
        refillErr = AdjustStreamMarker(mMarker);
        if (!refillErr) refillErr = mInner.GetBytes(mBuffer, want);
        mValid = std::max<SInt32>(0, want);
        // An error that still brought bytes is not answered yet: those bytes are served first, and
        // the error counts only if they do not cover the request.
        if (refillErr && mValid == 0) {
            FlushBuffer();
            ioByteCount = 0;
            return refillErr;
        }
    }

    // An inner stream that delivered less than it promised ends the read there.
    const SInt32 available = mValid - mOffset;
    if (ioByteCount > available) {
        ioByteCount = std::max<SInt32>(0, available);
        result = refillErr ? refillErr : kReadErr;
    }
    std::memcpy(outBuffer, mBuffer + mOffset, static_cast<std::size_t>(ioByteCount));
    mOffset += ioByteCount;
    mMarker += ioByteCount;
    return result;
}

CWriteBufferedStream::CWriteBufferedStream(LStream& inner, void* buffer, SInt32 size)
    : CBufferedStream(inner, buffer, size)
{
}

CWriteBufferedStream::~CWriteBufferedStream()
{
    try {
        FlushBuffer();
    } catch (...) {
        // A destructor reports nothing; Close is the call that does.
    }
}

// Keeps the first failure for Close but hands back the present one, so each call reports its own
// result.
ExceptionCode CWriteBufferedStream::Remember(ExceptionCode err)
{
    if (err && !mFirstError) mFirstError = err;
    return err;
}

ExceptionCode CWriteBufferedStream::FlushBuffer()
{
    if (mOffset <= 0) return 0;
    const SInt32 pending = mOffset;
    // The pending bytes end at the marker: with marker 1200 and 200 pending they go to 1000. If
    // positioning fails they stay in the buffer; once the write was tried, the buffer is emptied
    // whatever came of it.
    ExceptionCode err = AdjustStreamMarker(mMarker - pending);
    if (err) return Remember(err);
    SInt32 count = pending;
    err = mInner.PutBytes(mBuffer, count);
    if (!err && count != pending) err = ioErr;
    mOffset = 0;
    TakeInnerPosition();
    return Remember(err);
}

ExceptionCode CWriteBufferedStream::Close()
{
    // The code can be ignored here because FlushBuffer has already remembered it.
    FlushBuffer();
    return mFirstError;
}

void CWriteBufferedStream::SetMarker(SInt32 inOffset, EStreamFrom inFromWhere)
{
    const SInt32 target = ClampedMarker(inOffset, inFromWhere, mMarker, mLength);
    if (target == mMarker) return;
    // The bytes are located by marker minus offset, so they must leave before the marker moves.
    FlushBuffer();
    if (AdjustStreamMarker(target) == 0) mMarker = mInner.GetMarker();
}

ExceptionCode CWriteBufferedStream::PutBytes(const void* inBuffer, SInt32& ioByteCount)
{
    if (ioByteCount <= 0) {
        ioByteCount = 0;
        return 0;
    }
    // Flushes as soon as the new bytes would fill the buffer: with capacity 1024 and offset 1000,
    // 23 bytes still fit but 24 flush first.
    if (static_cast<SInt64>(mOffset) + ioByteCount >= mCapacity) {
        const ExceptionCode err = FlushBuffer();
        if (err) {
            ioByteCount = 0;
            return err;
        }
    }
    // A block this large always took the flush above, so the buffer is empty and writing directly
    // keeps the bytes in order.
    if (ioByteCount >= mCapacity) {
        ExceptionCode err = AdjustStreamMarker(mMarker);
        if (err) {
            ioByteCount = 0;
            return Remember(err);
        }
        err = mInner.PutBytes(inBuffer, ioByteCount);
        TakeInnerPosition();
        return Remember(err);
    }
    std::memcpy(mBuffer + mOffset, inBuffer, static_cast<std::size_t>(ioByteCount));
    // Counts bytes that are still only in the buffer, so that SetMarker can reach them.
    if (mMarker + ioByteCount > mLength) mLength = mMarker + ioByteCount;
    mOffset += ioByteCount;
    mMarker += ioByteCount;
    return 0;
}
