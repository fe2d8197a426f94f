#pragma once
// Outlines held as strokes: start, line-to and cubic Bezier points in logical coordinates.

#include "PowerPlantLibX/Array/CTArray.h"
#include "card/CPoly.h"
#include "card/SLogPoint.h"
#include "card/SStrokeRec.h"
#include "platform/qd/QuickDraw.h"

class CScaler;

class CStroke {
public:
    CStroke() = default;
    virtual ~CStroke();

    void Add(SInt32 h, SInt32 v, SInt32 type);
    SStrokeRec& GetStrokeRec(SInt32 i) { return mPoints[i]; }
    const SStrokeRec& GetStrokeRec(SInt32 i) const { return mPoints[i]; }
    SInt32 GetCount() const { return static_cast<SInt32>(mPoints.GetCount()); }

    // The closed outline: start at the top-left, clockwise, back to the top-left.
    void MakeRectStroke(const SLogRect& r);
    // (0, 0, 0, 0) without points; otherwise every point lies on or inside the edges.
    void GetEncloseRect(SLogRect& out) const;
    void ToDevice(const CScaler& scaler);

    // Flattened into polygon points (Bezier segments in 50 steps, consecutive duplicates
    // dropped; with doubled, line-to and curve points appear twice).
    void Flatten(CTArray<Point>& out, bool doubled) const;
    // The flattened stroke as a new polygon given to poly.
    void MakePoly(CPoly& poly, bool doubled) const;
    // MakePoly into a temporary polygon, framed with the current pen.
    void Draw(bool doubled) const;

private:
    CTArray<SStrokeRec> mPoints;
};
