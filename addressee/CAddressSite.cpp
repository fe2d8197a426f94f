/*
 * Puts one address record on a card at a time. For printing, ScrollToPanel walks the document's
 * selection to the record of the asked page and hands it to SetAddressData, which fills the
 * addressee fields and then, through SetSenderData, the sender block. The suppress flags are
 * program-wide variables that the fields read while being filled, so they are set before the first
 * field gets its text.
 */
#include "addressee/CAddressSite.h"

#include <cstring>

#include "PowerPlantLibX/Utilities/UCommandUtils.h"
#include "address/CAddressDoc.h"
#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "addressee/CDOAddress.h"
#include "addressee/CDOCompany.h"
#include "addressee/CDOName.h"
#include "addressee/CDOPosition.h"
#include "addressee/CDOSection.h"
#include "addressee/CDOZipCode7.h"
#include "card/CDirtyKeeper.h"
#include "platform/framework/LException.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

CAddressSite::CAddressSite(LStream* inStream) : CPostcardSite(inStream) {}

// LAttachable is a virtual base, so this class has to name it here; left out, it would be
// default-constructed instead of copied. The copy points to the same document, which the site does
// not own.
CAddressSite::CAddressSite(const CAddressSite& inOriginal)
    : LAttachable(inOriginal),
      CPostcardSite(inOriginal),
      mDocument(inOriginal.mDocument),
      mVertical(inOriginal.mVertical),
      mOffset(inOriginal.mOffset)
{
}

CAddressSite::~CAddressSite() = default;

CSiteView* CAddressSite::makeClone() const { return new CAddressSite(*this); }

void CAddressSite::getDefaultRect(EAddressRectNo inIndex, CDMRect& outRect) const
{
    Rect r;
    GetIndRect(r, mVertical ? kVerticalRects : kHorizontalRects, inIndex);
    outRect.set(r.left, r.top, r.right, r.bottom);
}

void CAddressSite::getRealSize(CDMPoint& outSize) const
{
    // A square frame counts as landscape. The sizes are tenths of a millimetre, so 1480 by 1000 is
    // a card of 148 by 100 mm.
    if (mFrameSize.width >= mFrameSize.height)
        outSize.set(1480, 1000);
    else
        outSize.set(1000, 1480);
}

CDOAddrBase& CAddressSite::createField(const char* inClassName)
{
    CDisplayObject& obj = addObjectByName(inClassName, false);
    auto* field = dynamic_cast<CDOAddrBase*>(&obj);
    // The class is looked up by name at run time, so a name that yields something other than an
    // address field throws here.
    ThrowIf_(field == nullptr);
    return *field;
}

// Sender fields share the pane ID 'oSdr', so a search for 'oNam' passes over the sender's name and
// finds the addressee's.
CDOAddrBase* CAddressSite::findField(PaneIDT inID) const
{
    for (LPane* p : mSubPanes)
        if (auto* field = dynamic_cast<CDOAddrBase*>(p); field != nullptr && p->GetPaneID() == inID) return field;
    return nullptr;
}

void CAddressSite::SetAddressData(const SAddressData& inRecord)
{
    // Laying out a record is no change of the layout, even where it makes a missing field.
    CDirtyKeeper keeper(*this);
    if (mDocument != nullptr && inRecord.sender < 3) {
        const SInt16 s = inRecord.sender;
        addrDel = mDocument->GetSuppressFlag(CAddressDoc::kSuppressAddress, s);
        senderDel = mDocument->GetSuppressFlag(CAddressDoc::kSuppressSender, s);
        senderTelDel = mDocument->GetSuppressFlag(CAddressDoc::kSuppressSenderTel, s);
        senderFaxDel = mDocument->GetSuppressFlag(CAddressDoc::kSuppressSenderFax, s);
    }
    struct Step {
        PaneIDT id;
        EAddressRectNo rect;
        const char* className;
        bool fillFirst;
    };
    static const Step kSteps[] = {
        {'oAdr', rect_Address, "CDOAddress", false},   {'oCmp', rect_Company, "CDOCompany", true},
        {'oPos', rect_Position, "CDOPosition", true},  {'oSec', rect_Section, "CDOSection", true},
        {'oNam', rect_Name, "CDOName", true},          {'oZp7', rect_Zip, "CDOZipCode7", false},
    };
    for (const Step& step : kSteps) {
        CDOAddrBase* field = findField(step.id);
        // Only a new field gets the default frame and the site's writing direction; one already on
        // the card keeps its own and has just its text replaced.
        if (field == nullptr) {
            field = &createField(step.className);
            if (step.fillFirst) field->SetAddressData(inRecord);
            // The address must know its direction before the fill below, because it composes kanji
            // numerals only when vertical.
            if (step.id != 'oZp7') field->setVertical(isVertical());
            CDMRect frame;
            getDefaultRect(step.rect, frame);
            field->setFrameByDeciMilli(frame, false);
        }
        field->SetAddressData(inRecord);
        field->Refresh();
    }
    SetSenderData(inRecord);
}

void CAddressSite::SetSenderData(const SAddressData& inRecord)
{
    // Records count senders from 0, sender documents from 1: sender 0 reads document 1.
    const CSenderDoc sender(static_cast<SInt16>(inRecord.sender + 1));
    // Putting the sender into the shape of an address record lets the same field classes serve
    // both sides of the layout.
    SAddressData record;
    auto copy = [&](EAddressField to, CSenderDoc::EOffset from) { record.SetField(to, sender.Field(from)); };
    copy(kAddrZip, CSenderDoc::kZip);
    copy(kAddrAddress1, CSenderDoc::kAddress1);
    copy(kAddrAddress2, CSenderDoc::kAddress2);
    copy(kAddrName, CSenderDoc::kName);
    copy(kAddrJointName, CSenderDoc::kJointName);
    copy(kAddrCompany, CSenderDoc::kCompany);
    copy(kAddrJobTitle, CSenderDoc::kJobTitle);
    copy(kAddrDepartment, CSenderDoc::kDepartment);
    copy(kAddrEmail, CSenderDoc::kEmail);
    copy(kAddrTel, CSenderDoc::kTel);
    copy(kAddrFax, CSenderDoc::kFax);
    record.sender = inRecord.sender;
    // Unlike the addressee's fields, missing sender fields are not made here.
    for (LPane* p : mSubPanes)
        if (auto* field = dynamic_cast<CDOAddrBase*>(p); field != nullptr && field->isSender()) {
            field->SetAddressData(record);
            field->Refresh();
        }
}

void CAddressSite::CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels)
{
    if (mDocument == nullptr) {
        outHorizPanels = outVertPanels = 0;
        return;
    }
    outHorizPanels = 1;
    outVertPanels = static_cast<UInt32>(mDocument->GetSelectCount());
}

Boolean CAddressSite::ScrollToPanel(const PanelSpec& inPanel)
{
    if (mDocument == nullptr) return false;
    SInt32 at = mDocument->GetFirstSelected();
    // Pages count from 1: page 3 starts at the first selected record and moves on twice. Each call
    // walks from the start, so pages may be asked for in any order. A negative index ends the walk
    // and makes the call return false, with the card left as it was.
    for (UInt32 i = 1; i < inPanel.pageNumber && at >= 0; ++i) at = mDocument->GetNextSelected(at);
    if (at < 0 || at >= mDocument->GetDataCount()) return false;
    SAddressData record;
    mDocument->GetData(at, record);
    SetAddressData(record);
    return true;
}

void CAddressSite::DrawSelf()
{
    // On paper neither the white ground nor the grey edge is wanted, so only the fields print.
    if (isPrintingSite()) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    StColorPenState pen;
    pen.Normalize();
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF}, edge{0x9999, 0x9999, 0x9999};
    RGBForeColor(&white);
    PaintRect(&frame);
    RGBForeColor(&edge);
    FrameRect(&frame);
}

void CAddressSite::SetOffset()
{
    mOffset = 0;
    CPreference prefs;
    CPreference::WriteData(&mOffset, 1, kAddressSiteViewType, kAddressSiteViewID);
}
