/*
 * Wraps the edit text control so that its colors are applied again after the base class has
 * handled a selection, idle time, a key or a paste. Selection changes also request a command
 * status update, so commands that depend on a selection can follow it.
 */
#include "PowerPlantLibX/AppearanceClasses/CEditText.h"

#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

CEditText::CEditText(LStream* inStream, UInt32 inImplementationID)
    : TInlineField<LEditText>(inStream, static_cast<ClassIDT>(inImplementationID))
{
    // The base constructor has already read its own data, so these two reads must keep the
    // stream's order.
    Boolean useWindow = false;
    *inStream >> mKeyScript >> useWindow;
    Init(useWindow);
}

void CEditText::Init(bool inUseInputWindow)
{
    InitInlineInput(inUseInputWindow);
}

void CEditText::SelectAll()
{
    LEditText::SelectAll();
    ApplyForeAndBackColors();
}

void CEditText::SetSelection(ControlEditTextSelectionRec& inSelection)
{
    LEditText::SetSelection(inSelection);
    LCommander::SetUpdateCommandStatus(true);
    ApplyForeAndBackColors();
}

void CEditText::SpendTime(const EventRecord& inMacEvent)
{
    LEditText::SpendTime(inMacEvent);
    ApplyForeAndBackColors();
}

Boolean CEditText::HandleKeyPressAsControl(const EventRecord& inKeyEvent)
{
    // Only a switch between a caret and a selected range asks for a status update. Typing over a
    // selection of 3 to 7 leaves a caret and does so; typing at a caret does not.
    const bool wasEmpty = mTextEditH && (**mTextEditH).selStart == (**mTextEditH).selEnd;
    const Boolean handled = TInlineField<LEditText>::HandleKeyPress(inKeyEvent);
    // The edit record and target are tested after the key is handled, since handling it may change
    // either.
    if (mTextEditH && IsTarget()) {
        const bool isEmpty = (**mTextEditH).selStart == (**mTextEditH).selEnd;
        if (isEmpty != wasEmpty) LCommander::SetUpdateCommandStatus(true);
    }
    ApplyForeAndBackColors();
    return handled;
}

Boolean CEditText::ObeyCommand(CommandT inCommand, void* ioParam)
{
    const Boolean handled = TInlineField<LEditText>::ObeyCommand(inCommand, ioParam);
    if (inCommand == cmd_Paste || inCommand == cmd_Clear) ApplyForeAndBackColors();
    return handled;
}

void CEditText::DrawSelf()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    // The saver restores the old clip region when it leaves scope, so the narrowing to the frame
    // lasts only for this drawing.
    StClipRgnState saveClip;
    saveClip.ClipToIntersection(frame);
    TInlineField<LEditText>::DrawSelf();
}
