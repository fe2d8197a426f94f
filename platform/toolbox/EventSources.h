#pragma once
// How the other managers hand their events to WaitNextEvent. Internal to the toolbox.

#include <functional>

#include "platform/toolbox/Events.h"

namespace events::sources {

// Each answers whether it has an event of its kind; `remove` takes it.
using Source = std::function<bool(EventRecord& out, bool remove)>;
void SetActivateSource(Source source);   // activate and deactivate of windows
void SetUpdateSource(Source source);     // windows with a pending update region
void SetHighLevelSource(Source source);  // Apple events
// Maps a global point to the current port's local coordinates (GetMouse).
void SetGlobalToLocal(std::function<Point(Point)> mapper);

}  // namespace events::sources
