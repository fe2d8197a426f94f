/*
 * Looks up string list items and copies Pascal strings for the framework.
 */
#include "platform/framework/FrameworkStrings.h"

#include "platform/core/PascalString.h"
#include "platform/resources/Resources.h"

namespace framework {

void GetIndexedString(Str255 outString, ResIDT inListID, SInt16 inIndex)
{
    // Emptied first, so the result is defined even if the look-up writes nothing.
    outString[0] = 0;
    GetIndString(outString, inListID, inIndex);
}

void CopyString(StringPtr outString, ConstStringPtr inString) { pstr::Copy(outString, inString); }

}  // namespace framework
