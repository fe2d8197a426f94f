#pragma once
// QuickDraw's records: patterns, bit and pixel maps, colour tables, devices, regions, polygons,
// pictures and graphics ports. Pixel memory keeps the original layouts: 32-bit pixels as bytes
// x, R, G, B; 16-bit pixels as big-endian x-5-5-5; 1, 2, 4 and 8 bits indexed through a colour
// table, the leftmost pixel in the high bits of a byte.

#include <pixman.h>

#include "platform/core/Endian.h"
#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"

using QDErr = SInt16;
using Style = UInt8;
using StyleParameter = SInt16;
using GWorldFlags = UInt32;
using CharParameter = SInt16;

struct Pattern {
    UInt8 pat[8]{};
    friend bool operator==(const Pattern&, const Pattern&) = default;
};
using PatPtr = Pattern*;
using ConstPatternParam = const Pattern*;

struct BitMap {
    Ptr baseAddr = nullptr;
    SInt16 rowBytes = 0;
    Rect bounds{};
};
using BitMapPtr = BitMap*;

struct ColorSpec {
    SInt16 value = 0;
    RGBColor rgb{};
};

struct ColorTable {
    SInt32 ctSeed = 0;
    SInt16 ctFlags = 0;
    SInt16 ctSize = 0;  // number of entries - 1
    ColorSpec ctTable[1];
};
using CTabPtr = ColorTable*;
using CTabHandle = ColorTable**;

enum : SInt16 { kPixMapFlag = static_cast<SInt16>(0x8000), kRowBytesMask = 0x3FFF };
enum : SInt16 { RGBDirect = 16 };
enum : OSType { k32ARGBPixelFormat = 0x00000020, k16BE555PixelFormat = 0x00000010 };

// A pixel map starts like a bit map, so a BitMap* whose rowBytes has the high bit set is a
// PixMap*. rowBytes keeps the original 14-bit field; rowBytesLong is the real stride and what
// GetPixRowBytes answers, so maps wider than 16383 bytes work.
struct PixMap {
    Ptr baseAddr = nullptr;
    SInt16 rowBytes = kPixMapFlag;
    Rect bounds{};
    SInt16 pmVersion = 0;
    SInt16 packType = 0;
    SInt32 packSize = 0;
    Fixed hRes = 72 << 16;
    Fixed vRes = 72 << 16;
    SInt16 pixelType = 0;
    SInt16 pixelSize = 0;
    SInt16 cmpCount = 1;
    SInt16 cmpSize = 0;
    OSType pixelFormat = 0;
    CTabHandle pmTable = nullptr;
    void* pmExt = nullptr;
    SInt32 rowBytesLong = 0;
};
using PixMapPtr = PixMap*;
using PixMapHandle = PixMap**;

struct PixPat;  // colour patterns are given as plain patterns here
using PixPatHandle = PixPat**;

enum : SInt16 { screenDevice = 0, directType = 2, clutType = 0 };

struct GDevice {
    SInt16 gdRefNum = 0;
    SInt16 gdID = 0;
    SInt16 gdType = directType;
    SInt16 gdFlags = 0;
    PixMapHandle gdPMap = nullptr;
    RefCon gdRefCon = 0;
    Rect gdRect{};
};
using GDPtr = GDevice*;
using GDHandle = GDevice**;

// A region: the bounding box as the original record had it, and the pixel set itself.
struct MacRegion {
    UInt16 rgnSize = 10;
    Rect rgnBBox{};
    pixman_region32_t pix;
};
using RgnPtr = MacRegion*;
using RgnHandle = MacRegion**;

struct Polygon {
    SInt16 polySize = 10;
    Rect polyBBox{};
    Point polyPoints[1];
};
using PolyPtr = Polygon*;
using PolyHandle = Polygon**;

// A big-endian Rect as picture bytes carry it: reading and assigning convert.
struct BigEndianRect {
    UInt8 bytes[8]{};
    operator Rect() const
    {
        return Rect{static_cast<SInt16>(endian::ReadBE16(bytes)), static_cast<SInt16>(endian::ReadBE16(bytes + 2)),
                    static_cast<SInt16>(endian::ReadBE16(bytes + 4)), static_cast<SInt16>(endian::ReadBE16(bytes + 6))};
    }
    BigEndianRect& operator=(const Rect& r)
    {
        endian::WriteBE16(bytes, static_cast<UInt16>(r.top));
        endian::WriteBE16(bytes + 2, static_cast<UInt16>(r.left));
        endian::WriteBE16(bytes + 4, static_cast<UInt16>(r.bottom));
        endian::WriteBE16(bytes + 6, static_cast<UInt16>(r.right));
        return *this;
    }
};
struct BigEndianSInt16 {
    UInt8 bytes[2]{};
    operator SInt16() const { return static_cast<SInt16>(endian::ReadBE16(bytes)); }
};

// A picture handle holds the PICT bytes exactly as a file carries them after its 512-byte
// header: the size word, the frame and the opcodes, all big-endian.
struct Picture {
    BigEndianSInt16 picSize;
    BigEndianRect picFrame;
};
using PicPtr = Picture*;
using PicHandle = Picture**;

struct PenState {
    Point pnLoc{};
    Point pnSize{};
    SInt16 pnMode = 0;
    Pattern pnPat{};
};

struct FontInfo {
    SInt16 ascent = 0;
    SInt16 descent = 0;
    SInt16 widMax = 0;
    SInt16 leading = 0;
};

struct CQDProcs;

namespace qd {
class PictureRecorder;
class RegionRecorder;
class VectorSink;
}  // namespace qd

// The graphics port. Every port is a colour port drawing into a pixel map; CGrafPort and
// GrafPort are one record. Local coordinates map to pixels through the pixel map's bounds:
// pixel (x - bounds.left, y - bounds.top).
struct GrafPort {
    SInt16 device = 0;
    PixMapHandle portPixMap = nullptr;
    SInt16 portVersion = static_cast<SInt16>(0xC000);
    Rect portRect{};
    RgnHandle visRgn = nullptr;
    RgnHandle clipRgn = nullptr;
    Pattern bkPat{};
    Pattern pnPat{};
    Pattern fillPat{};
    RGBColor rgbFgColor{0, 0, 0};
    RGBColor rgbBkColor{0xFFFF, 0xFFFF, 0xFFFF};
    RGBColor rgbOpColor{0, 0, 0};
    RGBColor rgbHiliteColor{0xFFFF, 0xFFFF, 0x0000};
    Point pnLoc{};
    Point pnSize{1, 1};
    SInt16 pnMode = 8;  // patCopy
    SInt16 pnVis = 0;
    SInt16 txFont = 0;
    Style txFace = 0;
    SInt16 txMode = 1;  // srcOr
    SInt16 txSize = 0;
    Fixed spExtra = 0;
    Fixed chExtra = 0;
    RefCon refCon = 0;
    CQDProcs* grafProcs = nullptr;
    qd::PictureRecorder* picSave = nullptr;
    qd::RegionRecorder* rgnSave = nullptr;
    PolyHandle polySave = nullptr;
    qd::VectorSink* vectorSink = nullptr;  // takes the drawing instead of the pixels
    bool ownsPixMap = false;
    bool isOffscreen = false;
};
using CGrafPort = GrafPort;
using GrafPtr = GrafPort*;
using CGrafPtr = GrafPort*;

// An offscreen graphics world: a port with its own pixel memory and device.
struct GWorld : GrafPort {
    GDHandle gwDevice = nullptr;
    GWorldFlags gwFlags = 0;
    UInt32 pixelsState = 0;
};
using GWorldPtr = GWorld*;

// Transfer modes.
enum : SInt16 {
    srcCopy = 0,
    srcOr = 1,
    srcXor = 2,
    srcBic = 3,
    notSrcCopy = 4,
    notSrcOr = 5,
    notSrcXor = 6,
    notSrcBic = 7,
    patCopy = 8,
    patOr = 9,
    patXor = 10,
    patBic = 11,
    notPatCopy = 12,
    notPatOr = 13,
    notPatXor = 14,
    notPatBic = 15,
    blend = 32,
    addPin = 33,
    addOver = 34,
    subPin = 35,
    transparent = 36,
    addMax = 37,
    subOver = 38,
    adMin = 39,
    grayishTextOr = 49,
    hilite = 50,
    hilitetransfermode = 50,
    ditherCopy = 64,
};

// Text faces.
enum : Style {
    normal = 0,
    bold = 1,
    italic = 2,
    underline = 4,
    outline = 8,
    shadow = 0x10,
    condense = 0x20,
    extend = 0x40,
};

// Font numbers.
enum : SInt16 { systemFont = 0, applicationFont = 1 };

// Old-style colour constants for ForeColor/BackColor.
enum : SInt32 {
    whiteColor = 30,
    blackColor = 33,
    yellowColor = 69,
    magentaColor = 137,
    redColor = 205,
    cyanColor = 273,
    greenColor = 341,
    blueColor = 409,
};

// GWorld flags and pixel states.
enum : GWorldFlags {
    pixPurge = 1u << 0,
    noNewDevice = 1u << 1,
    useTempMem = 1u << 2,
    keepLocal = 1u << 3,
    useDistantHdwrMem = 1u << 4,
    useLocalHdwrMem = 1u << 5,
    pixelsPurgeable = 1u << 6,
    pixelsLocked = 1u << 7,
    kAllocDirectDrawSurface = 1u << 14,
    mapPix = 1u << 16,
    newDepth = 1u << 17,
    alignPix = 1u << 18,
    newRowBytes = 1u << 19,
    reallocPix = 1u << 20,
    clipPix = 1u << 28,
    stretchPix = 1u << 29,
    ditherPix = 1u << 30,
    gwFlagErr = 1u << 31,
};

enum : QDErr { pixmapTooDeepErr = -148, insufficientStackErr = -149, cMatchErr = -150,
               cNoMemErr = -152, cRangeErr = -153, cProtectErr = -154, cDevErr = -155, cResErr = -156,
               rgnOverflowErr = -147, noMemForPictPlaybackErr = -145, rgnTooBigError = -500,
               pictInfoVersionErr = -11000, pictureDataErr = -11005 };
