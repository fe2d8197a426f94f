#include "platform/framework/UControlDrawing.h"

#include <algorithm>

#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"

namespace ucontrol {

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kFace{0xEEEE, 0xEEEE, 0xEEEE};
constexpr RGBColor kPressedFace{0xAAAA, 0xAAAA, 0xBBBB};
constexpr RGBColor kShadow{0x8888, 0x8888, 0x8888};
constexpr RGBColor kDim{0x9999, 0x9999, 0x9999};
constexpr RGBColor kTrack{0xDDDD, 0xDDDD, 0xDDDD};
constexpr RGBColor kThumb{0x7777, 0x8888, 0xBBBB};

void Fill(const Rect& r, const RGBColor& c)
{
    RGBForeColor(&c);
    PaintRect(&r);
}

void Frame(const Rect& r, const RGBColor& c)
{
    RGBForeColor(&c);
    FrameRect(&r);
}

Rect Inset(Rect r, SInt16 d)
{
    InsetRect(&r, d, d);
    return r;
}

void Arrow(const Rect& box, int direction, const RGBColor& c)
{
    // A small filled triangle: 0 up, 1 down, 2 left, 3 right.
    RGBForeColor(&c);
    const SInt16 cx = static_cast<SInt16>((box.left + box.right) / 2);
    const SInt16 cy = static_cast<SInt16>((box.top + box.bottom) / 2);
    for (SInt16 i = 0; i < 4; ++i) {
        switch (direction) {
        case 0: MoveTo(static_cast<SInt16>(cx - i), static_cast<SInt16>(cy - 2 + i)); LineTo(static_cast<SInt16>(cx + i), static_cast<SInt16>(cy - 2 + i)); break;
        case 1: MoveTo(static_cast<SInt16>(cx - i), static_cast<SInt16>(cy + 1 - i)); LineTo(static_cast<SInt16>(cx + i), static_cast<SInt16>(cy + 1 - i)); break;
        case 2: MoveTo(static_cast<SInt16>(cx - 2 + i), static_cast<SInt16>(cy - i)); LineTo(static_cast<SInt16>(cx - 2 + i), static_cast<SInt16>(cy + i)); break;
        default: MoveTo(static_cast<SInt16>(cx + 1 - i), static_cast<SInt16>(cy - i)); LineTo(static_cast<SInt16>(cx + 1 - i), static_cast<SInt16>(cy + i)); break;
        }
    }
}

}  // namespace

void DrawTitle(const Rect& inBox, ConstStringPtr inTitle, SInt16 inJustification, bool inDimmed)
{
    if (inTitle == nullptr || inTitle[0] == 0) return;
    FontInfo info;
    GetFontInfo(&info);
    const SInt16 width = StringWidth(inTitle);
    SInt32 left = inBox.left;
    if (inJustification == teCenter) left = inBox.left + (inBox.right - inBox.left - width) / 2;
    else if (inJustification == teFlushRight) left = inBox.right - width;
    const SInt32 baseline = inBox.top + (inBox.bottom - inBox.top - (info.ascent + info.descent)) / 2 + info.ascent;
    if (inDimmed) RGBForeColor(&kDim);
    StClipRgnState clip;
    clip.ClipToIntersection(inBox);
    MoveTo(static_cast<SInt16>(left), static_cast<SInt16>(baseline));
    DrawString(inTitle);
}

void DrawPushButton(const Rect& inFrame, ConstStringPtr inTitle, const Look& inLook, bool inDefault)
{
    StColorPenState savePen;
    PenNormal();
    Rect body = inFrame;
    if (inDefault) {
        PenSize(2, 2);
        Frame(inFrame, inLook.enabled ? kBlack : kDim);
        PenNormal();
        body = Inset(inFrame, 3);
    }
    Fill(body, inLook.pressed ? kPressedFace : kFace);
    Frame(body, inLook.enabled && inLook.active ? kBlack : kDim);
    RGBForeColor(&kBlack);
    DrawTitle(Inset(body, 2), inTitle, teCenter, !inLook.enabled || !inLook.active);
}

void DrawBevel(const Rect& inFrame, const Look& inLook, bool inOn)
{
    StColorPenState savePen;
    PenNormal();
    Fill(inFrame, inLook.pressed || inOn ? kPressedFace : kFace);
    Frame(inFrame, inLook.enabled ? kShadow : kDim);
}

void DrawCheckMark(const Rect& inFrame, ConstStringPtr inTitle, const Look& inLook, SInt32 inValue, bool inRadio)
{
    StColorPenState savePen;
    PenNormal();
    const SInt16 box = 12;
    const SInt16 top = static_cast<SInt16>(inFrame.top + (inFrame.bottom - inFrame.top - box) / 2);
    const Rect mark{top, inFrame.left, static_cast<SInt16>(top + box), static_cast<SInt16>(inFrame.left + box)};
    const RGBColor& ink = inLook.enabled && inLook.active ? kBlack : kDim;
    RGBForeColor(inLook.pressed ? &kPressedFace : &kWhite);
    if (inRadio) PaintOval(&mark);
    else PaintRect(&mark);
    RGBForeColor(&ink);
    if (inRadio) FrameOval(&mark);
    else FrameRect(&mark);
    if (inValue != 0) {
        if (inRadio) {
            const Rect dot = Inset(mark, 3);
            PaintOval(&dot);
        } else {
            PenSize(2, 2);
            MoveTo(static_cast<SInt16>(mark.left + 2), static_cast<SInt16>(mark.top + 5));
            LineTo(static_cast<SInt16>(mark.left + 4), static_cast<SInt16>(mark.bottom - 4));
            LineTo(static_cast<SInt16>(mark.right - 3), static_cast<SInt16>(mark.top + 2));
            PenNormal();
        }
    }
    RGBForeColor(&kBlack);
    const Rect titleBox{inFrame.top, static_cast<SInt16>(mark.right + 4), inFrame.bottom, inFrame.right};
    DrawTitle(titleBox, inTitle, teFlushLeft, !inLook.enabled || !inLook.active);
}

void DrawPopup(const Rect& inFrame, ConstStringPtr inTitle, SInt16 inTitleWidth, ConstStringPtr inItemText,
               const Look& inLook)
{
    StColorPenState savePen;
    PenNormal();
    const bool dim = !inLook.enabled || !inLook.active;
    if (inTitleWidth > 0) {
        RGBForeColor(&kBlack);
        const Rect titleBox{inFrame.top, inFrame.left, inFrame.bottom, static_cast<SInt16>(inFrame.left + inTitleWidth)};
        DrawTitle(titleBox, inTitle, teFlushLeft, dim);
    }
    const Rect box{inFrame.top, static_cast<SInt16>(inFrame.left + std::max<SInt16>(inTitleWidth, 0)), inFrame.bottom,
                   inFrame.right};
    Fill(box, inLook.pressed ? kPressedFace : kWhite);
    Frame(box, dim ? kDim : kBlack);
    const Rect arrowBox{box.top, static_cast<SInt16>(box.right - 16), box.bottom, box.right};
    Fill(Inset(arrowBox, 1), kFace);
    Arrow(arrowBox, 1, dim ? kDim : kBlack);
    RGBForeColor(&kBlack);
    const Rect textBox{box.top, static_cast<SInt16>(box.left + 5), box.bottom, static_cast<SInt16>(arrowBox.left - 2)};
    DrawTitle(textBox, inItemText, teFlushLeft, dim);
}

Rect ScrollBarThumb(const Rect& inFrame, bool inVertical, SInt32 inValue, SInt32 inMin, SInt32 inMax,
                    SInt32 inViewSize)
{
    const SInt32 length = inVertical ? inFrame.bottom - inFrame.top : inFrame.right - inFrame.left;
    const SInt32 track = length - 2 * kScrollBarWidth;
    if (inMax <= inMin || track <= 8) return Rect{};
    const SInt32 range = inMax - inMin;
    SInt32 thumb = inViewSize > 0 ? static_cast<SInt32>(static_cast<SInt64>(track) * inViewSize / (range + inViewSize)) : 16;
    thumb = std::clamp<SInt32>(thumb, 16, track);
    const SInt32 offset = static_cast<SInt32>(static_cast<SInt64>(track - thumb) * (std::clamp(inValue, inMin, inMax) - inMin) / range);
    const SInt32 start = (inVertical ? inFrame.top : inFrame.left) + kScrollBarWidth + offset;
    if (inVertical)
        return Rect{static_cast<SInt16>(start), inFrame.left, static_cast<SInt16>(start + thumb), inFrame.right};
    return Rect{inFrame.top, static_cast<SInt16>(start), inFrame.bottom, static_cast<SInt16>(start + thumb)};
}

SInt16 ScrollBarPart(const Rect& inFrame, bool inVertical, SInt32 inValue, SInt32 inMin, SInt32 inMax,
                     SInt32 inViewSize, Point inPoint)
{
    const SInt32 pos = inVertical ? inPoint.v : inPoint.h;
    const SInt32 start = inVertical ? inFrame.top : inFrame.left;
    const SInt32 end = inVertical ? inFrame.bottom : inFrame.right;
    if (pos < start || pos >= end) return 0;
    if (pos < start + kScrollBarWidth) return 20;
    if (pos >= end - kScrollBarWidth) return 21;
    const Rect thumb = ScrollBarThumb(inFrame, inVertical, inValue, inMin, inMax, inViewSize);
    if (thumb.bottom == thumb.top) return 0;
    const SInt32 thumbStart = inVertical ? thumb.top : thumb.left;
    const SInt32 thumbEnd = inVertical ? thumb.bottom : thumb.right;
    if (pos < thumbStart) return 22;
    if (pos >= thumbEnd) return 23;
    return 129;
}

void DrawScrollBar(const Rect& inFrame, bool inVertical, SInt32 inValue, SInt32 inMin, SInt32 inMax,
                   SInt32 inViewSize, const Look& inLook, SInt16 inPressedPart)
{
    StColorPenState savePen;
    PenNormal();
    const bool live = inLook.enabled && inLook.active && inMax > inMin;
    Fill(inFrame, kTrack);
    Frame(inFrame, kShadow);
    Rect first = inFrame, second = inFrame;
    if (inVertical) {
        first.bottom = static_cast<SInt16>(inFrame.top + kScrollBarWidth);
        second.top = static_cast<SInt16>(inFrame.bottom - kScrollBarWidth);
    } else {
        first.right = static_cast<SInt16>(inFrame.left + kScrollBarWidth);
        second.left = static_cast<SInt16>(inFrame.right - kScrollBarWidth);
    }
    Fill(Inset(first, 1), inPressedPart == 20 ? kPressedFace : kFace);
    Fill(Inset(second, 1), inPressedPart == 21 ? kPressedFace : kFace);
    Frame(first, kShadow);
    Frame(second, kShadow);
    Arrow(first, inVertical ? 0 : 2, live ? kBlack : kDim);
    Arrow(second, inVertical ? 1 : 3, live ? kBlack : kDim);
    if (live) {
        const Rect thumb = ScrollBarThumb(inFrame, inVertical, inValue, inMin, inMax, inViewSize);
        Fill(Inset(thumb, 1), inPressedPart == 129 ? kPressedFace : kThumb);
        Frame(Inset(thumb, 1), kShadow);
    }
}

void DrawSlider(const Rect& inFrame, bool inVertical, SInt32 inValue, SInt32 inMin, SInt32 inMax, const Look& inLook)
{
    StColorPenState savePen;
    PenNormal();
    Rect track = inFrame;
    if (inVertical) {
        const SInt16 c = static_cast<SInt16>((inFrame.left + inFrame.right) / 2);
        track = Rect{static_cast<SInt16>(inFrame.top + 6), static_cast<SInt16>(c - 2), static_cast<SInt16>(inFrame.bottom - 6), static_cast<SInt16>(c + 2)};
    } else {
        const SInt16 c = static_cast<SInt16>((inFrame.top + inFrame.bottom) / 2);
        track = Rect{static_cast<SInt16>(c - 2), static_cast<SInt16>(inFrame.left + 6), static_cast<SInt16>(c + 2), static_cast<SInt16>(inFrame.right - 6)};
    }
    Fill(track, kTrack);
    Frame(track, kShadow);
    const SInt32 range = std::max<SInt32>(1, inMax - inMin);
    const SInt32 span = inVertical ? track.bottom - track.top : track.right - track.left;
    const SInt32 at = static_cast<SInt32>(static_cast<SInt64>(span) * (std::clamp(inValue, inMin, inMax) - inMin) / range);
    Rect knob;
    if (inVertical) {
        const SInt16 y = static_cast<SInt16>(track.bottom - at);
        knob = Rect{static_cast<SInt16>(y - 5), inFrame.left, static_cast<SInt16>(y + 5), inFrame.right};
    } else {
        const SInt16 x = static_cast<SInt16>(track.left + at);
        knob = Rect{inFrame.top, static_cast<SInt16>(x - 5), inFrame.bottom, static_cast<SInt16>(x + 5)};
    }
    Fill(knob, inLook.pressed ? kPressedFace : (inLook.enabled ? kThumb : kFace));
    Frame(knob, inLook.enabled ? kBlack : kDim);
}

}  // namespace ucontrol
