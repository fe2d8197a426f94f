/*
 * Composes the text of the address fields from a record and draws it. Each SetAddressData builds a
 * string and passes it to fill, which replaces it by nothing when the blanking flags say so.
 * DrawSelf then sets up the port and a STextSpec and calls the virtual drawText, where the address
 * and the name put their own drawing. Flags and writing direction take effect during the fill, so
 * a change to either needs another SetAddressData.
 */
#include "addressee/CDOAddrBase.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "PowerPlantLibX/Utilities/JString.h"
#include "addressee/CDOAddress.h"
#include "addressee/CDOName.h"
#include "addressee/CDOZipCode.h"
#include "card/CDirtyKeeper.h"
#include "card/CSiteView.h"
#include "card/TextDrawer.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"
#include "platform/text/CP932.h"

UInt8 addrDel = 0;
UInt8 senderDel = 0;
UInt8 senderTelDel = 0;
UInt8 senderFaxDel = 0;

namespace {

constexpr SInt16 kDefaultFontList = 134;

}  // namespace

// GetIndString gives an empty string when the list or entry is missing; the font set by the base
// class then stays.
CDOAddrBase::CDOAddrBase()
{
    Str255 font;
    GetIndString(font, kDefaultFontList, 1);
    if (font[0] > 0) CDOAutoText::setFontName(font);
}

void CDOAddrBase::fill(const MString& inText)
{
    // The keeper must outlive setText, hence the optional at function level. A field not yet on a
    // site has no modified state to keep and goes without one.
    std::optional<CDirtyKeeper> keeper;
    if (CSiteView* site = getSite()) keeper.emplace(*site);
    setText(isBlanked() ? MString() : inText);
}

void CDOAddrBase::fillField(const SAddressData& inRecord, SInt16 inField)
{
    MString text;
    appendText(text, inRecord.Field(inField), "");
    fill(text);
}

void CDOAddrBase::DrawSelf()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    // Without text the drawing is skipped, but the grey frame below still shows on screen where
    // the field lies.
    if (mMaxCharCount > 0) {
        StTextState state;
        StTextState::Normalize();
        TextFont(fontNumber());
        TextSize(getSize());
        TextFace(mStyle);
        STextSpec spec;
        spec.textColor = mTextColor;
        spec.shadowColor = mBackColor;
        spec.shadow = mShadow;
        spec.outline = mOutline;
        spec.vertical = mVertical;
        spec.charAlign = charAlign();
        spec.blockAlign = blockAlign();
        // The spec goes by reference, so an override of drawText may still change the alignments
        // set here.
        drawText(frame, spec);
    }
    if (IsEnabled() && !isPrinting()) {
        StColorPenState pen;
        pen.Normalize();
        Pattern gray;
        PenPat(GetQDGlobalsGray(&gray));
        FrameRect(&frame);
    }
}

void CDOAddrBase::drawText(const Rect& inFrame, STextSpec& ioSpec)
{
    TextDrawer(mLines, CRatio(1, 1), ioSpec).drawTextBlock(inFrame);
}

// ---- the address

CDisplayObject& CDOAddress::creator(LStream* inStream, SInt16 inVersion)
{
    if (inStream) return *new CDOAddress(inStream, inVersion);
    return *new CDOAddress();
}

void CDOAddress::SetAddressData(const SAddressData& inRecord)
{
    Str255 line1, line2;
    if (mVertical) {
        ConvertToKanSuji(inRecord.Field(kAddrAddress1), line1);
        ConvertToKanSuji(inRecord.Field(kAddrAddress2), line2);
    } else {
        // 256 bytes are a whole Str255: the length byte and up to 255 characters.
        std::memcpy(line1, inRecord.Field(kAddrAddress1), 256);
        std::memcpy(line2, inRecord.Field(kAddrAddress2), 256);
    }
    MString text;
    appendText(text, line1, "");
    appendText(text, line2, "\r");
    fill(text);
}

void CDOAddress::drawText(const Rect& inFrame, STextSpec& ioSpec)
{
    if (mLines.count() < 2) {
        ioSpec.charAlign = STextSpec::align_Spread;
        TextDrawer(mLines, CRatio(1, 1), ioSpec).drawTextBlock(inFrame);
        return;
    }
    MString line1, line2;
    mLines.getLine(line1, 0);
    mLines.getLine(line2, 1);
    const bool firstLonger = line1.length() > line2.length();
    // Each line is drawn where it would stand in a two-line block.
    MStringList first, second;
    first.setText(line1 + MString("\r "));
    second.setText(MString(" \r") + line2);
    ioSpec.blockAlign = STextSpec::align_Center;
    ioSpec.charAlign = firstLonger ? STextSpec::align_Spread : STextSpec::align_Start;
    TextDrawer(first, CRatio(1, 1), ioSpec).drawTextBlock(inFrame);
    ioSpec.charAlign = firstLonger ? STextSpec::align_End : STextSpec::align_Spread;
    TextDrawer(second, CRatio(1, 1), ioSpec).drawTextBlock(inFrame);
}

// ---- the postal code

CDOZipCode::CDOZipCode(SInt16 inDigitCount) : mDigitCount(inDigitCount) { SetPaneID('oZip'); }

CDisplayObject& CDOZipCode::creator(LStream* inStream, SInt16 inVersion)
{
    if (inStream) return *new CDOZipCode(inStream, inVersion, 5);
    return *new CDOZipCode();
}

void CDOZipCode::composeText(ConstStr255Param inCode, SInt16 inDigitCount, MString& outText)
{
    const std::string code(reinterpret_cast<const char*>(inCode + 1), inCode[0]);
    // At two bytes for each of at most 255 characters, 510 bytes and the terminator fit.
    char wide[600];
    strHanToZen(code.c_str(), wide, sizeof wide);
    const std::string_view full(wide);
    // Whatever people and spreadsheets put between the digits, in its full-width Shift-JIS form:
    // spaces, ー, ―, ‐ (U+2010), － (hyphen-minus, U+FF0D, U+2212) and ＝, and ？, which is what a
    // dash without a Shift-JIS code (U+2011 to U+2013) becomes on the way in.
    static constexpr std::string_view kSeparators[] = {"\x81\x40", "\x81\x5B", "\x81\x5C", "\x81\x5D",
                                                       "\x81\x7C", "\x81\x81", "\x81\x48"};
    std::string text;
    for (std::size_t i = 0; i < full.size();) {
        // Stepping by whole characters keeps a separator from being matched across the second byte
        // of one character and the first of the next.
        const std::size_t n = cp932::CharLength(full, i);
        const std::string_view ch = full.substr(i, n);
        if (std::find(std::begin(kSeparators), std::end(kSeparators), ch) == std::end(kSeparators)) text += ch;
        i += n;
    }
    // A short or empty code still fills its boxes.
    for (int k = 0; k < 6; ++k) text += "\x81\x40";
    // Every full-width character takes two bytes. For 5 digits the limit is 10 bytes: "12" padded
    // with six spaces is 16 bytes long and is cut to two digits and three spaces.
    text.resize(cp932::FitLength(text, static_cast<std::size_t>(2 * inDigitCount)));
    outText = MString(text.c_str());
}

void CDOZipCode::SetAddressData(const SAddressData& inRecord)
{
    MString text;
    composeText(inRecord.Field(kAddrZip), mDigitCount, text);
    fill(text);
}

// ---- the name

CDisplayObject& CDOName::creator(LStream* inStream, SInt16 inVersion)
{
    if (inStream) return *new CDOName(inStream, inVersion);
    return *new CDOName();
}

void CDOName::SetAddressData(const SAddressData& inRecord)
{
    mDrawer.setAddressData(inRecord, isSender());
    // drawText works from mDrawer and not from the lines set by fill, so the blanking has to reach
    // the drawer as well.
    if (isBlanked()) mDrawer.clearSizingText();
    fill(mDrawer.sizingLines());
}

void CDOName::MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh)
{
    CDOAddrBase::MoveBy(inHorizDelta, inVertDelta, inRefresh);
    // Without a position of its own the drawer may paint outside the frame, so refreshing the
    // frame alone would leave traces; the whole site is redrawn.
    if (inRefresh && !mDrawer.hasPosition())
        if (LView* site = GetSuperView()) site->Refresh();
}

Boolean CDOName::CalcPortExposedRect(Rect& outRect) const
{
    if (!CalcPortFrameRect(outRect) || GetSuperView() == nullptr) return false;
    if (!mDrawer.hasPosition())
        if (CSiteView* site = getSite()) {
            CRatio x(1, 1), y(1, 1);
            site->DMtoLocalRatio(x, y);
            // Widens the exposed area by 100 tenths of a millimetre, 10 mm, upwards in vertical
            // writing and to the left in horizontal. At a ratio of 1/5 that is 20 pixels, so a top
            // of 50 becomes 30.
            if (mVertical)
                outRect.top = static_cast<SInt16>(outRect.top - (100 * y).ToInteger());
            else
                outRect.left = static_cast<SInt16>(outRect.left - (100 * x).ToInteger());
        }
    Rect revealed;
    GetSuperView()->GetRevealedRect(revealed);
    // The widened area can reach past the visible part of the site, so it is clipped again; false
    // means nothing is left to draw.
    SectRect(&outRect, &revealed, &outRect);
    return !EmptyRect(&outRect);
}

void CDOName::drawText(const Rect& inFrame, STextSpec& ioSpec)
{
    if (isSender()) {
        mDrawer.draws(inFrame, ioSpec);
        return;
    }
    CRatio x(1, 1), y(1, 1);
    if (CSiteView* site = getSite()) site->DMtoLocalRatio(x, y);
    // The scale is taken along the writing direction, and stays 1 for a name that is on no site.
    mDrawer.draw(inFrame, ioSpec, mVertical ? y : x);
}
