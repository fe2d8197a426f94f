#pragma once
// Shared by the picture writer and reader: opcodes, a bounded byte reader, PackBits and the
// picture form of regions.

#include <string>
#include <vector>

#include "platform/qd/Pictures.h"
#include "platform/qd/QDInternal.h"

namespace qd::pict {

enum : UInt16 {
    opNOP = 0x0000,
    opClip = 0x0001,
    opBkPat = 0x0002,
    opTxFont = 0x0003,
    opTxFace = 0x0004,
    opTxMode = 0x0005,
    opSpExtra = 0x0006,
    opPnSize = 0x0007,
    opPnMode = 0x0008,
    opPnPat = 0x0009,
    opFillPat = 0x000A,
    opOvSize = 0x000B,
    opOrigin = 0x000C,
    opTxSize = 0x000D,
    opFgColor = 0x000E,
    opBkColor = 0x000F,
    opTxRatio = 0x0010,
    opVersion = 0x0011,
    opBkPixPat = 0x0012,
    opPnPixPat = 0x0013,
    opFillPixPat = 0x0014,
    opPnLocHFrac = 0x0015,
    opChExtra = 0x0016,
    opRGBFgCol = 0x001A,
    opRGBBkCol = 0x001B,
    opHiliteMode = 0x001C,
    opHiliteColor = 0x001D,
    opDefHilite = 0x001E,
    opOpColor = 0x001F,
    opLine = 0x0020,
    opLineFrom = 0x0021,
    opShortLine = 0x0022,
    opShortLineFrom = 0x0023,
    opLongText = 0x0028,
    opDHText = 0x0029,
    opDVText = 0x002A,
    opDHDVText = 0x002B,
    opFontName = 0x002C,
    opRect = 0x0030,
    opSameRect = 0x0038,
    opRRect = 0x0040,
    opSameRRect = 0x0048,
    opOval = 0x0050,
    opSameOval = 0x0058,
    opArc = 0x0060,
    opSameArc = 0x0068,
    opPoly = 0x0070,
    opSamePoly = 0x0078,
    opRgn = 0x0080,
    opSameRgn = 0x0088,
    opBitsRect = 0x0090,
    opBitsRgn = 0x0091,
    opPackBitsRect = 0x0098,
    opPackBitsRgn = 0x0099,
    opDirectBitsRect = 0x009A,
    opDirectBitsRgn = 0x009B,
    opShortComment = 0x00A0,
    opLongComment = 0x00A1,
    opEndPic = 0x00FF,
    opHeader = 0x0C00,
    opCompressedQuickTime = 0x8200,
    opUncompressedQuickTime = 0x8201,
};

// Reads big-endian values inside [data, data + size); any read past the end sets failed and
// answers zeros, so callers check once after a group of reads.
class Reader {
public:
    Reader(const UInt8* data, size_t size, size_t pos = 0) : mData(data), mSize(size), mPos(pos) {}
    bool Has(size_t n) const { return !mFailed && mPos <= mSize && mSize - mPos >= n; }
    UInt8 U8()
    {
        if (!Has(1)) return Fail(), 0;
        return mData[mPos++];
    }
    UInt16 U16()
    {
        if (!Has(2)) return Fail(), 0;
        UInt16 v = endian::ReadBE16(mData + mPos);
        mPos += 2;
        return v;
    }
    SInt16 S16() { return static_cast<SInt16>(U16()); }
    UInt32 U32()
    {
        if (!Has(4)) return Fail(), 0;
        UInt32 v = endian::ReadBE32(mData + mPos);
        mPos += 4;
        return v;
    }
    Rect ReadRect()
    {
        Rect r;
        r.top = S16();
        r.left = S16();
        r.bottom = S16();
        r.right = S16();
        return r;
    }
    Point ReadPoint()
    {
        Point p;
        p.v = S16();
        p.h = S16();
        return p;
    }
    RGBColor ReadRGB()
    {
        RGBColor c;
        c.red = U16();
        c.green = U16();
        c.blue = U16();
        return c;
    }
    const UInt8* Bytes(size_t n)
    {
        if (!Has(n)) return Fail(), nullptr;
        const UInt8* p = mData + mPos;
        mPos += n;
        return p;
    }
    void Skip(size_t n) { Bytes(n); }
    void Align()
    {
        if (mPos & 1) ++mPos;
        if (mPos > mSize) Fail();
    }
    size_t Pos() const { return mPos; }
    void Seek(size_t p)
    {
        if (p > mSize) Fail();
        else mPos = p;
    }
    size_t Size() const { return mSize; }
    bool Failed() const { return mFailed; }
    void Fail() { mFailed = true; }

private:
    const UInt8* mData;
    size_t mSize;
    size_t mPos;
    bool mFailed = false;
};

class Writer {
public:
    std::vector<UInt8> bytes;
    void U8(UInt32 v) { bytes.push_back(static_cast<UInt8>(v)); }
    void U16(UInt32 v)
    {
        U8(v >> 8);
        U8(v);
    }
    void U32(UInt32 v)
    {
        U16(v >> 16);
        U16(v);
    }
    void WriteRect(const Rect& r)
    {
        U16(static_cast<UInt16>(r.top));
        U16(static_cast<UInt16>(r.left));
        U16(static_cast<UInt16>(r.bottom));
        U16(static_cast<UInt16>(r.right));
    }
    void WritePoint(Point p)
    {
        U16(static_cast<UInt16>(p.v));
        U16(static_cast<UInt16>(p.h));
    }
    void WriteRGB(const RGBColor& c)
    {
        U16(c.red);
        U16(c.green);
        U16(c.blue);
    }
    void Append(const UInt8* p, size_t n) { bytes.insert(bytes.end(), p, p + n); }
    void Align()
    {
        if (bytes.size() & 1) U8(0);
    }
};

void PackBits(const UInt8* src, size_t n, std::vector<UInt8>& out);
// Unpacks into exactly outSize bytes; false when the input runs out first or is malformed.
bool UnpackBits(Reader& in, size_t packedSize, UInt8* out, size_t outSize);
// Words of two bytes as one item (16-bit pixels, packType 3).
bool UnpackWords(Reader& in, size_t packedSize, UInt8* out, size_t outSize);

// A region in the picture form: size, bounding box, inversion points.
void WriteRegion(Writer& w, const detail::Region32& rgn);
bool ReadRegion(Reader& r, detail::Region32& out, Rect* bbox = nullptr);

// Data length of an opcode whose length does not depend on its content; -1 for those that do.
SInt32 FixedLength(UInt16 op);

}  // namespace qd::pict
