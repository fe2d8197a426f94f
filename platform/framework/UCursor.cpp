#include "platform/framework/UCursor.h"

#include "platform/toolbox/Cursors.h"

namespace {
ResIDT sCurrentID = crsr_Arrow;
}

void UCursor::Set(ResIDT inCursorID)
{
    sCurrentID = inCursorID;
    if (inCursorID == crsr_Arrow) {
        InitCursor();
        return;
    }
    // The standard shapes and the program's 'CURS' resources; a missing one leaves the arrow.
    if (CursHandle cursor = GetCursor(inCursorID)) SetCursor(*cursor);
    else InitCursor();
}

ResIDT UCursor::GetCurrentID() { return sCurrentID; }
