#pragma once
// What the framework's text panes share (the edit field, the edit text control and the text edit
// view): the TextEdit record, the key filter, the byte limit that never lets half a double-byte
// character in, the typing action with undo, and the editing commands through the scrap.

#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/UUtilities.h"
#include "platform/toolbox/TextEdit.h"

class LCommander;
class LPane;
class LTETypingAction;

class LTETextOwner {
public:
    LTETextOwner(const LTETextOwner&) = delete;
    LTETextOwner& operator=(const LTETextOwner&) = delete;

    TEHandle GetMacTEH() const { return mTextEditH; }
    TEKeyFilterFunc GetKeyFilter() const { return mKeyFilter; }
    void SetKeyFilter(TEKeyFilterFunc inKeyFilter) { mKeyFilter = inKeyFilter; }
    SInt16 GetMaxChars() const { return mMaxChars; }
    void SetMaxChars(SInt16 inMaxChars) { mMaxChars = inMaxChars > 0 ? inMaxChars : kTEMaxLength; }
    LTETypingAction* GetTypingAction() const { return mTypingAction; }

    // Whether inCharsToAdd more bytes in place of the selection pass the limit.
    virtual Boolean TooManyCharacters(SInt32 inCharsToAdd);
    // The user changed the text (typing, deleting, pasting, undo).
    virtual void UserChangedText() {}

    // The text, at most 255 bytes and never half a character.
    StringPtr GetTextDescriptor(Str255 outDescriptor) const;

    // Key filter statuses for one key; keyStatus_PassUp goes up the chain.
    EKeyStatus KeyStatus(const EventRecord& inKeyEvent) const;
    // Applies a key of the given status; answers false when it must be passed up.
    Boolean HandleTextKey(const EventRecord& inKeyEvent, EKeyStatus inStatus);
    // Undo-aware Cut, Copy, Paste, Clear and Select All; false for other commands.
    Boolean ObeyTextCommand(CommandT inCommand);
    // Answers the status of those commands; false for other commands.
    Boolean FindTextCommandStatus(CommandT inCommand, Boolean& outEnabled);

protected:
    LTETextOwner(LPane* inPane, LCommander* inCommander, Boolean inViewAction);
    virtual ~LTETextOwner();

    // Focuses the pane for TextEdit's drawing (the pen hidden when it cannot be seen).
    Boolean FocusText();
    void UnfocusText();
    // The selection shown (caret blinking) or hidden, drawn in the pane's port; what a text
    // pane does when it becomes or stops being the target and when its window is activated.
    void ActivateText();
    void DeactivateText();
    // Makes a typing action when there is none and posts it; a new one for a command.
    LTETypingAction* EnsureTypingAction(Boolean inNewRun = false);
    // The typing action a text class records its runs with.
    virtual LTETypingAction* NewTypingAction();
    // Tells the action through f; a failure drops the undo (the edit still happens).
    template <class F>
    void TellAction(F f);
    // Scrolls the selection into view after an edit.
    virtual void ShowSelection();
    // Font, size, face and justification of text traits for the record; answers their colour.
    RGBColor ApplyTextTraits(ResIDT inTextTraitsID);
    // Refuses Cut and Copy (password fields).
    virtual Boolean CanCopyText() const { return true; }

    TEHandle mTextEditH = nullptr;
    TEKeyFilterFunc mKeyFilter = nullptr;
    LTETypingAction* mTypingAction = nullptr;
    SInt16 mMaxChars = kTEMaxLength;
    UInt8 mPendingLead = 0;  // the first byte of a double-byte character typed as two keys
    Boolean mSkipTrail = false;  // a refused first byte: its second byte is refused with it
    Boolean mHidPen = false;

private:
    LPane* mTextPane;
    LCommander* mTextCommander;
    Boolean mViewAction;
};
