/*
 * Composes and draws the name block of an address from Shift-JIS text, for vertical and horizontal
 * writing. setAddressData has to run first: it splits the names, completes the honorifics and
 * builds the sizing lines. Both draw and draws then call drawHonorifics, which takes the
 * honorifics off the end of the frame and draws the names itself when there is one line or no
 * surname. Otherwise the rectangle it returns goes to drawShared, or is halved for two full names.
 * The alignments set in ioSpec carry over from one step to the next.
 */
#include "addressee/CNameDrawer.h"

#include <algorithm>
#include <string>

#include "addressee/CDOAddrBase.h"
#include "card/TextDrawerEx.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"

namespace {

constexpr char kWideSpace[] = "\x81\x40";

bool IsLead(UInt8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Byte offset and length of the first space at a character start, or -1.
SInt32 FindSpace(const MString& inText, SInt32& outLength)
{
    const auto* p = reinterpret_cast<const UInt8*>(inText.text());
    const SInt32 n = inText.length();
    for (SInt32 i = 0; i < n;) {
        if (p[i] == ' ') {
            outLength = 1;
            return i;
        }
        // Two-byte characters are stepped over whole, so that a second byte is not taken for the
        // start of a space: 83 81 40 is one character and '@', although 81 40 stands in it. A lead
        // byte at the very end has no partner and counts as a single byte.
        if (IsLead(p[i]) && i + 1 < n) {
            if (p[i] == 0x81 && p[i + 1] == 0x40) {
                outLength = 2;
                return i;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    return -1;
}

SInt32 CountWideSpaces(const MString& inText)
{
    const auto* p = reinterpret_cast<const UInt8*>(inText.text());
    const SInt32 n = inText.length();
    SInt32 count = 0;
    for (SInt32 i = 0; i < n;) {
        if (IsLead(p[i]) && i + 1 < n) {
            if (p[i] == 0x81 && p[i + 1] == 0x40) ++count;
            i += 2;
        } else {
            ++i;
        }
    }
    return count;
}

Str255& ToPascal(const MString& inText, Str255& out)
{
    inText.getPascalStr(out);
    return out;
}

void DrawLines(const MString& inText, const STextSpec& inSpec, const Rect& inBox)
{
    MStringList lines;
    lines.setText(inText);
    TextDrawer(lines, CRatio(1, 1), inSpec).drawTextBlock(inBox);
}

Point NaturalSize(const MString& inText, const STextSpec& inSpec)
{
    MStringList lines;
    lines.setText(inText);
    return TextDrawer(lines, CRatio(1, 1), inSpec).getFitSize();
}

// Measured in the current port's font, so the font has to be set in the port before drawing
// starts.
SInt32 HalfSpace() { return TextWidth(kWideSpace, 0, 2) / 2; }

}  // namespace

Boolean isName2Custum(const MString& inText)
{
    SInt32 len = 0;
    return FindSpace(inText, len) >= 0;
}

void getLongName(MString& outSurname, MString& outLong, MString& ioFullName, const MString& inJoint)
{
    SInt32 len = 0;
    const SInt32 at = FindSpace(ioFullName, len);
    if (at < 0) {
        outLong = MString(ioFullName.text());
        return;
    }
    // The surname is copied before ioFullName is cut, because the offset refers to the uncut text.
    // "Mori Ken" gives offset 4 and length 1, hence "Mori" and "Ken"; with the joint name "Hanako"
    // the long name becomes "Mori", a full-width space and "Hanako".
    outSurname = MString(ioFullName.text(), static_cast<UInt32>(at));
    ioFullName = MString(ioFullName.text() + at + len);
    const MString& longer = ioFullName.charCount() > inJoint.charCount() ? ioFullName : inJoint;
    outLong = outSurname + MString(kWideSpace) + longer;
}

void CNameDrawer::setAddressData(const SAddressData& inRecord, Boolean inIsSender)
{
    // getLongName leaves the surname alone when the name has no space, so without this reset the
    // surname of the previous record would stay and select the wrong drawing route.
    mLongName = MString();
    mSurname = MString();
    mName = MString(inRecord.Field(kAddrName));
    mJointName = MString(inRecord.Field(kAddrJointName));
    mPosition = MString(inRecord.Field(kAddrJobTitle));
    MString h1(inRecord.Field(kAddrHonorific));
    MString h2(inRecord.Field(kAddrJointHonorific));
    // One honorific serves both persons when the other is missing; both stay empty only if the
    // record has neither.
    if (h1.length() == 0) h1 = h2;
    if (h2.length() == 0) h2 = h1;
    mHonorific = h1;
    mJointHonorific = h2;

    Str255 a, b;
    MString text;
    if (mName.length() == 0 || mJointName.length() == 0) {
        if (mName.length() > 0) {
            CDOAddrBase::appendText(text, ToPascal(mName, a), "");
            CDOAddrBase::appendText(text, ToPascal(h1, b), kWideSpace);
        } else {
            CDOAddrBase::appendText(text, ToPascal(mJointName, a), "");
            CDOAddrBase::appendText(text, ToPascal(h2, b), kWideSpace);
        }
    } else if (inIsSender && isName2Custum(mJointName)) {
        getLongName(mSurname, mLongName, mName, mJointName);
        text = mName + MString("\r") + mJointName;
    } else {
        getLongName(mSurname, mLongName, mName, mJointName);
        // Both sizing lines carry the longer honorific, so that the size allows for the widest
        // block whichever person it belongs to.
        const MString& h = mHonorific.charCount() > mJointHonorific.charCount() ? mHonorific : mJointHonorific;
        MString line2;
        CDOAddrBase::appendText(text, ToPascal(mLongName, a), "");
        CDOAddrBase::appendText(text, ToPascal(h, b), kWideSpace);
        CDOAddrBase::appendText(line2, ToPascal(mJointName, a), "");
        CDOAddrBase::appendText(line2, ToPascal(h, b), kWideSpace);
        text = text + MString("\r") + line2;
    }
    mSizingLines.setText(text);
}

Rect CNameDrawer::drawHonorifics(const Rect& inR, STextSpec& ioSpec) const
{
    Rect r = inR;
    const SInt32 hs = HalfSpace();
    ioSpec.charAlign = STextSpec::align_Start;
    ioSpec.blockAlign = STextSpec::align_Center;
    if (mHonorific.length() > 0 || mJointHonorific.length() > 0) {
        MString block;
        if (mSizingLines.count() <= 1)
            block = mName.length() > 0 ? mHonorific : mJointHonorific;
        else if (mHonorific.length() == 0)
            block = MString(" \r") + mJointHonorific;
        else if (mJointHonorific.length() == 0)
            block = mHonorific + MString("\r");
        else
            block = mHonorific + MString("\r") + mJointHonorific;
        const Point size = NaturalSize(block, ioSpec);
        Rect box = r;
        // The block keeps its natural size at the end of the frame, and the names lose that much
        // plus half a full-width space. With a bottom of 500, a block 40 high and hs 6, the box
        // starts at 460 and the names end at 454.
        if (ioSpec.vertical) {
            box.top = static_cast<SInt16>(r.bottom - size.v);
            r.bottom = static_cast<SInt16>(box.top - hs);
        } else {
            box.left = static_cast<SInt16>(r.right - size.h);
            r.right = static_cast<SInt16>(box.left - hs);
        }
        DrawLines(block, ioSpec, box);
    }
    ioSpec.charAlign = STextSpec::align_Spread;
    // The exact opposite of the test in draw and draws, so the names are drawn once.
    // setAddressData makes a single line only when one of the names is empty, so joining the two
    // yields the other.
    if (mSizingLines.count() <= 1 || mSurname.length() == 0) {
        const MString names = mSizingLines.count() <= 1 ? mName + mJointName : mName + MString("\r") + mJointName;
        DrawLines(names, ioSpec, r);
    }
    return r;
}

void CNameDrawer::drawShared(Rect inR, STextSpec& ioSpec) const
{
    Rect& r = inR;
    const SInt32 hs = HalfSpace();
    MStringList longLine;
    longLine.setText(mLongName);
    TextDrawerEx measure(longLine, CRatio(1, 1), ioSpec);
    Point where{0, 0};
    measure.calcSpacePos(r, where);
    FontInfo info;
    GetFontInfo(&info);
    // In vertical writing the position is a baseline; taking off the ascent gives the upper edge
    // of the space.
    const SInt32 sp = ioSpec.vertical ? where.v - info.ascent : where.h;
    const Point natural = measure.getFitSize();
    const SInt32 length = ioSpec.vertical ? r.bottom - r.top : r.right - r.left;
    const SInt32 extent = ioSpec.vertical ? natural.v : natural.h;
    const SInt32 chars = std::max<SInt32>(mLongName.charCount(), 1);
    // The extra distance that spreading puts at each character; the max above avoids a division by
    // zero for an empty long name. Length 300, extent 200 and 5 characters give 20. With the space
    // at 100 and hs 20, the surname ends at 80 and the given names start at 160.
    const SInt32 gap = (length - extent) / chars;
    Rect r2 = r;
    if (ioSpec.vertical) {
        r2.top = static_cast<SInt16>(sp + 2 * hs + gap);
        r.bottom = static_cast<SInt16>(sp - gap);
    } else {
        r2.left = static_cast<SInt16>(sp + 2 * hs + gap);
        r.right = static_cast<SInt16>(sp - gap);
    }
    // The blank second line gives the surname a block of two lines like that of the given names,
    // which keeps it level with the first of them.
    DrawLines(mSurname + MString("\r "), ioSpec, r);
    DrawLines(mName + MString("\r") + mJointName, ioSpec, r2);
}

void CNameDrawer::draw(const Rect& inFrame, STextSpec& ioSpec, const CRatio& inDMToPixel) const
{
    Rect r = inFrame;
    if (mPosition.length() == 0) {
        // 100 tenths of a millimetre: the frame starts 10 mm earlier, in the place the job title
        // leaves free.
        const SInt32 room = (100 * inDMToPixel).ToInteger();
        if (ioSpec.vertical)
            r.top = static_cast<SInt16>(r.top - room);
        else
            r.left = static_cast<SInt16>(r.left - room);
    }
    r = drawHonorifics(r, ioSpec);
    if (mSizingLines.count() > 1 && mSurname.length() > 0) drawShared(r, ioSpec);
}

void CNameDrawer::draws(const Rect& inFrame, STextSpec& ioSpec) const
{
    Rect r = drawHonorifics(inFrame, ioSpec);
    if (mSizingLines.count() <= 1 || mSurname.length() == 0) return;
    if (!isName2Custum(mJointName)) {
        drawShared(r, ioSpec);
        return;
    }
    // A joint name written out in full: each person in a half of the frame.
    MString surname = mSurname;
    // Counted in bytes, the 2 being the full-width space between surname and given name. A joint
    // name of 24 bytes with 4 and 4 leaves 14, and 14 / 4 gives 3 full-width spaces, about half
    // the surplus, in front of the surname.
    const SInt32 spare = mJointName.length() - mSurname.length() - mName.length() - 2;
    if (spare > 0 && CountWideSpaces(mJointName) > 3) {
        MString pad;
        for (SInt32 i = 0; i < spare / 4; ++i) pad.append(kWideSpace);
        surname = pad + surname;
    }
    Rect r2 = r;
    if (ioSpec.vertical) {
        // The main person gets the right half, since vertical lines run from right to left. An odd
        // width of 101 gives two halves of 50 and leaves the middle pixel to neither.
        const SInt16 half = static_cast<SInt16>((r.right - r.left) / 2);
        r2.right = static_cast<SInt16>(r.left + half);
        r.left = static_cast<SInt16>(r.right - half);
    } else {
        const SInt16 half = static_cast<SInt16>((r.bottom - r.top) / 2);
        r2.top = static_cast<SInt16>(r.bottom - half);
        r.bottom = static_cast<SInt16>(r.top + half);
    }
    DrawLines(surname + MString(kWideSpace) + mName, ioSpec, r);
    // Set only after the main name is drawn, which still needs the spread alignment left by
    // drawHonorifics.
    ioSpec.charAlign = STextSpec::align_End;
    DrawLines(mJointName, ioSpec, r2);
}
