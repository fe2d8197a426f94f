#pragma once
// The application's own inline-input edit field ('CNed'): the behaviour of the class library's
// edit field in a class of its own, so that view resources can choose it. The byte limit's cut
// judges bytes in the current port's font, forward delete in the TextEdit record's font.

#include "PowerPlantLibX/TSMSupport/TInlineField.h"
#include "platform/framework/LBroadcaster.h"

class CNoEditField : public TInlineField<LEditField>, public LBroadcaster {
public:
    enum { class_ID = 'CNed' };

    // The edit field's data, then SInt32 change message, SInt16 key script, Boolean input window.
    explicit CNoEditField(LStream* inStream);

    void InitEditField();
    void SetKeyFilter(TEKeyFilterFunc inKeyFilter) { mKeyFilter = inKeyFilter; }
    MessageT GetChangeMessage() const { return mChangeMessage; }
    void UserChangedText() override;


protected:
    SInt16 ByteTypeForCut(SInt16 inOffset) const override;
    SInt16 ByteTypeForDelete(SInt16 inOffset) const override;

    MessageT mChangeMessage = 0;
};
