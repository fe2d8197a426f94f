// The card design view's pictures: adding them from files, scans and the sample pictures,
// turning the selected one with the angle slider, and exporting the design as JPEG or PICT.

#include <memory>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Headers/UGuards.h"
#include "card/CChangeAction.h"
#include "card/CDOPicture.h"
#include "design/CNewYearsCardView.h"
#include "design/ImageFileChooser.h"
#include "design/PictureExport.h"
#include "card/TDOCreator.h"
#include "platform/files/Folders.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LException.h"
#include "platform/framework/LWindow.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Navigation.h"

namespace {

constexpr ResIDT kCardStrings = 4000;    // item 6: a picture that could not be added
constexpr ResIDT kFileStrings = 1000;    // item 6: a file that could not be written
constexpr PaneIDT kAngleSlider = 'Angl';

// For callers that cannot go on without a site: a null one becomes an exception here, so they can
// use the reference unchecked. GetSelectedPicture tests for null itself instead, because having no
// site is an ordinary answer there.
CPostcardSite& RequiredSite(CNewYearsCardView& inView)
{
    CPostcardSite* site = inView.GetSite();
    if (site == nullptr) Throw_(err_NilPointer);
    return *site;
}

}  // namespace

// ---- adding

void CNewYearsCardView::AddPicture()
{
    FSSpec file;
    // The result can be dropped because CreatePictObject shows its own message when it fails.
    if (ChooseQTImageFile(file)) CreatePictObject(file);
}

Boolean CNewYearsCardView::LoadPictObject(const FSSpec& inFile) { return CreatePictObject(inFile); }

Boolean CNewYearsCardView::CreatePictObject(const FSSpec& inFile)
{
    CPostcardSite& site = RequiredSite(*this);
    site.clearAllSelected(true);
    // Taken before the new picture touches the site, so that a failed add can put the flag back
    // and does not leave an unchanged design marked as changed. The selection is not put back: it
    // stays cleared after a failure.
    const Boolean wasModified = site.isModified();
    // Declared outside the try so that the handler can reach it. It is still null if the creator
    // itself threw, and deleting null does nothing.
    CDOPicture* picture = nullptr;
    try {
        TDOCreator<CDOPicture> creator(site, true);
        picture = creator.get();
        picture->setPictFile(inFile, false);
        // Asked only after setPictFile, since the answer depends on the file that was loaded.
        if (picture->IsTransparentPNG()) picture->setTransparent(true);
        AddObject(picture, item_Picture);
        return true;
    } catch (...) {
        delete picture;
        site.setModified(wasModified);
        site.Refresh();
        MessageBoxRes(kCardStrings, 6, nullptr, 0x10);
        return false;
    }
}

Boolean CNewYearsCardView::CreatePictObject(PicHandle inPict)
{
    // A null picture is refused before the selection is touched, and without a message.
    if (inPict == nullptr) return false;
    CPostcardSite& site = RequiredSite(*this);
    site.clearAllSelected(true);
    const Boolean wasModified = site.isModified();
    CDOPicture* picture = nullptr;
    try {
        TDOCreator<CDOPicture> creator(site, true);
        picture = creator.get();
        picture->setPict(inPict, false);
        AddObject(picture, item_Picture);
        return true;
    } catch (...) {
        delete picture;
        site.setModified(wasModified);
        MessageBoxRes(kCardStrings, 6, nullptr, 0x10);
        return false;
    }
}

// Measures the file by loading it into a temporary picture on the site, which is deleted whether
// or not loading worked. The modified flag is put back, but the selection stays cleared.
SInt16 CNewYearsCardView::PictDirection(const FSSpec& inFile)
{
    SetPageOrientation(-1);
    CPostcardSite& site = RequiredSite(*this);
    site.clearAllSelected(true);
    const Boolean wasModified = site.isModified();
    CDOPicture* picture = nullptr;
    Rect bounds{};
    try {
        TDOCreator<CDOPicture> creator(site, true);
        picture = creator.get();
        picture->setPictFile(inFile, false);
        picture->GetDefaultClipRect(bounds);
    } catch (...) {
        // A file that cannot be loaded gets empty bounds and so counts as portrait, with no
        // message.
        bounds = Rect{};
    }
    delete picture;
    site.setModified(wasModified);
    if (EmptyRect(&bounds)) return 0;
    // 400 by 300 gives 1, 300 by 400 gives 0, and a square 300 by 300 gives 1.
    return (bounds.right - bounds.left) >= (bounds.bottom - bounds.top) ? 1 : 0;
}

// ---- turning

CDOPicture* CNewYearsCardView::GetSelectedPicture()
{
    CPostcardSite* site = GetSite();
    if (site == nullptr) return nullptr;
    CObjectList list;
    // Two selected pictures give null just as no selection does; a single selected object that is
    // not a picture fails the cast below.
    if (site->makeObjectList(list, true) != 1) return nullptr;
    return dynamic_cast<CDOPicture*>(list[0]);
}

void CNewYearsCardView::SetupAngleSlider()
{
    auto* slider = dynamic_cast<LControl*>(FindPaneByID(kAngleSlider));
    if (slider == nullptr) return;
    CDOPicture* picture = GetSelectedPicture();
    // Showing the picture's angle is no turn of it.
    CBroadcastingStopper quiet(slider);
    if (picture) {
        // The value is set only when it differs, so calling this again for the same picture leaves
        // the slider alone.
        if (slider->GetValue() != picture->GetAngle()) slider->SetValue(picture->GetAngle());
        if (!slider->IsEnabled()) slider->Enable();
    } else {
        if (slider->IsEnabled()) slider->Disable();
        if (slider->GetValue() != 0) slider->SetValue(0);
    }
}

void CNewYearsCardView::TurnSelectedPicture()
{
    CDOPicture* picture = GetSelectedPicture();
    if (picture == nullptr) return;
    const SInt32 angle = GetValueForPaneID(kAngleSlider);
    // An unchanged angle returns before PostAction, so it leaves no empty step to undo.
    if (angle == picture->GetAngle()) return;
    // Must come before SetAngle: the action is built from the picture while it still has its old
    // angle.
    PostAction(new CChangeAction(*picture));
    picture->SetAngle(angle);
    // Climbs to the enclosing window and updates it at once, so the turn shows without waiting for
    // the next update event.
    for (LView* v = GetSuperView(); v != nullptr; v = v->GetSuperView())
        if (auto* window = dynamic_cast<LWindow*>(v)) window->UpdatePort();
}

// ---- export

Boolean CNewYearsCardView::DoExportNewYearsCard(Boolean inPict)
{
    NavDialogOptions options;
    NavGetDefaultDialogOptions(&options);
    options.dialogOptionFlags = 7;
    options.savedFileName[0] = 0;
    // Exports go to the user's desktop first, never into the picture folder of the install.
    AEDesc location;
    // Stays false if any step below fails. The dialog then gets no starting location, and there is
    // no descriptor to dispose of.
    bool haveLocation = false;
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    FSSpec desktop;
    if (FindFolder(kOnSystemDisk, kDesktopFolderType, kDontCreateFolder, &vRefNum, &dirID) == noErr &&
        FSMakeFSSpec(vRefNum, dirID, nullptr, &desktop) == noErr)
        haveLocation = AECreateDesc(typeFSS, &desktop, sizeof desktop, &location) == noErr;
    NavReplyRecord reply;
    const OSErr err = NavPutFile(haveLocation ? &location : nullptr, &reply, &options, nullptr, inPict ? 'PICT' : 'JPEG',
                                 'ogle', nullptr);
    if (haveLocation) AEDisposeDesc(&location);
    if (err == userCanceledErr) return false;
    ThrowIfOSErr_(err);
    FSSpec file;
    AEKeyword keyword;
    DescType type;
    Size size = 0;
    // A reply that is not valid is treated like a cancel.
    const OSErr got = reply.validRecord
        ? AEGetNthPtr(&reply.selection, 1, typeFSS, &keyword, &type, &file, sizeof file, &size)
        : OSErr(userCanceledErr);
    // Disposed of before the result is examined, so neither the return nor the throw below leaks
    // the reply.
    NavDisposeReply(&reply);
    if (got == userCanceledErr) return false;
    ThrowIfOSErr_(got);
    if (inPict) SaveToPict(file);
    else SaveToJpeg(file);
    // True means that a file was chosen, not that it was written: both writers catch and report
    // their own failures.
    return true;
}

void CNewYearsCardView::SaveToJpeg(const FSSpec& inFile)
{
    try {
        // RequiredSite is called inside the try, so a missing site ends in the same message as a
        // failed write.
        SaveSiteToJpeg(RequiredSite(*this), inFile);
    } catch (...) {
        MessageBoxRes(kFileStrings, 6, nullptr, 0x30);
    }
}

void CNewYearsCardView::SaveToPict(const FSSpec& inFile)
{
    try {
        SaveSiteToPict(RequiredSite(*this), inFile);
    } catch (...) {
        MessageBoxRes(kFileStrings, 6, nullptr, 0x30);
    }
}
