#include "platform/framework/FrameworkStrings.h"

#include "platform/core/PascalString.h"

namespace framework {

void GetIndexedString(Str255 outString, ResIDT, SInt16)
{
    // Filled from the string lists once the Resource Manager is linked in.
    outString[0] = 0;
}

void CopyString(StringPtr outString, ConstStringPtr inString) { pstr::Copy(outString, inString); }

}  // namespace framework
