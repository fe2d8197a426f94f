#pragma once
struct SLogRect;

// The rectangle the object's own coordinates refer to.
class IDOCoordinateBounds {
public:
    virtual void GetCoordinateRect(SLogRect& outRect) = 0;

protected:
    ~IDOCoordinateBounds() = default;
};
