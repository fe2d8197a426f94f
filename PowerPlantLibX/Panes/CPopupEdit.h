#pragma once
// An edit field paired with a pop-up of candidate values ('PpED'): choosing an item puts its
// text into the field; typing selects the matching item, or shows the typed text as an extra
// first item above a separator when nothing matches.

#include "PowerPlantLibX/Panes/CEditField.h"
#include "platform/framework/LListener.h"

class LControl;
class LMenuController;

class CPopupEdit : public CEditField, public LListener {
public:
    enum { class_ID = 'PpED' };

    explicit CPopupEdit(LStream* inStream);
    ~CPopupEdit() override;

    // Pairs the field with a pop-up button; null unpairs. Another kind of control: 'nilP'.
    void SetPopupMenu(LControl* inPopup);
    LControl* GetPopupMenu() const { return mPopup; }
    // Rebuilds the pop-up's items and value from the field's text.
    void SetupMenu();
    Boolean HasTypedItem() const { return mTypedItemPresent; }

    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    void UserChangedText() override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;

protected:
    LControl* mPopup = nullptr;
    LMenuController* mMenuController = nullptr;
    Boolean mOwnsController = false;
    SInt16 mCompareLength = 32767;
    Boolean mAddTypedItem = true;
    Boolean mTypedItemPresent = false;
};

namespace popupedit {
// The shared menu rebuild of the pop-up edit fields: found items from 1; the typed item and the
// separator are removed once the text matches an item at or beyond inRemoveFrom. A separator
// never matches.
void SetupMenu(LControl& ioPopup, LMenuController& ioMenu, ConstStringPtr inText, SInt16 inCompareLength,
               Boolean inAddTypedItem, Boolean& ioTypedItemPresent, SInt16 inRemoveFrom);
}  // namespace popupedit
