#pragma once
struct SLogRect;

// The extent of everything an object draws, movable and resizable as a whole.
class IDOEncloseBounds {
public:
    virtual void Offset(long inDH, long inDV) = 0;
    virtual void ResizeTo(long inWidth, long inHeight) = 0;
    virtual void GetRect(SLogRect& outRect) = 0;

protected:
    ~IDOEncloseBounds() = default;
};
