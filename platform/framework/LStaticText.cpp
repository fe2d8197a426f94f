#include "platform/framework/LStaticText.h"

#include <algorithm>

#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

LStaticText::LStaticText(LStream* inStream) : LControlPane(inStream) { *inStream >> mJustification; }

LStaticText::LStaticText(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTraits)
    : LControlPane(inPaneInfo, msg_Nothing, 0, 0, 0, inTraits, inText)
{
}

void LStaticText::DrawSelf()
{
    StTextState saveText;
    StColorPenState savePen;
    const SInt16 traitsJust = ApplyTextTraits();
    Rect frame;
    CalcLocalFrameRect(frame);
    const SInt16 just = mJustification != teFlushLeft ? mJustification : traitsJust;
    if (!IsEnabled()) {
        const RGBColor dim{0x9999, 0x9999, 0x9999};
        RGBForeColor(&dim);
    }

    {
        FontInfo info;
        GetFontInfo(&info);
        SInt32 baseline = frame.top + info.ascent;
        const SInt32 lineHeight = info.ascent + info.descent + info.leading;
        // One line per carriage return, each justified in the frame.
        SInt32 start = 1;
        const SInt32 length = mTitle[0];
        while (start <= length && baseline - info.ascent < frame.bottom) {
            SInt32 end = start;
            while (end <= length && mTitle[end] != '\r') ++end;
            const SInt16 count = static_cast<SInt16>(end - start);
            const SInt32 width = TextWidth(mTitle, static_cast<SInt16>(start), count);
            SInt32 left = frame.left;
            if (just == teCenter) left = frame.left + (frame.right - frame.left - width) / 2;
            else if (just == teFlushRight) left = frame.right - width;
            MoveTo(static_cast<SInt16>(left), static_cast<SInt16>(baseline));
            if (count > 0) DrawText(mTitle, static_cast<SInt16>(start), count);
            baseline += lineHeight;
            start = end + 1;
        }
    }
}
