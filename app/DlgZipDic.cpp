/*
 * Turns a postal code into an address the user picks. DlgZipDic finds the dictionary folder, opens
 * the database, normalizes the code and searches; a failure at one of these steps shows a message
 * and returns false before the dialog is made. Otherwise the results go into a CZipGrid, and the
 * confirmed row's address overwrites the code in the caller's buffer. LookUpZip wraps this for a
 * form, moving the texts between its panes and a local buffer.
 */
#include "app/DlgZipDic.h"

#include <memory>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Dialogs/UMessageText.h"
#include "PowerPlantLibX/Panes/CEditField.h"
#include "PowerPlantLibX/Panes/TPane.h"
#include "PowerPlantLibX/TSMSupport/CTSMDialogHandler.h"
#include "PowerPlantLibX/Utilities/UFileUtils.h"
#include "app/CZipGrid.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LException.h"
#include "platform/framework/LView.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UCursor.h"
#include "platform/resources/Resources.h"

namespace {

// Pascal strings with the length written by hand: 4 colons and the 11 letters of the name make 15,
// 0x0F; the name below has 12, so 16, 0x10. A changed name needs a new length byte.
constexpr unsigned char kMainFile[] = "\x0F::::Lantrex.dic";
constexpr unsigned char kCorpFile[] = "\x10::::Zedrowin.dic";

bool Exists(SInt16 inVRefNum, SInt32 inDirID, ConstStr255Param inPartialPath, FSSpec& outSpec)
{
    return FSMakeFSSpec(inVRefNum, inDirID, inPartialPath, &outSpec) == noErr && ExistFile(outSpec);
}

void ShowMessage(SInt16 inIndex) { MessageBoxRes(kZipDicStrings, inIndex, nullptr, kMBKindOK | kMBIconCaution); }

void ShowMissing(ConstStr255Param inName)
{
    Str255 text;
    GetIndString(text, kZipDicStrings, kZipDicMissingFile);
    FillMessage(text, text, {pstr::View(inName)});
    MessageBox(text, nullptr, kMBKindOK | kMBIconCaution);
}

SInt16 MessageFor(UInt16 inResult)
{
    switch (inResult) {
        case 102: return kZipDicNotFound;
        case 103: return kZipDicTooMany;
        case 104: return kZipDicNoMemory;
        default: return kZipDicFailed;
    }
}

}  // namespace

bool FindDictionaryFolder(FSRef& outFolder, Str255 outMissing)
{
    struct Place {
        SInt16 vRefNum;
        SInt32 dirID;
    };
    std::vector<Place> places{{0, 0}};  // the default folder: the user's data folder is three up
    try {
        Place app{};
        GetAppDirID(app.vRefNum, app.dirID);
        places.push_back(app);
    } catch (...) {
    }
    pstr::Assign(outMissing, std::string_view("Lantrex.dic"));
    for (const Place& p : places) {
        FSSpec main, corp;
        if (!Exists(p.vRefNum, p.dirID, kMainFile, main)) continue;
        // The search ends here without trying the next place, so both files come from the same
        // folder.
        if (!Exists(p.vRefNum, p.dirID, kCorpFile, corp)) {
            pstr::Assign(outMissing, std::string_view("Zedrowin.dic"));
            return false;
        }
        FSSpec folder;
        // A null name with the file's parent ID gives the spec of the folder itself.
        if (FSMakeFSSpec(main.vRefNum, main.parID, nullptr, &folder) != noErr) continue;
        if (FSpMakeFSRef(&folder, &outFolder) != noErr) continue;
        return true;
    }
    return false;
}

bool DlgZipDic(unsigned char* ioText)
{
    UCursor::SetWatch();
    FSRef folder;
    Str255 missing;
    if (!FindDictionaryFolder(folder, missing)) {
        UCursor::SetArrow();
        ShowMissing(missing);
        return false;
    }
    // Declared before the dialog, so it is destroyed after it: the grid holds just a plain pointer
    // to the database.
    auto db = std::make_unique<CPostalDB>(folder);
    UCursor::SetArrow();
    if (ioText[0] == 0) {
        ShowMessage(kZipDicNotFound);
        return false;
    }
    // Without a successful open there is no engine to search with.
    if (!db->IsOpen()) {
        ShowMessage(kZipDicFailed);
        return false;
    }
    Str255 code;
    if (!CPostalDB::NormalizeZip(ioText, code)) {
        ShowMessage(kZipDicNotFound);
        return false;
    }
    db->FindZip(code);
    if (db->GetResultCode() != 0) {
        ShowMessage(MessageFor(db->GetResultCode()));
        return false;
    }

    CTSMDialogHandler dialog(kZipDicDialogID, LCommander::GetTopCommander());
    LWindow* window = dialog.GetDialog();
    if (window == nullptr) Throw_(err_NilPointer);
    TPane<CZipGrid> grid(window, CZipGrid::class_ID, true);
    grid->SetPostalDB(db.get());
    if (!grid->HasListener(&dialog)) grid->AddListener(&dialog);
    // The first row is selected, so OK has an address to confirm even if the user picks nothing.
    grid->SetSelection(SCell32(0, 0), SCell32(0, 0));
    LCommander::SwitchTarget(grid);
    window->Show();

    // Messages other than OK and Cancel keep the loop going, so a change of selection does not end
    // the dialog.
    MessageT message = msg_Nothing;
    while (message != msg_OK && message != msg_Cancel) message = dialog.DoDialog();
    if (message != msg_OK) return false;
    SPostalRec rec;
    if (!grid->GetSelectedData(rec)) return false;
    // Length byte and text: an address of 12 bytes copies 13. The caller's buffer needs room for a
    // full Str255. The corporate texts shown in the row are not taken.
    std::memcpy(ioText, rec.address, rec.address[0] + 1u);
    return true;
}

bool LookUpZip(LView& inForm)
{
    LPane* zip = inForm.FindPaneByID('Zip ');
    LPane* address = inForm.FindPaneByID('Adr1');
    if (zip == nullptr || address == nullptr) Throw_(err_NilPointer);
    Str255 text;
    zip->GetDescriptor(text);
    // On false both fields keep their contents, as just the local copy was passed.
    if (!DlgZipDic(text)) return false;
    address->SetDescriptor(text);
    if (auto* field = dynamic_cast<LCommander*>(address)) LCommander::SwitchTarget(field);
    // The block number is typed next: it goes after the town.
    if (auto* field = dynamic_cast<CEditField*>(address)) field->SetSelection(kTEMaxLength, kTEMaxLength);
    return true;
}
