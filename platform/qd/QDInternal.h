#pragma once
// Shared inside platform/qd: region values, pixel access, the fill kernel and the recorders.

#include <vector>

#include "platform/qd/QuickDraw.h"

namespace qd::detail {

// An owned pixman region.
class Region32 {
public:
    Region32() { pixman_region32_init(&r); }
    explicit Region32(const Rect& rect) { InitRect(rect.left, rect.top, rect.right, rect.bottom); }
    Region32(SInt32 l, SInt32 t, SInt32 rr, SInt32 b) { InitRect(l, t, rr, b); }
    Region32(const Region32& o) { pixman_region32_init(&r); pixman_region32_copy(&r, &o.r); }
    Region32& operator=(const Region32& o)
    {
        if (this != &o) pixman_region32_copy(&r, &o.r);
        return *this;
    }
    ~Region32() { pixman_region32_fini(&r); }
    static Region32 FromRects(const std::vector<pixman_box32_t>& boxes);

    bool Empty() const { return !pixman_region32_not_empty(&r); }
    void Clear() { pixman_region32_clear(&r); }
    void Intersect(const Region32& o) { pixman_region32_intersect(&r, &r, &o.r); }
    void Union(const Region32& o) { pixman_region32_union(&r, &r, &o.r); }
    void Subtract(const Region32& o) { pixman_region32_subtract(&r, &r, &o.r); }
    void Xor(const Region32& o);
    void Translate(SInt32 dx, SInt32 dy) { pixman_region32_translate(&r, dx, dy); }
    void IntersectRect(SInt32 l, SInt32 t, SInt32 rr, SInt32 b);
    void Inset(SInt32 dh, SInt32 dv);
    pixman_box32_t Extents() const { return *pixman_region32_extents(&r); }
    const pixman_box32_t* Boxes(int* n) const { return pixman_region32_rectangles(&r, n); }

    pixman_region32_t r;

private:
    void InitRect(SInt32 l, SInt32 t, SInt32 rr, SInt32 b)
    {
        if (rr > l && b > t)
            pixman_region32_init_rect(&r, l, t, static_cast<unsigned>(rr - l), static_cast<unsigned>(b - t));
        else
            pixman_region32_init(&r);
    }
};

// Keeps a region handle's bounding box and size word in step with its pixels.
void SyncRegion(RgnHandle rgn);
inline pixman_region32_t* Pix(RgnHandle rgn) { return &(*rgn)->pix; }
Region32 ToRegion32(RgnHandle rgn);       // empty for a null handle
void AssignRegion(RgnHandle rgn, const Region32& value);

// Direct access to the pixels of a bit or pixel map.
struct Surface {
    UInt8* base = nullptr;
    SInt32 rowBytes = 0;
    SInt16 depth = 1;
    Rect bounds{};
    CTabHandle ctab = nullptr;
    bool valid = false;

    SInt32 Width() const { return bounds.right - bounds.left; }
    SInt32 Height() const { return bounds.bottom - bounds.top; }
    // Raw pixel value at pixel coordinates (0-based).
    UInt32 Get(SInt32 x, SInt32 y) const;
    void Set(SInt32 x, SInt32 y, UInt32 v) const;
    UInt32 ToRGB(UInt32 raw) const;     // 0x00RRGGBB
    UInt32 FromRGB(UInt32 rgb) const;   // nearest raw value
    UInt32 InvertMask() const;          // the bits XOR flips
};
Surface SurfaceOf(const BitMap* bm);

inline UInt32 PackRGB(const RGBColor& c) { return (UInt32(c.red >> 8) << 16) | (UInt32(c.green >> 8) << 8) | (c.blue >> 8); }
inline RGBColor UnpackRGB(UInt32 rgb)
{
    auto w = [](UInt32 b) { return static_cast<UInt16>((b & 0xFF) * 0x101); };
    return RGBColor{w(rgb >> 16), w(rgb >> 8), w(rgb)};
}
UInt32 NearestIndex(CTabHandle ctab, UInt32 rgb);

// The port's drawing clip in local coordinates: visRgn and clipRgn and the pixel map's bounds.
Region32 DrawingClip(GrafPtr port);

// Fills a shape (local coordinates) with a pattern in a pattern transfer mode; does the
// clipping. foreground and background are the port's colours unless given.
void FillRegion(GrafPtr port, const Region32& shape, const Pattern& pat, SInt16 mode);
// Swaps the background and hilite colours inside the shape.
void HiliteRegion(GrafPtr port, const Region32& shape);

// The shapes as regions in local coordinates.
// limit, when given, is the only part that matters (the clip, widened by the pen): shapes far
// larger than any port are built only there.
Region32 OvalRegion(const Rect& r, const pixman_box32_t* limit = nullptr);
Region32 RoundRectRegion(const Rect& r, SInt32 ovalWidth, SInt32 ovalHeight, const pixman_box32_t* limit = nullptr);
Region32 ArcRegion(const Rect& r, SInt32 startAngle, SInt32 arcAngle, const Region32& shape, const pixman_box32_t* limit = nullptr);
Region32 PolygonRegion(const std::vector<Point>& points, const pixman_box32_t* limit = nullptr);
Region32 LineRegion(Point from, Point to, Point penSize, const pixman_box32_t* limit = nullptr);
// The port's clip extents widened by margin; false when nothing can show.
bool DrawingLimit(GrafPtr port, pixman_box32_t& box, SInt32 margin = 2);
Region32 FrameOf(const Region32& shape, SInt32 penWidth, SInt32 penHeight);

enum class Verb { Frame, Paint, Erase, Invert, Fill };

GrafPtr CurrentPort();
void SetQDError(OSErr err);

// Region recording between OpenRgn and CloseRgn.
class RegionRecorderImpl;
void RecordRegionShape(GrafPtr port, const Region32& filled);
void RecordRegionLine(GrafPtr port, Point from, Point to);

// Picture recording hooks (Pictures.cpp).
void PictRecordShape(GrafPtr port, Verb verb, UInt8 shapeKind, const Rect& r, SInt16 a, SInt16 b, const Pattern* pat);
void PictRecordRgn(GrafPtr port, Verb verb, RgnHandle rgn, const Pattern* pat);
void PictRecordPoly(GrafPtr port, Verb verb, PolyHandle poly, const Pattern* pat);
void PictRecordLine(GrafPtr port, Point from, Point to);
void PictRecordBits(GrafPtr port, const BitMap* src, const Rect& srcRect, const Rect& dstRect, SInt16 mode, RgnHandle maskRgn);
void PictRecordText(GrafPtr port, Point pen, const char* bytes, SInt32 length);
void PictRecordComment(GrafPtr port, SInt16 kind, SInt16 dataSize, Handle data);
enum ShapeKind : UInt8 { kShapeRect = 0, kShapeRRect = 1, kShapeOval = 2, kShapeArc = 3 };

// Copies pixels between maps with a transfer mode, scaling and clipping (Blit.cpp).
struct CopyRequest {
    const BitMap* src = nullptr;
    const BitMap* dst = nullptr;
    const BitMap* mask = nullptr;  // CopyMask / CopyDeepMask
    Rect srcRect{}, dstRect{}, maskRect{};
    SInt16 mode = srcCopy;
    RgnHandle maskRgn = nullptr;
    bool deepMask = false;
    // When set, replaces the clip computed from the current port (already in dst coordinates).
    const Region32* clip = nullptr;
};
void DoCopy(const CopyRequest& req);

}  // namespace qd::detail

namespace qd {
class RegionRecorder {
public:
    detail::Region32 region;
    std::vector<std::vector<Point>> paths;
    bool havePen = false;
};
}  // namespace qd
