#include "card/CharHandler.h"

#include <cstring>

#include "PowerPlantLibX/Utilities/JString.h"
#include "card/ConvertVertCode.h"
#include "platform/qd/Fonts.h"
#include "platform/text/Script.h"

CharHandler::CharHandler(const char* inText, Boolean inVertical, const FontInfo& inFontInfo, UInt16 inTateShift)
    : mText(inText ? inText : ""), mVertical(inVertical), mFontInfo(inFontInfo), mTateShift(inTateShift)
{
}

SInt16 CharHandler::sourceBytes() const
{
    if (*mText == '\0') return 0;
    // A lead byte at the very end of the text stands alone.
    if (IsLeadByteInScript(static_cast<UInt8>(*mText), smJapanese) && mText[1] != '\0') return 2;
    return 1;
}

SInt16 CharHandler::getChar(char outBytes[2]) const
{
    const SInt16 count = sourceBytes();
    if (count == 0) return 0;
    if (!mVertical) {
        std::memcpy(outBytes, mText, static_cast<size_t>(count));
        return count;
    }
    UInt16 code = 0;
    SInt16 result = 2;
    if (count == 2) {
        code = static_cast<UInt16>((static_cast<UInt8>(mText[0]) << 8) | static_cast<UInt8>(mText[1]));
    } else {
        // A single-byte character stands upright in full width.
        const unsigned char src[2] = {1, static_cast<unsigned char>(mText[0])};
        unsigned char wide[256] = {0};
        HanToZen(src, wide);
        if (wide[0] < 2) {
            outBytes[0] = mText[0];
            return 1;
        }
        code = static_cast<UInt16>((wide[1] << 8) | wide[2]);
        result = 2;
    }
    const UInt16 source = code;
    ConvertVertCodeQuell(code, mTateShift, false, false, false);
    // The converter answers code + shift, which in CP932 can be a character of its own (0xED40
    // is a kanji): the vertical form is asked for by the text drawing's private code instead.
    if (code != source) {
        if (const UInt16 form = qd::VerticalFormCode(static_cast<UInt16>(code - mTateShift))) code = form;
    }
    outBytes[0] = static_cast<char>(code >> 8);
    outBytes[1] = static_cast<char>(code & 0xFF);
    return result;
}

SInt16 CharHandler::getWidth() const
{
    if (mVertical) return static_cast<SInt16>(mFontInfo.ascent + mFontInfo.descent);
    return TextWidth(mText, 0, sourceBytes());
}

SInt16 CharHandler::getHeight() const
{
    if (mVertical) return mFontInfo.widMax;
    return static_cast<SInt16>(mFontInfo.ascent + mFontInfo.descent);
}

SInt32 CharHandler::getTotalWidth() const
{
    if (mVertical) return static_cast<SInt16>(getWidth() * jstrlen(mText));
    return qd::MeasureText(mText, static_cast<SInt32>(std::strlen(mText)));
}
