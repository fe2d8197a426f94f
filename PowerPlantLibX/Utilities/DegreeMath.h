#pragma once
// Cosine and sine of whole degrees, exact at the common angles, and rounding halves away from
// zero.

#include "platform/core/MacTypes.h"

double DegCos(SInt32 degrees);
double DegSin(SInt32 degrees);
// radians x 180 / pi, truncated toward zero.
SInt32 Rad2Deg(double radians);
// x + 0.5 for x >= 0, else x - 0.5; truncating the result rounds halves away from zero.
inline double RoundOff(double x) { return x >= 0 ? x + 0.5 : x - 0.5; }
