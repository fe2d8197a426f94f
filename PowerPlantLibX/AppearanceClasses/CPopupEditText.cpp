/*
 * Keeps an edit text and a pop-up button in step in both directions. Changes to the text go
 * through SetupMenu, which brings the menu in line with it, and a choice in the pop-up arrives in
 * ListenToMessage, which copies the item into the text. Without a pop-up it works as a plain edit
 * text.
 */
#include "PowerPlantLibX/AppearanceClasses/CPopupEditText.h"

#include <cstring>

#include "PowerPlantLibX/Panes/CPopupEdit.h"
#include "platform/framework/LPopupButton.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LView.h"

CPopupEditText::CPopupEditText(LStream* inStream, UInt32 inImplementationID) : CEditText(inStream, inImplementationID)
{
    *inStream >> mCompareLength >> mAddTypedItem >> mPopupPaneID;
}

void CPopupEditText::FinishCreateSelf()
{
    CEditText::FinishCreateSelf();
    if (mPopupPaneID == 0) return;
    // A missing pane, or one that is not a pop-up button, leaves the control unpaired.
    if (LView* container = GetSuperView())
        if (auto* popup = dynamic_cast<LPopupButton*>(container->FindPaneByID(mPopupPaneID))) SetPopupButton(popup);
}

void CPopupEditText::SetPopupButton(LPopupButton* inPopup)
{
    // The old pop-up must stop sending here before the pointer is replaced, or its messages would
    // be taken for the new one's.
    if (mPopup) mPopup->RemoveListener(this);
    mPopup = inPopup;
    if (mPopup) mPopup->AddListener(this);
    mTypedItemPresent = false;
    SetupMenu();
}

void CPopupEditText::SetupMenu()
{
    if (!mPopup) return;
    Str255 text;
    GetDescriptor(text);
    popupedit::SetupMenu(*mPopup, *mPopup, text, mCompareLength, mAddTypedItem, mTypedItemPresent, 3);
}

void CPopupEditText::ListenToMessage(MessageT inMessage, void* ioParam)
{
    if (!mPopup) return;
    // Forgetting a pop-up that is going away keeps later calls from using a dangling pointer. The
    // cast matters because the broadcaster part may have a different address from the whole
    // object.
    if (inMessage == msg_BroadcasterDied && ioParam == static_cast<LBroadcaster*>(mPopup)) {
        mPopup = nullptr;
        return;
    }
    if (inMessage != mPopup->GetValueMessage()) return;
    Str255 item, text;
    mPopup->GetMenuItemText(static_cast<SInt16>(mPopup->GetValue()), item);
    GetDescriptor(text);
    // Choosing the text already shown, byte for byte, neither selects it nor reports a user
    // change.
    if (item[0] == text[0] && std::memcmp(item + 1, text + 1, item[0]) == 0) return;
    SetDescriptor(item);
    if (IsEnabled() && !IsTarget()) LCommander::SwitchTarget(this);
    SelectAll();
    UserChangedText();
}

void CPopupEditText::UserChangedText()
{
    CEditText::UserChangedText();
    SetupMenu();
}

void CPopupEditText::SetValue(SInt32 inValue)
{
    CEditText::SetValue(inValue);
    SetupMenu();
}

void CPopupEditText::SetDescriptor(ConstStringPtr inDescriptor)
{
    CEditText::SetDescriptor(inDescriptor);
    SetupMenu();
}
