#pragma once
// An edit text control paired with a pop-up button of candidate values ('PpET'): the pop-up is
// found by its pane ID in the same container.

#include "PowerPlantLibX/AppearanceClasses/CEditText.h"
#include "platform/framework/LListener.h"

class LPopupButton;

class CPopupEditText : public CEditText, public LListener {
public:
    enum { class_ID = 'PpET' };

    // CEditText's data, then UInt8 compare length, Boolean add typed item, SInt32 pop-up pane ID.
    CPopupEditText(LStream* inStream, UInt32 inImplementationID = LEditText::class_ID);

    void SetPopupButton(LPopupButton* inPopup);
    LPopupButton* GetPopupButton() const { return mPopup; }
    void SetupMenu();
    Boolean HasTypedItem() const { return mTypedItemPresent; }

    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    void UserChangedText() override;
    void SetValue(SInt32 inValue) override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;

protected:
    void FinishCreateSelf() override;

    LPopupButton* mPopup = nullptr;
    UInt8 mCompareLength = 0;
    Boolean mAddTypedItem = false;
    Boolean mTypedItemPresent = false;
    PaneIDT mPopupPaneID = 0;
};
