#include "platform/framework/LStaticText.h"


#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextDrawing.h"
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

    // Lines end at carriage returns and wherever the frame's width is full, as the themed
    // static text does: a message box sized for its lines shows all of them.
    UTextDrawing::DrawWithJustification(reinterpret_cast<const char*>(mTitle + 1), mTitle[0], frame, just);
}
