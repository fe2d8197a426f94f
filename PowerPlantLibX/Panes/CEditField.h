#pragma once
// The application's single-line text field ('Cedt'): Japanese inline input, a byte limit that
// never leaves half a double-byte character, typing undo by whole characters, Home and End,
// a change message on every change the user makes, an optional message when it stops being the
// target, and a lighter look when disabled.

#include "PowerPlantLibX/TSMSupport/TInlineField.h"
#include "platform/framework/LBroadcaster.h"

class CEditField : public TInlineField<LEditField>, public LBroadcaster {
public:
    enum { class_ID = 'Cedt' };

    // The edit field's data, then SInt32 change message, SInt16 key script, Boolean input window.
    explicit CEditField(LStream* inStream);

    void InitEditField();
    MessageT GetChangeMessage() const { return mChangeMessage; }
    void SetChangeMessage(MessageT inMessage) { mChangeMessage = inMessage; }
    void UserChangedText() override;
    // Broadcast (with the field) whenever the field stops being the target; 0 for none. The
    // target is still changing then: a listener should only note it, or post a command.
    void SetLeaveMessage(MessageT inMessage) { mLeaveMessage = inMessage; }

protected:
    void PreUpdateScroll() override { TESelView(mTextEditH); }
    void DontBeTarget() override;

    MessageT mChangeMessage = 0;
    MessageT mLeaveMessage = 0;
};
