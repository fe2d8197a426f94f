/*
 * Converts coordinates by multiplying with an exact fraction and rounding at the end. The fraction
 * is built afresh from zoom, resolution and unit on each call, so a changed setting counts at
 * once. Device rectangles go through ToDeviceSpan; logical ones convert edge by edge.
 */
#include "PowerPlantLibX/Utilities/CScaler.h"

CScaler::~CScaler() = default;

CRatio CScaler::DeviceRatio() const
{
    // The percent stays in the numerator and is balanced by the 100 below: 72 dpi at 150 % in 72
    // units gives 10800 : 7200, and 5 becomes 7.5, rounded to 8.
    return CRatio(CRatio::TruncateToInt32(static_cast<double>(mDPI) * mScale), mUnitDPI * 100);
}

CRatio CScaler::LogicalRatio() const
{
    // A zoom that truncates to 0 makes the denominator 0, and the conversion then yields 0.
    return CRatio(mUnitDPI * 100, CRatio::TruncateToInt32(static_cast<double>(mDPI) * mScale));
}

void CScaler::ToDeviceSpan(const CRatio& r, SInt32 start, SInt32 end, SInt32& outStart, SInt32& outEnd)
{
    // The end is measured from the rounded start. At 150 %, 1..2 starts at 1.5, so 2, and ends at
    // 2 + 1.5 = 3.5, so 4; scaling the end alone would give 3.
    outStart = (start * r).ToInteger();
    outEnd = (outStart + (end - start) * r).ToInteger();
}

// Clamping covers 32 bits only, so the result must fit 16 bits before this cast.
SInt16 CScaler::ToDevice(SInt16 value) const { return static_cast<SInt16>(ToDevice(static_cast<SInt32>(value))); }
SInt32 CScaler::ToDevice(SInt32 value) const { return (value * DeviceRatio()).ToInteger(); }

void CScaler::ToDevice(const Point& logical, Point& device) const
{
    const CRatio r = DeviceRatio();
    device.h = static_cast<SInt16>((logical.h * r).ToInteger());
    device.v = static_cast<SInt16>((logical.v * r).ToInteger());
}

void CScaler::ToDevice(const Rect& logical, Rect& device) const
{
    const CRatio r = DeviceRatio();
    SInt32 top, bottom, left, right;
    ToDeviceSpan(r, logical.top, logical.bottom, top, bottom);
    ToDeviceSpan(r, logical.left, logical.right, left, right);
    device.top = static_cast<SInt16>(top);
    device.left = static_cast<SInt16>(left);
    device.bottom = static_cast<SInt16>(bottom);
    device.right = static_cast<SInt16>(right);
}

SInt16 CScaler::ToLogical(SInt16 value) const { return static_cast<SInt16>(ToLogical(static_cast<SInt32>(value))); }
SInt32 CScaler::ToLogical(SInt32 value) const { return (value * LogicalRatio()).ToInteger(); }

void CScaler::ToLogical(const Point& device, Point& logical) const
{
    const CRatio r = LogicalRatio();
    logical.h = static_cast<SInt16>((device.h * r).ToInteger());
    logical.v = static_cast<SInt16>((device.v * r).ToInteger());
}

void CScaler::ToLogical(const Rect& device, Rect& logical) const
{
    const CRatio r = LogicalRatio();
    // Rectangles that share a device edge still share it afterwards, but size can depend on
    // position: at 150 %, 0..1 gives 0..1 while 1..2 gives 1..1.
    logical.top = static_cast<SInt16>((device.top * r).ToInteger());
    logical.left = static_cast<SInt16>((device.left * r).ToInteger());
    logical.bottom = static_cast<SInt16>((device.bottom * r).ToInteger());
    logical.right = static_cast<SInt16>((device.right * r).ToInteger());
}

void CScaler::ToDevice(const SPoint32& logical, Point& device) const
{
    const CRatio r = DeviceRatio();
    device.h = static_cast<SInt16>((logical.h * r).ToInteger());
    device.v = static_cast<SInt16>((logical.v * r).ToInteger());
}

void CScaler::ToDevice(const SRect32& logical, Rect& device) const
{
    const CRatio r = DeviceRatio();
    SInt32 top, bottom, left, right;
    ToDeviceSpan(r, logical.top, logical.bottom, top, bottom);
    ToDeviceSpan(r, logical.left, logical.right, left, right);
    device.top = static_cast<SInt16>(top);
    device.left = static_cast<SInt16>(left);
    device.bottom = static_cast<SInt16>(bottom);
    device.right = static_cast<SInt16>(right);
}

void CScaler::ToLogical(const Point& device, SPoint32& logical) const
{
    const CRatio r = LogicalRatio();
    logical.h = (device.h * r).ToInteger();
    logical.v = (device.v * r).ToInteger();
}

void CScaler::ToLogical(const Rect& device, SRect32& logical) const
{
    const CRatio r = LogicalRatio();
    logical.top = (device.top * r).ToInteger();
    logical.left = (device.left * r).ToInteger();
    logical.bottom = (device.bottom * r).ToInteger();
    logical.right = (device.right * r).ToInteger();
}
