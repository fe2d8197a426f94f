#pragma once
// An undoable action. Undo and Redo toggle the done state; the menu wording comes from item
// mStringIndex of string list mStringResID (redo) and mStringResID + 1 (undo).

#include "platform/framework/FrameworkTypes.h"

inline constexpr ResIDT STRx_RedoEdit = 150;
inline constexpr ResIDT STRx_UndoEdit = 151;
inline constexpr SInt16 str_CantUndo = 1;

class LAction {
public:
    explicit LAction(ResIDT inStringResID = STRx_RedoEdit, SInt16 inStringIndex = 2,
                     Boolean inAlreadyDone = false);
    LAction(const LAction&) = delete;
    LAction& operator=(const LAction&) = delete;
    virtual ~LAction() = default;

    virtual void Redo();
    virtual void Undo();
    virtual Boolean CanRedo() const { return !mIsDone; }
    virtual Boolean CanUndo() const { return mIsDone; }
    Boolean IsDone() const { return mIsDone; }

    // Called once before the undoer lets go of the action for good.
    virtual void Finalize() {}
    // Whether the action can be undone at all; one that cannot is done and dropped.
    virtual Boolean IsPostable() const { return true; }

    virtual void GetDescription(Str255 outRedoString, Str255 outUndoString) const;

protected:
    virtual void RedoSelf() {}
    virtual void UndoSelf() {}

    ResIDT mStringResID;
    SInt16 mStringIndex;
    Boolean mIsDone;
};
