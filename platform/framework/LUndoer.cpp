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
    mAction = nullptr;
    old->Finalize();
}

void LUndoer::PostAction(LAction* inAction)
{
    if (inAction != nullptr && inAction == mAction) return;
    DropAction();
    LCommander::SetUpdateCommandStatus(true);
    if (inAction == nullptr) return;

    std::unique_ptr<LAction> action(inAction);
    if (!action->IsDone()) action->Redo();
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
        if (status && status->command == cmd_Undo) {
            FindUndoStatus(status);
            SetExecuteHost(false);
        } else {
            SetExecuteHost(true);
        }
        break;
    }
    case cmd_Undo:
        ToggleAction();
        SetExecuteHost(false);
        break;
    default:
        SetExecuteHost(true);
        break;
    }
}

void LUndoer::FindUndoStatus(SCommandStatus* ioStatus)
{
    Str255 redo{}, undo{};
    Boolean enabled = false;
    if (mAction && (mAction->CanUndo() || mAction->CanRedo())) {
        mAction->GetDescription(redo, undo);
        enabled = true;
        if (ioStatus->name) framework::CopyString(ioStatus->name, mAction->CanUndo() ? undo : redo);
    } else if (ioStatus->name) {
        framework::GetIndexedString(ioStatus->name, STRx_UndoEdit, str_CantUndo);
    }
    if (ioStatus->enabled) *ioStatus->enabled = enabled;
    if (ioStatus->usesMark) *ioStatus->usesMark = false;
}

void LUndoer::ToggleAction()
{
    if (mAction == nullptr) return;
    if (mAction->CanUndo()) mAction->Undo();
    else if (mAction->CanRedo()) mAction->Redo();
    LCommander::SetUpdateCommandStatus(true);
}
