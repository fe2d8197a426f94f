/*
 * Builds typed reads and writes on two virtual calls, PutBytes and GetBytes, which a subclass
 * supplies. The Data forms return the count done and drop the error code, while the Block forms
 * throw it. Strings, memory blocks, numbers and shapes go through the Block forms, so a composite
 * read that throws midway has already consumed its earlier parts.
 */
#include "platform/framework/LStream.h"

#include <algorithm>
#include <cstring>

#include "platform/core/MacMemory.h"

namespace {
void ThrowIfStreamError(ExceptionCode err)
{
    if (err != 0) Throw_(err);
}
}  // namespace

void LStream::SetMarker(SInt32 inOffset, EStreamFrom inFromWhere)
{
    // The sum is taken in 64 bits so that a large offset cannot wrap before the clamp: in a
    // 100-byte stream, -4 from the end gives 96 and -200 gives 0.
    SInt64 pos;
    switch (inFromWhere) {
    case streamFrom_Start: pos = inOffset; break;
    case streamFrom_End: pos = static_cast<SInt64>(GetLength()) + inOffset; break;
    default: pos = static_cast<SInt64>(GetMarker()) + inOffset; break;
    }
    mMarker = static_cast<SInt32>(std::clamp<SInt64>(pos, 0, GetLength()));
}

void LStream::SetLength(SInt32 inLength)
{
    mLength = std::max<SInt32>(inLength, 0);
    // Shortening pulls the marker back, keeping it within 0 to mLength.
    if (mMarker > mLength) mMarker = mLength;
}

ExceptionCode LStream::PutBytes(const void*, SInt32& ioByteCount)
{
    // The base class holds no bytes, so it reports none done along with the error; WriteData then
    // returns 0 and WriteBlock throws.
    ioByteCount = 0;
    return writErr;
}

ExceptionCode LStream::GetBytes(void*, SInt32& ioByteCount)
{
    ioByteCount = 0;
    return readErr;
}

ExceptionCode LStream::PeekBytes(void* outBuffer, SInt32& ioByteCount)
{
    SInt32 mark = GetMarker();
    ExceptionCode err = GetBytes(outBuffer, ioByteCount);
    // The marker goes back even when GetBytes answers an error, which may come after a partial
    // read.
    SetMarker(mark, streamFrom_Start);
    return err;
}

SInt32 LStream::WriteData(const void* inBuffer, SInt32 inByteCount)
{
    SInt32 n = inByteCount;
    PutBytes(inBuffer, n);
    return n;
}

SInt32 LStream::ReadData(void* outBuffer, SInt32 inByteCount)
{
    SInt32 n = inByteCount;
    GetBytes(outBuffer, n);
    return n;
}

SInt32 LStream::PeekData(void* outBuffer, SInt32 inByteCount)
{
    SInt32 n = inByteCount;
    PeekBytes(outBuffer, n);
    return n;
}

void LStream::WriteBlock(const void* inBuffer, SInt32 inByteCount)
{
    SInt32 n = inByteCount;
    ThrowIfStreamError(PutBytes(inBuffer, n));
}

void LStream::ReadBlock(void* outBuffer, SInt32 inByteCount)
{
    SInt32 n = inByteCount;
    ThrowIfStreamError(GetBytes(outBuffer, n));
}

SInt32 LStream::WritePString(ConstStringPtr inString)
{
    static const UInt8 kEmpty[1] = {0};
    ConstStringPtr s = inString ? inString : kEmpty;
    // The length byte counts too: a three-character string writes and returns 4, a null one writes
    // a single zero byte.
    SInt32 n = s[0] + 1;
    WriteBlock(s, n);
    return n;
}

SInt32 LStream::ReadPString(StringPtr outString)
{
    UInt8 len = 0;
    ReadBlock(&len, 1);
    // The length is stored before the text arrives, so if the second read throws, outString holds
    // a length without its full text.
    outString[0] = len;
    ReadBlock(outString + 1, len);
    return len + 1;
}

SInt32 LStream::WriteCString(const char* inString)
{
    const char* s = inString ? inString : "";
    SInt32 n = static_cast<SInt32>(std::strlen(s)) + 1;
    WriteBlock(s, n);
    return n;
}

SInt32 LStream::ReadCString(char* outString, SInt32 inMaxLength)
{
    SInt32 stored = 0, read = 0;
    for (;;) {
        char c = 0;
        ReadBlock(&c, 1);
        ++read;
        if (c == '\0') break;
        // Bytes beyond the limit are still read up to the terminator, which leaves the marker at
        // the next item. With a limit of 3, "hello" stores "hel" and returns 6; the buffer needs
        // inMaxLength + 1 bytes.
        if (stored < inMaxLength) outString[stored++] = c;
    }
    outString[stored] = '\0';
    return read;
}

SInt32 LStream::WritePtr(Ptr inPtr)
{
    if (!inPtr) {
        WriteBE<SInt32>(-1);
        return 4;
    }
    SInt32 size = GetPtrSize(inPtr);
    WriteBE<SInt32>(size);
    WriteBlock(inPtr, size);
    return size + 4;
}

SInt32 LStream::ReadPtr(Ptr& outPtr)
{
    // Cleared first and set only after a full read, so the caller sees null for a stored -1 and
    // after a throw. On success the caller owns the block.
    outPtr = nullptr;
    SInt32 size = ReadBE<SInt32>();
    if (size < 0) return 4;
    // The stored size is checked against the bytes left before it is used to allocate.
    if (size > GetLength() - GetMarker()) Throw_(readErr);
    Ptr p = NewPtr(size);
    if (!p) Throw_(memFullErr);
    try {
        ReadBlock(p, size);
    } catch (...) {
        DisposePtr(p);
        throw;
    }
    outPtr = p;
    return size + 4;
}

SInt32 LStream::WriteHandle(Handle inHandle)
{
    if (!inHandle) {
        WriteBE<SInt32>(-1);
        return 4;
    }
    SInt32 size = GetHandleSize(inHandle);
    WriteBE<SInt32>(size);
    // An empty handle writes only its zero length, which ReadHandle turns into an empty handle
    // rather than null.
    if (size > 0) WriteBlock(*inHandle, size);
    return size + 4;
}

SInt32 LStream::ReadHandle(Handle& outHandle)
{
    outHandle = nullptr;
    SInt32 size = ReadBE<SInt32>();
    if (size < 0) return 4;
    // A count beyond the stream's end is damage, not a request for memory.
    if (size > GetLength() - GetMarker()) Throw_(readErr);
    Handle h = NewHandle(size);
    if (!h) Throw_(memFullErr);
    try {
        if (size > 0) ReadBlock(*h, size);
    } catch (...) {
        DisposeHandle(h);
        throw;
    }
    outHandle = h;
    return size + 4;
}

LStream& LStream::operator<<(float v)
{
    // The float's bits are copied into an integer of the same size, so byte order is handled by
    // the integer path and the value comes back bit for bit.
    UInt32 bits;
    std::memcpy(&bits, &v, 4);
    WriteBE(bits);
    return *this;
}

LStream& LStream::operator<<(double v)
{
    UInt64 bits;
    std::memcpy(&bits, &v, 8);
    WriteBE(bits);
    return *this;
}

LStream& LStream::operator>>(float& v)
{
    UInt32 bits = ReadBE<UInt32>();
    std::memcpy(&v, &bits, 4);
    return *this;
}

LStream& LStream::operator>>(double& v)
{
    UInt64 bits = ReadBE<UInt64>();
    std::memcpy(&v, &bits, 8);
    return *this;
}

LStream& LStream::operator>>(StringPtr s)
{
    ReadPString(s);
    return *this;
}

LStream& LStream::operator<<(const Rect& r)
{
    WriteBE(r.top);
    WriteBE(r.left);
    WriteBE(r.bottom);
    WriteBE(r.right);
    return *this;
}

LStream& LStream::operator<<(const Point& p)
{
    WriteBE(p.v);
    WriteBE(p.h);
    return *this;
}

LStream& LStream::operator>>(Rect& r)
{
    r.top = ReadBE<SInt16>();
    r.left = ReadBE<SInt16>();
    r.bottom = ReadBE<SInt16>();
    r.right = ReadBE<SInt16>();
    return *this;
}

LStream& LStream::operator>>(Point& p)
{
    p.v = ReadBE<SInt16>();
    p.h = ReadBE<SInt16>();
    return *this;
}
