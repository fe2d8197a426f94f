// Regions: sets of pixels over pixman's 32-bit region type, behind QuickDraw's region handles.

#include <algorithm>
#include <new>

#include "platform/core/MacMemory.h"
#include "platform/qd/QDInternal.h"

namespace qd::detail {

// Accepts boxes in any order, overlapping or not, since pixman sorts and merges them. An empty
// list gives an empty region.
Region32 Region32::FromRects(const std::vector<pixman_box32_t>& boxes)
{
    Region32 out;
    if (!boxes.empty()) {
        // init_rects treats the structure as raw memory, so the region already constructed in it
        // has to be finalized first.
        pixman_region32_fini(&out.r);
        pixman_region32_init_rects(&out.r, boxes.data(), static_cast<int>(boxes.size()));
    }
    return out;
}

// Union minus intersection. The intersection is taken before Union changes this region: columns
// [0,10) and [5,15) give [0,5) and [10,15).
void Region32::Xor(const Region32& o)
{
    Region32 both(*this);
    both.Intersect(o);
    Union(o);
    Subtract(both);
}

void Region32::IntersectRect(SInt32 l, SInt32 t, SInt32 rr, SInt32 b)
{
    Region32 box(l, t, rr, b);
    Intersect(box);
}

namespace {
// The points p such that the whole run [p - k, p + k] along one axis lies in r (erode) or
// touches r (dilate), in a logarithmic number of region operations: runs of length a + b are
// runs of length a followed by runs of length b.
void Morph1D(Region32& r, SInt32 k, bool horizontal, bool erode)
{
    if (k <= 0 || r.Empty()) return;
    auto shifted = [&](const Region32& src, SInt32 by) {
        // Moving by -by means that p lies in the result exactly when p + by lies in src.
        Region32 t(src);
        if (horizontal) t.Translate(-by, 0);
        else t.Translate(0, -by);
        return t;
    };
    auto combine = [&](Region32& a, const Region32& b) {
        if (erode) a.Intersect(b);
        else a.Union(b);
    };
    // The run around p covers 2k + 1 pixels. With k = 2 that is 5, binary 101, so acc is put
    // together from a run of 1 and a run of 4.
    const SInt64 length = 2 * SInt64(k) + 1;
    Region32 power(r);  // runs of length 2^j
    SInt64 powerLen = 1;
    Region32 acc;
    SInt64 accLen = 0;
    for (SInt64 bits = length; bits; bits >>= 1) {
        if (bits & 1) {
            if (accLen == 0) {
                acc = power;
            } else {
                // The new run begins where the accumulated one ends, hence the shift by accLen.
                Region32 next = shifted(power, static_cast<SInt32>(accLen));
                combine(acc, next);
            }
            accLen += powerLen;
        }
        // The last doubling is skipped because no higher bit is left to use it.
        if (bits > 1) {
            Region32 next = shifted(power, static_cast<SInt32>(powerLen));
            combine(power, next);
            powerLen *= 2;
        }
    }
    // Until here a point marks the start of its run; moving by k makes it the centre. Eroding
    // [0,10) with k = 2 gives starts [0,6) and then centres [2,8).
    if (horizontal) acc.Translate(static_cast<SInt32>(k), 0);
    else acc.Translate(0, static_cast<SInt32>(k));
    r = acc;
}
}  // namespace

// Erosion (positive) or dilation (negative) by dh columns and dv rows on each side.
void Region32::Inset(SInt32 dh, SInt32 dv)
{
    // The axes are independent, so one may erode while the other dilates. A zero distance leaves
    // its axis alone.
    Morph1D(*this, std::abs(dh), true, dh > 0);
    Morph1D(*this, std::abs(dv), false, dv > 0);
}

// Saturates instead of wrapping: 40000 becomes 32767, not a negative coordinate.
static SInt16 Clamp16(SInt32 v) { return static_cast<SInt16>(std::clamp<SInt32>(v, -32768, 32767)); }

// Rebuilds the visible record from the pixman region. It has to follow every change to pix,
// because GetRegionBounds reads rgnBBox and does not ask pixman.
void SyncRegion(RgnHandle rgn)
{
    MacRegion& m = **rgn;
    if (!pixman_region32_not_empty(&m.pix)) {
        pixman_region32_clear(&m.pix);
        m.rgnBBox = Rect{};
        m.rgnSize = 10;
        return;
    }
    const pixman_box32_t* e = pixman_region32_extents(&m.pix);
    m.rgnBBox = Rect{Clamp16(e->y1), Clamp16(e->x1), Clamp16(e->y2), Clamp16(e->x2)};
    int n = pixman_region32_n_rects(&m.pix);
    // A single rectangle counts as the bare 10 bytes; three rectangles give 10 + 3 * 8 = 34. The
    // value is capped at 0x7FFF.
    m.rgnSize = static_cast<UInt16>(std::min(10 + (n > 1 ? n * 8 : 0), 0x7FFF));
}

// Returns a copy that can be changed without touching the handle. A null or emptied handle reads
// as an empty region.
Region32 ToRegion32(RgnHandle rgn)
{
    Region32 out;
    if (rgn && *rgn) pixman_region32_copy(&out.r, Pix(rgn));
    return out;
}

void AssignRegion(RgnHandle rgn, const Region32& value)
{
    if (!rgn || !*rgn) return;
    pixman_region32_copy(Pix(rgn), &value.r);
    SyncRegion(rgn);
}

// XOR makes overlapping recorded shapes cancel, so a shape framed inside another becomes a hole in
// it.
void RecordRegionShape(GrafPtr port, const Region32& filled)
{
    if (port && port->rgnSave) port->rgnSave->region.Xor(filled);
}

void RecordRegionLine(GrafPtr port, Point from, Point to)
{
    if (!port || !port->rgnSave) return;
    auto& rec = *port->rgnSave;
    // A line that does not start where the last one ended begins a new path; the empty test must
    // come first, as back() needs an element.
    if (rec.paths.empty() || !rec.havePen || !(rec.paths.back().back() == from)) {
        rec.paths.push_back({from});
    }
    rec.paths.back().push_back(to);
    rec.havePen = true;
}

}  // namespace qd::detail

using namespace qd::detail;

namespace {
bool Ok(RgnHandle r) { return r && *r; }
}  // namespace

RgnHandle NewRgn()
{
    Handle h = NewHandle(sizeof(MacRegion));
    if (!h) return nullptr;
    // The handle's block is raw memory, so the record is constructed in place and its pixman
    // region initialized before anything reads it.
    auto* m = new (*h) MacRegion;
    pixman_region32_init(&m->pix);
    return reinterpret_cast<RgnHandle>(h);
}

void DisposeRgn(RgnHandle rgn)
{
    if (!Ok(rgn)) return;
    // pixman may keep its boxes in storage of its own, which disposing of the handle alone would
    // leak.
    pixman_region32_fini(Pix(rgn));
    DisposeHandle(reinterpret_cast<Handle>(rgn));
}

void CopyRgn(RgnHandle srcRgn, RgnHandle dstRgn)
{
    if (!Ok(srcRgn) || !Ok(dstRgn) || srcRgn == dstRgn) return;
    pixman_region32_copy(Pix(dstRgn), Pix(srcRgn));
    SyncRegion(dstRgn);
}

void SetEmptyRgn(RgnHandle rgn)
{
    if (!Ok(rgn)) return;
    pixman_region32_clear(Pix(rgn));
    SyncRegion(rgn);
}

void SetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    if (!Ok(rgn)) return;
    // Catches empty and inverted rectangles, whose negative sizes would turn into huge unsigned
    // ones below.
    if (right <= left || bottom <= top) {
        SetEmptyRgn(rgn);
        return;
    }
    pixman_region32_fini(Pix(rgn));
    pixman_region32_init_rect(Pix(rgn), left, top, static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
    SyncRegion(rgn);
}

void RectRgn(RgnHandle rgn, const Rect* r)
{
    if (r) SetRectRgn(rgn, r->left, r->top, r->right, r->bottom);
}

void OffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv)
{
    if (!Ok(rgn)) return;
    // The boxes move in 32 bits, so they may pass the 16-bit range; just the bounding box is
    // clamped.
    pixman_region32_translate(Pix(rgn), dh, dv);
    SyncRegion(rgn);
}

void InsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv)
{
    if (!Ok(rgn)) return;
    Region32 v = ToRegion32(rgn);
    v.Inset(dh, dv);
    AssignRegion(rgn, v);
}

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    if (!Ok(a) || !Ok(b) || !Ok(dst)) return;
    pixman_region32_intersect(Pix(dst), Pix(a), Pix(b));
    SyncRegion(dst);
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    if (!Ok(a) || !Ok(b) || !Ok(dst)) return;
    pixman_region32_union(Pix(dst), Pix(a), Pix(b));
    SyncRegion(dst);
}

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    if (!Ok(a) || !Ok(b) || !Ok(dst)) return;
    pixman_region32_subtract(Pix(dst), Pix(a), Pix(b));
    SyncRegion(dst);
}

void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst)
{
    if (!Ok(a) || !Ok(b) || !Ok(dst)) return;
    // Works on copies, so dst may be the same handle as a or b.
    Region32 v = ToRegion32(a);
    v.Xor(ToRegion32(b));
    AssignRegion(dst, v);
}

Boolean RectInRgn(const Rect* r, RgnHandle rgn)
{
    if (!r || !Ok(rgn) || r->right <= r->left || r->bottom <= r->top) return false;
    pixman_box32_t box{r->left, r->top, r->right, r->bottom};
    // A partial overlap counts as well as full containment.
    return pixman_region32_contains_rectangle(Pix(rgn), &box) != PIXMAN_REGION_OUT;
}

Boolean PtInRgn(Point pt, RgnHandle rgn)
{
    if (!Ok(rgn)) return false;
    return pixman_region32_contains_point(Pix(rgn), pt.h, pt.v, nullptr) != 0;
}

Boolean EqualRgn(RgnHandle a, RgnHandle b)
{
    if (!Ok(a) || !Ok(b)) return false;
    return pixman_region32_equal(Pix(a), Pix(b)) != 0;
}

Boolean EmptyRgn(RgnHandle rgn)
{
    if (!Ok(rgn)) return true;
    return !pixman_region32_not_empty(Pix(rgn));
}

Rect* GetRegionBounds(RgnHandle region, Rect* bounds)
{
    if (!bounds) return bounds;
    *bounds = Ok(region) ? (**region).rgnBBox : Rect{};
    return bounds;
}

Boolean IsRegionRectangular(RgnHandle region)
{
    // An empty region has no rectangles and therefore answers false.
    return Ok(region) && pixman_region32_n_rects(Pix(region)) == 1;
}

void MapRgn(RgnHandle rgn, const Rect* srcRect, const Rect* dstRect)
{
    if (!Ok(rgn) || !srcRect || !dstRect) return;
    SInt32 sw = srcRect->right - srcRect->left, sh = srcRect->bottom - srcRect->top;
    SInt32 dw = dstRect->right - dstRect->left, dh = dstRect->bottom - dstRect->top;
    if (sw <= 0 || sh <= 0) return;
    // Edges are mapped, not pixels, so boxes that touch still touch afterwards. The 64-bit product
    // avoids overflow before the division.
    auto mx = [&](SInt32 x) { return dstRect->left + static_cast<SInt32>((SInt64(x - srcRect->left) * dw) / sw); };
    auto my = [&](SInt32 y) { return dstRect->top + static_cast<SInt32>((SInt64(y - srcRect->top) * dh) / sh); };
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(Pix(rgn), &n);
    std::vector<pixman_box32_t> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        pixman_box32_t b{mx(boxes[i].x1), my(boxes[i].y1), mx(boxes[i].x2), my(boxes[i].y2)};
        // Shrinking can collapse a box: from width 10 to width 5, edges 4 and 5 both map to 2, and
        // the box is dropped.
        if (b.x2 > b.x1 && b.y2 > b.y1) out.push_back(b);
    }
    AssignRegion(rgn, Region32::FromRects(out));
}

OSErr BitMapToRegion(RgnHandle region, const BitMap* bMap)
{
    if (!Ok(region) || !bMap) return paramErr;
    Surface s = SurfaceOf(bMap);
    if (!s.valid) return paramErr;
    if (s.depth != 1) return pixmapTooDeepErr;
    std::vector<pixman_box32_t> boxes;
    for (SInt32 y = 0; y < s.Height(); ++y) {
        const UInt8* row = s.base + static_cast<size_t>(y) * static_cast<size_t>(s.rowBytes);
        SInt32 x = 0, w = s.Width();
        while (x < w) {
            while (x < w && !(row[x >> 3] & (0x80 >> (x & 7)))) {
                // Skips eight clear pixels at once, but only from a byte boundary and with a whole
                // byte left in the row.
                if ((x & 7) == 0 && row[x >> 3] == 0 && x + 8 <= w) x += 8;
                else ++x;
            }
            if (x >= w) break;
            SInt32 start = x;
            while (x < w && (row[x >> 3] & (0x80 >> (x & 7)))) ++x;
            // Each run becomes a box one row high in the bitmap's own coordinates: bits 3 to 5 of
            // row 2, with bounds starting at left 10 and top 20, give columns [13,16) of row 22.
            boxes.push_back({start + s.bounds.left, y + s.bounds.top, x + s.bounds.left, y + 1 + s.bounds.top});
        }
    }
    AssignRegion(region, Region32::FromRects(boxes));
    return noErr;
}

void OpenRgn()
{
    GrafPtr port = CurrentPort();
    // A port holds one recording at a time; a second open keeps the first.
    if (!port || port->rgnSave) return;
    port->rgnSave = new (std::nothrow) qd::RegionRecorder;
    // The pen is hidden only once a recorder exists, which keeps it balanced with the ShowPen in
    // CloseRgn.
    if (port->rgnSave) HidePen();
}

void CloseRgn(RgnHandle dstRgn)
{
    GrafPtr port = CurrentPort();
    if (!port || !port->rgnSave) return;
    qd::RegionRecorder* rec = port->rgnSave;
    // Detached before the result is built, so the port is no longer recording from here on.
    port->rgnSave = nullptr;
    ShowPen();
    Region32 result = rec->region;
    for (const auto& path : rec->paths) {
        // PolygonRegion joins the last point to the first, so an unclosed path still encloses an
        // area. Fewer than three points enclose nothing.
        if (path.size() >= 3) result.Xor(PolygonRegion(path));
    }
    delete rec;
    // With a null dstRgn the result is dropped, but the recording has still ended.
    AssignRegion(dstRgn, result);
}

namespace qd {
std::vector<Rect> RegionRects(RgnHandle rgn)
{
    std::vector<Rect> out;
    if (!Ok(rgn)) return out;
    int n = 0;
    const pixman_box32_t* b = pixman_region32_rectangles(Pix(rgn), &n);
    for (int i = 0; i < n; ++i)
        out.push_back(Rect{static_cast<SInt16>(b[i].y1), static_cast<SInt16>(b[i].x1), static_cast<SInt16>(b[i].y2),
                           static_cast<SInt16>(b[i].x2)});
    return out;
}
}  // namespace qd
