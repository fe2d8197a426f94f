/*
 * Keeps the whole text in mFullText and works out the shown text from it again after each change
 * of text, frame or text traits, so a widened frame gets back what an earlier shortening cut.
 */
#include "widgets/CPathText.h"

#include "platform/core/PascalString.h"
#include "platform/framework/LGWorld.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"

CPathText::CPathText(LStream* inStream) : LStaticText(inStream)
{
    // mFullText is still empty here, so the text from the stream is fetched from the base class,
    // past this class's GetDescriptor.
    Str255 given;
    LControlPane::GetDescriptor(given);
    SetDescriptor(given);
}

StringPtr CPathText::GetDescriptor(Str255 outDescriptor) const
{
    pstr::Copy(outDescriptor, mFullText);
    return outDescriptor;
}

void CPathText::SetDescriptor(ConstStringPtr inDescriptor)
{
    pstr::Copy(mFullText, inDescriptor);
    SetShortenString();
}

void CPathText::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh)
{
    LStaticText::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    SetShortenString();
}

void CPathText::SetTextTraitsID(ResIDT inTextTraitsID)
{
    LStaticText::SetTextTraitsID(inTextTraitsID);
    SetShortenString();
}

void CPathText::SetShortenString()
{
    Str255 shown;
    pstr::Copy(shown, mFullText);
    {
        // Measuring needs a port with the pane's text; a scratch one leaves every other alone.
        LGWorld scratch(Rect{0, 0, 1, 1}, 32);
        if (scratch.BeginDrawing()) {
            UTextTraits::SetPortTextTraits(mTextTraitsID);
            TruncString(static_cast<SInt16>(mFrameSize.width - 1), shown, truncMiddle);
            scratch.EndDrawing();
        }
    }
    // This class's own SetDescriptor would overwrite mFullText with the shortened text and call
    // back here without end. If BeginDrawing failed, the text passed on is the whole one.
    LStaticText::SetDescriptor(shown);
}
