#pragma once
// Lengths, points and rectangles in tenths of a millimetre (a postcard is 1000 x 1480),
// converted to points (72 per inch) with the fixed ratio 72 / 254.

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "platform/core/MacTypes.h"

class CDeciMilli {
public:
    CDeciMilli() = default;
    CDeciMilli(SInt32 v) : value(v) {}

    static const CRatio& DMtoPointRatio();
    // value x 72 / 254, halves away from zero.
    SInt32 toPoint() const { return (value * DMtoPointRatio()).ToInteger(); }

    operator SInt32() const { return value; }

    SInt32 value = 0;
};

class CDMPoint {
public:
    CDMPoint() = default;
    CDMPoint(SInt32 inH, SInt32 inV) : h(inH), v(inV) {}
    void set(SInt32 inH, SInt32 inV)
    {
        h = inH;
        v = inV;
    }
    // Each coordinate cut to 16 bits.
    Point toPoint() const;
    friend bool operator==(const CDMPoint& a, const CDMPoint& b) { return a.h.value == b.h.value && a.v.value == b.v.value; }

    CDeciMilli h;
    CDeciMilli v;
};

// Left comes first, unlike a toolbox Rect.
class CDMRect {
public:
    CDMRect() = default;
    CDMRect(SInt32 inLeft, SInt32 inTop, SInt32 inRight, SInt32 inBottom)
        : left(inLeft), top(inTop), right(inRight), bottom(inBottom)
    {
    }
    void set(SInt32 inLeft, SInt32 inTop, SInt32 inRight, SInt32 inBottom)
    {
        left = inLeft;
        top = inTop;
        right = inRight;
        bottom = inBottom;
    }
    friend bool operator==(const CDMRect&, const CDMRect&) = default;

    SInt32 left = 0;
    SInt32 top = 0;
    SInt32 right = 0;
    SInt32 bottom = 0;
};
