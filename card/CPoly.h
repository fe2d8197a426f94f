#pragma once

#include "platform/qd/QuickDraw.h"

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
