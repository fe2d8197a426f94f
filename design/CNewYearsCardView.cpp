/*
 * Runs the card design screen: a switcher holds a portrait and a landscape view, and the site in
 * the current one is zoomed, edited, printed and saved. Panel messages arrive in ListenToMessage
 * and mostly go on as commands to ObeyCommand, while FindCommandStatus decides what is enabled and
 * SetupPanes copies that to the buttons. GetSite caches the site, so a change of orientation has
 * to drop the cached pointer. Deletions and layer changes are posted as actions. FinishCreateSelf
 * must have built the switcher before SetPageOrientation is called.
 */
#include "design/CNewYearsCardView.h"

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Panes/CColorApplyViewEX.h"
#include "card/CDOAutoText.h"
#include "card/CDeleteAction.h"
#include "card/CDirtyKeeper.h"
#include "card/CDisplayObject.h"
#include "card/CObjectList.h"
#include "card/COrderAction.h"
#include "design/CDeferredCommand.h"
#include "design/NetPrint.h"
#include "card/PrintUtils.h"
#include "platform/framework/LAction.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LException.h"
#include "platform/framework/LUndoer.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StSavers.h"
#include "platform/toolbox/Events.h"

namespace {

constexpr PaneIDT kScrollingBack = 'ScBv';
constexpr PaneIDT kAngleBack = 'ABck';
constexpr PaneIDT kSenderBack = 'SBck';
constexpr PaneIDT kAngleSlider = 'Angl';
constexpr PaneIDT kNetPrintButton = 'TLrt';
constexpr PaneIDT kSite = 'Pcvw';
constexpr PaneIDT kDeleteButton = 'Del ';
constexpr PaneIDT kFrontButton = 'Frnt';
constexpr PaneIDT kBackButton = 'Back';
constexpr SInt16 kPortraitViewID = 4100;
constexpr SInt16 kLandscapeViewID = 4200;
constexpr ResIDT kCardStrings = 4000;

constexpr CommandT cmd_Text = 'Text';
constexpr CommandT cmd_Front = 'Frnt', cmd_Back = 'Back', cmd_Sender = 'Send', cmd_ZoomUp = 'ScUp',
                   cmd_ZoomDown = 'ScDn', cmd_Menu = 'Menu', cmd_Redo = 'Redo', cmd_Picture = 'Pict',
                   cmd_Illustration = 'Ilst', cmd_ExportJpeg = 'ExJg', cmd_ExportPict = 'ExPt',
                   cmd_TwainSource = 'TSrc', cmd_TwainAcquire = 'TWAq', cmd_NetPrint = 'TLrt', cmd_BackToCard = 'Card',
                   cmd_Decision = 'Dcsn';

constexpr SInt32 kYes = 900, kCancel = 901;
constexpr UInt8 kLeftArrow = 0x1C, kRightArrow = 0x1D, kBackspace = 0x08, kForwardDelete = 0x7F;

// Width and height are the card's size, and margin is added to both for the scrolled image; h and
// v place the card in that image. Big portrait gives an image of 660 by 974 with the card at 5, 5,
// which leaves 5 on every side.
struct SZoom {
    SInt16 width, height, margin, h, v;
    ResIDT picture;
};
// Portrait and landscape, big and small.
constexpr SZoom kZooms[2][2] = {{{650, 964, 10, 5, 5, 4100}, {325, 482, 5, 88, 5, 4101}},
                                {{964, 650, 10, 5, 5, 4200}, {482, 325, 5, 5, 88, 4201}}};

// For panes the screen cannot work without: a missing pane and one of another class both throw, so
// the reference returned is never null.
template <class T>
T& Required(LView& inView, PaneIDT inID)
{
    T* pane = dynamic_cast<T*>(inView.FindPaneByID(inID));
    if (pane == nullptr) Throw_(err_NilPointer);
    return *pane;
}

}  // namespace

CNewYearsCardView::CNewYearsCardView(LStream* inStream) : CPictBaseView(inStream)
{
    mUndoer = new LUndoer;
    AddAttachment(mUndoer);
}

CNewYearsCardView::~CNewYearsCardView()
{
    // The sub-views go with the view; the switcher only forgets them.
    mSwitcher.reset();
}

void CNewYearsCardView::FinishCreateSelf()
{
    CPictBaseView::FinishCreateSelf();
    Required<CColorApplyViewEX>(*this, kAngleBack).SetBackColor(GetAngleBackColor());
    Required<CColorApplyViewEX>(*this, kSenderBack).SetBackColor(GetSenderBackColorForNewYearsCardView());
    LView& back = Required<LView>(*this, kScrollingBack);
    // Both views are only registered here; neither is switched to until SetPageOrientation picks
    // one.
    mSwitcher = std::make_unique<CViewSwitcher>(&back, this);
    mSwitcher->Add(kPortraitViewID);
    mSwitcher->Add(kLandscapeViewID);
    SwitchTarget(this);
    if (LPane* netPrint = FindPaneByID(kNetPrintButton)) TellomarEnabled() ? netPrint->Show() : netPrint->Hide();
    // The result is dropped on purpose: the call makes a missing slider throw at creation instead
    // of at the first arrow key.
    Required<LControl>(*this, kAngleSlider);
    LinkListenerToAllSubPanes(this, this);
}

// Throws when no site is present. Code that may run without one, such as the status and quit
// methods, looks the pane up itself and tests for null.
CPostcardSite* CNewYearsCardView::GetSite()
{
    if (mSite == nullptr) {
        mSite = dynamic_cast<CPostcardSite*>(FindPaneByID(kSite));
        if (mSite == nullptr) Throw_(err_NilPointer);
    }
    return mSite;
}

void CNewYearsCardView::DoPrint()
{
    // The copy belongs to this method and is freed on return; without a copy nothing is printed.
    std::unique_ptr<CSiteView> copy(GetSite()->getPrintView());
    if (!copy) return;
    SPrintViewParam param;
    // Named after the design's file; a design not yet saved goes under the program's name.
    printView(*copy, param, mCardFile.name);
}

void CNewYearsCardView::SetPageOrientation(SInt16 inOrientation)
{
    mOrientation = inOrientation;
    SetPrinterPaper(kPostcardPaper, inOrientation == 1);
    const SInt16 id = inOrientation == 0 ? kPortraitViewID : kLandscapeViewID;
    // The cached site belongs to the view about to be replaced, so it is forgotten before the
    // switch and looked up again by ZoomUp. When the same view stays, the pointer is kept.
    if (mSwitcher->GetCurrentIndex() != mSwitcher->GetViewIndex(id)) mSite = nullptr;
    mSwitcher->SwitchByViewID(id, true);
    if (LView* sub = mSwitcher->GetCurrentView()) sub->Show();
    // Every change of orientation ends at the small size, also when the card was zoomed up before.
    ZoomUp(false);
}

// Sizes the scrolled image first, then the view holding the site, then the site itself, all from
// one row of kZooms. Orientation 0 takes the portrait rows and any other value the landscape ones.
void CNewYearsCardView::ZoomUp(bool inBig)
{
    CPostcardSite* site = GetSite();
    const SZoom& z = kZooms[mOrientation == 0 ? 0 : 1][inBig ? 0 : 1];
    mZoomedUp = inBig;
    LView& back = Required<LView>(*this, kScrollingBack);
    back.ResizeImageTo(z.width + z.margin, z.height + z.margin, true);
    back.ScrollImageTo(0, 0, true);
    LView* sub = site->GetSuperView();
    if (sub) {
        sub->PlaceInSuperImageAt(z.h, z.v, true);
        sub->ResizeFrameTo(z.width, z.height, true);
    }
    {
        // Showing the card at another size is no change of the design.
        CDirtyKeeper keep(*site);
        // Handles are removed before the site changes size and made again afterwards, so that they
        // are placed for the new size.
        site->clearPivots(false);
        // A Point lists its vertical part first, hence height before width.
        site->adjustSizeTo(Point{z.height, z.width}, true);
        site->makePivots();
    }
    if (auto* picture = dynamic_cast<CPictBaseView*>(sub)) picture->SetPictureID(z.picture);
    Refresh();
    SetUpdateCommandStatus(true);
}

void CNewYearsCardView::ClickSelf(const SMouseDownEvent&)
{
    // A click that lands on this view itself, beside the card, clears the selection.
    if (CPostcardSite* site = dynamic_cast<CPostcardSite*>(FindPaneByID(kSite))) site->clearAllSelected(true);
}

void CNewYearsCardView::DrawSelf()
{
    // The saver puts the clip region back on return, so a clip changed by the base's drawing does
    // not outlast this call.
    StClipRgnState clip;
    CPictBaseView::DrawSelf();
}

// ---- commands

void CNewYearsCardView::SetupPanes()
{
    static constexpr std::pair<CommandT, PaneIDT> kButtons[] = {
        {cmd_Clear, kDeleteButton}, {cmd_Front, kFrontButton}, {cmd_Back, kBackButton}, {cmd_Text, 'Text'}};
    for (const auto& [command, id] : kButtons) {
        LPane* button = FindPaneByID(id);
        if (button == nullptr) Throw_(err_NilPointer);
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name{};
        ProcessCommandStatus(command, enabled, usesMark, mark, name);
        // Only a real change touches the button, which spares needless calls each time the status
        // is refreshed.
        if (enabled != button->IsEnabled()) enabled ? button->Enable() : button->Disable();
    }
}

// Returning true ends the command here, even where nothing could be done; the default case passes
// unknown commands on to LCommander.
Boolean CNewYearsCardView::ObeyCommand(CommandT inCommand, void* ioParam)
{
    switch (inCommand) {
    case cmd_Clear: DoClear(); return true;
    case cmd_Front: ChangeLayer(true); return true;
    case cmd_Back: ChangeLayer(false); return true;
    case cmd_Sender: PasteSender(); return true;
    case cmd_Text: AddText(); return true;
    case cmd_Picture:
    case cmd_Illustration: AddPicture(); return true;
    case cmd_ExportJpeg: DoExportNewYearsCard(false); return true;
    case cmd_ExportPict: DoExportNewYearsCard(true); return true;
    case cmd_TwainSource: SelectScanner(); return true;
    case cmd_TwainAcquire: Scan(); return true;
    case cmd_NetPrint: ShowAddressListForTL(); return true;
    case cmd_BackToCard:
    case cmd_Decision:
        // Only while the address book lies over the card; otherwise they are the book's own.
        if (FindPaneByID(kNetPrintBookID) == nullptr) return LCommander::ObeyCommand(inCommand, ioParam);
        if (inCommand == cmd_Decision) {
            SendTellomarData();
        } else {
            HideAddressListForTL(this);
            SwitchTarget(this);
        }
        return true;
    case cmd_ZoomUp: ZoomUp(true); return true;
    case cmd_ZoomDown: ZoomUp(false); return true;
    case cmd_Print: DoPrint(); return true;
    case cmd_Save: DoSave(false); return true;
    case cmd_SaveAs: DoSave(true); return true;
    case cmd_Redo:
        // Redo has no code of its own: it is sent as cmd_Undo, and only while the last action
        // reports that it can be redone. Without that test the same command would undo instead.
        if (mUndoer->GetAction() && mUndoer->GetAction()->CanRedo()) ProcessCommand(cmd_Undo, ioParam);
        return true;
    case cmd_Menu:
        // The main window asks this view before it replaces it: nothing of it may be touched
        // after this.
        return LCommander::ObeyCommand(inCommand, ioParam);
    default: return LCommander::ObeyCommand(inCommand, ioParam);
    }
}

void CNewYearsCardView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                          Str255 outName)
{
    outUsesMark = false;
    CPostcardSite* site = dynamic_cast<CPostcardSite*>(FindPaneByID(kSite));
    // Builds a fresh list on each call, so the answer follows the current selection; a missing
    // site counts as nothing selected.
    auto anySelected = [site]() {
        CObjectList list;
        return site != nullptr && site->makeObjectList(list, true) > 0;
    };
    switch (inCommand) {
    case cmd_Clear:
        outEnabled = anySelected();
        // Asking about cmd_Clear also brings the angle slider up to date, so this query has a side
        // effect that SetupPanes and the delete keys set off too.
        SetupAngleSlider();
        break;
    case cmd_Front:
    case cmd_Back: outEnabled = anySelected(); break;
    case cmd_Sender: outEnabled = site != nullptr; break;
    // The text dialog comes with its own part; until it is installed there is nothing to type in.
    case cmd_Text: outEnabled = site != nullptr && CDOAutoText::GetTextDialog() != nullptr; break;
    case cmd_Picture:
    case cmd_Illustration:
    case cmd_ExportJpeg:
    case cmd_ExportPict:
    case cmd_TwainSource:
    case cmd_TwainAcquire: outEnabled = site != nullptr; break;
    // Disabled while the address book is open, so a second one cannot be laid over the card.
    case cmd_NetPrint: outEnabled = site != nullptr && TellomarEnabled() && FindPaneByID(kNetPrintBookID) == nullptr; break;
    case cmd_ZoomUp:
    case cmd_ZoomDown: outEnabled = site != nullptr; break;
    case cmd_Redo: outEnabled = mUndoer->GetAction() != nullptr && mUndoer->GetAction()->CanRedo(); break;
    case cmd_Menu:
        // Always possible; the main window still marks its menu item for the screen shown.
        LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
        outEnabled = true;
        break;
    case cmd_Print:
    case cmd_Save:
    case cmd_SaveAs: outEnabled = site != nullptr; break;
    case cmd_Quit:
        // A status request for Quit also refreshes the panel's buttons. SetupPanes never asks
        // about cmd_Quit itself, so this does not recurse.
        SetupPanes();
        LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
        break;
    default: LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName); break;
    }
}

// An unmodified or absent card answers yes without asking, which AttemptQuitSelf then lets through
// without saving. Any answer other than kYes or kCancel counts as no.
SInt32 CNewYearsCardView::AskQuitSelf()
{
    CPostcardSite* site = dynamic_cast<CPostcardSite*>(FindPaneByID(kSite));
    if (site == nullptr || !site->isModified()) return kAEYes;
    const SInt32 answer = MessageBoxRes(kCardStrings, 1, nullptr, 0x34);
    return answer == kYes ? kAEYes : answer == kCancel ? kAECancel : kAENo;
}

// Returns true when quitting may go on. The user is asked only for kAEAsk; with a modified card
// and a yes, the result is that of the save, so a save that returns false also stops the quit.
Boolean CNewYearsCardView::AttemptQuitSelf(SInt32 inSaveOption)
{
    if (inSaveOption == kAEAsk) inSaveOption = AskQuitSelf();
    if (inSaveOption == kAECancel) return false;
    CPostcardSite* site = dynamic_cast<CPostcardSite*>(FindPaneByID(kSite));
    if (inSaveOption == kAENo || site == nullptr || !site->isModified()) return true;
    // Nobody can choose a file now: the design is kept under a name of its own.
    if (events::TerminationRequested()) return SaveUnasked();
    return sSaveHandler != nullptr ? sSaveHandler(*this, false) : DoSave(false);
}

void CNewYearsCardView::ListenToMessage(MessageT inMessage, void*)
{
    if (inMessage == msg_Nothing) return;
    // The slider's message equals its pane ID and is no command, so it is taken out before the
    // rest are cast to commands.
    if (inMessage == kAngleSlider) {
        TurnSelectedPicture();
        return;
    }
    // The panel's buttons give their commands; leaving the view waits until the click is over.
    if (inMessage == cmd_Menu) {
        CDeferredCommand::Post(cmd_Menu);
        return;
    }
    ProcessCommand(static_cast<CommandT>(inMessage), nullptr);
}

Boolean CNewYearsCardView::HandleKeyPress(const EventRecord& inKeyEvent)
{
    const UInt8 ch = static_cast<UInt8>(inKeyEvent.message & charCodeMask);
    if (ch == kLeftArrow || ch == kRightArrow) {
        LControl& slider = Required<LControl>(*this, kAngleSlider);
        // One key press is one step of the slider. The arrow is used up even when the slider is
        // disabled, so it does not travel on to other commanders.
        if (slider.IsEnabled()) slider.SetValue(slider.GetValue() + (ch == kLeftArrow ? -1 : 1));
        return true;
    }
    // With the command key held, these keys go on to LCommander instead of deleting.
    if ((ch == kBackspace || ch == kForwardDelete) && !(inKeyEvent.modifiers & cmdKey)) {
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name{};
        // Uses the same test as the delete button, so the confirmation does not appear for a key
        // press with nothing selected.
        FindCommandStatus(cmd_Clear, enabled, usesMark, mark, name);
        if (enabled) DoClear();
        return true;
    }
    return LCommander::HandleKeyPress(inKeyEvent);
}

// ---- deleting and layers

void CNewYearsCardView::DoClear()
{
    if (MessageBoxRes(kCardStrings, 3, nullptr, 0x31) != kYes) return;
    CPostcardSite* site = dynamic_cast<CPostcardSite*>(FindPaneByID(kSite));
    if (site == nullptr) return;
    CObjectList list;
    // The command can arrive with nothing selected; no empty action is posted then.
    if (site->makeObjectList(list, true) == 0) return;
    PostAction(new CDeleteAction(list));
}

void CNewYearsCardView::ChangeLayer(Boolean inFront)
{
    CPostcardSite* site = GetSite();
    // Handles are sub-panes of the site as well, so they go before positions are counted; left in,
    // they could stand between two objects and end the search below.
    site->clearPivots(true);
    CObjectList list;
    site->makeObjectList(list, true);
    if (list.count() == 0) return;
    // Created before anything moves and told to SaveProperty after the sort, so the action can see
    // the order on both sides of the change.
    auto* action = new COrderAction(list);
    // The selected objects move as one block, so neighbours in the selection keep their order:
    // each steps over the next unselected object of its layer.
    const SInt32 n = list.count();
    // With A B C D E from back to front and B and C selected, bringing forward moves C over D to
    // give A B D C E, then B over D to give A D B C E. B and C keep their order.
    for (SInt32 k = 0; k < n; ++k) {
        CDisplayObject* obj = list[inFront ? k : n - 1 - k];  // the front-most first when bringing forward
        const auto& subs = site->GetSubPanes();
        // Sub-pane positions count from 1, while the iterator difference counts from 0.
        const SInt32 at = static_cast<SInt32>(std::find(subs.begin(), subs.end(), obj) - subs.begin()) + 1;
        SInt32 to = at + (inFront ? 1 : -1);
        // Over the selected neighbours that already moved, to the first object that is not selected.
        while (to >= 1 && to <= site->CountSubPanes()) {
            auto* other = dynamic_cast<CDisplayObject*>(subs[static_cast<size_t>(to - 1)]);
            if (other == nullptr || !other->isSelected()) break;
            to += inFront ? 1 : -1;
        }
        // Only selected objects lie between this one and the end, so it stays where it is and the
        // block does not reorder itself.
        if (to < 1 || to > site->CountSubPanes()) continue;
        auto* other = dynamic_cast<CDisplayObject*>(subs[static_cast<size_t>(to - 1)]);
        // An object never steps over a neighbour of another layer; it keeps its place instead.
        if (other == nullptr || CPostcardSite::layerOf(other) != CPostcardSite::layerOf(obj)) continue;
        site->MoveSubPane(at, to);
    }
    site->sortOrder();
    action->SaveProperty();
    PostAction(action);
    site->makePivots();
    site->Refresh();
}
