#pragma once
// 32-bit to 16-bit coordinate helpers: frames and images are 32-bit, QuickDraw rectangles 16-bit.

#include <algorithm>

#include "platform/core/MacTypes.h"

namespace framework {

// The reach of a QuickDraw port. Every place, size and scroll value that a pane or view record
// read from a file or resource brings must lie within it (a record outside it is damaged), so
// that the sums the framework forms of them stay far from 32-bit overflow however views nest
// and zoom, and what was read can be drawn.
inline constexpr SInt32 kMinRecordCoordinate = -32768;
inline constexpr SInt32 kMaxRecordCoordinate = 32767;

inline bool IsRecordCoordinate(SInt32 inValue)
{
    return inValue >= kMinRecordCoordinate && inValue <= kMaxRecordCoordinate;
}

inline SInt16 Clamp16(SInt32 inValue)
{
    return static_cast<SInt16>(std::clamp<SInt32>(inValue, -32768, 32767));
}

inline Rect MakeRect(SInt32 left, SInt32 top, SInt32 right, SInt32 bottom)
{
    return Rect{Clamp16(top), Clamp16(left), Clamp16(bottom), Clamp16(right)};
}

inline bool IsEmptyRect(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }

inline Rect Intersect(const Rect& a, const Rect& b)
{
    Rect r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
    if (IsEmptyRect(r)) r = Rect{};
    return r;
}

inline Rect Offset(Rect r, SInt32 dh, SInt32 dv)
{
    return MakeRect(r.left + dh, r.top + dv, r.right + dh, r.bottom + dv);
}

}  // namespace framework
