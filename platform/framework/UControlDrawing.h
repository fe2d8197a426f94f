#pragma once
// The look of the framework's themed controls, drawn with QuickDraw in the focused port.

#include "platform/core/MacTypes.h"

namespace ucontrol {

struct Look {
    bool enabled = true;
    bool active = true;
    bool pressed = false;
};

void DrawPushButton(const Rect& inFrame, ConstStringPtr inTitle, const Look& inLook, bool inDefault);
void DrawBevel(const Rect& inFrame, const Look& inLook, bool inOn);
void DrawCheckMark(const Rect& inFrame, ConstStringPtr inTitle, const Look& inLook, SInt32 inValue, bool inRadio);
void DrawPopup(const Rect& inFrame, ConstStringPtr inTitle, SInt16 inTitleWidth, ConstStringPtr inItemText,
               const Look& inLook);
// Parts of a scroll bar: 20 up/left arrow, 21 down/right arrow, 22 page up, 23 page down, 129 thumb.
void DrawScrollBar(const Rect& inFrame, bool inVertical, SInt32 inValue, SInt32 inMin, SInt32 inMax,
                   SInt32 inViewSize, const Look& inLook, SInt16 inPressedPart);
Rect ScrollBarThumb(const Rect& inFrame, bool inVertical, SInt32 inValue, SInt32 inMin, SInt32 inMax,
                    SInt32 inViewSize);
SInt16 ScrollBarPart(const Rect& inFrame, bool inVertical, SInt32 inValue, SInt32 inMin, SInt32 inMax,
                     SInt32 inViewSize, Point inPoint);
void DrawSlider(const Rect& inFrame, bool inVertical, SInt32 inValue, SInt32 inMin, SInt32 inMax, const Look& inLook);
// The title in the current text settings, centred vertically, with a justification.
void DrawTitle(const Rect& inBox, ConstStringPtr inTitle, SInt16 inJustification, bool inDimmed);

inline constexpr SInt16 kScrollBarWidth = 15;

}  // namespace ucontrol
