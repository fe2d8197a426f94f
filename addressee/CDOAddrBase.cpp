#include "addressee/CDOAddrBase.h"

#include <optional>
#include <string>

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

UInt8 addrDel = 0;
UInt8 senderDel = 0;
UInt8 senderTelDel = 0;
UInt8 senderFaxDel = 0;

namespace {

constexpr SInt16 kDefaultFontList = 134;

}  // namespace

CDOAddrBase::CDOAddrBase()
{
    Str255 font;
    GetIndString(font, kDefaultFontList, 1);
    if (font[0] > 0) CDOAutoText::setFontName(font);
}

void CDOAddrBase::fill(const MString& inText)
{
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
    std::string code(reinterpret_cast<const char*>(inCode + 1), inCode[0]);
    code += "      ";
    char wide[600];
    strHanToZen(code.c_str(), wide, sizeof wide);
    std::string text(wide);
    // The separator between the third and fourth digit: ー, － or ＝.
    static const char* const kSeparators[] = {"\x81\x5B", "\x81\x7C", "\x81\x81"};
    if (text.size() >= 8)
        for (const char* sep : kSeparators)
            if (text.compare(6, 2, sep) == 0) {
                text.erase(6, 2);
                break;
            }
    const size_t bytes = static_cast<size_t>(2 * inDigitCount);
    if (text.size() > bytes) text.resize(bytes);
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
    if (isBlanked()) mDrawer.clearSizingText();
    fill(mDrawer.sizingLines());
}

void CDOName::MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh)
{
    CDOAddrBase::MoveBy(inHorizDelta, inVertDelta, inRefresh);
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
            if (mVertical)
                outRect.top = static_cast<SInt16>(outRect.top - (100 * y).ToInteger());
            else
                outRect.left = static_cast<SInt16>(outRect.left - (100 * x).ToInteger());
        }
    Rect revealed;
    GetSuperView()->GetRevealedRect(revealed);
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
    mDrawer.draw(inFrame, ioSpec, mVertical ? y : x);
}
