#pragma once
#include <functional>

#include "platform/core/MacTypes.h"

// Sixty ticks a second since start-up, from a monotonic clock.
UInt32 TickCount();
// Waits the given number of ticks (advancing the test clock when one is set).
void Delay(UInt32 numTicks, UInt32* finalTicks);

namespace ticks {
// Tests replace the clock: while a manual clock is set, TickCount answers its value and only
// Advance (or Delay) moves it.
void UseManualClock(UInt32 start = 0);
void UseRealClock();
void Advance(UInt32 numTicks);
bool IsManual();
}  // namespace ticks
