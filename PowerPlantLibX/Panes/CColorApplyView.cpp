/*
 * Reads a foreground and a background colour from the view resource and puts them into the port
 * whenever the view is focused or draws itself. Both paths go through ApplyForeAndBackColors, so a
 * changed colour shows at the next focus or drawing.
 */
#include "PowerPlantLibX/Panes/CColorApplyView.h"

#include "platform/framework/LStream.h"
#include "platform/qd/QuickDraw.h"

CColorApplyView::CColorApplyView(LStream* inStream) : CView(inStream)
{
    *inStream >> mForeColor.red >> mForeColor.green >> mForeColor.blue;
    *inStream >> mBackColor.red >> mBackColor.green >> mBackColor.blue;
}

void CColorApplyView::ApplyForeAndBackColors() const
{
    RGBForeColor(&mForeColor);
    RGBBackColor(&mBackColor);
    // Erasing then fills with the background colour alone.
    Pattern white;
    BackPat(GetQDGlobalsWhite(&white));
}

void CColorApplyView::GetForeAndBackColors(RGBColor* outForeColor, RGBColor* outBackColor) const
{
    if (outForeColor) *outForeColor = mForeColor;
    if (outBackColor) *outBackColor = mBackColor;
}

Boolean CColorApplyView::FocusDraw(LPane* inSubPane)
{
    // Without focus the current port may belong to another view, so its colours are left alone.
    if (!CView::FocusDraw(inSubPane)) return false;
    ApplyForeAndBackColors();
    return true;
}

void CColorApplyView::SubImageChanged(LView* inSubView)
{
    (void)inSubView;
    if (mSuperView) mSuperView->SubImageChanged(inSubView);
}

void CColorApplyView::DrawSelf()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    ApplyForeAndBackColors();
    EraseRect(&frame);
}
