#pragma once
// String look-ups the framework makes for menu wording and titles.

#include "platform/framework/FrameworkTypes.h"

namespace framework {

// Item inIndex (1-based) of string list inListID; empty when the list or item is missing.
void GetIndexedString(Str255 outString, ResIDT inListID, SInt16 inIndex);
void CopyString(StringPtr outString, ConstStringPtr inString);

}  // namespace framework
