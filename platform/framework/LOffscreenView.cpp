#include "platform/framework/LOffscreenView.h"

#include "platform/framework/FrameworkGeometry.h"
#include "platform/framework/LGWorld.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

Boolean LOffscreenView::sDrawingOffscreen = false;

LOffscreenView::LOffscreenView(LStream* inStream) : LView(inStream) {}

LOffscreenView::LOffscreenView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo) : LView(inPaneInfo, inViewInfo) {}

GrafPtr LOffscreenView::GetMacPort() const { return mOffscreenPort ? mOffscreenPort : LView::GetMacPort(); }

void LOffscreenView::Draw(RgnHandle inSuperDrawRgnH)
{
    GrafPtr windowPort = LView::GetMacPort();
    if (!IsVisible() || framework::IsEmptyRect(mRevealedRect) || windowPort == nullptr || mOffscreenPort) {
        LView::Draw(inSuperDrawRgnH);
        return;
    }
    // The world's pixels are the window's port coordinates from (0, 0), so the focus the panes
    // set up works unchanged; only the revealed part is drawn and copied.
    try {
        LGWorld world(Rect{0, 0, mRevealedRect.bottom, mRevealedRect.right}, 32);
        mOffscreenPort = world.GetMacGWorld();
        StValueChanger<Boolean> offscreen(sDrawingOffscreen, true);
        {
            StGrafPortSaver savePort(mOffscreenPort);
            if (FocusDraw()) {
                ApplyForeAndBackColors();
                Rect local = framework::Offset(mRevealedRect, mPortOrigin.h, mPortOrigin.v);
                EraseRect(&local);
            }
            LView::Draw(inSuperDrawRgnH);
            SetPort(mOffscreenPort);
            SetOrigin(0, 0);  // the copy reads the world in its own coordinates
        }
        mOffscreenPort = nullptr;
        OutOfFocus(nullptr);
        {
            StGrafPortSaver savePort(windowPort);
            SetOrigin(0, 0);
            Rect clip = mRevealedRect;
            ClipRect(&clip);
            const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
            StColorState saveColors;
            RGBForeColor(&black);
            RGBBackColor(&white);
            CopyBits(GetPortBitMapForCopyBits(world.GetMacGWorld()), GetPortBitMapForCopyBits(windowPort),
                     &mRevealedRect, &mRevealedRect, 0, nullptr);
        }
    } catch (...) {
        // No memory for the world: draw straight into the window.
        mOffscreenPort = nullptr;
        OutOfFocus(nullptr);
        LView::Draw(inSuperDrawRgnH);
    }
}
