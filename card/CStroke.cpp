/*
 * Collects typed points in logical coordinates and turns them into a QuickDraw polygon. Draw calls
 * MakePoly, which calls Flatten, and Flatten feeds a PolyWriter that appends to one point array.
 * Line points go through Put, while four gathered curve points go through Segment, which samples
 * the cubic. ToDevice replaces the stored coordinates, so it has to run before flattening if the
 * polygon is wanted in device units.
 */
#include "card/CStroke.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "PowerPlantLibX/Headers/UFailure.h"
#include "PowerPlantLibX/Utilities/CScaler.h"
#include "platform/core/MacMemory.h"

namespace {

struct BezierWeights {
    double w[4];
};

// Bernstein weights for t = i / 50.
const BezierWeights* BezierTable()
{
    // The table is filled on the first call and shared by later ones, so Segment pays for the
    // products once.
    static const auto* sTable = [] {
        static BezierWeights table[50];
        for (int i = 0; i < 50; ++i) {
            const double t = i / 50.0;
            const double u = 1.0 - t;
            // The four weights of a row add up to 1. Row 25, for t = 0.5, holds 0.125, 0.375,
            // 0.375 and 0.125.
            table[i] = {{u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t}};
        }
        return table;
    }();
    return sTable;
}

Point Cut(const SLogPoint& p)
{
    Point q;
    p.ToMacPoint(q);
    return q;
}

// Appends to an array owned by the caller, held by reference, so the array must outlive the
// writer.
class PolyWriter {
public:
    PolyWriter(CTArray<Point>& out, bool doubled) : mOut(out), mDoubled(doubled) {}

    // Drops a point equal to the last one in the array, whichever call wrote that one. The caller
    // decides on doubling here, because a start point goes in once even when line-to points go in
    // twice.
    void Put(const Point& p, bool twice)
    {
        if (mOut.GetCount() > 0 && mOut[static_cast<SInt32>(mOut.GetCount()) - 1] == p) return;
        mOut.Add(p);
        if (twice) mOut.Add(p);
    }

    // Expects q[0] to be in the output already, written by Put or as the end of the previous
    // curve, so sampling begins at row 1. The end point is written from q[3] itself instead of
    // being computed, so the next segment joins on exactly.
    void Segment(const Point (&q)[4])
    {
        const BezierWeights* table = BezierTable();
        Point last{-32768, -32768};
        for (int j = 1; j < 50; ++j) {
            double h = 0, v = 0;
            for (int k = 0; k < 4; ++k) {
                // As the weights add up to 1, the 0.5 survives whole and makes the floor below
                // round to the nearest integer. With h values 0, 0, 0, 5 in row 25 the sum is
                // 0.625 + 0.5 = 1.125, which gives 1. Floor also treats negative coordinates like
                // positive ones, where a plain cast would cut toward zero.
                h += (q[k].h + 0.5) * table[j].w[k];
                v += (q[k].v + 0.5) * table[j].w[k];
            }
            Point p;
            p.h = static_cast<SInt16>(std::floor(h));
            p.v = static_cast<SInt16>(std::floor(v));
            if (!(p == last)) Write(p);
            last = p;
        }
        if (!(q[3] == last)) Write(q[3]);
    }

private:
    void Write(const Point& p)
    {
        mOut.Add(p);
        if (mDoubled) mOut.Add(p);
    }

    CTArray<Point>& mOut;
    bool mDoubled;
};

}  // namespace

CStroke::~CStroke() = default;

void CStroke::Add(SInt32 h, SInt32 v, SInt32 type)
{
    SStrokeRec r;
    r.pt.Set(h, v);
    r.type = type;
    mPoints.Add(r);
}

// The points are appended, so any already in the stroke stay in front of the rectangle.
void CStroke::MakeRectStroke(const SLogRect& r)
{
    Add(r.left, r.top, kPointStart);
    Add(r.right, r.top, kPointLineTo);
    Add(r.right, r.bottom, kPointLineTo);
    Add(r.left, r.bottom, kPointLineTo);
    Add(r.left, r.top, kPointLineTo);
}

void CStroke::GetEncloseRect(SLogRect& out) const
{
    if (mPoints.GetCount() == 0) {
        out.Set(0, 0, 0, 0);
        return;
    }
    const SLogPoint& first = mPoints[0].pt;
    // Starting from the first point, not from zeros, keeps the origin out of the result when the
    // stroke lies away from it.
    out.Set(first.h, first.v, first.h, first.v);
    for (UInt32 i = 1; i < mPoints.GetCount(); ++i) {
        const SLogPoint& p = mPoints[static_cast<SInt32>(i)].pt;
        out.Set(std::min(out.left, p.h), std::min(out.top, p.v), std::max(out.right, p.h),
                std::max(out.bottom, p.v));
    }
}

// Overwrites the points in place and leaves their types alone. A second call would scale
// coordinates that are already device ones.
void CStroke::ToDevice(const CScaler& scaler)
{
    for (UInt32 i = 0; i < mPoints.GetCount(); ++i) {
        SLogPoint& p = mPoints[static_cast<SInt32>(i)].pt;
        SPoint32 logical;
        logical.h = p.h;
        logical.v = p.v;
        Point device;
        scaler.ToDevice(logical, device);
        p.Set(device.h, device.v);
    }
}

void CStroke::Flatten(CTArray<Point>& out, bool doubled) const
{
    PolyWriter writer(out, doubled);
    Point bezier[4] = {};
    // k is the slot of the next curve point, and slot 0 holds the current position. After a start,
    // three curve points fill slots 1 to 3, the third triggers Segment, and k returns to 1 so that
    // three more continue from the same end. A start or line-to in between discards the control
    // points gathered so far, and a curve left unfinished at the end writes nothing.
    int k = 0;
    for (UInt32 i = 0; i < mPoints.GetCount(); ++i) {
        const SStrokeRec& r = mPoints[static_cast<SInt32>(i)];
        if (r.type == kPointStart || r.type == kPointLineTo) {
            const Point p = Cut(r.pt);
            writer.Put(p, doubled && r.type == kPointLineTo);
            bezier[0] = p;
            k = 1;
        } else if (r.type == kPointBezier) {
            bezier[k] = Cut(r.pt);
            if (k < 3) {
                ++k;
            } else {
                writer.Segment(bezier);
                bezier[0] = bezier[3];
                k = 1;
            }
        }
    }
}

void CStroke::MakePoly(CPoly& poly, bool doubled) const
{
    CTArray<Point> points;
    Flatten(points, doubled);
    // The polygon's size word is 16 bits: a stroke that flattens to more points stops there.
    SInt32 count = std::min<SInt32>(static_cast<SInt32>(points.GetCount()), CPoly::kMaxPoints);
    // Space for one point is kept even when count is 0, while polySize below then still says 10.
    const Size bytes = static_cast<Size>(offsetof(Polygon, polyPoints) + sizeof(Point) * std::max<SInt32>(count, 1));
    Handle h = NewHandleClear(bytes);
    // The fallback keeps the thrown code from being noErr when the allocation fails without
    // MemError reporting it.
    if (!h) ThrowErrorCode(MemError() != noErr ? static_cast<SInt32>(MemError()) : static_cast<SInt32>(memFullErr));
    auto polyHandle = reinterpret_cast<PolyHandle>(h);
    Polygon& p = **polyHandle;
    // The header takes 10 bytes, 2 for the size and 8 for the bounding box, and each point 4. Five
    // points give 30.
    p.polySize = static_cast<SInt16>(10 + 4 * count);
    for (SInt32 i = 0; i < count; ++i) p.polyPoints[i] = points[i];
    poly.SetHandle(polyHandle);
    // The block was allocated cleared, so its bounding box is all zero until it is computed from
    // the points copied above.
    poly.RecalcBBox();
}

void CStroke::Draw(bool doubled) const
{
    CPoly poly;
    MakePoly(poly, doubled);
    poly.Frame();
}
