// The card design view's scans and its net-print order: the scanner chooser, a scan that
// lands on the card as a picture, and the order built from the addressees picked in the address
// book laid over the card.

#include "PowerPlantLibX/TSMSupport/CTSMDialogHandler.h"
#include "PowerPlantLibX/TWAIN/CTwainManager.h"
#include "PowerPlantLibX/Panes/CView.h"
#include "address/CAddressDoc.h"
#include "design/CNewYearsCardView.h"
#include "design/NetPrint.h"
#include "platform/framework/LException.h"
#include "platform/framework/LWindow.h"
#include "platform/qd/Pictures.h"

namespace {
constexpr PaneIDT kBorderOption = 'FAri';
constexpr PaneIDT kNewYearOption = 'Nnga';
}  // namespace

void CNewYearsCardView::SelectScanner() { CTwainManager::GetManager().SelectSource(); }

void CNewYearsCardView::Scan()
{
    GetSite();
    CTwainManager::GetManager().Acquire(this, true);
}

void CNewYearsCardView::FinishTransferAll()
{
    MakePicture();
    PicHandle picture = DetachPicture();
    if (picture) {
        // The picture object keeps a copy of its own.
        CreatePictObject(picture);
        KillPicture(picture);
    }
    SwitchTarget(this);
}

void CNewYearsCardView::ShowAddressListForTL()
{
    if (!TellomarEnabled() || FindPaneByID(kNetPrintBookID) != nullptr) return;
    const SNetPrintHooks& hooks = GetNetPrintHooks();
    if (hooks.setPickerMode) hooks.setPickerMode(1);
    LView* book = CView::CreateViewFromResource(kNetPrintBookID, this, this);
    if (book == nullptr) Throw_(err_NilPointer);
    book->SetPaneID(kNetPrintBookID);
    book->PlaceInSuperImageAt(0, 0, false);
    book->Show();
    book->Refresh();
}

void CNewYearsCardView::SendTellomarData()
{
    Boolean border = false, newYear = false;
    {
        CTSMDialogHandler dialog(kNetPrintDialogID, LCommander::GetTopCommander());
        LWindow* window = dialog.GetDialog();
        if (window == nullptr) Throw_(err_NilPointer);
        window->Show();
        MessageT message = 0;
        while (message != msg_OK && message != msg_Cancel) message = dialog.DoDialog();
        if (message == msg_Cancel) return;
        border = window->GetValueForPaneID(kBorderOption) == 1;
        newYear = window->GetValueForPaneID(kNewYearOption) == 1;
    }
    CAddressDoc* book = nullptr;
    if (GetNetPrintHooks().bookDocument) book = GetNetPrintHooks().bookDocument(FindPaneByID(kNetPrintBookID));
    if (book == nullptr) Throw_(err_NilPointer);
    FSSpec package;
    WriteNetPrintPackage(*GetSite(), *book, border, newYear, mOrientation == 0, package);
    HideAddressListForTL(this);
    SwitchTarget(this);
    LaunchTellomarModule(package);
}
