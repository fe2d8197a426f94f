/*
 * Chooses between direct and offscreen drawing by asking whether the view's port is buffered.
 */
#include "widgets/COffscreenView.h"

#include "platform/qd/QuickDraw.h"

void COffscreenView::Draw(RgnHandle inSuperDrawRgnH)
{
    GrafPtr port = GetMacPort();
    if (port && QDIsPortBuffered(port)) {
        if (FocusExposed()) {
            ApplyForeAndBackColors();
            Rect frame;
            CalcLocalFrameRect(frame);
            EraseRect(&frame);
        }
        // Naming LView skips the parent's Draw and with it the offscreen image.
        LView::Draw(inSuperDrawRgnH);
        return;
    }
    LOffscreenView::Draw(inSuperDrawRgnH);
}
