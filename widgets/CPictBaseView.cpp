/*
 * Renders the picture into an offscreen image at creation and on a change of ID, and answers each
 * draw by copying from that image. The image's bounds are set to the frame's local rectangle, so
 * both sides of the copy use the same coordinates.
 */
#include "widgets/CPictBaseView.h"

#include "platform/framework/LException.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"

CPictBaseView::CPictBaseView(LStream* inStream) : CPicture(inStream) { InitPictBaseView(); }

void CPictBaseView::InitPictBaseView()
{
    if (mPICTid == kNoPicture) return;
    PicHandle picture = GetPicture(mPICTid);
    if (picture == nullptr) Throw_(err_NilPointer);
    Rect frame;
    CalcLocalFrameRect(frame);
    Rect bounds{};
    if (mOffscreen) mOffscreen->GetBounds(bounds);
    // An image of another size than the frame would show the picture cut or misplaced.
    if (!mOffscreen || bounds.right - bounds.left != frame.right - frame.left ||
        bounds.bottom - bounds.top != frame.bottom - frame.top) {
        // The old image is dropped before the new one is made, so the two need not exist at once;
        // if making it fails, mOffscreen stays null and DrawSelf copies nothing.
        mOffscreen = nullptr;
        mOffscreen = new LGWorld(frame, GetPixDepth(GetGDevPixMap(GetMainDevice())), 0);
    } else if (bounds.left != frame.left || bounds.top != frame.top) {
        mOffscreen->MoveBounds(frame.left, frame.top);
    }
    if (mOffscreen->BeginDrawing()) {
        DrawPicture(picture, &frame);
        mOffscreen->EndDrawing();
    }
    ReleaseResource(reinterpret_cast<Handle>(picture));
}

void CPictBaseView::SetPictureID(ResIDT inPictureID)
{
    if (inPictureID == mPICTid) return;
    // Set first, because InitPictBaseView reads the ID from mPICTid.
    mPICTid = inPictureID;
    InitPictBaseView();
    Refresh();
}

void CPictBaseView::DrawSelf()
{
    StColorState::Normalize();
    const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    // CopyBits tints its result with the port's colours, so anything but black on white would
    // change the picture.
    RGBForeColor(&black);
    RGBBackColor(&white);
    if (!mOffscreen) return;
    PixMapHandle pixels = mOffscreen->GetPixMap();
    LockPixels(pixels);
    // While drawing, the clip is the local update region.
    StRegion clip;
    GetClip(clip);
    Rect area;
    GetRegionBounds(clip, &area);
    Rect frame;
    CalcLocalFrameRect(frame);
    // With a clip from 10 to 300 and a frame from 0 to 200, only 10 to 200 is copied.
    SectRect(&area, &frame, &area);
    GrafPtr port = nullptr;
    GetPort(&port);
    CopyBits(GetPortBitMapForCopyBits(mOffscreen->GetMacGWorld()), GetPortBitMapForCopyBits(port), &area, &area,
             srcCopy, nullptr);
    UnlockPixels(pixels);
}
