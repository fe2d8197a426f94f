/*
 * Looks up a scanner code's message when the exception is made.
 */
#include "PowerPlantLibX/TWAIN/XTwain.h"

#include "platform/resources/Resources.h"

SInt16 XTwain::MessageIndex(UInt16 inCode)
{
    if (inCode >= 1 && inCode <= 12) return static_cast<SInt16>(inCode);
    // These follow as items 15 to 18: 0x8001 - 0x7FF1 = 16.
    if (inCode >= 0x8000 && inCode <= 0x8003) return static_cast<SInt16>(inCode - 0x7FF1);
    // Other codes share the first message.
    return 1;
}

XTwain::XTwain(UInt16 inCode) : mCode(inCode)
{
    Str255 text;
    GetIndString(text, kTwainStrings, MessageIndex(inCode));
    SetMessage(text);
}
