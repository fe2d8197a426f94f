#include "platform/framework/UCursor.h"

#include "platform/toolbox/Backend.h"

namespace {
ResIDT sCurrentID = crsr_Arrow;
}

void UCursor::Set(ResIDT inCursorID)
{
    sCurrentID = inCursorID;
    using Shape = toolbox::Backend::SystemCursor;
    Shape shape = Shape::Arrow;
    switch (inCursorID) {
    case crsr_IBeam: shape = Shape::IBeam; break;
    case crsr_Cross: shape = Shape::Cross; break;
    case crsr_Plus: shape = Shape::Plus; break;
    case crsr_Watch: shape = Shape::Watch; break;
    default: break;
    }
    if (toolbox::Backend* backend = toolbox::CurrentBackend()) backend->SetCursor(shape);
}

ResIDT UCursor::GetCurrentID() { return sCurrentID; }
