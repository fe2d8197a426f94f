#pragma once
// Undo of one run of typing in a TextEdit record: the bytes typed in the run (run start to run
// end) and the bytes the run replaced (the selection it began with, and whatever was erased
// before its start or after its end). Erasing takes whole characters, as TextEdit deletes them.
// Styled text keeps the styles of what it replaced.

#include <string>
#include <vector>

#include "platform/framework/LAction.h"
#include "platform/toolbox/TextEdit.h"

class LCommander;
class LPane;

// Item 1 of both lists says that nothing can be undone (redone).
inline constexpr SInt16 str_Typing = 2;
// Sent to the text's commander (ProcessCommand, the action as parameter) after undo or redo
// changed the text.
inline constexpr CommandT cmd_TypingUndone = 'TEud';

class LTETypingAction : public LAction {
public:
    // Takes the current selection as what the run replaces; the run starts empty there.
    LTETypingAction(TEHandle inMacTEH, LCommander* inTextCommander, LPane* inTextPane);
    ~LTETypingAction() override;

    // Starts a new run at the current selection.
    virtual void Reset();
    // Before one single-byte character is typed.
    virtual void InputCharacter();
    // Before a backspace deletes.
    virtual void BackwardErase();
    // Before a forward delete deletes.
    virtual void ForwardErase();

    // Before count bytes (a double-byte character, pasted text) go in at the caret.
    void InputBytes(SInt32 inCount);
    // The owner's pointer to this action, cleared when the action is deleted.
    void SetOwnerSlot(LTETypingAction** inSlot) { mOwnerSlot = inSlot; }
    // The text goes away (its owner is deleted): undo then does nothing.
    void DetachText();

    Boolean CanRedo() const override { return mMacTEH && LAction::CanRedo(); }
    Boolean CanUndo() const override { return mMacTEH && LAction::CanUndo(); }

    TEHandle GetMacTEH() const { return mMacTEH; }
    SInt32 GetTypingStart() const { return mTypingStart; }
    SInt32 GetTypingEnd() const { return mTypingEnd; }
    SInt32 GetSelStart() const { return mSelStart; }
    SInt32 GetSelEnd() const { return mSelEnd; }
    // The bytes the run replaced.
    std::string GetDeletedText() const;

protected:
    void UndoSelf() override;
    void RedoSelf() override;

    // Whether the next key continues the run: an empty selection at its end, not undone.
    Boolean ContinuesRun() const;
    // The n bytes before the run start (or after the run end) join what the run replaced. The
    // replaced text grows first; a memory failure is thrown (LException) before anything moves.
    void PrependDeleted(SInt32 inCount);
    void AppendDeleted(SInt32 inCount);
    // Replaces [start, end) of the text by bytes (with styles when given) and selects.
    void ReplaceText(SInt32 inStart, SInt32 inEnd, const std::string& inBytes, const std::vector<TEStyleRun>& inRuns,
                     SInt32 inSelStart, SInt32 inSelEnd);
    void Changed();

    TEHandle mMacTEH;
    LCommander* mTextCommander;
    LPane* mTextPane;
    LTETypingAction** mOwnerSlot = nullptr;

    SInt32 mSelStart = 0;  // the selection the run replaced
    SInt32 mSelEnd = 0;
    SInt32 mTypingStart = 0;
    SInt32 mTypingEnd = 0;
    Handle mDeletedTextH = nullptr;  // the replaced text
    SInt32 mDeletedTextLen = 0;
    std::vector<TEStyleRun> mDeletedRuns;  // its styles, for styled text
    std::string mTypedText;                // kept by undo for redo
    std::vector<TEStyleRun> mTypedRuns;
};

// The same for the styled text of a text edit view.
class LTEViewTypingAction : public LTETypingAction {
public:
    LTEViewTypingAction(TEHandle inMacTEH, LCommander* inTextCommander, LPane* inTextPane)
        : LTETypingAction(inMacTEH, inTextCommander, inTextPane)
    {
    }
};
