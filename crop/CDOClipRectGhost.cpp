#include "crop/CDOClipRectGhost.h"

CDOClipRectGhost::CDOClipRectGhost(CDrawObject& inObject, long inGhostType, Boolean inKeepRatio)
    : CRectGhost(inObject, inGhostType), mKeepRatio(inKeepRatio)
{
}

Boolean CDOClipRectGhost::KeepRatio(UInt16 inModifiers)
{
    return mKeepRatio || CRectGhost::KeepRatio(inModifiers);
}

void CDOClipRectGhost::SetMinSize(UInt16 inModifiers)
{
    CRectGhost::SetMinSize(inModifiers);
    // A crop keeps at least one unit each way, with Shift too.
    if (mMinWidth < 1) mMinWidth = 1;
    if (mMinHeight < 1) mMinHeight = 1;
}
