#pragma once
// The edit text control with the inline input, byte limit, double-byte keys and typing undo of
// the edit field. Changes are announced by the control's value message.

#include "PowerPlantLibX/TSMSupport/TInlineField.h"

class CEditText : public TInlineField<LEditText> {
public:
    // The edit text control's data, then SInt16 key script and Boolean input window.
    CEditText(LStream* inStream, UInt32 inImplementationID = LEditText::class_ID);

    void Init(bool inUseInputWindow);
    void SelectAll() override;
    void SetSelection(ControlEditTextSelectionRec& inSelection) override;
    void SpendTime(const EventRecord& inMacEvent) override;


protected:
    Boolean HandleKeyPressAsControl(const EventRecord& inKeyEvent);
    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override { return HandleKeyPressAsControl(inKeyEvent); }
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void DrawSelf() override;
    Boolean SetsStatusOnHomeEnd() const override { return false; }
};
