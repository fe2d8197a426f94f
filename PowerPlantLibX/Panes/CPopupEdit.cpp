/*
 * Keeps a text field and a pop-up menu in step in both directions. A changed text, typed or set by
 * program, ends in popupedit::SetupMenu, which searches the items, adds or removes the typed item
 * and sets the value with the pop-up silenced. A choice in the pop-up arrives in ListenToMessage,
 * which writes the item's text into the field and then reports it as a user change.
 * mTypedItemPresent must match the menu, since it decides whether the first two items may be
 * deleted.
 */
#include "PowerPlantLibX/Panes/CPopupEdit.h"

#include <algorithm>
#include <cstring>

#include "PowerPlantLibX/Headers/UGuards.h"
#include "platform/framework/LException.h"
#include "platform/framework/LPopupButton.h"

namespace popupedit {

void SetupMenu(LControl& ioPopup, LMenuController& ioMenu, ConstStringPtr inText, SInt16 inCompareLength,
               Boolean inAddTypedItem, Boolean& ioTypedItemPresent, SInt16 inRemoveFrom)
{
    {
        // SetValue below would otherwise broadcast the value message as if the user had chosen an
        // item.
        CBroadcastingStopper quiet(&ioPopup);
        try {
            const SInt16 length = inText[0];
            SInt16 found = 0;
            if (length > 0) {
                const SInt16 count = static_cast<SInt16>(ioPopup.GetMaxValue());
                for (SInt16 i = 1; i <= count && found == 0; ++i) {
                    MenuHandle menu = ioMenu.GetMacMenuH();
                    if (menu && IsSeparatorItem(menu, i)) continue;
                    Str255 item;
                    ioMenu.GetMenuItemText(i, item);
                    const SInt16 cut = std::min<SInt16>(item[0], std::max<SInt16>(inCompareLength, 0));
                    // With a compare length of 4, the item Helvetica is cut to 4 bytes and matches
                    // the text Helv, but not the text Helvetica.
                    if (cut == length && std::memcmp(item + 1, inText + 1, static_cast<size_t>(length)) == 0) found = i;
                }
            }
            if (ioTypedItemPresent && (length == 0 || found >= inRemoveFrom)) {
                // The match moves up by the two items deleted: with the menu typed item,
                // separator, A, B, a match on B goes from 4 to 2.
                found = static_cast<SInt16>(std::max(0, found - 2));
                ioMenu.DeleteMenuItem(1);
                ioMenu.DeleteMenuItem(1);
                ioTypedItemPresent = false;
            }
            if (inAddTypedItem && length > 0 && found < 1) {
                if (!ioTypedItemPresent) {
                    const unsigned char separator[] = "\x02(-";
                    // Both go in at the top, so the separator is inserted first to end up below
                    // the typed item.
                    ioMenu.InsertMenuItem(separator, 0, false);
                    ioMenu.InsertMenuItem(inText, 0, true);
                    ioTypedItemPresent = true;
                }
                ioMenu.SetMenuItemText(1, inText);
                found = 1;
            }
            ioMenu.SetMenuMinMax();
            if (found > 0) {
                ioPopup.SetMinValue(1);
            } else {
                found = 0;
                ioPopup.SetMinValue(0);
            }
            ioPopup.SetValue(found);
        } catch (...) {
            // The menu stays as far as it got; the field's text is what counts.
        }
    }
    if (ioPopup.GetMaxValue() < 1) ioPopup.Disable();
    else ioPopup.Enable();
}

}  // namespace popupedit

CPopupEdit::CPopupEdit(LStream* inStream) : CEditField(inStream) {}

CPopupEdit::~CPopupEdit()
{
    if (mOwnsController) delete mMenuController;
}

void CPopupEdit::SetPopupMenu(LControl* inPopup)
{
    if (mPopup) mPopup->RemoveListener(this);
    if (mOwnsController) delete mMenuController;
    mMenuController = nullptr;
    mOwnsController = false;
    mPopup = nullptr;
    if (inPopup) {
        auto* button = dynamic_cast<LPopupButton*>(inPopup);
        if (!button) Throw_(err_NilPointer);
        mMenuController = button;
        mPopup = inPopup;
        mPopup->AddListener(this);
    }
    mTypedItemPresent = false;
    SetupMenu();
}

void CPopupEdit::SetupMenu()
{
    if (!mPopup) return;
    if (!mMenuController) Throw_(err_NilPointer);
    Str255 text;
    GetDescriptor(text);
    popupedit::SetupMenu(*mPopup, *mMenuController, text, mCompareLength, mAddTypedItem, mTypedItemPresent, 2);
}

void CPopupEdit::ListenToMessage(MessageT inMessage, void* ioParam)
{
    if (!mPopup) return;
    if (inMessage == msg_BroadcasterDied && ioParam == static_cast<LBroadcaster*>(mPopup)) {
        // Forgetting the dead pop-up keeps SetPopupMenu from calling RemoveListener on it.
        mPopup = nullptr;
        if (!mOwnsController) mMenuController = nullptr;
        return;
    }
    if (inMessage != mPopup->GetValueMessage()) return;
    Str255 item, text;
    mMenuController->GetMenuItemText(static_cast<SInt16>(mPopup->GetValue()), item);
    GetDescriptor(text);
    // Choosing the item whose text the field already holds is no change and sends no message.
    if (item[0] == text[0] && std::memcmp(item + 1, text + 1, item[0]) == 0) return;
    SetDescriptor(item);
    LCommander::SwitchTarget(this);
    SelectAll();
    UserChangedText();
}

void CPopupEdit::UserChangedText()
{
    CEditField::UserChangedText();
    SetupMenu();
}

void CPopupEdit::SetDescriptor(ConstStringPtr inDescriptor)
{
    CEditField::SetDescriptor(inDescriptor);
    SetupMenu();
}
