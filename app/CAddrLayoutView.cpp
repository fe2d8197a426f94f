/*
 * Shows the addressee side of a card for one selected record at a time and lets its fields be
 * arranged, reset, given a font and printed. The fields live in the site; the record is pushed
 * into it by SetAddressData, while the layout and its direction are kept as resources in the
 * address file's fork. There is one stored layout for vertical and one for horizontal, so the
 * direction must be known before a layout is read, and a changed layout must be saved before the
 * direction turns. A missing or unreadable layout gives way to the default one. Commands change
 * the site, then bring the radio buttons and the Prev and Next buttons in line with it.
 */
#include "app/CAddrLayoutView.h"

#include <cstring>
#include <memory>
#include <vector>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Panes/CColorApplyView.h"
#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "app/CAddrBookView.h"
#include "app/CLayoutSetupDlg.h"
#include "addressee/CAddressSite.h"
#include "addressee/CDOAddrBase.h"
#include "addressee/CDOAddress.h"
#include "addressee/CDOCompany.h"
#include "addressee/CDOEmail.h"
#include "addressee/CDOFax.h"
#include "addressee/CDOName.h"
#include "addressee/CDOPosition.h"
#include "addressee/CDOSection.h"
#include "addressee/CDOTel.h"
#include "addressee/CDOZipCode.h"
#include "addressee/CDOZipCode7.h"
#include "card/CDispObjRegistrar.h"
#include "card/PrintUtils.h"
#include "platform/core/Endian.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LException.h"
#include "platform/framework/LHandleStream.h"
#include "platform/framework/LRadioGroupView.h"
#include "platform/framework/UCursor.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Menus.h"

namespace {

constexpr ResIDT kLayoutStrings = 3300;
constexpr SInt16 kDamagedLayout = 1;
constexpr SInt16 kLayoutNotSaved = 2;
constexpr SInt16 kDefaultFontList = 134;
constexpr SInt16 kPrintCountQuestion = 7;

// The address file's resource fork, open for as long as the object lives.
class StAddressFork {
public:
    // The current resource file is noted before anything is opened, so the destructor can put it
    // back whichever step failed. A failure throws nothing: mRef stays kResFileNotOpened, Read
    // then gives no bytes and Write gives false.
    StAddressFork()
    {
        mSaved = CurResFile();
        FSSpec spec;
        if (CAddressFile::MakeSpec(spec) != noErr) return;
        if (CAddressFile::EnsureResourceFork(spec) != noErr) return;
        mRef = FSpOpenResFile(&spec, fsRdWrPerm);
        if (mRef != kResFileNotOpened) UseResFile(mRef);
    }
    // Closing comes first, since closing the current resource file makes the Resource Manager pick
    // another one as current; the saved file is set after that.
    ~StAddressFork()
    {
        if (mRef != kResFileNotOpened) CloseResFile(mRef);
        UseResFile(mSaved);
    }
    StAddressFork(const StAddressFork&) = delete;
    StAddressFork& operator=(const StAddressFork&) = delete;

    bool IsOpen() const { return mRef != kResFileNotOpened; }
    // Gives a copy, because the resource's handle goes away when the fork closes. An empty result
    // can mean a fork that did not open, no such resource or a resource of size zero; callers
    // treat these alike.
    std::vector<char> Read(ResType inType, ResIDT inID) const
    {
        std::vector<char> bytes;
        if (!IsOpen()) return bytes;
        Handle h = Get1Resource(inType, inID);
        if (h == nullptr) return bytes;
        bytes.assign(*h, *h + GetHandleSize(h));
        return bytes;
    }
    // Replaces the resource and writes the fork out; false on any failure.
    bool Write(ResType inType, ResIDT inID, const void* inBytes, SInt32 inSize)
    {
        if (!IsOpen()) return false;
        Handle h = Get1Resource(inType, inID);
        if (h != nullptr) {
            // Resizing can move the block, so the handle is dereferenced again for the copy and no
            // pointer is held across this call.
            SetHandleSize(h, inSize);
            if (MemError() != noErr) return false;
            if (inSize > 0) std::memcpy(*h, inBytes, static_cast<size_t>(inSize));
            ChangedResource(h);
        } else {
            h = NewHandle(inSize);
            if (h == nullptr) return false;
            if (inSize > 0) std::memcpy(*h, inBytes, static_cast<size_t>(inSize));
            // From here the handle belongs to the resource file, so it is not disposed of here.
            AddResource(h, inType, inID, nullptr);
        }
        if (ResError() != noErr) return false;
        // Written out now and not left to the closing of the fork, so that a full or locked disk
        // shows up in the result and the caller can keep its modified flag.
        UpdateResFile(mRef);
        return ResError() == noErr;
    }

private:
    ResFileRefNum mSaved = 0;
    ResFileRefNum mRef = kResFileNotOpened;
};

struct SSenderField {
    const char* className;
    EAddressRectNo rect;
};

// The fields pasteSender makes, by the class name handed to createField, each with its default
// frame. DefaultRectOf pairs the same classes with the same frames for a reset, so a change here
// belongs there too.
const SSenderField kSenderFields[] = {
    {"CDOAddress", rect_SenderAddress}, {"CDOCompany", rect_SenderCompany}, {"CDOPosition", rect_SenderPosition},
    {"CDOSection", rect_SenderSection}, {"CDOName", rect_SenderName},       {"CDOZipCode7", rect_SenderZip},
    {"CDOEmail", rect_SenderEmail},     {"CDOTel", rect_SenderTel},         {"CDOFax", rect_SenderFax},
};

// The default frame of a field, by its class and whether it is the sender's.
EAddressRectNo DefaultRectOf(const CDOAddrBase& inField)
{
    // The class is found by trying casts in turn, and whatever matches none of them is taken for a
    // postal code. A new kind of field therefore needs a line of its own before the end.
    const bool s = inField.isSender();
    if (dynamic_cast<const CDOAddress*>(&inField)) return s ? rect_SenderAddress : rect_Address;
    if (dynamic_cast<const CDOCompany*>(&inField)) return s ? rect_SenderCompany : rect_Company;
    if (dynamic_cast<const CDOPosition*>(&inField)) return s ? rect_SenderPosition : rect_Position;
    if (dynamic_cast<const CDOSection*>(&inField)) return s ? rect_SenderSection : rect_Section;
    if (dynamic_cast<const CDOName*>(&inField)) return s ? rect_SenderName : rect_Name;
    // E-mail, telephone and fax have a sender's frame alone, so whose field it is makes no
    // difference for these three.
    if (dynamic_cast<const CDOEmail*>(&inField)) return rect_SenderEmail;
    if (dynamic_cast<const CDOTel*>(&inField)) return rect_SenderTel;
    if (dynamic_cast<const CDOFax*>(&inField)) return rect_SenderFax;
    // Postal codes, the five-digit one of older layouts too.
    return s ? rect_SenderZip : rect_Zip;
}

// Nothing is drawn into the port while the view builds itself; the pen comes back in that port
// whichever port is current by then.
class StHiddenPen {
public:
    // HidePen and ShowPen count up and down in the current port, so each hide needs one show in
    // the same port; that is why the port is remembered.
    StHiddenPen()
    {
        GetPort(&mPort);
        if (mPort) HidePen();
    }
    ~StHiddenPen()
    {
        if (mPort == nullptr) return;
        GrafPtr now = nullptr;
        GetPort(&now);
        SetPort(mPort);
        ShowPen();
        SetPort(now);
    }
    StHiddenPen(const StHiddenPen&) = delete;
    StHiddenPen& operator=(const StHiddenPen&) = delete;

private:
    GrafPtr mPort = nullptr;
};

}  // namespace

CAddrLayoutView::CAddrLayoutView(LStream* inStream) : CAddrViewBase(inStream)
{
    // A starting value for fields made before any layout has supplied a font; FinishCreateSelf
    // replaces it with the font of a field found in the site.
    GetIndString(mFontName, kDefaultFontList, 1);
    // Negative when nothing is selected; currentRecord then yields an empty record and Prev and
    // Next stay disabled.
    mCurrent = mDocument->GetFirstSelected();
    mDocument->ClearSuppressFlags();
}

CAddrLayoutView::~CAddrLayoutView() = default;

// The order matters: the site needs its document before it is filled, LoadDirection decides which
// layout LoadLayout reads, and the radio buttons and the font are taken from the finished site.
void CAddrLayoutView::FinishCreateSelf()
{
    StHiddenPen hiddenPen;
    mSite = dynamic_cast<CAddressSite*>(FindPaneByID('Site'));
    // The other methods use mSite without testing it, so a view resource lacking the site must
    // fail here.
    if (mSite == nullptr) Throw_(err_NilPointer);
    mSite->setDocument(mDocument);
    LoadDirection();
    LoadLayout();
    changePostCard();
    showChoices();
    // The addressee's address field gives the font first; the loop below overrides it when the
    // layout has a sender field other than a postal code.
    if (CDOAddrBase* f = mSite->findField('oAdr')) {
        pstr::Copy(mFontName, f->getFontName());
        mStyle = f->getStyle();
    }
    // The sender's font wins; its postal code keeps a font of its own, so it says nothing.
    for (LPane* p : mSite->GetSubPanes())
        if (auto* f = dynamic_cast<CDOAddrBase*>(p); f && f->isSender() && dynamic_cast<CDOZipCode*>(f) == nullptr) {
            pstr::Copy(mFontName, f->getFontName());
            mStyle = f->getStyle();
            break;
        }
    SwitchTarget(this);
    if (auto* back = dynamic_cast<CColorApplyView*>(FindPaneByID('SBck'))) back->SetBackColor(GetSenderBackColor());
}

// Sets the buttons from the state of the site, not from the command given. changeDirection relies
// on this to put them back after a change that was refused.
void CAddrLayoutView::showChoices()
{
    const auto choose = [this](PaneIDT inOn) {
        if (LPane* radio = FindPaneByID(inOn)) {
            if (auto* group = dynamic_cast<LRadioGroupView*>(radio->GetSuperView())) group->SetCurrentRadioID(inOn);
            else radio->SetValue(1);
        }
    };
    choose(mSite->isVertical() ? 'Vert' : 'Horz');
    choose(senderIsVisible() ? kShowSenderCommand : kHideSenderCommand);
}

// mCurrent counts from 0 to one less than the number of records. Outside that range the record is
// left empty, so the card shows blank fields instead of failing.
void CAddrLayoutView::currentRecord(SAddressData& outRecord) const
{
    outRecord.SetEmpty();
    if (mCurrent >= 0 && mCurrent < mDocument->GetDataCount()) mDocument->GetData(mCurrent, outRecord);
}

void CAddrLayoutView::UpdateView(bool)
{
    SAddressData record;
    currentRecord(record);
    mSite->SetAddressData(record);
    // Prev and Next depend on the first and last selected records. With 2, 5 and 9 selected, both
    // are enabled at 5, Next alone at 2 and Prev alone at 9. FindCommandStatus makes the same
    // tests for the menu and must agree.
    if (LPane* prev = FindPaneByID('Prev')) {
        if (mDocument->GetFirstSelected() >= 0 && mDocument->GetFirstSelected() < mCurrent)
            prev->Enable();
        else
            prev->Disable();
    }
    if (LPane* next = FindPaneByID('Next')) {
        if (mCurrent >= 0 && mCurrent < mDocument->GetLastSelected())
            next->Enable();
        else
            next->Disable();
    }
    Refresh();
}

void CAddrLayoutView::LoadDirection()
{
    StAddressFork fork;
    const std::vector<char> bytes = fork.Read(kDirectionType, kDirectionID);
    // An address file without a stored direction opens as vertical.
    mSite->setVertical(bytes.empty() ? true : bytes[0] != 0);
}

Boolean CAddrLayoutView::SaveDirection()
{
    StAddressFork fork;
    const UInt8 direction = mSite->isVertical() ? 1 : 0;
    return fork.Write(kDirectionType, kDirectionID, &direction, 1);
}

// Clears the site itself, since LoadLayout comes here both when nothing is stored and after a
// failed read. The selection is cleared last because pasteSender selects most of the fields it
// makes.
void CAddrLayoutView::buildDefaultLayout()
{
    mSite->deleteAllObject();
    mSite->createPrintableDrawer();
    pasteSender();
    // A layout that opens shows nothing selected.
    mSite->clearAllSelected(false);
}

// Replaces everything in the site with the layout stored for the current direction. Changes not
// yet saved are lost, so changeDirection saves before it calls this.
void CAddrLayoutView::LoadLayout()
{
    UCursor::SetWatch();
    mSite->deleteAllObject();
    std::vector<char> bytes;
    {
        StAddressFork fork;
        // The bytes are copied out and the fork closed before they are parsed, so an error while
        // reading objects cannot leave the fork open or current.
        bytes = fork.Read(kLayoutType, mSite->isVertical() ? kVerticalLayoutID : kHorizontalLayoutID);
    }
    bool loaded = false;
    if (!bytes.empty()) {
        try {
            LDataStream s(bytes.data(), static_cast<SInt32>(bytes.size()));
            CDispObjRegistrar::readObjects(*mSite, s, false);
            // SaveLayout writes a 16-bit word after the objects. If the stream is used up once the
            // objects are read, that word is absent and the layout is an older one; otherwise two
            // bytes remain.
            const bool older = s.GetMarker() >= s.GetLength();
            for (LPane* p : mSite->GetSubPanes())
                if (auto* obj = dynamic_cast<CDisplayObject*>(p)) {
                    if (auto* text = dynamic_cast<CDOAutoText*>(obj)) text->SetAutoSize(true);
                    // Layouts of an older version were drawn on a smaller card.
                    if (older) obj->convertFrameByRatio(CRatio(490, 407), false);
                }
            mSite->clearAllSelected(false);
            loaded = true;
        } catch (...) {
            loaded = false;
        }
        if (!loaded) {
            // A damaged layout is never half shown: the default one takes its place.
            mSite->deleteAllObject();
            MessageBoxRes(kLayoutStrings, kDamagedLayout, nullptr, kMBKindOK | kMBIconCaution);
        }
    }
    if (!loaded) buildDefaultLayout();
    SAddressData record;
    currentRecord(record);
    mSite->SetAddressData(record);
    // Comes after the fields are built and filled, so loading does not count as a change. An older
    // layout that is not touched afterwards is not rewritten, and is scaled up again by 490/407,
    // about 1.2, at its next load.
    mSite->setModified(false);
    SetPrinterPaper(kPostcardPaper, 0);
    UCursor::SetArrow();
}

Boolean CAddrLayoutView::SaveLayout()
{
    // An unchanged layout counts as saved, so callers can take false to mean that changes could
    // not be written.
    if (!mSite->isModified()) return true;
    UCursor::SetWatch();
    LHandleStream out;
    // A site holding only the page frame leaves the layout empty: the next load builds the default.
    if (mSite->CountSubPanes() > 1) {
        CDispObjRegistrar::writeObjects(*mSite, out, false);
        // LoadLayout tells a current layout by the presence of this word after the objects, not by
        // its value. Without it the frames would be enlarged at the next load.
        out << static_cast<SInt16>(1);
    }
    Handle h = out.GetDataHandle();
    const SInt32 size = out.GetLength();
    bool ok;
    {
        StAddressFork fork;
        // The site's direction picks the resource, so this must run before setVertical; otherwise
        // one direction's layout would overwrite the other's. With nothing written the size is
        // zero and Write copies no bytes.
        ok = fork.Write(kLayoutType, mSite->isVertical() ? kVerticalLayoutID : kHorizontalLayoutID, h ? *h : nullptr, size);
    }
    UCursor::SetArrow();
    // After a failure the flag stays set, so the next attempt writes again.
    if (ok) mSite->setModified(false);
    return ok;
}

Boolean CAddrLayoutView::AttemptQuitSelf(SInt32 inSaveOption)
{
    // Any option but No saves without a question. False keeps the view open, and SaveDirection is
    // not tried when the layout could not be written.
    if (inSaveOption == kAENo) return true;
    if (SaveLayout() && SaveDirection()) return true;
    MessageBoxRes(kLayoutStrings, kLayoutNotSaved, nullptr, kMBKindOK | kMBIconCaution);
    return false;
}

// Gives mFontName and mStyle to the text fields of one side: those with the sender's pane ID, or
// those without it. Callers that want both sides call it twice.
void CAddrLayoutView::changeFont(bool inSender)
{
    for (LPane* p : mSite->GetSubPanes())
        if (auto* text = dynamic_cast<CDOAutoText*>(p); text != nullptr && (p->GetPaneID() == CDOAddrBase::kSenderID) == inSender) {
            text->setFontName(mFontName);
            text->setStyle(mStyle);
            text->Refresh();
        }
}

void CAddrLayoutView::changeDirection(bool inVertical)
{
    if (inVertical == mSite->isVertical()) return;
    // Asked before LoadLayout, which throws away the fields the answer depends on.
    const bool senderShown = senderIsVisible();
    // Saved while the site still has its old direction. On failure nothing has been turned yet, so
    // the layout and its changes stay on screen and just the buttons are put back.
    if (!SaveLayout()) {
        MessageBoxRes(kLayoutStrings, kLayoutNotSaved, nullptr, kMBKindOK | kMBIconCaution);
        showChoices();
        return;
    }
    mSite->setVertical(inVertical);
    LoadLayout();
    // The layout just loaded brings the font it was stored with; the font in use now is applied
    // over it, so turning the card does not change the lettering.
    changeFont(false);
    changeFont(true);
    // The sender block is shown or hidden in both layouts alike.
    if (senderShown) pasteSender();
    else deleteSender();
    changePostCard();
    mSite->clearAllSelected(false);
    showChoices();
    mSite->Refresh();
}

// One sender field not switched off is enough. A field that is merely latent, because a view
// around it is hidden, counts as visible, so the answer also holds before the window is shown.
bool CAddrLayoutView::senderIsVisible() const
{
    for (LPane* p : mSite->GetSubPanes())
        if (auto* f = dynamic_cast<CDOAddrBase*>(p); f && f->isSender() && f->GetVisibleState() != triState_Off) return true;
    return false;
}

// Three cases: without sender fields they are made at their default frames; with all of them
// hidden they are shown again where they were; with one visible none is made or shown. The current
// font is applied in each case.
void CAddrLayoutView::pasteSender()
{
    if (mSite->FindPaneByID(CDOAddrBase::kSenderID) == nullptr) {
        mSite->clearAllSelected(false);
        for (const SSenderField& f : kSenderFields) {
            CDOAddrBase& field = mSite->createField(f.className);
            field.SetPaneID(CDOAddrBase::kSenderID);
            const bool zip = std::strcmp(f.className, "CDOZipCode7") == 0;
            if (!zip) {
                field.setFontName(mFontName);
                field.setVertical(mSite->isVertical());
                field.setSelected(true);
            }
            CDMRect frame;
            mSite->getDefaultRect(f.rect, frame);
            field.setFrameByDeciMilli(frame, false);
        }
        // New fields start without text, so the sender's data is filled in here; fields that were
        // hidden skip this step.
        SAddressData record;
        currentRecord(record);
        mSite->SetSenderData(record);
        mSite->makePivots();
    } else if (!senderIsVisible()) {
        for (LPane* p : mSite->GetSubPanes())
            if (auto* f = dynamic_cast<CDOAddrBase*>(p); f && f->isSender()) {
                // Of the postal codes only the seven-digit one is shown.
                if (dynamic_cast<CDOZipCode*>(f) != nullptr && dynamic_cast<CDOZipCode7*>(f) == nullptr) continue;
                f->Show();
            }
        mSite->setModified(true);
    }
    changeFont(true);
}

// Hides the fields instead of removing them, so their frames survive and are stored with the
// layout. Pivots are cleared first and made again afterwards, when the sender's fields are no
// longer selected.
void CAddrLayoutView::deleteSender()
{
    if (!senderIsVisible()) return;
    mSite->clearPivots(true);
    for (LPane* p : mSite->GetSubPanes())
        if (auto* f = dynamic_cast<CDOAddrBase*>(p); f && f->isSender()) {
            f->setSelected(false);
            f->Hide();
        }
    mSite->setModified(true);
    mSite->makePivots();
}

void CAddrLayoutView::changePostCard()
{
    // Without this test, showing the postal code would bring back part of a sender that
    // deleteSender has hidden.
    if (senderIsVisible())
        for (LPane* p : mSite->GetSubPanes())
            if (auto* zip = dynamic_cast<CDOZipCode*>(p); zip && zip->isSender())
                dynamic_cast<CDOZipCode7*>(zip) != nullptr ? zip->Show() : zip->Hide();
    mSite->clearPivots(true);
}

// Hidden sender fields are moved too, so they reappear at their default places. Objects that are
// not address fields keep their frames. Pivots are taken away before the frames move and made anew
// around the result.
void CAddrLayoutView::ResetLayout()
{
    mSite->clearPivots(true);
    for (LPane* p : mSite->GetSubPanes())
        if (auto* field = dynamic_cast<CDOAddrBase*>(p)) {
            CDMRect frame;
            mSite->getDefaultRect(DefaultRectOf(*field), frame);
            field->setFrameByDeciMilli(frame, true);
        }
    mSite->makePivots();
    mSite->Refresh();
}

void CAddrLayoutView::DoPrint()
{
    // The copy is printed, so the layout on screen never changes size or record.
    std::unique_ptr<CSiteView> copy(mSite->getPrintView());
    auto* site = dynamic_cast<CAddressSite*>(copy.get());
    // The cast pointer does not own the copy, which is freed through the unique_ptr on each way
    // out, this throw included.
    ThrowIfNil_(site);
    site->Show();
    site->setDocument(mDocument);
    UInt32 across = 0, down = 0;
    site->CountPanels(across, down);
    // One panel is one card: 1 across and 12 down asks about 12 cards. The question also appears
    // for 0, and the print then ends after OK.
    const UInt32 cards = across * down;
    Str255 pattern, question;
    GetIndString(pattern, kAddressBookStrings, kPrintCountQuestion);
    Format(question, pattern, static_cast<SInt32>(cards));
    if (MessageBox(question, nullptr, kMBKindOKCancel | kMBIconCaution) != msg_OK) return;
    // Without a card there is nothing to ask the printer for.
    if (cards == 0) return;
    // Cards go on upright postcards, whatever page setup was made here, in the list or a design.
    SetPrinterPaper(kPostcardPaper, 0);
    SPrintViewParam param;
    Str255 book;
    GetIndString(book, CAddressFile::kStringListID, CAddressFile::kFileNameIndex);
    printView(*site, param, book);
}

Boolean CAddrLayoutView::ObeyCommand(CommandT inCommand, void* ioParam)
{
    switch (inCommand) {
    case cmd_Print:
        DoPrint();
        return true;
    case 'Vert':
    case 'Horz':
        changeDirection(inCommand == 'Vert');
        return true;
    case 'Next':
        // A negative result means there is no further selected record; the view then stays on the
        // one it shows.
        if (SInt32 n = mDocument->GetNextSelected(mCurrent); n >= 0) mCurrent = n;
        UpdateView(false);
        return true;
    case 'Prev':
        if (SInt32 p = mDocument->GetPrevSelected(mCurrent); p >= 0) mCurrent = p;
        UpdateView(false);
        return true;
    case kShowSenderCommand:
    case kHideSenderCommand:
        if (inCommand == kShowSenderCommand) pasteSender();
        else deleteSender();
        changePostCard();
        showChoices();
        mSite->Refresh();
        return true;
    case 'Rset':
        // The one difference from 'Swit', which resets the frames but leaves the offset alone.
        mSite->SetOffset();
        ResetLayout();
        return true;
    case 'Swit':
        ResetLayout();
        return true;
    case 'Set1':
    case 'Set2':
    case 'Sett': {
        const ResIDT id = inCommand == 'Set1' ? CLayoutSetupDlg::kFontID
                          : inCommand == 'Set2' ? CLayoutSetupDlg::kPrintingID
                                                : CLayoutSetupDlg::kBothID;
        CLayoutSetupDlg dialog(id, mFontName, mStyle, *mDocument);
        if (dialog.DoDialog() == msg_OK) {
            // The printing dialog alone does not touch the font, so the fields keep theirs; the
            // record is shown again after OK in any of the three.
            if (id != CLayoutSetupDlg::kPrintingID) {
                changeFont(false);
                changeFont(true);
            }
            UpdateView(false);
        }
        return true;
    }
    default:
        return CAddrViewBase::ObeyCommand(inCommand, ioParam);
    }
}

void CAddrLayoutView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                        Str255 outName)
{
    switch (inCommand) {
    case cmd_Print:
        // The menu's Print does what the view's own print button does.
        outEnabled = true;
        outUsesMark = false;
        return;
    case 'Vert':
    case 'Horz':
        outEnabled = true;
        outUsesMark = true;
        // Marked when the command and the site agree. On a horizontal card 'Horz' compares false
        // with false and gets the check mark, while 'Vert' compares true with false and gets none.
        outMark = (inCommand == 'Vert') == static_cast<bool>(mSite->isVertical()) ? checkMark : noMark;
        return;
    case kShowSenderCommand:
    case kHideSenderCommand:
        outEnabled = true;
        outUsesMark = true;
        outMark = (inCommand == kShowSenderCommand) == senderIsVisible() ? checkMark : noMark;
        return;
    case 'Swit':
    case 'Set1':
    case 'Set2':
    case 'Sett':
        outEnabled = true;
        outUsesMark = false;
        return;
    case 'Next':
        // The same condition as for the Next button in UpdateView; changing one alone would let
        // menu and button disagree.
        outEnabled = mCurrent >= 0 && mCurrent < mDocument->GetLastSelected();
        outUsesMark = false;
        return;
    case 'Prev':
        outEnabled = mDocument->GetFirstSelected() >= 0 && mDocument->GetFirstSelected() < mCurrent;
        outUsesMark = false;
        return;
    default: CAddrViewBase::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
    }
}
