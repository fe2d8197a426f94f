/*
 * Paces an animated outline by the tick count. Drawing belongs between a BeginMarch that answered
 * true and its EndMarch.
 */
#include "platform/framework/LMarchingAnts.h"

#include "platform/core/Ticks.h"
#include "platform/qd/QuickDraw.h"

LMarchingAnts::LMarchingAnts(UInt32 inInterval) : mInterval(inInterval)
{
    MakePattern(0, mPattern);
    // Set back by one interval so that the first BeginMarch need not wait.
    mLastTicks = TickCount() - inInterval;
}

void LMarchingAnts::MakePattern(UInt8 inPhase, Pattern& outPattern)
{
    // Diagonal stripes four pixels wide that move one pixel a step.
    for (int row = 0; row < 8; ++row) {
        const UInt8 base = 0xF0;
        const int shift = (row + inPhase) & 7;
        // Rotates the byte right: a shift of 5 gives 0x07 | 0x80 = 0x87.
        outPattern.pat[row] = static_cast<UInt8>((base >> shift) | (base << (8 - shift)));
    }
}

Boolean LMarchingAnts::BeginMarch()
{
    const UInt32 now = TickCount();
    if (now - mLastTicks < mInterval) return false;
    mLastTicks = now;
    GetPenState(&mSavedPen);
    MakePattern(mPhase, mPattern);
    PenPat(&mPattern);
    mMarching = true;
    return true;
}

void LMarchingAnts::EndMarch()
{
    // Without a march under way, mSavedPen is stale.
    if (!mMarching) return;
    mPhase = static_cast<UInt8>((mPhase + 1) & 7);
    SetPenState(&mSavedPen);
    mMarching = false;
}
