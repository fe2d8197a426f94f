/*
 * Fits a preview of the list printout to the current paper and prints the list. Check box values
 * become one flag per column, handed to the print site class, and the preview is then sized again
 * inside an area remembered when the view was built. That area has to be taken before the first
 * fitting, because fitting resizes and moves the very pane it was read from. Printing runs on a
 * separate copy of the site, so the preview pane is not the one printed.
 */
#include "app/CAddrListPrintView.h"

#include <memory>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Panes/CColorApplyView.h"
#include "PowerPlantLibX/Utilities/CPrintSession.h"
#include "addressee/CAddressListPrintSite.h"
#include "card/CDOPrintable.h"
#include "address/CAddressFile.h"
#include "card/PrintUtils.h"
#include "platform/framework/LException.h"
#include "platform/framework/UPrinting.h"
#include "platform/framework/UUtilities.h"
#include "platform/resources/Resources.h"

namespace {

constexpr PaneIDT kSitePane = 'Site';
constexpr PaneIDT kCheckBoxPanel = 'KBck';

// The check box of each entry of the site's column table.
constexpr PaneIDT kCheckBoxes[CAddressListPrintSite::kColumnCount] = {
    'Ck01', 'Ck02', 'Ck03', 'Ck04', 'Ck14', 'Ck15', 'Ck05', 'Ck06',
    'Ck07', 'Ck08', 'Ck09', 'Ck10', 'Ck11', 'Ck12', 'Ck13',
};

}  // namespace

CAddrListPrintView::CAddrListPrintView(LStream* inStream) : CAddrViewBase(inStream) {}

CAddrListPrintView::~CAddrListPrintView() = default;

void CAddrListPrintView::FinishCreateSelf()
{
    CAddrViewBase::FinishCreateSelf();
    auto* panel = dynamic_cast<CColorApplyView*>(FindPaneByID(kCheckBoxPanel));
    if (panel != nullptr) {
        panel->SetBackColor(GetCheckBoxBackColor());
        LinkListenerToAllSubPanes(panel, this);
    }
    mSite = dynamic_cast<CAddressListPrintSite*>(FindPaneByID(kSitePane));
    // A missing site ends the construction with an exception, because UpdateView and DoPrint use
    // mSite without a check.
    if (mSite == nullptr) Throw_(err_NilPointer);
    // The preview area is where the view resource put the site, in its super view's frame.
    Rect site, super{0, 0, 0, 0};
    // Both frames are in port coordinates; subtracting the super view's corner gives the super
    // frame coordinates that PlaceInSuperFrameAt takes. A site top of 150 under a super view top
    // of 100 is kept as 50.
    mSite->CalcPortFrameRect(site);
    if (LView* view = mSite->GetSuperView()) view->CalcPortFrameRect(super);
    mPreviewArea = Rect{static_cast<SInt16>(site.top - super.top), static_cast<SInt16>(site.left - super.left),
                        static_cast<SInt16>(site.bottom - super.top), static_cast<SInt16>(site.right - super.left)};
    SetPaperSizeToPane();
    SwitchTarget(this);
    SetPrintFields();
}

void CAddrListPrintView::UpdateView(bool)
{
    mSite->setDocument(mDocument);
    mSite->Refresh();
}

void CAddrListPrintView::ListenToMessage(MessageT inMessage, void*)
{
    if (inMessage == msg_CheckBox) SetPrintFields();
}

void CAddrListPrintView::SetPrintFields()
{
    SInt32 flags[CAddressListPrintSite::kColumnCount];
    for (SInt16 i = 0; i < CAddressListPrintSite::kColumnCount; ++i) {
        LPane* box = FindPaneByID(kCheckBoxes[i]);
        // A box absent from the view counts as unchecked, so its column gets 0.
        flags[i] = box != nullptr && box->GetValue() == 1 ? 1 : 0;
    }
    CAddressListPrintSite::setPrintFields(flags);
    SetPaperSizeToPane();
}

bool CAddrListPrintView::CheckCheckBoxChecked()
{
    for (PaneIDT id : kCheckBoxes)
        if (LPane* box = FindPaneByID(id); box != nullptr && box->GetValue() == 1) return true;
    return false;
}

void CAddrListPrintView::GetRealSize(CDMPoint& outSize) { CAddressListPrintSite::paperSize(mFrameSize, outSize); }

void CAddrListPrintView::SetPaperSizeToPane()
{
    if (mSite == nullptr) return;
    mSite->Hide();
    CDMPoint paper;
    GetRealSize(paper);
    const SInt32 paperW = paper.h.value, paperH = paper.v.value;
    const SInt32 areaW = mPreviewArea.right - mPreviewArea.left, areaH = mPreviewArea.bottom - mPreviewArea.top;
    SInt32 width = areaW, height = areaH;
    // An upright sheet takes the area's full height, a wide or square one its full width, and the
    // other side follows in proportion. Paper of 2100 by 2970 in an area of 300 by 400 gives 2100
    // * 400 / 2970 = 282 by 400; turned sideways it gives 300 by 212. A zero divisor falls back to
    // the area's own side.
    if (paperW < paperH)
        width = paperH > 0 ? paperW * areaH / paperH : areaW;
    else
        height = paperW > 0 ? paperH * areaW / paperW : areaH;
    const SInt16 w = static_cast<SInt16>(width), h = static_cast<SInt16>(height);
    mSite->ResizeFrameTo(w, h, false);
    mSite->ResizeImageTo(w, h, false);
    // The printable frame covers the whole sheet, whatever shape the paper had before.
    for (LPane* p : mSite->GetSubPanes())
        if (auto* frame = dynamic_cast<CDOPrintable*>(p)) {
            frame->ResizeFrameTo(w, h, false);
            frame->PlaceInSuperImageAt(0, 0, false);
            frame->noteDeciMilliFrame();
        }
    SetCenterToPane(kSitePane);
    mSite->Show();
}

void CAddrListPrintView::SetCenterToPane(PaneIDT inPane)
{
    LPane* pane = FindPaneByID(inPane);
    if (pane == nullptr) return;
    SDimension16 size;
    pane->GetFrameSize(size);
    // Half of what remains when the pane's size is taken from the sum of the two edges: with edges
    // at 20 and 320 and a width of 282, the left side lands at (340 - 282) / 2 = 29.
    pane->PlaceInSuperFrameAt((mPreviewArea.left + mPreviewArea.right - size.width) / 2,
                              (mPreviewArea.top + mPreviewArea.bottom - size.height) / 2, true);
    pane->Refresh();
}

void CAddrListPrintView::DoPrint()
{
    // The copy belongs to this function and is freed on return, also when the cast fails. It is
    // shown and given the document here, before printView receives it.
    std::unique_ptr<CSiteView> copy(mSite->getPrintView());
    auto* site = dynamic_cast<CAddressListPrintSite*>(copy.get());
    if (site == nullptr) return;
    site->Show();
    site->setDocument(mDocument);
    SPrintViewParam param;
    Str255 book;
    GetIndString(book, CAddressFile::kStringListID, CAddressFile::kFileNameIndex);
    printView(*site, param, book);
}

Boolean CAddrListPrintView::ObeyCommand(CommandT inCommand, void* ioParam)
{
    switch (inCommand) {
    case cmd_PageSetup: {
        bool accepted = false;
        {
            // The inner block ends the deactivation and the print session before the preview is
            // fitted again.
            StDesktopDeactivator deactivator;
            LPrintSpec& spec = UPrinting::GetAppPrintSpec();
            CPrintSession session(spec);
            accepted = UPrinting::AskPageSetup(spec);
        }
        // A cancelled dialog leaves the rectangles and the preview untouched.
        if (accepted) {
            ClearPaperRect();
            ClearPageRect();
            SetPaperSizeToPane();
        }
        return true;
    }
    case cmd_Print:
        if (CheckCheckBoxChecked())
            DoPrint();
        else
            MessageBoxRes(kStrings, kNothingChecked, nullptr, kMBKindOK);
        return true;
    default: return CAddrViewBase::ObeyCommand(inCommand, ioParam);
    }
}

void CAddrListPrintView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                           Str255 outName)
{
    switch (inCommand) {
    // The menu's items do what the view's own buttons do.
    case cmd_PageSetup:
    case cmd_Print:
        outEnabled = true;
        outUsesMark = false;
        return;
    default: CAddrViewBase::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
    }
}
