/*
 * Holds lines of text in a frame on the card and finds the type size that fills it. A size of -1
 * means not yet measured: changes to the text, its look or the frame bring that value back while
 * sizing is automatic, and getSize measures when next asked, which takes a superview with a port.
 * Drawing starts from that size and scales a fixed one to the site. The dialog works on a clone,
 * whose properties are carried over through the setters once the change action has been made.
 */
#include "card/CChangeAction.h"
#include "card/CDOAutoText.h"

#include <cstring>
#include <memory>
#include <string>

#include "PowerPlantLibX/Utilities/JString.h"
#include "card/CDispObjRegistrar.h"
#include "card/CSiteAction.h"
#include "card/CSiteView.h"
#include "card/TextDrawer.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LException.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UCursor.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/text/Script.h"

namespace {

// Bounds only the upward walk in calcSize, not the size itself: a search that already found 200
// keeps 200.
constexpr SInt16 kMaxFitSize = 127;

// Measures the block in the current port, where the caller must have set font and face, and leaves
// inSize set there. Strict wants room to spare on both sides; otherwise a block exactly as large
// as the frame passes.
bool Fits(TextDrawer& ioDrawer, SInt16 inSize, SInt32 inWidth, SInt32 inHeight, bool inStrict)
{
    TextSize(inSize);
    const Point fit = ioDrawer.getFitSize();
    return inStrict ? (fit.h < inWidth && fit.v < inHeight) : (fit.h <= inWidth && fit.v <= inHeight);
}

}  // namespace

LStream& operator>>(LStream& s, RGBColor& outColor)
{
    s >> outColor.red >> outColor.green >> outColor.blue;
    return s;
}

LStream& operator<<(LStream& s, const RGBColor& inColor)
{
    s << inColor.red << inColor.green << inColor.blue;
    return s;
}

CDOAutoText::CDOAutoText() { GetFontName(0, mFontName); }

// The font is kept by name and looked up at each use. An empty name, or one that isn't installed,
// gives 0, the system font.
SInt16 CDOAutoText::fontNumber() const
{
    SInt16 font = 0;
    if (mFontName[0] > 0) GetFNum(mFontName, &font);
    return font;
}

// The result tells whether a separator was written, not whether text was. The first field put into
// an empty string is appended and still returns false; an empty or null field changes nothing.
Boolean CDOAutoText::appendText(MString& out, ConstStr255Param inField, const char* inSeparator)
{
    if (inField == nullptr || inField[0] == 0) return false;
    const bool separated = out.length() > 0;
    if (separated) out.append(inSeparator);
    const std::string field(reinterpret_cast<const char*>(inField + 1), inField[0]);
    // A Pascal string has at most 255 bytes; widened to two bytes each they make 510, which leaves
    // room for the terminator.
    char wide[512];
    strHanToZen(field.c_str(), wide, sizeof wide);
    out.append(wide);
    return separated;
}

// Reads the fields in the order saveToStream writes them, after the base class has read its own. A
// change to one side has to be made to the other.
CDOAutoText::CDOAutoText(LStream* inStream, SInt16 inVersion) : CDisplayObject(inStream, inVersion), mMaxCharCount(0), mLineCount(0)
{
    LStream& s = *inStream;
    s >> mVertical >> mShadow >> mOutline >> mStyle;
    s >> mFontName;
    s >> mTextColor >> mBackColor;
    mLines.loadFromStream(s);
    // The tail came later: a record without it is sized automatically.
    const SInt32 end = CDispObjRegistrar::entryEnd(s);
    mAutoSize = true;
    mSize = -1;
    // The tail is 3 bytes, one for the flag and two for the size. With the flag set the stored
    // size is dropped, so the text is measured again on this system; a fixed size out of range is
    // refused with an exception.
    if (end - s.GetMarker() >= 3) {
        s >> mAutoSize >> mSize;
        if (mAutoSize) mSize = -1;
        else if (mSize < -1 || mSize > kMaxFixedSize) Throw_(err_AssertFailed);
    }
    calcCharCount();
}

// The size comes along with the rest, so a copy without a superview, which can't measure, still
// knows the size its original had.
CDOAutoText::CDOAutoText(const CDOAutoText& inOriginal)
    : LAttachable(inOriginal),
      CDisplayObject(inOriginal),
      mVertical(inOriginal.mVertical),
      mShadow(inOriginal.mShadow),
      mOutline(inOriginal.mOutline),
      mStyle(inOriginal.mStyle),
      mLines(inOriginal.mLines),
      mTextColor(inOriginal.mTextColor),
      mBackColor(inOriginal.mBackColor),
      mSize(inOriginal.mSize),
      mAutoSize(inOriginal.mAutoSize)
{
    pstr::Copy(mFontName, inOriginal.mFontName);
    calcCharCount();
}

CDOAutoText::~CDOAutoText() = default;

// Returns a new heap object by reference, so the caller has to see to its deletion. Without a
// stream the object has its default properties.
CDisplayObject& CDOAutoText::creator(LStream* inStream, SInt16 inVersion)
{
    if (inStream) return *new CDOAutoText(inStream, inVersion);
    return *new CDOAutoText();
}

void CDOAutoText::saveToStream(LStream& s) const
{
    CDisplayObject::saveToStream(s);
    s << static_cast<UInt8>(mVertical ? 1 : 0) << static_cast<UInt8>(mShadow ? 1 : 0) << static_cast<UInt8>(mOutline ? 1 : 0) << mStyle;
    s << ConstStringPtr(mFontName);
    s << mTextColor << mBackColor;
    mLines.saveToStream(s);
    s << static_cast<UInt8>(mAutoSize ? 1 : 0) << mSize;
}

// ---- setters

void CDOAutoText::resetSize()
{
    if (mAutoSize) mSize = -1;
}

// Leaves mAutoSize as it is: while that is on, the next change of text or look puts the size back
// to -1.
void CDOAutoText::SetSize(SInt16 inSize)
{
    if (inSize == mSize) return;
    mSize = inSize;
    propertyChanged();
}

// Switching to automatic forgets the size; switching it off keeps the last one measured as the
// fixed size.
void CDOAutoText::SetAutoSize(Boolean inAuto)
{
    if (inAuto == mAutoSize) return;
    mAutoSize = inAuto;
    if (inAuto) mSize = -1;
    propertyChanged();
}

void CDOAutoText::setVertical(Boolean inVertical)
{
    if (inVertical == mVertical) return;
    mVertical = inVertical;
    // Reset before propertyChanged, here and in the setters below, so that a size asked for during
    // that call is measured for the new state. A fixed size is left alone.
    resetSize();
    propertyChanged();
}

void CDOAutoText::setShadow(Boolean inShadow)
{
    if (inShadow == mShadow) return;
    mShadow = inShadow;
    resetSize();
    propertyChanged();
}

void CDOAutoText::setOutline(Boolean inOutline)
{
    if (inOutline == mOutline) return;
    mOutline = inOutline;
    resetSize();
    propertyChanged();
}

void CDOAutoText::setStyle(UInt8 inStyle)
{
    if (inStyle == mStyle) return;
    mStyle = inStyle;
    resetSize();
    propertyChanged();
}

void CDOAutoText::setFontName(ConstStr255Param inName)
{
    // The comparison minds case and diacritical marks, so a name that differs only in these counts
    // as a new font.
    if (EqualString(inName, mFontName, true, true)) return;
    pstr::Copy(mFontName, inName);
    resetSize();
    propertyChanged();
    Refresh();
}

void CDOAutoText::setText(const MString& inText)
{
    // A block that has no lines yet takes the text even if it compares equal.
    if (mLines.isEqual(inText) && mLines.count() > 0) return;
    mLines.setText(inText);
    // The counts must be fresh before the size is asked for again, since calcSize starts its
    // estimate from them.
    calcCharCount();
    resetSize();
    propertyChanged();
}

// Colour doesn't alter the measure, so the size stays, here and in setBackColor.
void CDOAutoText::setColor(const RGBColor& inColor)
{
    if (std::memcmp(&inColor, &mTextColor, sizeof inColor) == 0) return;
    mTextColor = inColor;
    propertyChanged();
}

void CDOAutoText::setBackColor(const RGBColor& inColor)
{
    if (std::memcmp(&inColor, &mBackColor, sizeof inColor) == 0) return;
    mBackColor = inColor;
    propertyChanged();
}

void CDOAutoText::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh)
{
    // Comes before the frame changes, so that a redraw set off by the resize can't use the size of
    // the old frame.
    resetSize();
    CDisplayObject::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
}

// Lines of 3 and 5 characters give a line count of 2 and a maximum of 5. A maximum of 0 means
// there is nothing to measure or draw.
void CDOAutoText::calcCharCount()
{
    mLineCount = static_cast<SInt16>(mLines.count());
    SInt32 most = 0;
    for (SInt32 i = 0; i < mLines.count(); ++i) {
        MString line;
        mLines.getLine(line, i);
        most = std::max(most, line.charCount());
    }
    mMaxCharCount = static_cast<SInt16>(most);
}

// ---- size

SInt16 CDOAutoText::getSize()
{
    if (mSize != -1) return mSize;
    GrafPtr port = GetSuperView() ? GetMacPort() : nullptr;
    // Without a port the answer is -1 and mSize stays unset, so a later call can still measure.
    if (port == nullptr) return -1;
    StGrafPortSaver savePort;
    SetPort(port);
    StTextState state;
    StTextState::Normalize();
    // Font and face are set here because the measuring loop changes nothing but the size.
    TextFont(fontNumber());
    TextFace(mStyle);
    Rect frame;
    CalcLocalFrameRect(frame);
    calcSize(frame);
    return mSize;
}

void CDOAutoText::calcSize(const Rect& inFrame)
{
    // Empty text ends with 0 and not -1, so getSize doesn't start measuring again at each call.
    mSize = 0;
    if (mMaxCharCount == 0) return;
    UCursor::SetWatch();
    STextSpec spec;
    spec.textColor = mTextColor;
    spec.shadowColor = mBackColor;
    spec.shadow = mShadow;
    spec.outline = mOutline;
    spec.vertical = mVertical;
    TextDrawer drawer(mLines, CRatio(1, 1), spec);
    const SInt32 W = inFrame.right - inFrame.left;
    const SInt32 H = inFrame.bottom - inFrame.top;
    const SInt32 lines = std::max<SInt32>(mLineCount, 1);
    // A first estimate that takes a character as a square of the type size. A frame 200 wide and
    // 50 high with 2 lines of up to 10 characters gives min(25, 20) = 20 across and min(5, 100) =
    // 5 for vertical text.
    const SInt32 g = mVertical ? std::min(H / mMaxCharCount, W / lines) : std::min(H / lines, W / mMaxCharCount);

    // Downward: the largest size up to g + 1 that fits strictly inside the frame. The measure
    // grows with the size, so halving the range finds what a walk down from g + 1 finds.
    SInt32 lo = 2, hi = std::min<SInt32>(g + 1, 32767);
    SInt32 found = 0;
    // With lo 2, hi 21 and 17 the largest size that fits, the sizes tried are 11, 16, 19, 17 and
    // 18, and found ends at 17.
    while (lo <= hi) {
        const SInt32 mid = lo + (hi - lo) / 2;
        if (Fits(drawer, static_cast<SInt16>(mid), W, H, true)) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // Nothing from 2 up fits, or the estimate was 0 and the range was empty; the text then gets
    // size 1 unmeasured.
    if (found == 0) {
        mSize = 1;
        return;
    }
    // Upward: while the block is no larger than the frame.
    SInt32 n = found;
    // Found passed the strict test, so it passes this looser one as well and the result can't drop
    // below it. If 21 fills the frame exactly and 22 is too large, a found of 20 becomes 21.
    while (n <= kMaxFitSize) {
        if (!Fits(drawer, static_cast<SInt16>(n), W, H, false)) {
            mSize = static_cast<SInt16>(n - 1);
            return;
        }
        ++n;
    }
    // Reached when 127 still fits, which gives 128, or when found was above 127 from the start.
    mSize = static_cast<SInt16>(n);
}

SInt16 CDOAutoText::drawingSize()
{
    const SInt16 s = getSize();
    if (mAutoSize) return s;
    CSiteView* site = getSite();
    if (site == nullptr) return s;
    SDimension16 frame;
    site->GetFrameSize(frame);
    CDMPoint real;
    site->getRealSize(real);
    // A fixed size is in points on the real card, whose width is in tenths of a millimetre: 254 of
    // them, or 72 points, make an inch. Size 12 on a card 1000 wide shown 500 pixels wide gives 12
    // * 500 * 254 / 72000, about 21 pixels.
    return static_cast<SInt16>(CRatio(s * frame.width * 254, 72 * real.h.value).ToInteger());
}

void CDOAutoText::DrawSelf()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    if (mMaxCharCount != 0) {
        StTextState state;
        StTextState::Normalize();
        TextFont(fontNumber());
        const SInt16 size = drawingSize();
        TextSize(size);
        TextFace(mStyle);
        STextSpec spec;
        spec.textColor = mTextColor;
        spec.shadowColor = mBackColor;
        spec.outlineColor = mBackColor;
        spec.shadow = mShadow;
        spec.outline = mOutline;
        spec.vertical = mVertical;
        spec.charAlign = STextSpec::align_Start;
        // An automatic size spreads the lines over the frame it was fitted to; a fixed one leaves
        // the block at the start.
        spec.blockAlign = mAutoSize ? STextSpec::align_Spread : STextSpec::align_Start;
        TextDrawer(mLines, CRatio(1, 1), spec).drawTextBlock(frame);
    }
    // The grey frame is a guide for editing and is drawn for empty text too, which would otherwise
    // be invisible; it is kept out of print.
    if (IsEnabled() && !isPrinting()) {
        StColorPenState pen;
        pen.Normalize();
        Pattern gray;
        PenPat(GetQDGlobalsGray(&gray));
        FrameRect(&frame);
    }
}

// ---- editing

void CDOAutoText::onDoubleClick()
{
    if (sTextDialog == nullptr) return;
    // The dialog changes only the clone, so cancelling leaves this object untouched and the clone
    // is freed on return.
    std::unique_ptr<CDisplayObject> cloned(makeClone());
    auto* clone = static_cast<CDOAutoText*>(cloned.get());
    if (!sTextDialog(*clone)) return;

    // To the undo of the view the text lies on: once the modal dialog is gone the target may be
    // any commander, often the top one, which would finish the action at once.
    auto* action = new CChangeAction(*this);
    LCommander* chain = nullptr;
    // Goes up from the nearest superview and stops at the first one that is also a commander; the
    // current target is only the fallback.
    for (LView* v = GetSuperView(); v != nullptr && chain == nullptr; v = v->GetSuperView())
        chain = dynamic_cast<LCommander*>(v);
    if (chain == nullptr) chain = LCommander::GetTarget();
    // With no commander at all the action is deleted here, and the edit goes ahead without an
    // undo.
    if (chain)
        chain->PostAction(action);
    else
        delete action;

    // Has to be tested before setVertical below makes the two equal.
    if (clone->mVertical != mVertical) {
        // A quarter turn about the centre.
        Rect f;
        CalcLocalFrameRect(f);
        const SInt32 w = f.right - f.left, h = f.bottom - f.top;
        // A frame 100 wide and 40 high at 0, 0 moves to left 30, top -30 and becomes 40 by 100;
        // its centre stays at 50, 20.
        const SInt32 top = (f.top + f.bottom) / 2 - w / 2;
        const SInt32 left = (f.left + f.right) / 2 - h / 2;
        PlaceInSuperImageAt(left, top, true);
        ResizeFrameTo(static_cast<SInt16>(h), static_cast<SInt16>(w), true);
    }
    setVertical(clone->mVertical);
    setShadow(clone->mShadow);
    setOutline(clone->mOutline);
    setStyle(clone->mStyle);
    setFontName(clone->mFontName);
    // Taken over after the setters that may have reset the size. If setText then finds a different
    // text, an automatic size is dropped once more and measured when next needed.
    const SInt16 size = clone->getSize();
    if (size != mSize) {
        mSize = size;
        propertyChanged();
    }
    setColor(clone->mTextColor);
    setBackColor(clone->mBackColor);
    MString text;
    clone->getText(text);
    setText(text);
    Refresh();
}
