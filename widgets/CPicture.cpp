/*
 * Fetches the picture on each draw, stretches it to the frame and, unless mReleasePicture is off,
 * releases it again, so the next draw fetches it anew.
 */
#include "widgets/CPicture.h"

#include "PowerPlantLibX/Panes/CView.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"

// The picture is scaled, so a new size changes all of it, not just the added strip.
CPicture::CPicture(LStream* inStream) : LPicture(inStream) { SetRefreshAllWhenResized(true); }

void CPicture::DrawSelf()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    if (PicHandle picture = GetPicture(mPICTid)) {
        DrawPicture(picture, &frame);
        if (mReleasePicture) ReleaseResource(reinterpret_cast<Handle>(picture));
        return;
    }
    PenNormal();
    Pattern grey;
    FillRect(&frame, GetQDGlobalsLightGray(&grey));
    FrameRect(&frame);
}

void CPicture::Draw(RgnHandle inSuperDrawRgnH)
{
    CView::DrawWithSubPanes(*this, inSuperDrawRgnH, [this] { DrawSelf(); }, "a picture");
}
