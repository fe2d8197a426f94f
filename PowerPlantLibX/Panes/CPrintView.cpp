/*
 * Counts print panels by rounding up: an 800-pixel image in 400-pixel frames takes 799 / 400 + 1 =
 * 2, an 801-pixel one 3.
 */
#include "PowerPlantLibX/Panes/CPrintView.h"

namespace {

UInt32 PanelsFor(SInt32 inImage, SInt32 inFrame)
{
    if (inImage <= 0 || inFrame <= 0) return 1;
    return static_cast<UInt32>((inImage - 1) / inFrame + 1);
}

}  // namespace

void CPrintView::CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels)
{
    outHorizPanels = PanelsFor(mImageSize.width, mFrameSize.width);
    outVertPanels = PanelsFor(mImageSize.height, mFrameSize.height);
}
