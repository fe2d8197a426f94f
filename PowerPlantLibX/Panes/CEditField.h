#pragma once
// The application's single-line text field ('Cedt'): Japanese inline input, a byte limit that
// never leaves half a double-byte character, typing undo by whole characters, Home and End,
// a change message on every change the user makes, and a lighter look when disabled.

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


protected:
    void PreUpdateScroll() override { TESelView(mTextEditH); }

    MessageT mChangeMessage = 0;
};
