#pragma once
// An attachment that keeps the one undoable action: it takes posted actions, answers the Undo
// menu item and undoes or redoes on the Undo command.

#include "platform/framework/LAttachment.h"

class LAction;

class LUndoer : public LAttachment {
public:
    LUndoer();
    ~LUndoer() override;

    // Deletes the pending action (after Finalize) and keeps the new one, doing it first when it
    // is not done yet; an action whose first Redo fails is deleted and the failure passed on.
    virtual void PostAction(LAction* inAction);
    LAction* GetAction() const { return mAction; }

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;
    virtual void FindUndoStatus(struct SCommandStatus* ioStatus);
    virtual void ToggleAction();

private:
    void DropAction();
    LAction* mAction = nullptr;
};
