#pragma once
// The framework's edit text control ('etxt'): a text field pane that broadcasts its value
// message when the user changes the text, and can hide its text as a password (shown as bullets,
// never copied to the clipboard).

#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LTextFieldPane.h"

struct ControlEditTextSelectionRec {
    SInt16 selStart = 0;
    SInt16 selEnd = 0;
};

class LEditText : public LTextFieldPane, public LBroadcaster {
public:
    enum { class_ID = 'etxt' };

    LEditText(const SPaneInfo& inPaneInfo, LCommander* inSuper, ConstStringPtr inString, ResIDT inTextTraitsID,
              MessageT inValueMessage, SInt16 inMaxChars, UInt8 inAttributes, TEKeyFilterFunc inKeyFilter,
              Boolean inPasswordField = false);
    // Pane data, SInt32 value message, then the text field's data, then Boolean password. Every
    // implementation ID builds the same control.
    explicit LEditText(LStream* inStream, ClassIDT inImpID = class_ID);

    MessageT GetValueMessage() const { return mValueMessage; }
    void SetValueMessage(MessageT inMessage) { mValueMessage = inMessage; }
    Boolean IsPasswordField() const { return mPasswordField; }
    void SetPasswordField(Boolean inPassword);

    virtual void SetSelection(ControlEditTextSelectionRec& inSelection);
    void GetSelection(ControlEditTextSelectionRec& outSelection) const;

    void UserChangedText() override;

protected:
    Boolean CanCopyText() const override { return !mPasswordField; }

    MessageT mValueMessage = msg_Nothing;
    Boolean mPasswordField = false;
};
