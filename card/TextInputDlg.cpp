/*
 * Edits a text object's text, font, size, style, direction, effect and colours in a modal dialog.
 * The constructor copies the object's properties into the panes and starts listening to the two
 * phrase grids. Clicks arrive through ProcessMessage and grid picks through ListenToMessage; these
 * change panes until OK, when sizeIsValid must pass before writeBack copies the panes into the
 * object. The object is borrowed, so it must outlive the dialog. The font pop-up and style box
 * functions are free functions that work on the pane or view they are given.
 */
#include "card/TextInputDlg.h"

#include <string>
#include <vector>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Dialogs/UMessageText.h"
#include "address/CSenderDoc.h"
#include "card/CDOAutoText.h"
#include "card/CStrsGrid.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LBevelButton.h"
#include "platform/framework/LException.h"
#include "platform/framework/LGAColorSwatchControl.h"
#include "platform/framework/LPopupButton.h"
#include "platform/framework/LTextEditView.h"
#include "platform/framework/LTextFieldPane.h"
#include "platform/framework/LWindow.h"
#include "platform/qd/Fonts.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/TextEdit.h"

namespace {

constexpr SInt16 kDefaultFontList = 134;

// The item whose text is the name, or 0.
SInt16 FindMenuItem(MenuHandle inMenu, ConstStr255Param inName)
{
    // Menu items count from 1, which leaves 0 free to mean both no menu and no match.
    if (inMenu == nullptr) return 0;
    for (SInt16 i = 1; i <= static_cast<SInt16>(CountMenuItems(inMenu)); ++i) {
        Str255 text;
        GetMenuItemText(inMenu, i, text);
        if (pstr::Equal(text, inName)) return i;
    }
    return 0;
}

bool IsOn(LView& inDialog, PaneIDT inID)
{
    LPane* box = inDialog.FindPaneByID(inID);
    return box != nullptr && box->GetValue() != 0;
}

void SetOn(LView& ioDialog, PaneIDT inID, bool inOn)
{
    if (LPane* box = ioDialog.FindPaneByID(inID)) box->SetValue(inOn ? 1 : 0);
}

}  // namespace

void ShowFontStyle(LView& ioDialog, UInt8 inStyle)
{
    // Style 0 leaves the boxes as the dialog already shows them. Style 3, for example, switches
    // 'Norm' off and both 'Bold' and 'Ital' on.
    if (inStyle == 0) return;
    SetOn(ioDialog, 'Norm', false);
    SetOn(ioDialog, 'Bold', (inStyle & 1) != 0);
    SetOn(ioDialog, 'Ital', (inStyle & 2) != 0);
}

bool TrackFontStyle(LView& ioDialog, MessageT inMessage)
{
    switch (inMessage) {
    case 'Bold':
    case 'Ital':
        // Switching 'Bold' or 'Ital' off does not bring 'Norm' back, so the three boxes may end up
        // off together; ChosenFontStyle reads that as 0, the same as 'Norm'.
        if (IsOn(ioDialog, static_cast<PaneIDT>(inMessage))) SetOn(ioDialog, 'Norm', false);
        return true;
    case 'Norm':
        if (IsOn(ioDialog, 'Norm')) {
            SetOn(ioDialog, 'Bold', false);
            SetOn(ioDialog, 'Ital', false);
        }
        return true;
    default: return false;
    }
}

UInt8 ChosenFontStyle(LView& inDialog)
{
    // 'Norm' is not consulted: bold alone gives 1, italic alone 2, and both give 1 | 2 = 3.
    return static_cast<UInt8>((IsOn(inDialog, 'Bold') ? 1 : 0) | (IsOn(inDialog, 'Ital') ? 2 : 0));
}

void SetupFontPopup(LPopupButton& ioPopup, ConstStr255Param inName)
{
    MenuHandle menu = ioPopup.GetMacMenuH();
    if (menu == nullptr) return;
    while (CountMenuItems(menu) > 0) DeleteMenuItem(menu, static_cast<SInt16>(CountMenuItems(menu)));
    std::vector<std::string> families;
    GetInstalledFontFamilies(families);
    for (const std::string& name : families) {
        Str255 item;
        pstr::Assign(item, name);
        AppendMenuItemText(menu, item);
    }
    // The maximum has to match the rebuilt menu before SetValue chooses one of its items.
    ioPopup.SetMaxValue(CountMenuItems(menu));
    SInt16 chosen = FindMenuItem(menu, inName);
    if (chosen == 0) {
        Str255 system;
        GetFontName(GetSysFont(), system);
        chosen = FindMenuItem(menu, system);
    }
    if (chosen == 0) {
        Str255 fallback;
        GetIndString(fallback, kDefaultFontList, 1);
        chosen = FindMenuItem(menu, fallback);
    }
    // When none of the three names is installed this sets 0, which GetChosenFont reports as no
    // choice.
    ioPopup.SetValue(chosen);
}

Boolean GetChosenFont(LPopupButton& inPopup, Str255 outName)
{
    // Emptied first, so a caller that gets false never reads a stale name.
    outName[0] = 0;
    if (inPopup.GetValue() <= 0 || inPopup.GetMacMenuH() == nullptr) return false;
    GetMenuItemText(inPopup.GetMacMenuH(), static_cast<SInt16>(inPopup.GetValue()), outName);
    return outName[0] > 0;
}

Boolean DlgTextInput(CDOAutoText* inObject)
{
    TextInputDlg dialog(inObject);
    // ProcessMessage ends the dialog for both OK and Cancel, so the result tells them apart; on OK
    // the object has already been written.
    return dialog.DoDialog() == msg_OK;
}

TextInputDlg::TextInputDlg(CDOAutoText* inObject) : CTSMModalDialog(kViewID, LCommander::GetTopCommander()), mObject(inObject)
{
    // Must come before the first use of mObject below.
    if (mObject == nullptr) Throw_(err_NilPointer);
    MString text;
    mObject->getText(text);
    setText(text);

    SetupFontPopup(dynamic_cast<LPopupButton&>(pane('Font')), mObject->getFontName());

    // Remembered so that sizeIsValid can let an untouched size through, even one outside the fixed
    // range.
    mShownSize = mObject->getSize();
    pane('Size').SetValue(mShownSize);
    ShowFontStyle(*mDialog, mObject->getStyle());
    setOn(mObject->isVertical() ? 'Vert' : 'Horz', true);
    // Shadow wins if the object has both effects; with neither, the effect buttons keep the state
    // the dialog came up with.
    if (mObject->hasShadow())
        setOn('Shad', true);
    else if (mObject->hasOutline())
        setOn('Outl', true);
    dynamic_cast<LGAColorSwatchControl&>(pane('TxCl')).SetSwatchColor(mObject->getColor());
    dynamic_cast<LGAColorSwatchControl&>(pane('BkCl')).SetSwatchColor(mObject->getBackColor());
    // Item 0 picks no sender, since ProcessMessage takes only items 1 to 3.
    dynamic_cast<LBevelButton&>(pane('Sndr')).SetCurrentMenuItem(0);

    // The grids report picks by broadcasting, and ListenToMessage receives them.
    dynamic_cast<CStrsGrid&>(pane('Gree')).AddListener(this);
    dynamic_cast<CStrsGrid&>(pane('Post')).AddListener(this);
    mDialog->Show();
}

LPane& TextInputDlg::pane(PaneIDT inID) const
{
    LPane* p = mDialog->FindPaneByID(inID);
    // Throwing here lets callers use the reference without a check of their own; a dialog resource
    // that lacks a pane fails at its first use.
    if (p == nullptr) Throw_(err_NilPointer);
    return *p;
}

void TextInputDlg::setOn(PaneIDT inID, bool inOn) const { pane(inID).SetValue(inOn ? 1 : 0); }

bool TextInputDlg::isOn(PaneIDT inID) const { return pane(inID).GetValue() != 0; }

void TextInputDlg::setText(const MString& inText)
{
    auto& edit = dynamic_cast<LTextEditView&>(pane('Text'));
    edit.SetTextPtr(inText.text(), inText.length());
}

void TextInputDlg::AppendText(MString& out, ConstStr255Param inField)
{
    // A null or empty field adds nothing, not even a separator, so no blank lines arise. "A", ""
    // and "B" give "A", CR, "B".
    if (inField == nullptr || inField[0] == 0) return;
    if (out.length() > 0) out.append("\r");
    out.append(inField);
}

void TextInputDlg::SenderText(SInt16 inSender, MString& outText)
{
    outText = MString();
    const CSenderDoc sender(inSender);
    // The order of this list is the order of the lines in the text.
    for (CSenderDoc::EOffset f : {CSenderDoc::kZip, CSenderDoc::kAddress1, CSenderDoc::kAddress2, CSenderDoc::kCompany,
                                  CSenderDoc::kDepartment, CSenderDoc::kJobTitle, CSenderDoc::kName, CSenderDoc::kJointName,
                                  CSenderDoc::kEmail, CSenderDoc::kTel, CSenderDoc::kFax})
        AppendText(outText, sender.Field(f));
}

bool TextInputDlg::ProcessMessage(SInt32 inMessage)
{
    // The style boxes are settled first; returning false keeps the dialog open.
    if (TrackFontStyle(*mDialog, inMessage)) return false;
    switch (inMessage) {
    case msg_OK:
        // Checked before writeBack, so a refused size leaves the object wholly unchanged.
        if (!sizeIsValid()) return false;
        writeBack();
        return true;
    case msg_Cancel: return true;
    case 'Sndr': {
        const SInt32 n = dynamic_cast<LBevelButton&>(pane('Sndr')).GetCurrentMenuItem();
        // The item number serves directly as the sender number. Any other item leaves the text
        // alone; a valid one replaces the whole text.
        if (n >= 1 && n <= 3) {
            MString text;
            SenderText(static_cast<SInt16>(n), text);
            setText(text);
        }
        return false;
    }
    default: return false;
    }
}

void TextInputDlg::ListenToMessage(MessageT inMessage, void* ioParam)
{
    // The cast below relies on these two messages carrying the picked cell as their parameter.
    if ((inMessage != 'Gree' && inMessage != 'Post') || ioParam == nullptr) return;
    const auto* cell = static_cast<const SCell32*>(ioParam);
    Str255 phrase;
    // Grid rows count from 0 and string list entries from 1, so row 0 fetches string 1.
    GetIndString(phrase, inMessage == 'Gree' ? kGreetings : kPhrases, static_cast<SInt16>(cell->row + 1));
    // "/" stands for a line break in the stored phrases.
    for (UInt8 i = 1; i <= phrase[0]; ++i)
        if (phrase[i] == '/') phrase[i] = '\r';
    // The phrase replaces the text in the dialog and is not added to it.
    setText(MString(phrase));
}

bool TextInputDlg::sizeIsValid()
{
    auto& field = pane('Size');
    const SInt32 size = field.GetValue();
    // The size shown as the dialog opened stands as it was (a fitted size of an empty text is 0).
    if (size == mShownSize || (size >= kMinSize && size <= CDOAutoText::kMaxFixedSize)) return true;
    // The same limit as the card file's reader: a size it would refuse as damaged is never made.
    Str255 pattern, text;
    GetIndString(pattern, kMessages, kSizeOutOfRange);
    const std::string low = std::to_string(kMinSize), high = std::to_string(CDOAutoText::kMaxFixedSize);
    // The message is built from the same two constants as the test above, so the limits it names
    // follow any change to them.
    FillMessage(text, pattern, {low, high});
    MessageBox(text, nullptr, kMBIconCaution);
    // Puts the user back in the size field with its contents selected, so that typing replaces the
    // refused number.
    if (auto* commander = dynamic_cast<LCommander*>(&field)) LCommander::SwitchTarget(commander);
    if (auto* edit = dynamic_cast<LTextFieldPane*>(&field)) edit->SelectAll();
    return false;
}

void TextInputDlg::writeBack()
{
    auto& edit = dynamic_cast<LTextEditView&>(pane('Text'));
    TEHandle te = edit.GetMacTEH();
    Handle h = edit.GetTextHandle();
    const SInt32 length = te ? (**te).teLength : 0;
    // TextEdit's text handle has no terminating zero, so the length must come from teLength. A
    // missing handle or a length of 0 becomes an empty text.
    mObject->setText(h != nullptr && length > 0 ? MString(*h, static_cast<UInt32>(length)) : MString());
    Str255 name;
    // With no family chosen the object keeps the font it had.
    if (GetChosenFont(dynamic_cast<LPopupButton&>(pane('Font')), name)) mObject->setFontName(name);
    // The narrowing relies on sizeIsValid having accepted the field just before.
    mObject->SetSize(static_cast<SInt16>(pane('Size').GetValue()));
    mObject->setStyle(ChosenFontStyle(*mDialog));
    mObject->setVertical(isOn('Vert'));
    // Shadow and outline are written as a pair, so setting one clears the other. If neither 'None'
    // nor 'Shad' is on, the outline is taken.
    if (isOn('None')) {
        mObject->setShadow(false);
        mObject->setOutline(false);
    } else if (isOn('Shad')) {
        mObject->setShadow(true);
        mObject->setOutline(false);
    } else {
        mObject->setShadow(false);
        mObject->setOutline(true);
    }
    RGBColor c;
    dynamic_cast<LGAColorSwatchControl&>(pane('TxCl')).GetSwatchColor(c);
    mObject->setColor(c);
    dynamic_cast<LGAColorSwatchControl&>(pane('BkCl')).GetSwatchColor(c);
    mObject->setBackColor(c);
}
