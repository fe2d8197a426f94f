/*
 * Links two pane IDs to keys: HandleKeyPress picks the button, PressButton clicks it through the
 * control's simulated click, and a key that presses nothing goes on to the window. The buttons are
 * looked up by ID at each use, so no pointer to them is kept.
 */
#include "platform/framework/LDialogBox.h"

#include "platform/framework/LControl.h"
#include "platform/framework/LControlPane.h"
#include "platform/framework/LPushButton.h"
#include "platform/framework/LStream.h"

LDialogBox::LDialogBox(const SWindowInfo& inInfo, LCommander* inSuperCommander) : LWindow(inInfo, inSuperCommander) {}

LDialogBox::LDialogBox(LStream* inStream) : LWindow(inStream)
{
    *inStream >> mDefaultButtonID >> mCancelButtonID;
}

void LDialogBox::FinishCreateSelf()
{
    LWindow::FinishCreateSelf();
    // A missing pane or one that is not a push button gives null from the cast and is left alone.
    if (auto* button = dynamic_cast<LPushButton*>(FindPaneByID(mDefaultButtonID))) button->SetDefaultButton(true);
}

void LDialogBox::SetDefaultButton(PaneIDT inButtonID)
{
    // The old button loses its mark while mDefaultButtonID still names it.
    if (auto* old = dynamic_cast<LPushButton*>(FindPaneByID(mDefaultButtonID))) old->SetDefaultButton(false);
    mDefaultButtonID = inButtonID;
    if (auto* button = dynamic_cast<LPushButton*>(FindPaneByID(inButtonID))) button->SetDefaultButton(true);
}

Boolean LDialogBox::PressButton(PaneIDT inButtonID)
{
    if (inButtonID == 0) return false;
    auto* control = dynamic_cast<LControl*>(FindPaneByID(inButtonID));
    // Checked here although SimulateHotSpotClick tests for enabled itself, because the caller must
    // learn that nothing was pressed and pass the key on.
    if (control == nullptr || !control->IsEnabled() || !control->IsVisible()) return false;
    control->SimulateHotSpotClick(1);
    return true;
}

Boolean LDialogBox::HandleKeyPress(const EventRecord& inKeyEvent)
{
    const UInt8 ch = static_cast<UInt8>(inKeyEvent.message & charCodeMask);
    const bool commandPeriod = (inKeyEvent.modifiers & cmdKey) && ch == '.';
    // Return with the Command key held does not press the default button; it goes to the window
    // like any other key.
    if ((ch == kReturnCharCode || ch == kEnterCharCode) && !(inKeyEvent.modifiers & cmdKey)) {
        if (PressButton(mDefaultButtonID)) return true;
    } else if (ch == kEscapeCharCode || commandPeriod) {
        if (PressButton(mCancelButtonID)) return true;
    }
    return LWindow::HandleKeyPress(inKeyEvent);
}
