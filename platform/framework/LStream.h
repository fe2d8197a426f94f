#pragma once
// The framework's stream: a marker and a length (signed 32-bit) over bytes that subclasses keep.
// Integers travel big-endian. GetBytes and PutBytes answer an error code (readErr when a read
// reaches past the end, writErr when a write does not fit) and move the marker by what they
// did; the Read/Write block forms and the operators throw that code as an LException.

#include "platform/core/Endian.h"
#include "platform/core/MacTypes.h"
#include "platform/files/Files.h"
#include "platform/framework/LException.h"

enum EStreamFrom {
    streamFrom_Start = 1,
    streamFrom_End = 2,
    streamFrom_Marker = 3,
};

class LStream {
public:
    LStream() = default;
    virtual ~LStream() = default;
    LStream(const LStream&) = delete;
    LStream& operator=(const LStream&) = delete;

    // The offset is signed and added to the start, the end or the marker (-4 from the end is
    // four bytes before it, as with SetFPos); the marker is clamped to 0 ... length.
    virtual void SetMarker(SInt32 inOffset, EStreamFrom inFromWhere);
    virtual SInt32 GetMarker() const { return mMarker; }
    virtual void SetLength(SInt32 inLength);
    virtual SInt32 GetLength() const { return mLength; }
    bool AtEnd() const { return GetMarker() >= GetLength(); }

    virtual ExceptionCode PutBytes(const void* inBuffer, SInt32& ioByteCount);
    virtual ExceptionCode GetBytes(void* outBuffer, SInt32& ioByteCount);
    // Like GetBytes, leaving the marker where it was.
    virtual ExceptionCode PeekBytes(void* outBuffer, SInt32& ioByteCount);

    // Count done; never throw.
    SInt32 WriteData(const void* inBuffer, SInt32 inByteCount);
    SInt32 ReadData(void* outBuffer, SInt32 inByteCount);
    SInt32 PeekData(void* outBuffer, SInt32 inByteCount);
    // All or throw.
    void WriteBlock(const void* inBuffer, SInt32 inByteCount);
    void ReadBlock(void* outBuffer, SInt32 inByteCount);

    // Length-prefixed string (one length byte); the count written or read.
    SInt32 WritePString(ConstStringPtr inString);
    SInt32 ReadPString(StringPtr outString);
    // Zero-terminated; ReadCString stores at most inMaxLength bytes before the terminator.
    SInt32 WriteCString(const char* inString);
    SInt32 ReadCString(char* outString, SInt32 inMaxLength = 0x7FFFFFFF);
    // Big-endian 32-bit length then the bytes (-1 for none); ReadPtr/ReadHandle allocate.
    SInt32 WritePtr(Ptr inPtr);
    SInt32 ReadPtr(Ptr& outPtr);
    SInt32 WriteHandle(Handle inHandle);
    SInt32 ReadHandle(Handle& outHandle);

    template <typename T>
    void WriteBE(T value);
    template <typename T>
    T ReadBE();

    LStream& operator<<(SInt8 v) { WriteBE(v); return *this; }
    LStream& operator<<(UInt8 v) { WriteBE(v); return *this; }
    LStream& operator<<(char v) { WriteBE(static_cast<UInt8>(v)); return *this; }
    LStream& operator<<(SInt16 v) { WriteBE(v); return *this; }
    LStream& operator<<(UInt16 v) { WriteBE(v); return *this; }
    LStream& operator<<(SInt32 v) { WriteBE(v); return *this; }
    LStream& operator<<(UInt32 v) { WriteBE(v); return *this; }
    LStream& operator<<(SInt64 v) { WriteBE(v); return *this; }
    LStream& operator<<(UInt64 v) { WriteBE(v); return *this; }
    LStream& operator<<(bool v) { WriteBE(static_cast<UInt8>(v ? 1 : 0)); return *this; }
    LStream& operator<<(float v);
    LStream& operator<<(double v);
    LStream& operator<<(ConstStringPtr s) { WritePString(s); return *this; }
    LStream& operator<<(const char*) = delete;  // a C string would otherwise become a bool
    LStream& operator<<(const Rect& r);
    LStream& operator<<(const Point& p);
    LStream& operator<<(Handle h) { WriteHandle(h); return *this; }

    LStream& operator>>(SInt8& v) { v = ReadBE<SInt8>(); return *this; }
    LStream& operator>>(UInt8& v) { v = ReadBE<UInt8>(); return *this; }
    LStream& operator>>(char& v) { v = static_cast<char>(ReadBE<UInt8>()); return *this; }
    LStream& operator>>(SInt16& v) { v = ReadBE<SInt16>(); return *this; }
    LStream& operator>>(UInt16& v) { v = ReadBE<UInt16>(); return *this; }
    LStream& operator>>(SInt32& v) { v = ReadBE<SInt32>(); return *this; }
    LStream& operator>>(UInt32& v) { v = ReadBE<UInt32>(); return *this; }
    LStream& operator>>(SInt64& v) { v = ReadBE<SInt64>(); return *this; }
    LStream& operator>>(UInt64& v) { v = ReadBE<UInt64>(); return *this; }
    LStream& operator>>(bool& v) { v = ReadBE<UInt8>() != 0; return *this; }
    LStream& operator>>(float& v);
    LStream& operator>>(double& v);
    // Reads a length-prefixed string into a Str255 (the destination must hold 256 bytes).
    LStream& operator>>(StringPtr s);
    LStream& operator>>(Rect& r);
    LStream& operator>>(Point& p);
    LStream& operator>>(Handle& h) { ReadHandle(h); return *this; }

protected:
    SInt32 mMarker = 0;
    SInt32 mLength = 0;
};

template <typename T>
void LStream::WriteBE(T value)
{
    UInt8 buf[sizeof(T)];
    endian::WriteBE(buf, value);
    WriteBlock(buf, sizeof(T));
}

template <typename T>
T LStream::ReadBE()
{
    UInt8 buf[sizeof(T)];
    ReadBlock(buf, sizeof(T));
    return endian::ReadBE<T>(buf);
}
