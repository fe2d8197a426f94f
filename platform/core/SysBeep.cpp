/*
 * Counts each beep atomically, then calls the installed handler if there is one; the duration
 * plays no part.
 */
#include "platform/core/SysBeep.h"

#include <atomic>

namespace {
std::atomic<SInt32> sCount{0};
std::function<void()> sHandler;
}  // namespace

void SysBeep(SInt16)
{
    ++sCount;
    if (sHandler) sHandler();
}

namespace sysbeep {
SInt32 Count() { return sCount.load(); }
void ResetCount() { sCount = 0; }
void SetHandler(std::function<void()> handler) { sHandler = std::move(handler); }
}  // namespace sysbeep
