#pragma once
// The platform's source chooser: a modal dialog listing the scanners, the current one chosen.

#include <vector>

#include "platform/scan/Twain.h"

namespace twain {

// The index of the chosen source, or -1 when the user cancelled.
int RunSourceChooser(const std::vector<TW_IDENTITY>& sources, int defaultIndex);

}  // namespace twain
