#pragma once
// An exact fraction with one rounding rule: halves away from zero, 0 for a zero denominator.
// Products and sums are formed in 64 bits, so unit conversions at high resolutions and zooms
// never overflow on the way.

#include "platform/core/MacTypes.h"

class CRatio {
public:
    CRatio() = default;
    // 16-bit values take this form too (a separate 16-bit one would make mixed calls ambiguous).
    CRatio(SInt32 numerator, SInt32 denominator) : mNumerator(numerator), mDenominator(denominator) {}
    // A double is truncated toward zero to a 32-bit integer (clamped to its range).
    CRatio(double numerator, SInt32 denominator);
    CRatio(SInt32 numerator, double denominator);

    void set(SInt32 numerator, SInt32 denominator)
    {
        mNumerator = numerator;
        mDenominator = denominator;
    }

    SInt64 numerator() const { return mNumerator; }
    SInt64 denominator() const { return mDenominator; }

    // (k x n) : d
    CRatio operator*(SInt32 k) const { return Make(k * mNumerator, mDenominator); }
    friend CRatio operator*(SInt32 k, const CRatio& r) { return r * k; }
    // (k x d + n) : d
    friend CRatio operator+(SInt32 k, const CRatio& r) { return Make(k * r.mDenominator + r.mNumerator, r.mDenominator); }

    // Rounded half away from zero, clamped to 32 bits; 0 when the denominator is 0.
    SInt32 ToInteger() const;

    static SInt32 TruncateToInt32(double value);

private:
    static CRatio Make(SInt64 n, SInt64 d)
    {
        CRatio r;
        r.mNumerator = n;
        r.mDenominator = d;
        return r;
    }

    SInt64 mNumerator = 0;
    SInt64 mDenominator = 1;
};
