/*
 * Draws a ghost's outline in exclusive-or, so that a second DoInvert in the same place restores
 * the screen.
 */
#include "crop/COLGhost.h"

#include "platform/framework/LException.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

void COLGhost::DoInvert()
{
    if (mSite == nullptr) Throw_(err_NilPointer);
    StColorPenState pen;
    PenNormal();
    PenSize(2, 2);
    PenMode(patXor);
    Pattern gray;
    GetQDGlobalsGray(&gray);
    PenPat(&gray);
    Invert();
}
