#pragma once
// An attachment that keeps the one undoable action: it takes posted actions, answers the Undo
// and Redo menu items, undoes the action on the Undo command and does it again on Redo.

#include "platform/framework/LAttachment.h"

class LAction;

class LUndoer : public LAttachment {
public:
    // The Redo command of the menus ('Mcmd'); Undo is the framework's cmd_Undo.
    static constexpr CommandT cmd_Redo = 'Redo';

    LUndoer();
    ~LUndoer() override;

    // Deletes the pending action (after Finalize) and keeps the new one, doing it first when it
    // is not done yet; an action whose first Redo fails is deleted and the failure passed on.
    virtual void PostAction(LAction* inAction);
    LAction* GetAction() const { return mAction; }

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;
    // The Undo item (or the Redo item): enabled while the action can be undone (done again),
    // named after it; otherwise disabled and saying there is nothing to undo (to redo).
    virtual void FindUndoStatus(struct SCommandStatus* ioStatus, Boolean inRedo);
    virtual void UndoAction();
    virtual void RedoAction();

private:
    void DropAction();
    LAction* mAction = nullptr;
};
