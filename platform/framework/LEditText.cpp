/*
 * Adds a value message and password masking to a text field. Both constructors and later callers
 * set masking through SetPasswordField, and UserChangedText tells the listeners.
 */
#include "platform/framework/LEditText.h"

#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"

namespace {
constexpr UInt8 kPasswordBullet = 0xA5;  // the half-width middle dot
}  // namespace

LEditText::LEditText(const SPaneInfo& inPaneInfo, LCommander* inSuper, ConstStringPtr inString, ResIDT inTextTraitsID,
                     MessageT inValueMessage, SInt16 inMaxChars, UInt8 inAttributes, TEKeyFilterFunc inKeyFilter,
                     Boolean inPasswordField)
    : LTextFieldPane(inPaneInfo, inString, inTextTraitsID, inMaxChars, inAttributes, inKeyFilter, inSuper),
      mValueMessage(inValueMessage)
{
    SetPasswordField(inPasswordField);
}

LEditText::LEditText(LStream* inStream, ClassIDT) : LTextFieldPane(inStream, true)
{
    // The message lies before the text field's data in the stream, so the base class reads it and
    // it is fetched from there; only the password flag is left to read.
    mValueMessage = mStreamValueMessage;
    Boolean password = false;
    *inStream >> password;
    SetPasswordField(password != 0);
}

void LEditText::SetPasswordField(Boolean inPassword)
{
    mPasswordField = inPassword;
    if (mTextEditH) {
        (**mTextEditH).maskChar = inPassword ? kPasswordBullet : 0;
        // The mask character has other widths than the text, so the lines are measured again
        // before the redraw.
        TECalText(mTextEditH);
    }
    Refresh();
}

void LEditText::SetSelection(ControlEditTextSelectionRec& inSelection)
{
    // Puts the caller's port back on leaving, as FocusText changes the drawing state.
    StGrafPortSaver savePort;
    FocusText();
    TESetSelect(inSelection.selStart, inSelection.selEnd, mTextEditH);
    UnfocusText();
}

void LEditText::GetSelection(ControlEditTextSelectionRec& outSelection) const
{
    outSelection.selStart = (**mTextEditH).selStart;
    outSelection.selEnd = (**mTextEditH).selEnd;
}

void LEditText::UserChangedText()
{
    // The parameter is this control, not a pointer to a value as LControl sends.
    if (mValueMessage != msg_Nothing) BroadcastMessage(mValueMessage, this);
}
