/*
 * Runs an action through the overridable RedoSelf and UndoSelf, with CanRedo and CanUndo as
 * guards, so a call in the wrong state does nothing.
 */
#include "platform/framework/LAction.h"

#include "platform/framework/FrameworkStrings.h"

LAction::LAction(ResIDT inStringResID, SInt16 inStringIndex, Boolean inAlreadyDone)
    : mStringResID(inStringResID), mStringIndex(inStringIndex), mIsDone(inAlreadyDone)
{
}

void LAction::Redo()
{
    if (!CanRedo()) return;
    RedoSelf();
    // Set last, so an exception from RedoSelf leaves the action not done.
    mIsDone = true;
}

void LAction::Undo()
{
    if (!CanUndo()) return;
    UndoSelf();
    mIsDone = false;
}

void LAction::GetDescription(Str255 outRedoString, Str255 outUndoString) const
{
    framework::GetIndexedString(outRedoString, mStringResID, mStringIndex);
    framework::GetIndexedString(outUndoString, static_cast<ResIDT>(mStringResID + 1), mStringIndex);
}
