#pragma once
// Text traits ('Txtr' resources): font, size, style, justification, mode and colour for the port.

#include "platform/framework/FrameworkTypes.h"
#include "platform/qd/QDTypes.h"
#include "platform/toolbox/TextJustification.h"

// The layout of a 'Txtr' resource (big-endian): SInt16 size, SInt16 style, SInt16
// justification, SInt16 transfer mode, RGBColor colour, SInt16 font number, Str255 font name
// (when not empty it names the font and the number is ignored).
struct TextTraitsRecord {
    SInt16 size = 12;
    SInt16 style = 0;
    SInt16 justification = 0;  // teFlushDefault 0, teCenter 1, teFlushRight -1, teFlushLeft -2
    SInt16 mode = 1;           // srcOr
    RGBColor color{};
    SInt16 fontNumber = 0;
    Str255 fontName{};
};

inline constexpr ResIDT Txtr_SystemFont = 0;

class UTextTraits {
public:
    // Sets the current port's text and foreground colour from traits inID (0 or a missing
    // resource: the system font, 12 pixels, black); answers the justification.
    static SInt16 SetPortTextTraits(ResIDT inTextTraitsID);
    static void SetPortTextTraits(const TextTraitsRecord& inTraits);
    // Reads traits inID; false (and the defaults) when missing or damaged.
    static Boolean LoadTextTraits(ResIDT inTextTraitsID, TextTraitsRecord& outTraits);
};
