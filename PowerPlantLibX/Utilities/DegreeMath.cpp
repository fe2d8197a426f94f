#include "PowerPlantLibX/Utilities/DegreeMath.h"

#include <cmath>
#include <numbers>

double DegCos(SInt32 degrees)
{
    // The angle is a 16-bit number of degrees, reduced to 0..359.
    const SInt32 a = ((static_cast<SInt16>(degrees) % 360) + 360) % 360;
    switch (a) {
    case 0: return 1.0;
    case 60:
    case 300: return 0.5;
    case 90:
    case 270: return 0.0;
    case 120:
    case 240: return -0.5;
    case 180: return -1.0;
    default: return std::cos(a * std::numbers::pi / 180.0);
    }
}

// Computed in 32 bits, so that the shift by 90 degrees never wraps a 16-bit angle.
double DegSin(SInt32 degrees)
{
    const SInt32 a = ((static_cast<SInt16>(degrees) % 360) + 360) % 360;
    return DegCos(a - 90);
}

SInt32 Rad2Deg(double radians) { return static_cast<SInt32>(radians * 180.0 / std::numbers::pi); }
