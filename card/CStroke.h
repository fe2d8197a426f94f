#pragma once
// Outlines held as strokes (start, line-to and cubic Bezier points in logical coordinates),
// transformers that map every point of a stroke, and rotation about a centre by whole degrees.

#include "PowerPlantLibX/Array/CTArray.h"
#include "card/SLogPoint.h"
#include "platform/qd/QuickDraw.h"

class CScaler;

// Owns a toolbox polygon (null when empty): disposed when replaced and when it goes.
class CPoly {
public:
    // Points a polygon's 16-bit size word can count.
    static constexpr SInt32 kMaxPoints = (0x7FFF - 10) / 4;

    CPoly() = default;
    virtual ~CPoly();
    CPoly(const CPoly&) = delete;
    CPoly& operator=(const CPoly&) = delete;

    void SetHandle(PolyHandle poly);
    PolyHandle GetHandle() const { return mPoly; }
    // Framed with the current port's pen; nothing without a polygon.
    void Frame() const;
    // The bounds of the points, (0, 0, 0, 0) without any.
    void RecalcBBox();

private:
    PolyHandle mPoly = nullptr;
};

enum EPointType : SInt32 {
    kPointStart = 0,   // move to
    kPointLineTo = 1,
    kPointBezier = 2,  // two control points and an end point, in groups of three
};

struct SStrokeRec {
    SLogPoint pt;
    SInt32 type;  // an EPointType; negative values are skipped when flattening
};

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

class CTransformer {
public:
    virtual void TransformStroke(CStroke& s);
    virtual void TransformPoint(SLogPoint& p) = 0;
    virtual ~CTransformer();
};

// Turns points about a centre; with v growing downwards a positive angle turns clockwise.
class CRotator : public CTransformer {
public:
    CRotator() = default;
    explicit CRotator(SInt32 angle);
    CRotator(const CRotator&) = default;
    CRotator& operator=(const CRotator&) = default;

    void SetAngle(SInt32 degrees);
    void SetCenter(const SLogPoint& centre) { mCenter = centre; }
    SInt32 GetAngle() const { return mAngle; }
    const SLogPoint& GetCenter() const { return mCenter; }

    // Rounded halves away from zero.
    void TransformPoint(SLogPoint& p) override;

protected:
    void Rotated(const SLogPoint& p, double& h, double& v) const;

    SInt32 mAngle = 0;
    SLogPoint mCenter{0, 0};
    double mSine = 0.0;
    double mCosine = 1.0;
};

// The same turn, rounded down.
class CFloorRotator : public CRotator {
public:
    explicit CFloorRotator(SInt32 angle) : CRotator(angle) {}
    void TransformPoint(SLogPoint& p) override;
};
