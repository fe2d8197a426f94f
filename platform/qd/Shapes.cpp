// The rasterizer: shapes as regions, filled through patterns in the pen's transfer mode.

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/core/MacMemory.h"
#include "platform/qd/QDInternal.h"
#include "platform/qd/VectorSink.h"

namespace qd::detail {

namespace {

// Rows of spans built one scanline at a time.
class SpanBuilder {
public:
    // Adds columns [x1, x2) of row y. Empty or reversed spans are dropped, so callers need not
    // check for them.
    void Add(SInt32 x1, SInt32 y, SInt32 x2)
    {
        if (x2 > x1) mBoxes.push_back({x1, y, x2, y + 1});
    }
    Region32 Build() const { return Region32::FromRects(mBoxes); }

private:
    std::vector<pixman_box32_t> mBoxes;
};

// Half-width of an ellipse of semi-axes a, b at the centre of row offset dy (from the centre).
double EllipseHalf(double a, double b, double dy)
{
    if (b <= 0) return 0;
    // Solves the ellipse equation for x: with a = b = 10 and dy = 6 the half-width is 10 *
    // sqrt(0.64) = 8. Rows beyond the ellipse give 0.
    double t = 1.0 - (dy * dy) / (b * b);
    return t <= 0 ? 0 : a * std::sqrt(t);
}

}  // namespace

// An oval is a round rectangle whose corner ovals take up the full width and height.
Region32 OvalRegion(const Rect& r, const pixman_box32_t* limit)
{
    return RoundRectRegion(r, r.right - r.left, r.bottom - r.top, limit);
}

// Builds one span per row, pulled in equally on both sides where the row crosses the rounded
// corners. The limit cuts rows but not columns, so the result can still reach beyond it sideways.
Region32 RoundRectRegion(const Rect& r, SInt32 ow, SInt32 oh, const pixman_box32_t* limit)
{
    SInt32 w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return Region32();
    // Corner ovals cannot be larger than the rectangle, and one without width or height leaves
    // square corners.
    ow = std::clamp<SInt32>(ow, 0, w);
    oh = std::clamp<SInt32>(oh, 0, h);
    if (ow == 0 || oh == 0) return Region32(r);
    double a = ow / 2.0, b = oh / 2.0;
    SpanBuilder spans;
    SInt32 y0 = 0, y1 = h;
    if (limit) {
        y0 = std::max<SInt32>(0, limit->y1 - r.top);
        y1 = std::min<SInt32>(h, limit->y2 - r.top);
    }
    for (SInt32 y = y0; y < y1; ++y) {
        // Rows are sampled at their centre. dy is the distance into the top or bottom corner zone
        // and stays 0 in the straight part between them.
        double yc = y + 0.5;
        double dy = 0;
        if (yc < b) dy = b - yc;
        else if (yc > h - b) dy = yc - (h - b);
        double inset = a - EllipseHalf(a, b, dy);
        // For a 10 by 10 oval, row 0 has dy = 4.5 and a half-width of about 2.18, so the inset of
        // 2.82 rounds to 3 and columns 3 to 6 are filled.
        SInt32 in = static_cast<SInt32>(std::lround(inset));
        if (dy == 0) in = 0;
        spans.Add(r.left + in, r.top + y, r.right - in);
    }
    return spans.Build();
}

// Angles are in degrees, clockwise from the top. Each pixel is judged by the direction of its
// centre, and the wedge is then cut with shape, which may be a filled oval or just its frame.
Region32 ArcRegion(const Rect& r, SInt32 startAngle, SInt32 arcAngle, const Region32& shape, const pixman_box32_t* limit)
{
    if (arcAngle == 0 || shape.Empty()) return Region32();
    if (arcAngle >= 360 || arcAngle <= -360) return shape;
    // A negative arc is turned into the same sweep seen from its other end: start 90 with arc -30
    // becomes start 60 with arc 30.
    if (arcAngle < 0) {
        startAngle += arcAngle;
        arcAngle = -arcAngle;
    }
    // The remainder of a negative number is negative in C++, hence the added turn: -30 becomes
    // 330.
    startAngle = ((startAngle % 360) + 360) % 360;
    double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    // Offsets are divided by the half sizes, so angles are measured as if the rectangle were
    // square and 45 degrees points at its corner. The minimum of 1 keeps very thin rectangles from
    // dividing by a tiny number.
    double hw = std::max(1.0, (r.right - r.left) / 2.0), hh = std::max(1.0, (r.bottom - r.top) / 2.0);
    pixman_box32_t e = shape.Extents();
    if (limit) {
        e.x1 = std::max(e.x1, limit->x1);
        e.y1 = std::max(e.y1, limit->y1);
        e.x2 = std::min(e.x2, limit->x2);
        e.y2 = std::min(e.y2, limit->y2);
    }
    SpanBuilder spans;
    for (SInt32 y = e.y1; y < e.y2; ++y) {
        SInt32 runStart = -1;
        for (SInt32 x = e.x1; x <= e.x2; ++x) {
            bool in = false;
            if (x < e.x2) {
                double dx = (x + 0.5 - cx) / hw, dy = (y + 0.5 - cy) / hh;
                // Passing dx first and -dy second puts zero at the top and makes angles grow
                // clockwise: the middle of the right side has dx = 1 and dy = 0, which gives 90.
                double ang = std::atan2(dx, -dy) * 180.0 / M_PI;
                if (ang < 0) ang += 360.0;
                // Measuring from the start angle handles arcs that pass the top. With start 350
                // and arc 20, a pixel at 5 gives -345, then 15, and is inside; one at 345 gives
                // 355 and is outside.
                double rel = ang - startAngle;
                if (rel < 0) rel += 360.0;
                in = rel < arcAngle;
            }
            if (in && runStart < 0) runStart = x;
            if (!in && runStart >= 0) {
                spans.Add(runStart, y, x);
                runStart = -1;
            }
        }
    }
    Region32 wedge = spans.Build();
    // The scan covers the bounding box of shape, so this removes the corners of an oval or the
    // inside of a frame.
    wedge.Intersect(shape);
    return wedge;
}

// Fills by the even-odd rule, one row at a time. The limit skips rows outside it but does not trim
// the spans within a row.
Region32 PolygonRegion(const std::vector<Point>& pts, const pixman_box32_t* limit)
{
    if (pts.size() < 3) return Region32();
    SInt32 minY = pts[0].v, maxY = pts[0].v;
    for (const Point& p : pts) {
        minY = std::min<SInt32>(minY, p.v);
        maxY = std::max<SInt32>(maxY, p.v);
    }
    if (limit) {
        minY = std::max(minY, limit->y1);
        maxY = std::min(maxY, limit->y2);
    }
    SpanBuilder spans;
    std::vector<double> xs;
    size_t n = pts.size();
    for (SInt32 y = minY; y < maxY; ++y) {
        double yc = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < n; ++i) {
            const Point& a = pts[i];
            // The index wraps, so the outline is closed even when the last point differs from the
            // first.
            const Point& b = pts[(i + 1) % n];
            // A horizontal edge has no single crossing with a row and would divide by zero below.
            if (a.v == b.v) continue;
            double y1 = a.v, y2 = b.v;
            // Vertices are whole numbers and yc ends in .5, so a row centre never meets a vertex
            // and a closed outline gives an even number of crossings. An edge from h 0, v 0 to h
            // 10, v 4 crosses row 1 at 1.5 * 10 / 4 = 3.75.
            if ((yc >= y1 && yc < y2) || (yc >= y2 && yc < y1)) xs.push_back(a.h + (yc - y1) * (b.h - a.h) / (y2 - y1));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings are taken in pairs, inside between the two and outside up to the next
        // pair, so an area covered twice becomes a hole.
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // A pixel belongs to the span when its centre does: a crossing at 3.75 starts at pixel
            // 4, because the centre of pixel 3 is at 3.5. Polygons that share an edge therefore
            // neither overlap nor leave a gap there.
            SInt32 x1 = static_cast<SInt32>(std::ceil(xs[i] - 0.5)), x2 = static_cast<SInt32>(std::ceil(xs[i + 1] - 0.5));
            spans.Add(x1, y, x2);
        }
    }
    return spans.Build();
}

// Gives the area the pen covers on its way, both end points included. Straight lines are one
// rectangle, wide pens go through a convex hull, and small pens are stepped point by point.
Region32 LineRegion(Point from, Point to, Point pen, const pixman_box32_t* limit)
{
    SInt32 pw = pen.h, ph = pen.v;
    if (pw <= 0 || ph <= 0) return Region32();
    SInt32 x0 = from.h, y0 = from.v, x1 = to.h, y1 = to.v;
    // From h 2 to h 8 on row 5 with a 1 by 1 pen this is columns [2,9) of row 5. A line of no
    // length gives a single pen rectangle.
    if (x0 == x1 || y0 == y1)
        return Region32(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + pw, std::max(y0, y1) + ph);
    if (pw > 4 || ph > 4) {
        // A wide pen sweeps the hull of its rectangle at both ends.
        std::vector<Point> c;
        // Collects the four pen corners at each end, clamped because Point holds 16-bit values.
        for (Point p : {from, to})
            for (SInt32 ox : {0, pw})
                for (SInt32 oy : {0, ph})
                    c.push_back(Point{static_cast<SInt16>(std::clamp<SInt32>(p.v + oy, -32767, 32767)),
                                      static_cast<SInt16>(std::clamp<SInt32>(p.h + ox, -32767, 32767))});
        // The hull passes below rely on this order, by h and then by v.
        std::sort(c.begin(), c.end(), [](Point a, Point b) { return a.h < b.h || (a.h == b.h && a.v < b.v); });
        // The sign tells which way o, a, b turn. Differences of 16-bit values can multiply to more
        // than 32 bits hold, hence the 64-bit product.
        auto cross = [](Point o, Point a, Point b) {
            return SInt64(a.h - o.h) * (b.v - o.v) - SInt64(a.v - o.v) * (b.h - o.h);
        };
        std::vector<Point> hull(2 * c.size());
        size_t k = 0;
        // One side of the hull is built going forward and the other going back. Points that make
        // no proper turn, including duplicates, are popped again.
        for (size_t i = 0; i < c.size(); ++i) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], c[i]) <= 0) --k;
            hull[k++] = c[i];
        }
        // t marks the end of the first chain, so the second pass cannot pop points that belong to
        // it.
        for (size_t i = c.size() - 1, t = k + 1; i-- > 0;) {
            while (k >= t && cross(hull[k - 2], hull[k - 1], c[i]) <= 0) --k;
            hull[k++] = c[i];
        }
        // The second pass ends on the starting point again; that repeat is removed.
        hull.resize(k > 1 ? k - 1 : k);
        return PolygonRegion(hull, limit);
    }
    // The pen's rectangle at every point of the line, rows of neighbouring points merged; points
    // whose rectangle falls outside the limit are left out.
    std::vector<pixman_box32_t> boxes;
    auto add = [&](SInt32 x, SInt32 y) {
        if (limit && (x + pw <= limit->x1 || x >= limit->x2 || y + ph <= limit->y1 || y >= limit->y2)) return;
        if (!boxes.empty()) {
            pixman_box32_t& b = boxes.back();
            // Joins the pen rectangle to the previous box when both are on the same row and meet.
            // With a pen 1 wide, box [4,5) and x = 5 become [4,6). Both have the height of the
            // pen, so widening adds no stray pixels.
            if (b.y1 == y && x <= b.x2 - pw + 1 && x + pw >= b.x1 - 0) {
                b.x1 = std::min(b.x1, x);
                b.x2 = std::max(b.x2, x + pw);
                return;
            }
        }
        boxes.push_back({x, y, x + pw, y + ph});
    };
    // Bresenham stepping for any direction, with dy kept negative so that one error term serves
    // both axes. From 0,0 to 4,2 it visits 0,0 then 1,1 then 2,1 then 3,2 then 4,2.
    SInt32 dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    SInt32 sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    SInt32 err = dx + dy;
    for (;;) {
        add(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        // Taken once per step, so both tests see the same error even when the first one changes
        // err; if both pass, the step is diagonal.
        SInt32 e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return Region32::FromRects(boxes);
}

// The frame is the shape minus the shape shrunk by the pen size, so it stays inside the shape. If
// the pen is too big for anything to remain inside, the whole shape is the frame.
Region32 FrameOf(const Region32& shape, SInt32 pw, SInt32 ph)
{
    if (pw <= 0 || ph <= 0) return Region32();
    Region32 inner(shape);
    inner.Inset(pw, ph);
    Region32 frame(shape);
    frame.Subtract(inner);
    return frame;
}

// Gives the box that shapes need to be worked out in, or false when nothing can be drawn. It is
// only a bounding box with a margin; FillRegion does the exact clipping.
bool DrawingLimit(GrafPtr port, pixman_box32_t& box, SInt32 margin)
{
    Region32 clip = DrawingClip(port);
    if (clip.Empty()) return false;
    box = clip.Extents();
    // The cap on the margin keeps the additions below from growing without bound.
    const SInt32 grow = std::clamp<SInt32>(margin, 0, 1 << 20);
    box.x1 -= grow;
    box.y1 -= grow;
    box.x2 += grow;
    box.y2 += grow;
    return true;
}

namespace {

// A transfer mode as a pattern mode: a source mode is its pattern twin, any other patCopy.
SInt16 PatternMode(SInt16 mode)
{
    SInt16 m = mode;
    // Modes 0 to 7 move up to 8 to 15, so 2 becomes 10. Everything outside that range ends as
    // patCopy.
    if (m >= 0 && m < 8) m = static_cast<SInt16>(m + 8);
    if (m < 8 || m > 15) m = patCopy;
    return m;
}

// A fill handed to the port's vector sink: a pattern all ink or all background is one colour;
// a mixed pattern, or inverting, depends on pixels.
void SinkFill(GrafPtr port, const Region32& shape, const Pattern& pat, SInt16 mode)
{
    Region32 area(shape);
    area.Intersect(DrawingClip(port));
    if (area.Empty()) return;
    const SInt16 m = PatternMode(mode);
    // The low two bits choose copy, or, xor or bic, in that order, and the next bit inverts the
    // pattern.
    const int variant = m & 3;
    bool allInk = true, noInk = true;
    for (UInt8 row : pat.pat) {
        if (m & 4) row = static_cast<UInt8>(~row);
        allInk = allInk && row == 0xFF;
        noInk = noInk && row == 0;
    }
    const UInt32 fg = PackRGB(port->rgbFgColor), bg = PackRGB(port->rgbBkColor);
    int n = 0;
    const pixman_box32_t* boxes = area.Boxes(&n);
    // This has to come before the test below: an xor without ink changes nothing, so it should not
    // ask for pixels.
    if (noInk && variant != 0) return;  // or, xor and bic of no ink change nothing
    if (variant == 2 || !(allInk || noInk)) {
        port->vectorSink->NeedPixels();
        return;
    }
    // Bic paints the ink in the background colour, and a copy without ink is all background. What
    // is left is solid foreground.
    const UInt32 colour = variant == 3 || (variant == 0 && noInk) ? bg : fg;
    port->vectorSink->FillBoxes(port, boxes, n, colour);
}

}  // namespace

// Shapes, regions, polygons and lines all end here. Hilite mode is sent on first, then a port with
// a vector sink hands over its boxes, and otherwise the pixels are written into the port's pixel
// map.
void FillRegion(GrafPtr port, const Region32& shape, const Pattern& pat, SInt16 mode)
{
    if (!port) return;
    // The first test also accepts hilite with extra bits set above the low six.
    if ((mode & 0x3F) == hilite || mode == hilite) {
        HiliteRegion(port, shape);
        return;
    }
    if (port->vectorSink) {
        SinkFill(port, shape, pat, mode);
        return;
    }
    if (!port->portPixMap || !*port->portPixMap) return;
    Surface s = SurfaceOf(reinterpret_cast<BitMap*>(*port->portPixMap));
    if (!s.valid) return;
    Region32 area(shape);
    area.Intersect(DrawingClip(port));
    if (area.Empty()) return;
    const SInt16 m = PatternMode(mode);
    const int variant = m & 3;
    const bool notPat = (m & 4) != 0;
    // The colours are converted to raw pixel values of this surface once, before the loops.
    const UInt32 fg = s.FromRGB(PackRGB(port->rgbFgColor));
    const UInt32 bg = s.FromRGB(PackRGB(port->rgbBkColor));
    const UInt32 inv = s.InvertMask();
    const SInt32 bl = s.bounds.left, bt = s.bounds.top;
    int n = 0;
    const pixman_box32_t* boxes = area.Boxes(&n);
    for (int i = 0; i < n; ++i) {
        const pixman_box32_t& b = boxes[i];
        for (SInt32 y = b.y1; y < b.y2; ++y) {
            // The pattern is anchored to the coordinates and not to the shape, so neighbouring
            // fills join without a seam. The mask works for negative rows too: -1 uses pattern row
            // 7.
            UInt8 row = pat.pat[y & 7];
            if (notPat) row = static_cast<UInt8>(~row);
            const SInt32 py = y - bt;
            // Fast path for 32-bit rows where every pixel gets the same treatment. A blank row
            // qualifies only for copy, which paints it in the background colour; in the other
            // variants it changes nothing.
            if (s.depth == 32 && (row == 0xFF || (row == 0 && variant == 0))) {
                UInt8* p = s.base + static_cast<size_t>(py) * static_cast<size_t>(s.rowBytes) + static_cast<size_t>(b.x1 - bl) * 4;
                UInt32 value = row ? fg : bg;
                for (SInt32 x = b.x1; x < b.x2; ++x, p += 4) {
                    switch (variant) {
                    case 0: endian::WriteBE32(p, value); break;
                    case 1: endian::WriteBE32(p, fg); break;
                    case 2: endian::WriteBE32(p, endian::ReadBE32(p) ^ inv); break;
                    default: endian::WriteBE32(p, bg); break;
                    }
                }
                continue;
            }
            for (SInt32 x = b.x1; x < b.x2; ++x) {
                // The high bit of a pattern row is its leftmost pixel: x = 10 is column 2 and
                // reads bit 5.
                bool bit = (row >> (7 - (x & 7))) & 1;
                const SInt32 px = x - bl;
                switch (variant) {
                case 0: s.Set(px, py, bit ? fg : bg); break;
                case 1:
                    if (bit) s.Set(px, py, fg);
                    break;
                case 2:
                    if (bit) s.Set(px, py, s.Get(px, py) ^ inv);
                    break;
                default:
                    if (bit) s.Set(px, py, bg);
                    break;
                }
            }
        }
    }
}

// Swaps the background and hilite colours and leaves other pixels alone, so a second call with the
// same colours restores the first.
void HiliteRegion(GrafPtr port, const Region32& shape)
{
    // The result depends on pixels already drawn, which a vector sink cannot express as filled
    // boxes, so it is told that pixels are needed.
    if (port && port->vectorSink) {
        Region32 area(shape);
        area.Intersect(DrawingClip(port));
        if (!area.Empty()) port->vectorSink->NeedPixels();
        return;
    }
    if (!port || !port->portPixMap || !*port->portPixMap) return;
    Surface s = SurfaceOf(reinterpret_cast<BitMap*>(*port->portPixMap));
    if (!s.valid) return;
    Region32 area(shape);
    area.Intersect(DrawingClip(port));
    const UInt32 bgRaw = s.FromRGB(PackRGB(port->rgbBkColor));
    const UInt32 hiRaw = s.FromRGB(PackRGB(port->rgbHiliteColor));
    // At 32 bits the top byte is ignored in the comparison and kept as it was in the write.
    const UInt32 mask = s.depth == 32 ? 0x00FFFFFF : 0xFFFFFFFF;
    int n = 0;
    const pixman_box32_t* boxes = area.Boxes(&n);
    for (int i = 0; i < n; ++i) {
        for (SInt32 y = boxes[i].y1; y < boxes[i].y2; ++y) {
            for (SInt32 x = boxes[i].x1; x < boxes[i].x2; ++x) {
                SInt32 px = x - s.bounds.left, py = y - s.bounds.top;
                UInt32 v = s.Get(px, py);
                if ((v & mask) == (bgRaw & mask)) s.Set(px, py, (v & ~mask) | (hiRaw & mask));
                else if ((v & mask) == (hiRaw & mask)) s.Set(px, py, (v & ~mask) | (bgRaw & mask));
            }
        }
    }
}

namespace {

Region32 ShapeRegion(UInt8 kind, const Rect& r, SInt16 a, SInt16 b, const pixman_box32_t* limit = nullptr)
{
    switch (kind) {
    case kShapeRRect: return RoundRectRegion(r, a, b, limit);
    case kShapeOval:
    // An arc gets its whole oval here, because a and b are its angles; DoShape cuts the wedge
    // afterwards.
    case kShapeArc: return OvalRegion(r, limit);
    default: return Region32(r);
    }
}


// The mode is armed while the high bit is clear. Asking sets the bit again, so an armed mode
// serves one invert and the next one is a plain xor.
bool ConsumeHiliteMode()
{
    if (LMGetHiliteMode() & 0x80) return false;
    LMSetHiliteMode(static_cast<UInt8>(LMGetHiliteMode() | 0x80));
    return true;
}

// Draws a filled shape region with a verb.
void DrawRegionVerb(GrafPtr port, Verb verb, const Region32& filled, const Pattern* pat)
{
    switch (verb) {
    // Frames do not come through here; the callers build them with FrameOf and fill them with the
    // pen.
    case Verb::Frame: break;
    case Verb::Paint: FillRegion(port, filled, port->pnPat, port->pnMode); break;
    case Verb::Erase: {
        FillRegion(port, filled, port->bkPat, patCopy);
        break;
    }
    case Verb::Invert:
        if (ConsumeHiliteMode()) HiliteRegion(port, filled);
        else FillRegion(port, filled, *GetBlackPat(), patXor);
        break;
    case Verb::Fill: FillRegion(port, filled, pat ? *pat : *GetBlackPat(), patCopy); break;
    }
}

// Common path of the rectangle, oval, round rectangle and arc calls; a and b are corner sizes or
// angles, depending on kind. Recording comes before the visibility test, because an open region
// hides the pen and its shapes must still be collected.
void DoShape(Verb verb, UInt8 kind, const Rect* rp, SInt16 a, SInt16 b, const Pattern* pat)
{
    GrafPtr port = CurrentPort();
    if (!port || !rp) return;
    const Rect r = *rp;
    if (port->picSave) PictRecordShape(port, verb, kind, r, a, b, pat);
    if (r.right <= r.left || r.bottom <= r.top) return;
    // Recorded without a limit, since the region must hold the whole shape whatever the clip is.
    if (verb == Verb::Frame && port->rgnSave && kind != kShapeArc) RecordRegionShape(port, ShapeRegion(kind, r, a, b));
    if (port->pnVis < 0) return;
    pixman_box32_t limit;
    // A frame is worked out from the shape around it: keep a pen's width beyond the clip.
    const SInt32 margin = verb == Verb::Frame ? std::min<SInt32>(std::max(port->pnSize.h, port->pnSize.v), 1024) + 2 : 2;
    // A curved shape is cut off at the limit, and FrameOf would draw a border along that cut. The
    // margin moves it out of sight: a 3 by 2 pen gives 3 + 2 = 5.
    if (!DrawingLimit(port, limit, margin)) return;
    Region32 shape = ShapeRegion(kind, r, a, b, &limit);
    if (verb == Verb::Frame) {
        Region32 frame = FrameOf(shape, port->pnSize.h, port->pnSize.v);
        // The wedge is cut from the finished frame of the oval, so the two straight sides towards
        // the centre are not drawn.
        if (kind == kShapeArc) frame = ArcRegion(r, a, b, frame, &limit);
        FillRegion(port, frame, port->pnPat, port->pnMode);
        return;
    }
    if (kind == kShapeArc) shape = ArcRegion(r, a, b, shape, &limit);
    DrawRegionVerb(port, verb, shape, pat);
}

void DoRgn(Verb verb, RgnHandle rgn, const Pattern* pat)
{
    GrafPtr port = CurrentPort();
    if (!port || !rgn || !*rgn) return;
    if (port->picSave) PictRecordRgn(port, verb, rgn, pat);
    // The region is already built, so no drawing limit is worked out; FillRegion clips it.
    Region32 shape = ToRegion32(rgn);
    if (verb == Verb::Frame && port->rgnSave) RecordRegionShape(port, shape);
    if (port->pnVis < 0) return;
    if (verb == Verb::Frame) {
        FillRegion(port, FrameOf(shape, port->pnSize.h, port->pnSize.v), port->pnPat, port->pnMode);
        return;
    }
    DrawRegionVerb(port, verb, shape, pat);
}

std::vector<Point> PolyPoints(PolyHandle poly)
{
    std::vector<Point> pts;
    if (!poly || !*poly) return pts;
    // A polygon is a 10-byte header followed by 4 bytes a point, so a polySize of 22 means 3
    // points.
    SInt32 n = ((**poly).polySize - 10) / 4;
    SInt32 have = (GetHandleSize(reinterpret_cast<Handle>(poly)) - 10) / 4;
    // The count is held to what the handle really contains, so a wrong polySize cannot read past
    // its end.
    n = std::clamp<SInt32>(n, 0, std::max<SInt32>(have, 0));
    for (SInt32 i = 0; i < n; ++i) pts.push_back((**poly).polyPoints[i]);
    return pts;
}

void DoPoly(Verb verb, PolyHandle poly, const Pattern* pat)
{
    GrafPtr port = CurrentPort();
    if (!port || !poly || !*poly) return;
    if (port->picSave) PictRecordPoly(port, verb, poly, pat);
    std::vector<Point> pts = PolyPoints(poly);
    if (pts.empty()) return;
    if (verb == Verb::Frame) {
        if (port->pnVis < 0) return;
        // One line at a time, as the pen draws them: in XOR a shared vertex toggles twice.
        pixman_box32_t limit;
        if (!DrawingLimit(port, limit)) return;
        // The outline stays open unless its last point repeats the first, and a single point draws
        // nothing. The filling verbs close it in PolygonRegion.
        for (size_t i = 1; i < pts.size(); ++i)
            FillRegion(port, LineRegion(pts[i - 1], pts[i], port->pnSize, &limit), port->pnPat, port->pnMode);
        return;
    }
    if (port->pnVis < 0) return;
    pixman_box32_t limit;
    if (!DrawingLimit(port, limit)) return;
    DrawRegionVerb(port, verb, PolygonRegion(pts, &limit), pat);
}

}  // namespace
}  // namespace qd::detail

using namespace qd::detail;

void FrameRect(const Rect* r) { DoShape(Verb::Frame, kShapeRect, r, 0, 0, nullptr); }
void PaintRect(const Rect* r) { DoShape(Verb::Paint, kShapeRect, r, 0, 0, nullptr); }
void EraseRect(const Rect* r) { DoShape(Verb::Erase, kShapeRect, r, 0, 0, nullptr); }
void InvertRect(const Rect* r) { DoShape(Verb::Invert, kShapeRect, r, 0, 0, nullptr); }
void FillRect(const Rect* r, const Pattern* pat) { DoShape(Verb::Fill, kShapeRect, r, 0, 0, pat); }
void FrameOval(const Rect* r) { DoShape(Verb::Frame, kShapeOval, r, 0, 0, nullptr); }
void PaintOval(const Rect* r) { DoShape(Verb::Paint, kShapeOval, r, 0, 0, nullptr); }
void EraseOval(const Rect* r) { DoShape(Verb::Erase, kShapeOval, r, 0, 0, nullptr); }
void InvertOval(const Rect* r) { DoShape(Verb::Invert, kShapeOval, r, 0, 0, nullptr); }
void FillOval(const Rect* r, const Pattern* pat) { DoShape(Verb::Fill, kShapeOval, r, 0, 0, pat); }
void FrameRoundRect(const Rect* r, SInt16 w, SInt16 h) { DoShape(Verb::Frame, kShapeRRect, r, w, h, nullptr); }
void PaintRoundRect(const Rect* r, SInt16 w, SInt16 h) { DoShape(Verb::Paint, kShapeRRect, r, w, h, nullptr); }
void EraseRoundRect(const Rect* r, SInt16 w, SInt16 h) { DoShape(Verb::Erase, kShapeRRect, r, w, h, nullptr); }
void InvertRoundRect(const Rect* r, SInt16 w, SInt16 h) { DoShape(Verb::Invert, kShapeRRect, r, w, h, nullptr); }
void FillRoundRect(const Rect* r, SInt16 w, SInt16 h, const Pattern* pat) { DoShape(Verb::Fill, kShapeRRect, r, w, h, pat); }
void FrameArc(const Rect* r, SInt16 s, SInt16 a) { DoShape(Verb::Frame, kShapeArc, r, s, a, nullptr); }
void PaintArc(const Rect* r, SInt16 s, SInt16 a) { DoShape(Verb::Paint, kShapeArc, r, s, a, nullptr); }
void EraseArc(const Rect* r, SInt16 s, SInt16 a) { DoShape(Verb::Erase, kShapeArc, r, s, a, nullptr); }
void InvertArc(const Rect* r, SInt16 s, SInt16 a) { DoShape(Verb::Invert, kShapeArc, r, s, a, nullptr); }
void FillArc(const Rect* r, SInt16 s, SInt16 a, const Pattern* pat) { DoShape(Verb::Fill, kShapeArc, r, s, a, pat); }
void FillCRect(const Rect* r, PixPatHandle) { DoShape(Verb::Fill, kShapeRect, r, 0, 0, GetBlackPat()); }

void FrameRgn(RgnHandle rgn) { DoRgn(Verb::Frame, rgn, nullptr); }
void PaintRgn(RgnHandle rgn) { DoRgn(Verb::Paint, rgn, nullptr); }
void EraseRgn(RgnHandle rgn) { DoRgn(Verb::Erase, rgn, nullptr); }
void InvertRgn(RgnHandle rgn) { DoRgn(Verb::Invert, rgn, nullptr); }
void FillRgn(RgnHandle rgn, const Pattern* pat) { DoRgn(Verb::Fill, rgn, pat); }

// Passes the line to whichever recordings are open, draws it if the pen is visible, and moves the
// pen in either case, so that hidden lines still connect.
void LineTo(SInt16 h, SInt16 v)
{
    GrafPtr port = CurrentPort();
    if (!port) return;
    Point from = port->pnLoc, to{v, h};
    if (port->picSave) PictRecordLine(port, from, to);
    if (port->rgnSave) RecordRegionLine(port, from, to);
    if (port->polySave && *port->polySave) {
        Handle ph = reinterpret_cast<Handle>(port->polySave);
        SInt32 n = ((**port->polySave).polySize - 10) / 4;
        // The first line stores its start and its end, 18 bytes in all; later lines add just their
        // end.
        SInt32 add = n == 0 ? 2 : 1;
        SetHandleSize(ph, 10 + 4 * (n + add));
        // Points are written only if the handle grew. They are reached through the handle again,
        // because resizing may have moved the block.
        if (MemError() == noErr) {
            if (n == 0) (**port->polySave).polyPoints[n++] = from;
            (**port->polySave).polyPoints[n++] = to;
            (**port->polySave).polySize = static_cast<SInt16>(10 + 4 * n);
        }
    }
    pixman_box32_t limit;
    if (port->pnVis >= 0 && DrawingLimit(port, limit))
        FillRegion(port, LineRegion(from, to, port->pnSize, &limit), port->pnPat, port->pnMode);
    port->pnLoc = to;
}

PolyHandle OpenPoly()
{
    GrafPtr port = CurrentPort();
    if (!port) return nullptr;
    // Starts as a bare header that LineTo extends. The caller gets the same handle that the port
    // is filling, and frees it with KillPoly.
    Handle h = NewHandleClear(10);
    if (!h) return nullptr;
    auto poly = reinterpret_cast<PolyHandle>(h);
    (**poly).polySize = 10;
    port->polySave = poly;
    // Hidden so that lines define the polygon without being drawn; ClosePoly shows the pen again.
    HidePen();
    return poly;
}

void ClosePoly()
{
    GrafPtr port = CurrentPort();
    if (!port || !port->polySave) return;
    PolyHandle poly = port->polySave;
    // Lines drawn from now on no longer add to the polygon.
    port->polySave = nullptr;
    ShowPen();
    SInt32 n = ((**poly).polySize - 10) / 4;
    Rect bb{};
    for (SInt32 i = 0; i < n; ++i) {
        Point p = (**poly).polyPoints[i];
        // The box starts at the first point; starting from zero would always include the origin. A
        // polygon without points keeps an empty box.
        if (i == 0) bb = Rect{p.v, p.h, p.v, p.h};
        bb.top = std::min(bb.top, p.v);
        bb.left = std::min(bb.left, p.h);
        bb.bottom = std::max(bb.bottom, p.v);
        bb.right = std::max(bb.right, p.h);
    }
    (**poly).polyBBox = bb;
}

void KillPoly(PolyHandle poly)
{
    if (poly) DisposeHandle(reinterpret_cast<Handle>(poly));
}

void OffsetPoly(PolyHandle poly, SInt16 dh, SInt16 dv)
{
    if (!poly || !*poly) return;
    SInt32 n = ((**poly).polySize - 10) / 4;
    for (SInt32 i = 0; i < n; ++i) {
        (**poly).polyPoints[i].h = static_cast<SInt16>((**poly).polyPoints[i].h + dh);
        (**poly).polyPoints[i].v = static_cast<SInt16>((**poly).polyPoints[i].v + dv);
    }
    // The stored box moves with the points, as it is not worked out again after ClosePoly.
    OffsetRect(&(**poly).polyBBox, dh, dv);
}

void MapPoly(PolyHandle poly, const Rect* srcRect, const Rect* dstRect)
{
    if (!poly || !*poly) return;
    SInt32 n = ((**poly).polySize - 10) / 4;
    for (SInt32 i = 0; i < n; ++i) MapPt(&(**poly).polyPoints[i], srcRect, dstRect);
    // The box is mapped by the same pair of rectangles, so it keeps pace with the points.
    MapRect(&(**poly).polyBBox, srcRect, dstRect);
}

void FramePoly(PolyHandle poly) { DoPoly(Verb::Frame, poly, nullptr); }
void PaintPoly(PolyHandle poly) { DoPoly(Verb::Paint, poly, nullptr); }
void ErasePoly(PolyHandle poly) { DoPoly(Verb::Erase, poly, nullptr); }
void InvertPoly(PolyHandle poly) { DoPoly(Verb::Invert, poly, nullptr); }
void FillPoly(PolyHandle poly, const Pattern* pat) { DoPoly(Verb::Fill, poly, pat); }
