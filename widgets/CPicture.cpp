#include "widgets/CPicture.h"

#include <cstdio>
#include <exception>

#include "PowerPlantLibX/Utilities/CRegion.h"
#include "platform/framework/FrameworkGeometry.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"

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
    try {
        if (!FocusExposed()) return;
        // The revealed part within the region given and the port's visible region, in port
        // coordinates for the sub-panes and in local ones for the clip.
        StRegion drawRgn(mRevealedRect);
        if (inSuperDrawRgnH) SectRgn(drawRgn, inSuperDrawRgnH, drawRgn);
        if (GrafPtr port = GetMacPort()) {
            StRegion vis;
            GetPortVisibleRegion(port, vis);
            // The visible region follows the port's origin, which focusing has moved.
            Rect bounds;
            GetPortBounds(port, &bounds);
            OffsetRgn(vis, static_cast<SInt16>(-bounds.left), static_cast<SInt16>(-bounds.top));
            SectRgn(drawRgn, vis, drawRgn);
        }
        if (EmptyRgn(drawRgn)) return;
        StRegion localRgn;
        CopyRgn(drawRgn, localRgn);
        OffsetRgn(localRgn, mPortOrigin.h, mPortOrigin.v);
        SetClip(localRgn);
        CClipRgnState clip;
        Rect frame;
        CalcLocalFrameRect(frame);
        if (ExecuteAttachments(msg_DrawOrPrint, &frame)) DrawSelf();
        const std::vector<LPane*> subs = mSubPanes;
        for (LPane* sub : subs) {
            FocusDraw();
            clip.Restore();
            sub->Draw(drawRgn);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quellmarin: drawing a picture failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Quellmarin: drawing a picture failed\n");
    }
    OutOfFocus(nullptr);
}
