/*
 * Answers ticks from a steady clock or from a settable counter; one atomic flag picks the source
 * for TickCount and Delay.
 */
#include "platform/core/Ticks.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point sStart = Clock::now();
std::atomic<bool> sManual{false};
std::atomic<UInt32> sManualTicks{0};

}  // namespace

UInt32 TickCount()
{
    if (sManual) return sManualTicks.load();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sStart).count();
    // Multiplying before dividing keeps part seconds: 1500 ms gives 90 ticks.
    return static_cast<UInt32>(elapsed * 60 / 1000);
}

void Delay(UInt32 numTicks, UInt32* finalTicks)
{
    if (sManual) {
        sManualTicks += numTicks;
    } else if (numTicks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(numTicks * 1000 / 60));
    }
    if (finalTicks) *finalTicks = TickCount();
}

namespace ticks {
void UseManualClock(UInt32 start)
{
    // The start value goes in before the flag, so manual mode never shows an older count.
    sManualTicks = start;
    sManual = true;
}
void UseRealClock() { sManual = false; }
void Advance(UInt32 numTicks) { sManualTicks += numTicks; }
bool IsManual() { return sManual; }
}  // namespace ticks
