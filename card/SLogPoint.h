#pragma once
// 32-bit logical points and rectangles of the editing code, before a scaler maps them to
// device pixels. Rectangles are not kept normalised; left comes first.

#include "platform/core/MacTypes.h"

class LStream;

struct SLogRect;

struct SLogPoint {
    SLogPoint() = default;  // fields left unset
    SLogPoint(SInt32 inH, SInt32 inV) : h(inH), v(inV) {}

    void Set(SInt32 inH, SInt32 inV)
    {
        h = inH;
        v = inV;
    }
    SLogPoint& OffsetBy(SInt32 dh, SInt32 dv)
    {
        h += dh;
        v += dv;
        return *this;
    }
    SLogPoint& OffsetBy(const SLogPoint& d) { return OffsetBy(d.h, d.v); }
    friend bool operator==(const SLogPoint& a, const SLogPoint& b) { return a.h == b.h && a.v == b.v; }

    // Clamped into r, right and bottom included.
    SLogPoint& Shrink(const SLogRect& r);
    // Each coordinate cut to its low 16 bits.
    void ToMacPoint(Point& out) const;

    SInt32 h;
    SInt32 v;
};

struct SLogRect {
    SLogRect() = default;  // fields left unset
    SLogRect(SInt32 inLeft, SInt32 inTop, SInt32 inRight, SInt32 inBottom)
        : left(inLeft), top(inTop), right(inRight), bottom(inBottom)
    {
    }
    explicit SLogRect(const Rect& r) { FromMacRect(r); }
    SLogRect(const SLogPoint& topLeft, const SLogPoint& botRight)
        : left(topLeft.h), top(topLeft.v), right(botRight.h), bottom(botRight.v)
    {
    }

    void Set(SInt32 inLeft, SInt32 inTop, SInt32 inRight, SInt32 inBottom)
    {
        left = inLeft;
        top = inTop;
        right = inRight;
        bottom = inBottom;
    }
    void SetBounds(SInt32 inLeft, SInt32 inTop, SInt32 width, SInt32 height)
    {
        Set(inLeft, inTop, inLeft + width, inTop + height);
    }
    void FromMacRect(const Rect& r) { Set(r.left, r.top, r.right, r.bottom); }
    // Each edge cut to its low 16 bits.
    void ToMacRect(Rect& out) const;

    SInt32 Width() const { return right - left; }
    SInt32 Height() const { return bottom - top; }

    SLogRect& OffsetBy(SInt32 dh, SInt32 dv)
    {
        left += dh;
        right += dh;
        top += dv;
        bottom += dv;
        return *this;
    }
    friend bool operator==(const SLogRect&, const SLogRect&) = default;

    bool IsEmpty() const { return right - left <= 0 || bottom - top <= 0; }
    void Normalize();
    // Half-open: the right and bottom edges are outside.
    bool Contains(const SLogPoint& p) const { return left <= p.h && p.h < right && top <= p.v && p.v < bottom; }
    // Decided on a normalised copy of r, edges included.
    bool Contains(const SLogRect& r) const;
    void GetCenterPoint(SLogPoint& out) const { out.Set((left + right) / 2, (top + bottom) / 2); }
    SLogRect& operator|=(const SLogRect& other)
    {
        UnionRect(*this, other, *this);
        return *this;
    }

    static void UnionRect(const SLogRect& a, const SLogRect& b, SLogRect& out);
    static void CenteringRect(SLogRect& r, const SLogPoint& centre);
    // The largest size with src's proportions inside w x h, at src's top-left.
    static void FitSize(const SLogRect& src, SInt32 w, SInt32 h, SLogRect& out);
    // The smallest size with src's proportions that covers w x h, at src's top-left.
    static void CircumscribeSize(const SLogRect& src, SInt32 w, SInt32 h, SLogRect& out);
    static void FitRect(const SLogRect& src, const SLogRect& target, SLogRect& out);
    static void CircumscribeRect(const SLogRect& src, const SLogRect& target, SLogRect& out);

    SInt32 left;
    SInt32 top;
    SInt32 right;
    SInt32 bottom;
};

// Left, top, right, bottom as big-endian signed 32-bit integers.
LStream& operator<<(LStream& s, const SLogRect& r);
