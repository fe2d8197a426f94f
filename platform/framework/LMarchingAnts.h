#pragma once
// The moving dotted pattern of a selection outline: BeginMarch answers whether enough ticks
// have passed to draw the next step and sets the pen to the pattern's present phase; EndMarch
// moves the phase on and gives the pen back.

#include "platform/qd/QDTypes.h"

class LMarchingAnts {
public:
    explicit LMarchingAnts(UInt32 inInterval = 3);

    Boolean BeginMarch();
    void EndMarch();
    void Reset() { mPhase = 0; }
    const Pattern& GetPattern() const { return mPattern; }
    static void MakePattern(UInt8 inPhase, Pattern& outPattern);

private:
    UInt32 mInterval;
    UInt32 mLastTicks = 0;
    UInt8 mPhase = 0;
    Pattern mPattern{};
    PenState mSavedPen{};
    Boolean mMarching = false;
};
