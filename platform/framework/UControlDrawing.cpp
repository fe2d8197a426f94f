/*
 * Draws push buttons, bevels, check marks, radio buttons and popups through the theme calls, and
 * scroll bars and sliders by hand from filled and framed rectangles. The drawing functions for
 * whole controls first save the colour and pen state and normalise the pen, because the helpers
 * change the foreground colour freely. Titles pass through ThemeTitle, which sets a colour for the
 * state, and then DrawTitle, which places and clips the text. ScrollBarThumb holds the scroll bar
 * geometry that both drawing and hit testing use, so what is seen and what is clicked agree.
 */
#include "platform/framework/UControlDrawing.h"

#include <algorithm>

#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Theme.h"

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

// Fill, Frame and Arrow leave the foreground colour set to theirs; a caller that needs the old
// colour must save it beforehand.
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

// The rectangle is taken by value, so the caller's copy keeps its size.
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
    // Four one-pixel lines, 1, 3, 5 and 7 pixels long, build the triangle. For the up arrow the
    // tip is at cy - 2 and the base at cy + 1; the down arrow uses the same rows with the tip at
    // cy + 1. The other two directions do the same with columns.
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
    // Titles are Pascal strings, so a zero length byte means there is nothing to draw.
    if (inTitle == nullptr || inTitle[0] == 0) return;
    FontInfo info;
    GetFontInfo(&info);
    const SInt16 width = StringWidth(inTitle);
    SInt32 left = inBox.left;
    // A title wider than the box gets a negative offset here and sticks out on both sides, where
    // the clip below cuts it. In a box 100 wide, a title of 40 starts 30 from the left.
    if (inJustification == teCenter) left = inBox.left + (inBox.right - inBox.left - width) / 2;
    else if (inJustification == teFlushRight) left = inBox.right - width;
    // Centres the ascent plus descent in the box and then goes down by the ascent, since text is
    // drawn from its baseline. With height 20, ascent 9 and descent 3, the baseline is 4 + 9 = 13
    // below the top.
    const SInt32 baseline = inBox.top + (inBox.bottom - inBox.top - (info.ascent + info.descent)) / 2 + info.ascent;
    // When not dimmed, the colour already set in the port is kept; ThemeTitle relies on this to
    // have its theme colour used.
    if (inDimmed) RGBForeColor(&kDim);
    StClipRgnState clip;
    clip.ClipToIntersection(inBox);
    MoveTo(static_cast<SInt16>(left), static_cast<SInt16>(baseline));
    DrawString(inTitle);
}

ThemeButtonDrawInfo ThemeInfo(const Look& inLook, ThemeButtonValue inValue, ThemeButtonAdornment inAdornment)
{
    ThemeButtonDrawInfo info;
    // Disabled or inactive wins over pressed, so a pressed control in an inactive window is drawn
    // inactive. ThemeTitle picks its text colour in the same order, and the two must stay in step.
    info.state = !inLook.enabled || !inLook.active ? kThemeStateInactive
                 : inLook.pressed                 ? kThemeStatePressed
                                                  : kThemeStateActive;
    info.value = inValue;
    info.adornment = inAdornment;
    return info;
}

namespace {
void ThemeTitle(const Rect& inBox, ConstStringPtr inTitle, SInt16 inJustification, const Look& inLook,
                ThemeTextColor inActive, ThemeTextColor inInactive, ThemeTextColor inPressed)
{
    const ThemeTextColor color = !inLook.enabled || !inLook.active ? inInactive : inLook.pressed ? inPressed : inActive;
    // The theme colour is set just before the drawing and DrawTitle is told not to dim, because
    // the inactive colour already shows that state.
    SetThemeTextColor(color, 32, true);
    DrawTitle(inBox, inTitle, inJustification, false);
}
}  // namespace

void DrawPushButton(const Rect& inFrame, ConstStringPtr inTitle, const Look& inLook, bool inDefault)
{
    StColorPenState savePen;
    PenNormal();
    const ThemeButtonDrawInfo info = ThemeInfo(inLook, kThemeButtonOff, inDefault ? kThemeAdornmentDefault : kThemeAdornmentNone);
    DrawThemeButton(&inFrame, kThemePushButton, &info, nullptr, nullptr, nullptr, 0);
    Rect content;
    // The theme decides how much of the frame its border takes, so the title is centred in the
    // content bounds for this same draw info and not in the whole frame.
    GetThemeButtonContentBounds(&inFrame, kThemePushButton, &info, &content);
    ThemeTitle(content, inTitle, teCenter, inLook, kThemeTextColorPushButtonActive, kThemeTextColorPushButtonInactive,
               kThemeTextColorPushButtonPressed);
}

void DrawBevel(const Rect& inFrame, const Look& inLook, bool inOn)
{
    StColorPenState savePen;
    PenNormal();
    const ThemeButtonDrawInfo info = ThemeInfo(inLook, inOn ? kThemeButtonOn : kThemeButtonOff, kThemeAdornmentNone);
    DrawThemeButton(&inFrame, kThemeBevelButton, &info, nullptr, nullptr, nullptr, 0);
}

void DrawCheckMark(const Rect& inFrame, ConstStringPtr inTitle, const Look& inLook, SInt32 inValue, bool inRadio)
{
    StColorPenState savePen;
    PenNormal();
    const ThemeButtonKind kind = inRadio ? kThemeRadioButton : kThemeCheckBox;
    // 0 is off and 2 is mixed; any other value, negative ones included, is drawn as on.
    const ThemeButtonValue value = inValue == 0 ? kThemeButtonOff : inValue == 2 ? kThemeButtonMixed : kThemeButtonOn;
    const ThemeButtonDrawInfo info = ThemeInfo(inLook, value, kThemeAdornmentNone);
    DrawThemeButton(&inFrame, kind, &info, nullptr, nullptr, nullptr, 0);
    Rect content;
    GetThemeButtonContentBounds(&inFrame, kind, &info, &content);
    // The active colour is passed for the pressed state too, so the text beside the mark does not
    // change while the mouse is down.
    ThemeTitle(content, inTitle, teFlushLeft, inLook, kThemeTextColorDialogActive, kThemeTextColorDialogInactive,
               kThemeTextColorDialogActive);
}

void DrawPopup(const Rect& inFrame, ConstStringPtr inTitle, SInt16 inTitleWidth, ConstStringPtr inItemText,
               const Look& inLook)
{
    StColorPenState savePen;
    PenNormal();
    // The title takes a strip at the left of the frame and the button gets the rest. With the
    // frame's left at 10 and a title width of 60, the title spans 10 to 70 and the button starts
    // at 70. A width of zero or less draws no title and gives the button the whole frame.
    if (inTitleWidth > 0) {
        const Rect titleBox{inFrame.top, inFrame.left, inFrame.bottom, static_cast<SInt16>(inFrame.left + inTitleWidth)};
        ThemeTitle(titleBox, inTitle, teFlushLeft, inLook, kThemeTextColorDialogActive, kThemeTextColorDialogInactive,
                   kThemeTextColorDialogActive);
    }
    const Rect box{inFrame.top, static_cast<SInt16>(inFrame.left + std::max<SInt16>(inTitleWidth, 0)), inFrame.bottom,
                   inFrame.right};
    const ThemeButtonDrawInfo info = ThemeInfo(inLook, kThemeButtonOff, kThemeAdornmentNone);
    DrawThemeButton(&box, kThemePopupButton, &info, nullptr, nullptr, nullptr, 0);
    Rect content;
    GetThemeButtonContentBounds(&box, kThemePopupButton, &info, &content);
    ThemeTitle(content, inItemText, teFlushLeft, inLook, kThemeTextColorPopupButtonActive,
               kThemeTextColorPopupButtonInactive, kThemeTextColorPopupButtonPressed);
}

// Returns the thumb in the frame's coordinates, or an empty rectangle when there is nothing to
// scroll or the track between the arrows is 8 pixels or shorter. Take a vertical bar from 0 to
// 130, values 0 to 100, a view size of 100 and value 50: the track is 100, the thumb 100 * 100 /
// 200 = 50 long, the offset 50 * 50 / 100 = 25, so the thumb runs from 40 to 90.
Rect ScrollBarThumb(const Rect& inFrame, bool inVertical, SInt32 inValue, SInt32 inMin, SInt32 inMax,
                    SInt32 inViewSize)
{
    const SInt32 length = inVertical ? inFrame.bottom - inFrame.top : inFrame.right - inFrame.left;
    const SInt32 track = length - 2 * kScrollBarWidth;
    if (inMax <= inMin || track <= 8) return Rect{};
    const SInt32 range = inMax - inMin;
    // The thumb's share of the track is the view's share of the whole content, which is the range
    // plus one view. Without a view size the thumb is 16 long. The product is taken in 64 bits
    // because track times view size can exceed 32.
    SInt32 thumb = inViewSize > 0 ? static_cast<SInt32>(static_cast<SInt64>(track) * inViewSize / (range + inViewSize)) : 16;
    thumb = std::clamp<SInt32>(thumb, 16, track);
    // The thumb's start can travel only track minus thumb, so the maximum value puts its end
    // exactly at the second arrow. Values outside the range are pinned to its ends.
    const SInt32 offset = static_cast<SInt32>(static_cast<SInt64>(track - thumb) * (std::clamp(inValue, inMin, inMax) - inMin) / range);
    const SInt32 start = (inVertical ? inFrame.top : inFrame.left) + kScrollBarWidth + offset;
    if (inVertical)
        return Rect{static_cast<SInt16>(start), inFrame.left, static_cast<SInt16>(start + thumb), inFrame.right};
    return Rect{inFrame.top, static_cast<SInt16>(start), inFrame.bottom, static_cast<SInt16>(start + thumb)};
}

// Hit test along the bar's long axis only; the other coordinate is not looked at. Each span
// includes its start and excludes its end. With a thumb from 40 to 90 in a bar from 0 to 130,
// position 39 gives 22, 40 gives 129, 90 gives 23 and 115 gives 21.
SInt16 ScrollBarPart(const Rect& inFrame, bool inVertical, SInt32 inValue, SInt32 inMin, SInt32 inMax,
                     SInt32 inViewSize, Point inPoint)
{
    const SInt32 pos = inVertical ? inPoint.v : inPoint.h;
    const SInt32 start = inVertical ? inFrame.top : inFrame.left;
    const SInt32 end = inVertical ? inFrame.bottom : inFrame.right;
    if (pos < start || pos >= end) return 0;
    // The arrows are tested before the thumb is worked out, so they are reported even when there
    // is nothing to scroll.
    if (pos < start + kScrollBarWidth) return 20;
    if (pos >= end - kScrollBarWidth) return 21;
    const Rect thumb = ScrollBarThumb(inFrame, inVertical, inValue, inMin, inMax, inViewSize);
    // Equal top and bottom mark the empty rectangle from ScrollBarThumb; without a thumb there are
    // no page areas either.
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
    // A bar with an empty range looks like a disabled one: dim arrows and no thumb.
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
    // Pressed feedback follows the part number, not the pressed flag of the look. The page areas
    // have no pressed look.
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
        // The track stops 6 pixels short of the frame at both ends. The knob reaches 5 pixels to
        // either side of its position, so it stays inside the frame at both extremes.
        track = Rect{static_cast<SInt16>(inFrame.top + 6), static_cast<SInt16>(c - 2), static_cast<SInt16>(inFrame.bottom - 6), static_cast<SInt16>(c + 2)};
    } else {
        const SInt16 c = static_cast<SInt16>((inFrame.top + inFrame.bottom) / 2);
        track = Rect{static_cast<SInt16>(c - 2), static_cast<SInt16>(inFrame.left + 6), static_cast<SInt16>(c + 2), static_cast<SInt16>(inFrame.right - 6)};
    }
    Fill(track, kTrack);
    Frame(track, kShadow);
    // At least 1, so that equal minimum and maximum do not divide by zero; the knob then rests at
    // the minimum end.
    const SInt32 range = std::max<SInt32>(1, inMax - inMin);
    const SInt32 span = inVertical ? track.bottom - track.top : track.right - track.left;
    // For a horizontal frame from 0 to 112 the track runs from 6 to 106; value 3 of 0 to 10 gives
    // 30, so the knob is centred at 36 and spans 31 to 41.
    const SInt32 at = static_cast<SInt32>(static_cast<SInt64>(span) * (std::clamp(inValue, inMin, inMax) - inMin) / range);
    Rect knob;
    if (inVertical) {
        // Vertical sliders grow upwards: the minimum is at the bottom of the track.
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
