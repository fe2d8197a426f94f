#pragma once
// Logical <-> device coordinates for a zoom (percent), a device resolution and a logical unit
// (units per inch). Every conversion rounds through CRatio.

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "platform/core/MacTypes.h"
#include "platform/framework/FrameworkTypes.h"

class CScaler {
public:
    CScaler() = default;
    CScaler(const CScaler&) = default;
    CScaler& operator=(const CScaler&) = default;
    virtual ~CScaler();

    virtual void SetScale(double percent) { mScale = percent; }
    virtual void SetDPI(SInt32 dpi) { mDPI = dpi; }
    virtual void SetUnitDPI(SInt16 unitDPI) { mUnitDPI = unitDPI; }

    virtual SInt16 ToDevice(SInt16 value) const;
    virtual SInt32 ToDevice(SInt32 value) const;
    virtual void ToDevice(const Point& logical, Point& device) const;
    // The origin is converted and the size scaled on its own, so equal sizes stay equal.
    virtual void ToDevice(const Rect& logical, Rect& device) const;
    virtual void ToDevice(const SPoint32& logical, Point& device) const;
    virtual void ToDevice(const SRect32& logical, Rect& device) const;

    virtual SInt16 ToLogical(SInt16 value) const;
    virtual SInt32 ToLogical(SInt32 value) const;
    virtual void ToLogical(const Point& device, Point& logical) const;
    // Each edge on its own.
    virtual void ToLogical(const Rect& device, Rect& logical) const;
    virtual void ToLogical(const Point& device, SPoint32& logical) const;
    virtual void ToLogical(const Rect& device, SRect32& logical) const;

    // Any other 32-bit point or rectangle of the same fields (the editing code's logical
    // ones) converts as SPoint32 and SRect32 do.
    template <class P>
        requires requires(P p) { p.h; p.v; sizeof(p.h) == 4; }
    void ToDevice(const P& logical, Point& device) const
    {
        ToDevice(SPoint32{static_cast<SInt32>(logical.h), static_cast<SInt32>(logical.v)}, device);
    }
    template <class R>
        requires requires(R r) { r.left; r.top; r.right; r.bottom; }
    void ToDevice(const R& logical, Rect& device) const
    {
        ToDevice(SRect32{logical.left, logical.top, logical.right, logical.bottom}, device);
    }
    template <class P>
        requires requires(P p) { p.h; p.v; p.Set(0, 0); }
    void ToLogical(const Point& device, P& logical) const
    {
        SPoint32 p;
        ToLogical(device, p);
        logical.Set(p.h, p.v);
    }
    template <class R>
        requires requires(R r) { r.left; r.top; r.right; r.bottom; r.Set(0, 0, 0, 0); }
    void ToLogical(const Rect& device, R& logical) const
    {
        SRect32 r;
        ToLogical(device, r);
        logical.Set(r.left, r.top, r.right, r.bottom);
    }

    double GetScale() const { return mScale; }
    SInt32 GetDPI() const { return mDPI; }
    SInt32 GetUnitDPI() const { return mUnitDPI; }

    bool operator==(const CScaler& other) const
    {
        return mScale == other.mScale && mDPI == other.mDPI && mUnitDPI == other.mUnitDPI;
    }

    // trunc(dpi x scale) : (unit dpi x 100), and its inverse.
    CRatio DeviceRatio() const;
    CRatio LogicalRatio() const;

    // Device edge pair (origin, origin + extent) from a logical one.
    static void ToDeviceSpan(const CRatio& r, SInt32 start, SInt32 end, SInt32& outStart, SInt32& outEnd);

private:
    double mScale = 100.0;
    SInt32 mDPI = 72;
    SInt32 mUnitDPI = 72;
};
