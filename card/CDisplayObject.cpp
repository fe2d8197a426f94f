/*
 * Keeps a pane's pixel frame and its place in tenths of a millimetre in step while the object is
 * placed, moved, resized, clicked and saved. Moves and resizes end in frameChanged, which notes
 * the tenths again from the new pixels unless the site is rescaling, and marks the site modified.
 * Conversions to and from tenths, and clicks, start from getSite and do nothing outside a site.
 */
#include "card/CDisplayObject.h"

#include "card/CGhost.h"
#include "card/CMoveGhost.h"
#include "card/CObjectList.h"
#include "card/CSiteView.h"
#include "platform/framework/LPrintout.h"
#include "platform/framework/LStream.h"
#include "platform/framework/UCursor.h"

namespace {

constexpr SInt16 kDefaultSize = 50;
constexpr UInt16 kShiftModifier = 0x0200;

SPaneInfo DefaultInfo()
{
    SPaneInfo info;
    info.width = kDefaultSize;
    info.height = kDefaultSize;
    return info;
}

}  // namespace

CDisplayObject::CDisplayObject() : LPane(DefaultInfo()) {}

CDisplayObject::CDisplayObject(LStream* inStream, SInt16) : LPane(inStream) {}

CDisplayObject::CDisplayObject(const CDisplayObject& inOriginal)
    : LAttachable(inOriginal),
      LPane(inOriginal),
      mSelected(inOriginal.mSelected),
      mFixedAspect(inOriginal.mFixedAspect),
      mDMFrame(inOriginal.mDMFrame),
      mHasDMFrame(inOriginal.mHasDMFrame)
{
}

// The LPane part is still intact here, so getSite can still reach a superview and mark the site
// modified.
CDisplayObject::~CDisplayObject() { propertyChanged(); }

CSiteView* CDisplayObject::getSite() const { return dynamic_cast<CSiteView*>(GetSuperView()); }

void CDisplayObject::saveToStream(LStream& s) const
{
    Rect frame;
    CalcLocalFrameRect(frame);
    // Fields are written without tags, so their order and widths are the format. Visible and
    // enabled go as single bytes, and only triState_Off gives 0, so a latent state is saved as on.
    s << static_cast<SInt32>(GetPaneID()) << mFrameSize.width << mFrameSize.height
      << static_cast<UInt8>(mVisible == triState_Off ? 0 : 1) << static_cast<UInt8>(mEnabled == triState_Off ? 0 : 1)
      << static_cast<UInt8>(mFrameBinding.left) << static_cast<UInt8>(mFrameBinding.top)
      << static_cast<UInt8>(mFrameBinding.right) << static_cast<UInt8>(mFrameBinding.bottom)
      << static_cast<SInt32>(frame.left) << static_cast<SInt32>(frame.top) << GetUserCon() << static_cast<SInt32>(-1);
}

Boolean CDisplayObject::isPrinting() const
{
    // Climbs through all the superviews, so an object nested at any depth in a printout counts.
    for (LView* v = GetSuperView(); v != nullptr; v = v->GetSuperView()) {
        if (dynamic_cast<LPrintout*>(v) != nullptr) return true;
        if (auto* site = dynamic_cast<CSiteView*>(v); site && site->isPrintingSite()) return true;
    }
    return false;
}

void CDisplayObject::propertyChanged()
{
    if (CSiteView* site = getSite()) site->setModified(true);
}

void CDisplayObject::setFrameByDeciMilli(const CDMRect& r, Boolean inRefresh)
{
    CSiteView* site = getSite();
    if (site == nullptr) return;
    CRatio x(1, 1), y(1, 1);
    site->DMtoLocalRatio(x, y);
    auto scale = [](SInt32 edge, const CRatio& k) {
        return CRatio(static_cast<SInt32>(edge * k.numerator()), static_cast<SInt32>(k.denominator())).ToInteger();
    };
    // Each edge is scaled on its own and the size taken from the results, so objects sharing an
    // edge in tenths still share it in pixels. At a ratio of 1/2, edges 100 and 300 become 50 and
    // 150, a width of 100.
    const SInt32 left = scale(r.left, x), right = scale(r.right, x);
    const SInt32 top = scale(r.top, y), bottom = scale(r.bottom, y);
    PlaceInSuperFrameAt(left, top, inRefresh);
    ResizeFrameTo(static_cast<SInt16>(right - left), static_cast<SInt16>(bottom - top), inRefresh);
    // Set last, so the given tenths stand even if the move and resize noted rounded ones through
    // frameChanged.
    mDMFrame = r;
    mHasDMFrame = true;
}

void CDisplayObject::convertFrameByRatio(const CRatio& k, Boolean inRefresh)
{
    Rect f;
    CalcLocalFrameRect(f);
    auto scale = [&k](SInt32 e) {
        return CRatio(static_cast<SInt32>(e * k.numerator()), static_cast<SInt32>(k.denominator())).ToInteger();
    };
    const SInt32 left = scale(f.left), top = scale(f.top), right = scale(f.right), bottom = scale(f.bottom);
    PlaceInSuperFrameAt(left, top, inRefresh);
    ResizeFrameTo(static_cast<SInt16>(right - left), static_cast<SInt16>(bottom - top), inRefresh);
}

void CDisplayObject::noteDeciMilliFrame()
{
    CSiteView* site = getSite();
    if (site == nullptr) return;
    CDMPoint real;
    site->getRealSize(real);
    SDimension16 size;
    site->GetFrameSize(size);
    // The size is the divisor in toDM, so a site without extent notes nothing.
    if (size.width <= 0 || size.height <= 0) return;
    Rect f;
    CalcLocalFrameRect(f);
    // An edge at pixel 50 on a site 200 pixels wide and 900 tenths long gives 50 * 900 / 200 =
    // 225.
    auto toDM = [](SInt32 px, SInt32 realLength, SInt32 pixels) { return CRatio(px * realLength, pixels).ToInteger(); };
    mDMFrame.set(toDM(f.left, real.h, size.width), toDM(f.top, real.v, size.height), toDM(f.right, real.h, size.width),
                 toDM(f.bottom, real.v, size.height));
    mHasDMFrame = true;
}

Boolean CDisplayObject::getDeciMilliFrame(CDMRect& outFrame)
{
    if (!mHasDMFrame) noteDeciMilliFrame();
    if (!mHasDMFrame) return false;
    outFrame = mDMFrame;
    return true;
}

void CDisplayObject::frameChanged()
{
    // The site's own rescaling keeps the places in tenths; every other move is the user's.
    CSiteView* site = getSite();
    if (site && !site->isRescaling()) noteDeciMilliFrame();
    propertyChanged();
}

void CDisplayObject::MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh)
{
    LPane::MoveBy(inHorizDelta, inVertDelta, inRefresh);
    frameChanged();
}

void CDisplayObject::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh)
{
    LPane::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    frameChanged();
}

Boolean CDisplayObject::CalcPortExposedRect(Rect& outRect) const
{
    const Boolean inPort = CalcPortFrameRect(outRect);
    const SInt16 o = overhang();
    // A negative inset grows the rectangle: an overhang of 3 turns 10..60 into 7..63. The result
    // still tells about the frame itself, not the grown rectangle.
    if (o > 0) InsetRect(&outRect, static_cast<SInt16>(-o), static_cast<SInt16>(-o));
    return inPort;
}

void CDisplayObject::FinishCreateSelf()
{
    // A frame already noted is kept, since taking it again from pixels would bring in rounding.
    if (!mHasDMFrame) noteDeciMilliFrame();
}

void CDisplayObject::AdjustMouseSelf(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn)
{
    if (mSelected)
        UCursor::SetPlus();
    else
        LPane::AdjustMouseSelf(inPortPt, inMacEvent, outMouseRgn);
}

void CDisplayObject::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    CSiteView* site = getSite();
    if (site == nullptr) return;
    if (GetClickCount() > 1) {
        if (site->isMultiSelected()) return;
        onDoubleClick();
        site->clearPivots(true);
        site->makePivots();
        return;
    }
    const bool shift = (inMouseDown.macEvent.modifiers & kShiftModifier) != 0;
    if (!mSelected) {
        if (!shift) site->clearAllSelected(true);
        mSelected = true;
    } else if (shift) {
        mSelected = false;
        // The handles follow the smaller selection.
        site->clearPivots(true);
        site->makePivots();
        return;
    }
    // A plain click on an object that is already selected comes here with the selection untouched,
    // so a whole group can be dragged by one of its members.
    CObjectList list;
    site->makeObjectList(list, true);
    if (list.count() > 0) site->addGhost(new CMoveGhost(list, inMouseDown.whereLocal));
}
