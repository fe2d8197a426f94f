#pragma once
#include <functional>

#include "platform/core/MacTypes.h"

void SysBeep(SInt16 duration);

namespace sysbeep {
// Beeps so far, for tests.
SInt32 Count();
void ResetCount();
// The back end may make the beep heard or seen.
void SetHandler(std::function<void()> handler);
}  // namespace sysbeep
