/*
 * Keeps at most one action at a time and carries it through its life. A posted action is done if
 * needed, kept if it is postable, then undone and redone on command until the next post replaces
 * it. ExecuteSelf is the way in: it routes posts, the two commands and their menu status to the
 * other methods, and lets the host handle other messages. mAction is owned here and is released
 * through DropAction.
 */
#include "platform/framework/LUndoer.h"

#include <memory>

#include "platform/framework/FrameworkStrings.h"
#include "platform/framework/LAction.h"
#include "platform/framework/LCommander.h"

LUndoer::LUndoer() : LAttachment(msg_AnyMessage, true) {}

LUndoer::~LUndoer()
{
    try {
        DropAction();
    } catch (...) {
        // Finalize failed; nothing to tell from a destructor.
    }
}

void LUndoer::DropAction()
{
    if (mAction == nullptr) return;
    std::unique_ptr<LAction> old(mAction);
    // Cleared before Finalize, so a failure there cannot leave a dangling pointer; the unique_ptr
    // still deletes the action.
    mAction = nullptr;
    old->Finalize();
}

void LUndoer::PostAction(LAction* inAction)
{
    // Posting the kept action again must do nothing, as DropAction would delete it just before its
    // use.
    if (inAction != nullptr && inAction == mAction) return;
    DropAction();
    // Set before Redo, so the menus are updated even if Redo throws after the old action has gone.
    LCommander::SetUpdateCommandStatus(true);
    if (inAction == nullptr) return;

    std::unique_ptr<LAction> action(inAction);
    if (!action->IsDone()) action->Redo();
    // Such an action stays done but cannot be undone later.
    if (!action->IsPostable()) {
        action->Finalize();
        return;
    }
    mAction = action.release();
}

void LUndoer::ExecuteSelf(MessageT inMessage, void* ioParam)
{
    switch (inMessage) {
    case msg_PostAction:
        PostAction(static_cast<LAction*>(ioParam));
        SetExecuteHost(false);
        break;
    case msg_CommandStatus: {
        auto* status = static_cast<SCommandStatus*>(ioParam);
        if (status && (status->command == cmd_Undo || status->command == cmd_Redo)) {
            FindUndoStatus(status, status->command == cmd_Redo);
            SetExecuteHost(false);
        } else {
            SetExecuteHost(true);
        }
        break;
    }
    case cmd_Undo:
        UndoAction();
        SetExecuteHost(false);
        break;
    case cmd_Redo:
        RedoAction();
        SetExecuteHost(false);
        break;
    default:
        SetExecuteHost(true);
        break;
    }
}

void LUndoer::FindUndoStatus(SCommandStatus* ioStatus, Boolean inRedo)
{
    // Each item says only what it does: Undo never turns into a second Redo.
    const Boolean enabled = mAction && (inRedo ? mAction->CanRedo() : mAction->CanUndo());
    // The status pointers are optional; a null one is skipped.
    if (ioStatus->name) {
        if (enabled) {
            Str255 redo{}, undo{};
            mAction->GetDescription(redo, undo);
            framework::CopyString(ioStatus->name, inRedo ? redo : undo);
        } else {
            framework::GetIndexedString(ioStatus->name, inRedo ? STRx_RedoEdit : STRx_UndoEdit, str_CantUndo);
        }
    }
    if (ioStatus->enabled) *ioStatus->enabled = enabled;
    if (ioStatus->usesMark) *ioStatus->usesMark = false;
}

void LUndoer::UndoAction()
{
    if (mAction == nullptr || !mAction->CanUndo()) return;
    mAction->Undo();
    LCommander::SetUpdateCommandStatus(true);
}

void LUndoer::RedoAction()
{
    if (mAction == nullptr || !mAction->CanRedo()) return;
    mAction->Redo();
    LCommander::SetUpdateCommandStatus(true);
}
