/*
 * Edits a working copy of the document's suppress flags, along with a font name and style, and
 * writes them back only on OK. One set of buttons serves three senders: showSender puts the
 * current sender's flags on the buttons and syncFromButtons reads them back, so the buttons must
 * be read before mSender changes. The same code runs views that lack the font or the sender
 * controls, because each part is skipped when its pane is not found.
 */
#include "app/CLayoutSetupDlg.h"

#include "address/CAddressDoc.h"
#include "card/TextInputDlg.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LPopupButton.h"
#include "platform/framework/LView.h"
#include "platform/framework/LWindow.h"

namespace {

// Off and on buttons of each group, in the order of the document's groups.
struct SPair {
    PaneIDT off, on;
};
constexpr SPair kPairs[4] = {{'AdOf', 'AdOn'}, {'SdOf', 'SdOn'}, {'TlOf', 'TlOn'}, {'FxOf', 'FxOn'}};

}  // namespace

CLayoutSetupDlg::CLayoutSetupDlg(ResIDT inViewID, StringPtr ioFontName, UInt8& ioStyle, CAddressDoc& ioDocument)
    : CTSMModalDialog(inViewID, LCommander::GetTopCommander()), mFontName(ioFontName), mStyle(ioStyle), mDocument(ioDocument)
{
    if (auto* font = dynamic_cast<LPopupButton*>(find('Font'))) {
        SetupFontPopup(*font, mFontName);
        ShowFontStyle(*mDialog, mStyle);
    }
    for (SInt16 g = 0; g < 4; ++g)
        for (SInt16 s = 0; s < 3; ++s)
            mFlags[g][s] = mDocument.GetSuppressFlag(static_cast<CAddressDoc::ESuppressGroup>(g), s);
    if (LPane* popup = find('PSdr')) popup->SetValue(1);
    showSender();
    mDialog->Show();
}

LPane* CLayoutSetupDlg::find(PaneIDT inID) const { return mDialog->FindPaneByID(inID); }

bool CLayoutSetupDlg::isOn(PaneIDT inID) const
{
    LPane* p = find(inID);
    return p != nullptr && p->GetValue() != 0;
}

void CLayoutSetupDlg::setOn(PaneIDT inID, bool inOn) const
{
    if (LPane* p = find(inID)) p->SetValue(inOn ? 1 : 0);
}

void CLayoutSetupDlg::showSender()
{
    if (find('PSdr') == nullptr) return;
    // A flag of 1 means suppressed: with mSender 2 and mFlags[3][2] at 1, 'FxOf' is switched on,
    // and at 0 'FxOn' is.
    for (SInt16 g = 0; g < 4; ++g) setOn(mFlags[g][mSender] ? kPairs[g].off : kPairs[g].on, true);
    enableGroups();
}

void CLayoutSetupDlg::enableGroups()
{
    // Without the sender block its telephone and fax have nothing to say.
    const bool sender = isOn('SdOn');
    for (PaneIDT id : {PaneIDT('AdOn'), PaneIDT('TlOn'), PaneIDT('FxOn')})
        if (LPane* p = find(id))
            if (LView* group = p->GetSuperView()) sender ? group->Enable() : group->Disable();
}

void CLayoutSetupDlg::syncFromButtons()
{
    if (find('PSdr') == nullptr) return;
    const UInt8 senderWas = mFlags[1][mSender];
    for (SInt16 g = 0; g < 4; ++g) {
        // With neither button of a pair on, the stored flag stays as it was.
        if (isOn(kPairs[g].off)) mFlags[g][mSender] = 1;
        if (isOn(kPairs[g].on)) mFlags[g][mSender] = 0;
    }
    // The sender block off takes its telephone and fax with it.
    if (senderWas == 0 && mFlags[1][mSender] != 0) {
        mFlags[2][mSender] = mFlags[3][mSender] = 1;
        // The buttons must follow the forced flags, or the next sync would read 'TlOn' and 'FxOn'
        // as still on and set both back to 0.
        showSender();
    }
}

bool CLayoutSetupDlg::ProcessMessage(SInt32 inMessage)
{
    // The radio buttons say what the user chose for the sender shown.
    syncFromButtons();
    if (TrackFontStyle(*mDialog, inMessage)) return false;
    switch (inMessage) {
    case msg_OK: writeBack(); return true;
    case msg_Cancel: return true;
    case 'PSdr':
        if (LPane* popup = find('PSdr'); popup != nullptr && popup->GetValue() >= 1 && popup->GetValue() <= 3) {
            // The popup counts from 1 and the flags from 0, so choice 3 is sender 2. The sync at
            // the top has already stored the buttons under the previous sender, so its choices are
            // kept.
            mSender = static_cast<SInt16>(popup->GetValue() - 1);
            showSender();
        }
        return false;
    default:
        enableGroups();
        return false;
    }
}

void CLayoutSetupDlg::writeBack()
{
    if (auto* font = dynamic_cast<LPopupButton*>(find('Font'))) {
        Str255 name;
        // When no font is reported the old name stays, while the style is stored regardless.
        if (GetChosenFont(*font, name)) pstr::Copy(mFontName, name);
        mStyle = ChosenFontStyle(*mDialog);
    }
    if (find('PSdr') != nullptr)
        for (SInt16 g = 0; g < 4; ++g)
            for (SInt16 s = 0; s < 3; ++s)
                mDocument.SetSuppressFlag(static_cast<CAddressDoc::ESuppressGroup>(g), s, mFlags[g][s] != 0);
}
