/*
 * Gives access to an object's position and size one value at a time; the protected destructor
 * stops callers deleting the object through it.
 */
#pragma once
// An upright rectangle in logical units.
class IDORectShape {
public:
    virtual long GetLeft() = 0;
    virtual void SetLeft(long inLeft) = 0;
    virtual long GetTop() = 0;
    virtual void SetTop(long inTop) = 0;
    virtual long GetWidth() = 0;
    virtual void SetWidth(long inWidth) = 0;
    virtual long GetHeight() = 0;
    virtual void SetHeight(long inHeight) = 0;
    virtual bool GetKeepRatio() = 0;

protected:
    ~IDORectShape() = default;
};
