#include "PowerPlantLibX/Utilities/CRatio.h"

#include <cmath>
#include <limits>

SInt32 CRatio::TruncateToInt32(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<SInt32>::max())) return std::numeric_limits<SInt32>::max();
    if (value <= static_cast<double>(std::numeric_limits<SInt32>::min())) return std::numeric_limits<SInt32>::min();
    return static_cast<SInt32>(value);
}

CRatio::CRatio(double numerator, SInt32 denominator)
    : mNumerator(TruncateToInt32(numerator)), mDenominator(denominator)
{
}

CRatio::CRatio(SInt32 numerator, double denominator)
    : mNumerator(numerator), mDenominator(TruncateToInt32(denominator))
{
}

SInt32 CRatio::ToInteger() const
{
    if (mDenominator == 0) return 0;
    SInt64 n = mNumerator;
    SInt64 d = mDenominator;
    // A negative denominator is moved to the numerator so that halves still round away from zero.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const SInt64 half = d / 2;
    const SInt64 q = (n > 0 ? n + half : n - half) / d;
    if (q > std::numeric_limits<SInt32>::max()) return std::numeric_limits<SInt32>::max();
    if (q < std::numeric_limits<SInt32>::min()) return std::numeric_limits<SInt32>::min();
    return static_cast<SInt32>(q);
}
