/*
 * Draws controls, window frames and text in a flat look with QuickDraw calls on the current port,
 * and answers the metrics, colours and fonts that go with that look. Small helpers save the
 * foreground colour and pen, draw one shape and put both back, so the larger routines can call
 * them in sequence without tracking port state. Track geometry is worked out in one place, which
 * both the track drawing and the conversion from a thumb position to a value use, so the two
 * agree. The setters for font, text colour, background and pen do the opposite of the helpers:
 * their change stays in the port until someone restores it, which StPortState can do for a scope.
 */
#include "platform/toolbox/Theme.h"

#include <algorithm>
#include <cstring>

#include "platform/qd/Fonts.h"

namespace theme {
namespace {

constexpr RGBColor kTrack{0xDDDD, 0xDDDD, 0xDDDD};
constexpr RGBColor kThumb{0xA8A8, 0xB4B4, 0xC8C8};
constexpr RGBColor kTitleActive{0xD4D4, 0xD8D8, 0xE0E0};
constexpr RGBColor kTitleInactive{0xF0F0, 0xF0F0, 0xF0F0};
constexpr RGBColor kHeaderSorted{0xCCCC, 0xDCDC, 0xF4F4};
constexpr RGBColor kClose{0xE0E0, 0x5050, 0x4848};
// GetThemeMetric reports this width, but the drawing code takes a bar's thickness from its bounds,
// so changing it alone does not resize a bar.
constexpr SInt16 kScrollBarWidth = 15;

// Inactive is the one state that dims an edge; pressed and the rest share the normal colour.
RGBColor EdgeFor(ThemeDrawState s) { return s == kThemeStateInactive ? kEdgeInactive : kEdge; }
RGBColor TextFor(ThemeDrawState s) { return s == kThemeStateInactive ? kTextInactive : kBlack; }

// Runs one QuickDraw rectangle or oval call in colour c. PenNormal comes first because the port's
// pen size, pattern and mode would otherwise alter the shape. The background colour is not
// touched.
void WithColor(const RGBColor& c, void (*draw)(const Rect*), const Rect& r)
{
    RGBColor fore;
    GetForeColor(&fore);
    PenState ps;
    GetPenState(&ps);
    PenNormal();
    RGBForeColor(&c);
    draw(&r);
    RGBForeColor(&fore);
    SetPenState(&ps);
}

// The radius goes to QuickDraw as the width and height of the corner oval, so it acts as a
// diameter: 8 gives corners that curve over 4 pixels.
void RoundFill(const Rect& r, SInt16 radius, const RGBColor& c)
{
    RGBColor fore;
    GetForeColor(&fore);
    PenState ps;
    GetPenState(&ps);
    PenNormal();
    RGBForeColor(&c);
    PaintRoundRect(&r, radius, radius);
    RGBForeColor(&fore);
    SetPenState(&ps);
}

void RoundFrame(const Rect& r, SInt16 radius, const RGBColor& c)
{
    RGBColor fore;
    GetForeColor(&fore);
    PenState ps;
    GetPenState(&ps);
    PenNormal();
    RGBForeColor(&c);
    FrameRoundRect(&r, radius, radius);
    RGBForeColor(&fore);
    SetPenState(&ps);
}

// A small solid triangle pointing up or down, centred on (h, v).
void Triangle(SInt16 h, SInt16 v, bool up, SInt16 half, const RGBColor& c)
{
    // Stacks rows of width 1, 3, 5 and so on from the tip. With half = 3, v = 10 and up set, the
    // rows are 9 to 12, the last 7 pixels wide; pointing down they run from 11 back to 8.
    for (SInt16 i = 0; i <= half; ++i) {
        const SInt16 row = static_cast<SInt16>(up ? v - half / 2 + i : v + half / 2 - i);
        Line(static_cast<SInt16>(h - i), row, static_cast<SInt16>(h + i), row, c);
    }
}

// The same construction turned on its side: columns grow from the tip, so half = 3 gives a shape 4
// pixels wide and 7 high.
void TriangleSideways(SInt16 h, SInt16 v, bool left, SInt16 half, const RGBColor& c)
{
    for (SInt16 i = 0; i <= half; ++i) {
        const SInt16 col = static_cast<SInt16>(left ? h - half / 2 + i : h + half / 2 - i);
        Line(col, static_cast<SInt16>(v - i), col, static_cast<SInt16>(v + i), c);
    }
}

// The offsets are fixed for the 12-pixel box that Indicator returns. Each stroke is drawn twice,
// one pixel apart, to make the mark two pixels thick.
void CheckMark(const Rect& box, const RGBColor& c)
{
    const SInt16 l = box.left, t = box.top;
    Line(static_cast<SInt16>(l + 2), static_cast<SInt16>(t + 5), static_cast<SInt16>(l + 4), static_cast<SInt16>(t + 8), c);
    Line(static_cast<SInt16>(l + 3), static_cast<SInt16>(t + 5), static_cast<SInt16>(l + 5), static_cast<SInt16>(t + 8), c);
    Line(static_cast<SInt16>(l + 5), static_cast<SInt16>(t + 8), static_cast<SInt16>(l + 9), static_cast<SInt16>(t + 2), c);
    Line(static_cast<SInt16>(l + 4), static_cast<SInt16>(t + 8), static_cast<SInt16>(l + 8), static_cast<SInt16>(t + 2), c);
}

// Places a 12 by 12 box at the leading edge, centred vertically: bounds from 10 to 28 give mid 19
// and a box from 13 to 25. Bounds lower than 12 pixels get a box that sticks out above and below.
Rect Indicator(const Rect& bounds, bool rightToLeft)
{
    const SInt16 mid = static_cast<SInt16>((bounds.top + bounds.bottom) / 2);
    Rect box{static_cast<SInt16>(mid - 6), bounds.left, static_cast<SInt16>(mid + 6), static_cast<SInt16>(bounds.left + 12)};
    if (rightToLeft) {
        box.right = bounds.right;
        box.left = static_cast<SInt16>(bounds.right - 12);
    }
    return box;
}

}  // namespace

// ---- primitives ----

void Fill(const Rect& r, const RGBColor& c) { WithColor(c, PaintRect, r); }
// With the normal pen the outline is one pixel thick and lies inside r, so two frames whose
// rectangles differ by an inset of 1 touch without overlapping.
void Frame(const Rect& r, const RGBColor& c) { WithColor(c, FrameRect, r); }
void FillOvalIn(const Rect& r, const RGBColor& c) { WithColor(c, PaintOval, r); }
void FrameOvalIn(const Rect& r, const RGBColor& c) { WithColor(c, FrameOval, r); }

// Both end points are painted, and the pen hangs below and to the right of its coordinates.
// Callers therefore pass right - 1 and bottom - 1 to stay inside a rectangle. The saved pen state
// includes the pen location, so the move does not show afterwards.
void Line(SInt16 h1, SInt16 v1, SInt16 h2, SInt16 v2, const RGBColor& c)
{
    RGBColor fore;
    GetForeColor(&fore);
    PenState ps;
    GetPenState(&ps);
    PenNormal();
    RGBForeColor(&c);
    MoveTo(h1, v1);
    LineTo(h2, v2);
    RGBForeColor(&fore);
    SetPenState(&ps);
}

// Measures in the port's current font, size and face, so the font must be set before this is
// called.
SInt16 TextWidthOf(std::string_view sjis)
{
    // QuickDraw takes a 16-bit byte count; longer text is measured, and in DrawTextAt drawn, for
    // its first 32767 bytes.
    const auto n = static_cast<SInt16>(std::min<std::size_t>(sjis.size(), 32767));
    return ::TextWidth(sjis.data(), 0, n);
}

void FontMetrics(SInt16* ascent, SInt16* descent)
{
    FontInfo fi;
    ::GetFontInfo(&fi);
    if (ascent) *ascent = fi.ascent;
    if (descent) *descent = fi.descent;
}

// Uses the port's own colour, mode and clip, and leaves the pen at the end of the text; DrawLabel
// is the variant that sets these up and limits the drawing to a box.
void DrawTextAt(std::string_view sjis, SInt16 h, SInt16 baseline)
{
    MoveTo(h, baseline);
    ::DrawText(sjis.data(), 0, static_cast<SInt16>(std::min<std::size_t>(sjis.size(), 32767)));
}

// Draws one line of text, centred vertically, with no wrapping. A just of 1 centres, -1 aligns
// right and other values align left. The font is whatever the port holds; the clip, text mode and
// foreground colour are put back at the end.
void DrawLabel(const Rect& box, std::string_view sjis, SInt16 just, const RGBColor& color)
{
    if (sjis.empty()) return;
    GrafPtr port;
    GetPort(&port);
    if (!port) return;
    RgnHandle saved = NewRgn();
    GetClip(saved);
    RgnHandle clip = NewRgn();
    RectRgn(clip, &box);
    // Intersecting with the clip already in force keeps the label inside both the box and the area
    // the caller allows; setting the box alone could widen the clip.
    SectRgn(clip, saved, clip);
    SetClip(clip);
    SInt16 ascent, descent;
    FontMetrics(&ascent, &descent);
    const SInt16 width = TextWidthOf(sjis);
    SInt16 h = box.left;
    // Text wider than the box gets a start left of it: a box from 0 to 40 with 60 pixels of text
    // starts at -10, and the clip cuts both ends. Aligned right, the beginning is cut instead.
    if (just == 1 || just == teCenter) h = static_cast<SInt16>(box.left + (box.right - box.left - width) / 2);
    else if (just == -1) h = static_cast<SInt16>(box.right - width);
    // Centres the font's full height, then steps down to the baseline: a 20-pixel box with ascent
    // 11 and descent 3 leaves 3 pixels above, so the baseline is at top + 14.
    const SInt16 baseline =
        static_cast<SInt16>(box.top + (box.bottom - box.top - (ascent + descent)) / 2 + ascent);
    RGBColor fore;
    GetForeColor(&fore);
    RGBForeColor(&color);
    const SInt16 mode = port->txMode;
    // Or mode paints the glyphs alone and leaves what was filled behind them visible.
    port->txMode = srcOr;
    DrawTextAt(sjis, h, baseline);
    port->txMode = mode;
    RGBForeColor(&fore);
    // The old clip must go back before its region is disposed.
    SetClip(saved);
    DisposeRgn(clip);
    DisposeRgn(saved);
}

StPortState::StPortState()
{
    GetPort(&mPort);
    // Without a current port nothing is saved and no region is allocated; the destructor makes the
    // same test and returns.
    if (!mPort) return;
    GetPenState(&mPen);
    GetForeColor(&mFore);
    GetBackColor(&mBack);
    mFont = mPort->txFont;
    mSize = mPort->txSize;
    mFace = mPort->txFace;
    mMode = mPort->txMode;
    mClip = NewRgn();
    GetClip(mClip);
}

StPortState::~StPortState()
{
    if (!mPort) return;
    GrafPtr now;
    // The scope may have switched ports, while the restoring calls act on the current one. The
    // saved port is made current for them, and then the port found here is set again. The saved
    // port must still exist at this point.
    GetPort(&now);
    SetPort(mPort);
    SetPenState(&mPen);
    RGBForeColor(&mFore);
    RGBBackColor(&mBack);
    mPort->txFont = mFont;
    mPort->txSize = mSize;
    mPort->txFace = mFace;
    mPort->txMode = mMode;
    SetClip(mClip);
    DisposeRgn(mClip);
    if (now != mPort) SetPort(now);
}

// ---- windows ----

void DrawWindowFrame(const WindowFrame& f, std::string_view title, bool closePressed, bool zoomPressed)
{
    const RGBColor edge = f.active ? kEdge : kEdgeInactive;
    Frame(f.structure, edge);
    // A modal window without a title bar gets a double border: an outer edge, a ring in the face
    // colour and a second edge two pixels in. One that has a title bar takes the ordinary path
    // below.
    if (f.modal && EmptyRect(&f.titleBar)) {
        Rect mid = f.structure;
        InsetRect(&mid, 1, 1);
        Frame(mid, kFace);
        InsetRect(&mid, 1, 1);
        Frame(mid, edge);
        return;
    }
    if (EmptyRect(&f.titleBar)) return;
    Rect bar = f.titleBar;
    InsetRect(&bar, 1, 1);
    // The fill stops short of the title bar's last row, which the line below uses as the divider
    // from the content.
    bar.bottom = static_cast<SInt16>(f.titleBar.bottom - 1);
    Fill(bar, f.active ? kTitleActive : kTitleInactive);
    Line(f.titleBar.left, static_cast<SInt16>(f.titleBar.bottom - 1), static_cast<SInt16>(f.titleBar.right - 1),
         static_cast<SInt16>(f.titleBar.bottom - 1), edge);
    // An inactive window shows neither box, though their rectangles still take part in placing the
    // title.
    if (f.active && !EmptyRect(&f.closeBox)) {
        FillOvalIn(f.closeBox, closePressed ? RGBColor{0x9000, 0x2000, 0x2000} : kClose);
        FrameOvalIn(f.closeBox, RGBColor{0x8000, 0x3000, 0x3000});
    }
    if (f.active && !EmptyRect(&f.zoomBox)) {
        FillOvalIn(f.zoomBox, zoomPressed ? RGBColor{0x2000, 0x7000, 0x2000} : RGBColor{0x5000, 0xC000, 0x5000});
        FrameOvalIn(f.zoomBox, RGBColor{0x3000, 0x7000, 0x3000});
    }
    if (!title.empty()) {
        // This changes the port's font, size and face, and nothing here puts them back.
        UseThemeFont(kThemeWindowTitleFont, 1);
        Rect text = bar;
        // The title is centred between the boxes with 6 pixels of margin on each side. The limits
        // depend on the rectangles and not on f.active, so the title does not shift when the
        // window is activated.
        text.left = static_cast<SInt16>(std::max<SInt16>(text.left, f.closeBox.right) + 6);
        text.right = static_cast<SInt16>((EmptyRect(&f.zoomBox) ? text.right : f.zoomBox.left) - 6);
        DrawLabel(text, title, 1, f.active ? kBlack : kTextInactive);
    }
}

void DrawGrowBox(const Rect& g, bool active)
{
    Fill(g, kWhite);
    if (!active) return;
    // Three diagonals, reaching 4, 8 and 12 pixels along the bottom and right sides from a corner
    // two pixels in.
    for (SInt16 i = 4; i <= 12; i += 4)
        Line(static_cast<SInt16>(g.right - 2 - i), static_cast<SInt16>(g.bottom - 2), static_cast<SInt16>(g.right - 2),
             static_cast<SInt16>(g.bottom - 2 - i), kEdge);
}

// ---- tracks ----

TrackParts TrackPartsOf(const ThemeTrackDrawInfo& info)
{
    // Works in distances along the track, from 0 to length, and turns them into rectangles at the
    // end, so one set of formulas serves both directions. On an early return the parts not yet set
    // keep their defaults, and callers test them with EmptyRect.
    TrackParts p;
    const Rect& b = info.bounds;
    const bool horiz = (info.attributes & kThemeTrackHorizontal) != 0;
    const SInt32 length = horiz ? b.right - b.left : b.bottom - b.top;
    const SInt32 thick = horiz ? b.bottom - b.top : b.right - b.left;
    // Makes a rectangle across the full thickness from two distances along the track. In
    // horizontal bounds starting at left 10, span(0, 15) runs from 10 to 25.
    auto span = [&](SInt32 from, SInt32 to) {
        return horiz ? Rect{b.top, static_cast<SInt16>(b.left + from), b.bottom, static_cast<SInt16>(b.left + to)}
                     : Rect{static_cast<SInt16>(b.top + from), b.left, static_cast<SInt16>(b.top + to), b.right};
    };
    SInt32 trackFrom = 0, trackTo = length;
    if (info.kind == kThemeScrollBar) {
        // The arrow buttons are square unless the bar is too short: one 20 long and 15 thick gets
        // two buttons of 10 and no track between them.
        const SInt32 arrow = std::min<SInt32>(thick, length / 2);
        p.upButton = span(0, arrow);
        p.downButton = span(length - arrow, length);
        trackFrom = arrow;
        trackTo = length - arrow;
    }
    p.track = span(trackFrom, trackTo);
    const SInt32 range = static_cast<SInt64>(info.max) - info.min > 0 ? info.max - info.min : 0;
    const SInt32 room = trackTo - trackFrom;
    // A progress bar has no thumb; DrawThemeTrack computes its filled part itself.
    if (info.kind == kThemeProgressBar) return p;
    if (range <= 0 && info.kind == kThemeScrollBar) return p;  // nothing to scroll: no thumb
    // A slider with no range still gets its knob, at the start of the track, unlike a scroll bar.
    SInt32 thumbLen = info.kind == kThemeSlider ? std::min<SInt32>(thick, 16) : 16;
    if (info.kind == kThemeScrollBar && info.viewSize > 0) {
        // The thumb takes the share of the track that the view takes of the whole content: 200
        // pixels of track, a range of 300 and a view of 100 give 200 * 100 / 400 = 50. The product
        // is taken in 64 bits so that large values do not overflow. Without a view size the thumb
        // stays at 16, which is also the minimum here.
        const SInt64 prop = static_cast<SInt64>(room) * info.viewSize / (static_cast<SInt64>(range) + info.viewSize);
        thumbLen = static_cast<SInt32>(std::max<SInt64>(prop, 16));
    }
    // A track too short for the thumb gets no thumb and no page areas, but keeps its buttons.
    if (thumbLen > room) return p;
    // std::clamp needs its lower bound not to exceed the upper one, hence the inner max when
    // info.max is below info.min.
    const SInt32 value = std::clamp(info.value, info.min, std::max(info.min, info.max));
    // Scales the value to the distance the thumb can travel: with room 200, a thumb of 50 and
    // value 150 in 0 to 300, it starts 150 * 150 / 300 = 75 pixels along.
    const SInt32 pos =
        range > 0 ? static_cast<SInt32>(static_cast<SInt64>(room - thumbLen) * (value - info.min) / range) : 0;
    p.thumb = span(trackFrom + pos, trackFrom + pos + thumbLen);
    // The page areas fill exactly what the thumb leaves, so pageUp is empty at the minimum and
    // pageDown at the maximum.
    p.pageUp = span(trackFrom, trackFrom + pos);
    p.pageDown = span(trackFrom + pos + thumbLen, trackTo);
    return p;
}

// The inverse of the placement in TrackPartsOf: thumbStart is the coordinate of the thumb's
// leading edge, in the same coordinates as the bounds, and the answer is the value that would put
// it there.
SInt32 TrackValueAt(const ThemeTrackDrawInfo& info, SInt32 thumbStart)
{
    TrackParts p = TrackPartsOf(info);
    const bool horiz = (info.attributes & kThemeTrackHorizontal) != 0;
    const SInt32 trackLen = horiz ? p.track.right - p.track.left : p.track.bottom - p.track.top;
    const SInt32 thumbLen = horiz ? p.thumb.right - p.thumb.left : p.thumb.bottom - p.thumb.top;
    // Here room is the thumb's free travel, whereas in TrackPartsOf it is the whole track.
    const SInt32 room = trackLen - thumbLen;
    // Also keeps the division below from dividing by zero.
    if (room <= 0 || info.max <= info.min) return info.min;
    const SInt32 start = (horiz ? p.track.left : p.track.top);
    const SInt32 at = std::clamp(thumbStart - start, 0, room);
    // Adding half the divisor rounds to the nearest value: with travel 150 and a range of 10, 7
    // pixels give (70 + 75) / 150 = 0 and 8 pixels give 1.
    return static_cast<SInt32>(info.min + (static_cast<SInt64>(at) * (info.max - info.min) + room / 2) / room);
}

}  // namespace theme

using namespace theme;

// Draws a slider, a progress bar or, for other kinds, a scroll bar. The region and the last two
// arguments are ignored.
OSStatus DrawThemeTrack(const ThemeTrackDrawInfo* info, RgnHandle, void*, URefCon)
{
    if (!info) return paramErr;
    const TrackParts p = TrackPartsOf(*info);
    const bool horiz = (info->attributes & kThemeTrackHorizontal) != 0;
    const ThemeDrawState st = info->enableState;
    const RGBColor edge = EdgeFor(st);
    if (info->kind == kThemeSlider) {
        Fill(info->bounds, kWhite);
        const SInt16 midV = static_cast<SInt16>((info->bounds.top + info->bounds.bottom) / 2);
        const SInt16 midH = static_cast<SInt16>((info->bounds.left + info->bounds.right) / 2);
        // The groove is 4 pixels thick, centred across the bounds and 2 pixels short of the track
        // at each end.
        Rect groove = horiz ? Rect{static_cast<SInt16>(midV - 2), static_cast<SInt16>(p.track.left + 2), static_cast<SInt16>(midV + 2),
                                   static_cast<SInt16>(p.track.right - 2)}
                            : Rect{static_cast<SInt16>(p.track.top + 2), static_cast<SInt16>(midH - 2),
                                   static_cast<SInt16>(p.track.bottom - 2), static_cast<SInt16>(midH + 2)};
        Fill(groove, kTrack);
        Frame(groove, edge);
        if (!EmptyRect(&p.thumb)) {
            Rect knob = p.thumb;
            // Any non-zero press state darkens the knob, whichever part it names.
            const RGBColor face = info->pressState ? kFacePressed : (st == kThemeStateInactive ? kFace : kThumb);
            FillOvalIn(knob, face);
            FrameOvalIn(knob, edge);
        }
        return noErr;
    }
    if (info->kind == kThemeProgressBar) {
        Fill(info->bounds, kTrack);
        Frame(info->bounds, edge);
        // With no range the bar stays an empty trough, which also avoids a zero divisor.
        if (info->max > info->min) {
            Rect done = info->bounds;
            InsetRect(&done, 1, 1);
            const SInt32 len = done.right - done.left;
            // Fills from the left in proportion to the clamped value: 25 in 0 to 100 across a
            // 100-pixel interior fills 25 pixels.
            done.right = static_cast<SInt16>(done.left + static_cast<SInt64>(len) * (std::clamp(info->value, info->min, info->max) - info->min) /
                                                            (info->max - info->min));
            Fill(done, kAccent);
        }
        return noErr;
    }
    Fill(info->bounds, kTrack);
    Frame(info->bounds, edge);
    auto arrow = [&](const Rect& r, bool first, UInt8 part) {
        Fill(r, info->pressState == part ? kFacePressed : kFace);
        Frame(r, edge);
        const SInt16 h = static_cast<SInt16>((r.left + r.right) / 2), v = static_cast<SInt16>((r.top + r.bottom) / 2);
        // The button itself is drawn in every state, but its triangle is left out when the bar is
        // inactive or has nothing to scroll.
        if (st == kThemeStateInactive || info->max <= info->min) return;
        if (horiz) TriangleSideways(h, v, first, 3, kBlack);
        else Triangle(h, v, first, 3, kBlack);
    };
    // The press state holds a part number: 20 and 21 for the two arrow buttons, 22 and 23 for the
    // page areas before and after the thumb, 129 for the thumb.
    arrow(p.upButton, true, 20);
    arrow(p.downButton, false, 21);
    if (info->pressState == 22 && !EmptyRect(&p.pageUp)) Fill(p.pageUp, kFacePressed);
    if (info->pressState == 23 && !EmptyRect(&p.pageDown)) Fill(p.pageDown, kFacePressed);
    if (!EmptyRect(&p.thumb) && st != kThemeStateInactive) {
        Rect t = p.thumb;
        // The thumb is narrowed by 2 pixels on each side across the bar, never along it, so its
        // length still matches the computed geometry.
        InsetRect(&t, horiz ? 0 : 2, horiz ? 2 : 0);
        RoundFill(t, 6, info->pressState == 129 ? kAccent : kThumb);
        RoundFrame(t, 6, edge);
    }
    return noErr;
}

// Draws the button's body and marks but no label; GetThemeButtonContentBounds tells where the
// label belongs. The previous draw info and the arguments after it are ignored.
OSStatus DrawThemeButton(const Rect* inBounds, ThemeButtonKind kind, const ThemeButtonDrawInfo* info,
                         const ThemeButtonDrawInfo*, void*, void*, URefCon)
{
    if (!inBounds || !info) return paramErr;
    const Rect b = *inBounds;
    const ThemeDrawState st = info->state;
    const RGBColor edge = EdgeFor(st);
    const bool pressed = st == kThemeStatePressed;
    switch (kind) {
    case kThemePushButton:
    case kThemeRoundButton:
    case kThemeLargeRoundButton: {
        // The default ring lies outside the bounds: two one-pixel frames, 3 and 2 pixels out, with
        // a one-pixel gap before the button. The caller must leave that margin free.
        if (info->adornment & kThemeAdornmentDefault) {
            Rect ring = b;
            InsetRect(&ring, -3, -3);
            RoundFrame(ring, 12, st == kThemeStateInactive ? kEdgeInactive : kAccent);
            InsetRect(&ring, 1, 1);
            RoundFrame(ring, 11, st == kThemeStateInactive ? kEdgeInactive : kAccent);
        }
        RoundFill(b, 8, pressed ? kFacePressed : kFace);
        RoundFrame(b, 8, edge);
        break;
    }
    case kThemeCheckBox:
    case kThemeSmallCheckBox: {
        const Rect box = Indicator(b, info->adornment & kThemeAdornmentRightToLeft);
        Fill(box, pressed ? kFacePressed : kWhite);
        Frame(box, edge);
        const RGBColor mark = st == kThemeStateInactive ? kEdgeInactive : kBlack;
        // The mixed mark is a bar 2 pixels high and 6 wide in the middle of the 12-pixel box.
        if (info->value == kThemeButtonOn) CheckMark(box, mark);
        else if (info->value == kThemeButtonMixed)
            Fill(Rect{static_cast<SInt16>(box.top + 5), static_cast<SInt16>(box.left + 3), static_cast<SInt16>(box.top + 7),
                      static_cast<SInt16>(box.right - 3)},
                 mark);
        break;
    }
    case kThemeRadioButton:
    case kThemeSmallRadioButton: {
        const Rect box = Indicator(b, info->adornment & kThemeAdornmentRightToLeft);
        FillOvalIn(box, pressed ? kFacePressed : kWhite);
        FrameOvalIn(box, edge);
        if (info->value == kThemeButtonOn) {
            Rect dot = box;
            InsetRect(&dot, 3, 3);
            FillOvalIn(dot, st == kThemeStateInactive ? kEdgeInactive : kBlack);
        } else if (info->value == kThemeButtonMixed) {
            Fill(Rect{static_cast<SInt16>(box.top + 5), static_cast<SInt16>(box.left + 3), static_cast<SInt16>(box.top + 7),
                      static_cast<SInt16>(box.right - 3)},
                 kBlack);
        }
        break;
    }
    case kThemeBevelButton:
    case kThemeSmallBevelButton:
    case kThemeLargeBevelButton: {
        // A button whose value is on looks held down even when not pressed; either way it loses
        // the white highlight inside its top and left edges.
        const bool down = pressed || info->value == kThemeButtonOn;
        Fill(b, down ? kFacePressed : kFace);
        Frame(b, edge);
        if (!down) {
            Line(static_cast<SInt16>(b.left + 1), static_cast<SInt16>(b.top + 1), static_cast<SInt16>(b.right - 2),
                 static_cast<SInt16>(b.top + 1), kWhite);
            Line(static_cast<SInt16>(b.left + 1), static_cast<SInt16>(b.top + 1), static_cast<SInt16>(b.left + 1),
                 static_cast<SInt16>(b.bottom - 2), kWhite);
        }
        break;
    }
    case kThemePopupButton: {
        RoundFill(b, 8, pressed ? kFacePressed : kFace);
        RoundFrame(b, 8, edge);
        // Too narrow for an item's text: the button is its arrows alone, in the middle.
        const bool arrowOnly = b.right - b.left < 32;
        const SInt16 h = static_cast<SInt16>(arrowOnly ? (b.left + b.right) / 2 : b.right - 10),
                     v = static_cast<SInt16>((b.top + b.bottom) / 2);
        if (!arrowOnly)
            Line(static_cast<SInt16>(b.right - 20), static_cast<SInt16>(b.top + 3), static_cast<SInt16>(b.right - 20),
                 static_cast<SInt16>(b.bottom - 4), edge);
        const RGBColor arrowC = st == kThemeStateInactive ? kEdgeInactive : kBlack;
        // The triangles are 4 rows high and cover v - 4 to v - 1 and v + 1 to v + 4, which leaves
        // one blank row between them.
        Triangle(h, static_cast<SInt16>(v - 3), true, 3, arrowC);
        Triangle(h, static_cast<SInt16>(v + 3), false, 3, arrowC);
        break;
    }
    case kThemeListHeaderButton: {
        const bool sorted = info->value == kThemeButtonOn;
        Fill(b, pressed ? kFacePressed : sorted ? kHeaderSorted : kFace);
        // Just the bottom and right edges are drawn, so headers placed side by side are divided by
        // single lines.
        Line(b.left, static_cast<SInt16>(b.bottom - 1), static_cast<SInt16>(b.right - 1), static_cast<SInt16>(b.bottom - 1), edge);
        Line(static_cast<SInt16>(b.right - 1), b.top, static_cast<SInt16>(b.right - 1), static_cast<SInt16>(b.bottom - 1), edge);
        if (sorted) {
            const bool up = (info->adornment & kThemeAdornmentHeaderButtonSortUp) != 0;
            Triangle(static_cast<SInt16>(b.right - 8), static_cast<SInt16>((b.top + b.bottom) / 2), up, 3,
                     st == kThemeStateInactive ? kEdgeInactive : kBlack);
        }
        break;
    }
    case kThemeArrowButton:
    case kThemeIncDecButton:
    case kThemeDisclosureButton: {
        Fill(b, pressed ? kFacePressed : kFace);
        Frame(b, edge);
        const SInt16 h = static_cast<SInt16>((b.left + b.right) / 2), v = static_cast<SInt16>((b.top + b.bottom) / 2);
        if (kind == kThemeIncDecButton) {
            Line(b.left, v, static_cast<SInt16>(b.right - 1), v, edge);
            Triangle(h, static_cast<SInt16>(v - 4), true, 2, kBlack);
            Triangle(h, static_cast<SInt16>(v + 4), false, 2, kBlack);
        } else {
            // For both kinds that reach this, the triangle points up when the value is on and down
            // otherwise.
            Triangle(h, v, info->value != kThemeButtonOn && kind == kThemeArrowButton ? false : info->value == kThemeButtonOn, 3,
                     kBlack);
        }
        break;
    }
    default:
        // An unknown kind leaves before the focus ring, so nothing has been drawn.
        return paramErr;
    }
    // The ring lies outside the bounds, 3 pixels out and 2 thick, so on a default push button it
    // covers the same band as the default ring.
    if (info->adornment & kThemeAdornmentFocus) DrawThemeFocusRect(&b, true);
    return noErr;
}

// These insets must follow the layout in DrawThemeButton. Kinds not listed get a plain inset and
// noErr, where drawing an unknown kind fails.
OSStatus GetThemeButtonContentBounds(const Rect* inBounds, ThemeButtonKind kind, const ThemeButtonDrawInfo*, Rect* out)
{
    if (!inBounds || !out) return paramErr;
    *out = *inBounds;
    switch (kind) {
    case kThemeCheckBox:
    case kThemeRadioButton:
    case kThemeSmallCheckBox:
    // 12 pixels of indicator and a gap of 4.
    case kThemeSmallRadioButton: out->left = static_cast<SInt16>(out->left + 16); break;
    case kThemePopupButton:
        out->left = static_cast<SInt16>(out->left + 8);
        // Ends the text 2 pixels before the divider that DrawThemeButton draws at right - 20.
        out->right = static_cast<SInt16>(out->right - 22);
        break;
    case kThemeListHeaderButton:
        out->left = static_cast<SInt16>(out->left + 4);
        // The sort triangle is centred at right - 8 and reaches 3 pixels to either side, so the
        // text ends just before it.
        out->right = static_cast<SInt16>(out->right - 11);
        break;
    default: InsetRect(out, 4, 2); break;
    }
    return noErr;
}

OSStatus DrawThemeEditTextFrame(const Rect* r, ThemeDrawState st)
{
    if (!r) return paramErr;
    Rect f = *r;
    // r is the text area; the frame goes around it, one pixel out, as
    // kThemeMetricEditTextFrameOutset reports.
    InsetRect(&f, -1, -1);
    Frame(f, EdgeFor(st));
    return noErr;
}

OSStatus DrawThemeListBoxFrame(const Rect* r, ThemeDrawState st) { return DrawThemeEditTextFrame(r, st); }

// Draws a two-pixel ring whose outer edge is 3 pixels outside r. One pixel next to r stays free,
// which is where DrawThemeEditTextFrame puts its frame.
OSStatus DrawThemeFocusRect(const Rect* r, Boolean hasFocus)
{
    if (!r) return paramErr;
    Rect f = *r;
    InsetRect(&f, -3, -3);
    RGBColor c = kAccent;
    // Losing focus paints the same ring in the background colour, so that colour must match what
    // surrounds the control for the ring to vanish.
    if (!hasFocus) GetBackColor(&c);
    PenState ps;
    GetPenState(&ps);
    RGBColor fore;
    GetForeColor(&fore);
    PenNormal();
    // Must follow PenNormal, which sets the pen back to one pixel.
    PenSize(2, 2);
    RGBForeColor(&c);
    FrameRect(&f);
    RGBForeColor(&fore);
    SetPenState(&ps);
    return noErr;
}

OSStatus DrawThemePlacard(const Rect* r, ThemeDrawState st)
{
    if (!r) return paramErr;
    Fill(*r, st == kThemeStatePressed ? kFacePressed : kFace);
    Frame(*r, EdgeFor(st));
    return noErr;
}

OSStatus DrawThemePrimaryGroup(const Rect* r, ThemeDrawState st)
{
    if (!r) return paramErr;
    Frame(*r, st == kThemeStateInactive ? kEdgeInactive : RGBColor{0xA0A0, 0xA0A0, 0xA0A0});
    return noErr;
}

OSStatus DrawThemeSecondaryGroup(const Rect* r, ThemeDrawState st) { return DrawThemePrimaryGroup(r, st); }

OSStatus DrawThemeSeparator(const Rect* r, ThemeDrawState st)
{
    if (!r) return paramErr;
    const RGBColor c = st == kThemeStateInactive ? kEdgeInactive : RGBColor{0xA0A0, 0xA0A0, 0xA0A0};
    // The longer side decides the direction, and equal sides count as horizontal. The line is one
    // pixel thick along the top or left edge, however thick the rectangle is.
    if (r->right - r->left >= r->bottom - r->top) Line(r->left, r->top, static_cast<SInt16>(r->right - 1), r->top, c);
    else Line(r->left, r->top, r->left, static_cast<SInt16>(r->bottom - 1), c);
    return noErr;
}

OSStatus DrawThemeWindowHeader(const Rect* r, ThemeDrawState st)
{
    if (!r) return paramErr;
    Fill(*r, kFace);
    Line(r->left, static_cast<SInt16>(r->bottom - 1), static_cast<SInt16>(r->right - 1), static_cast<SInt16>(r->bottom - 1), EdgeFor(st));
    return noErr;
}

OSStatus DrawThemeGenericWell(const Rect* r, ThemeDrawState st, Boolean fillCenter)
{
    if (!r) return paramErr;
    // The fill comes first so that the two frames stay on top; with fillCenter false the existing
    // contents are kept inside them.
    if (fillCenter) Fill(*r, kWhite);
    Frame(*r, EdgeFor(st));
    Rect in = *r;
    InsetRect(&in, 1, 1);
    Frame(in, kFace);
    return noErr;
}

OSStatus DrawThemePopupArrow(const Rect* r, UInt16 orientation, UInt16, ThemeDrawState st, void*, URefCon)
{
    if (!r) return paramErr;
    // The size argument is ignored: the arrow has a half-width of 3 and sits in the middle of r.
    // Orientations other than 1, 2 and 3 point east.
    const SInt16 h = static_cast<SInt16>((r->left + r->right) / 2), v = static_cast<SInt16>((r->top + r->bottom) / 2);
    const RGBColor c = TextFor(st);
    // 0 east, 1 west, 2 north, 3 south
    if (orientation == 2 || orientation == 3) Triangle(h, v, orientation == 2, 3, c);
    else TriangleSideways(h, v, orientation == 1, 3, c);
    return noErr;
}

// Several answers repeat numbers built into the drawing code and must change with them: the
// outsets of 1 for frames and 3 for the focus ring, and the 12 pixels of a check box or radio
// button.
OSStatus GetThemeMetric(ThemeMetric m, SInt32* out)
{
    if (!out) return paramErr;
    switch (m) {
    case kThemeMetricScrollBarWidth: *out = kScrollBarWidth; break;
    case kThemeMetricSmallScrollBarWidth: *out = 11; break;
    case kThemeMetricCheckBoxHeight:
    case kThemeMetricRadioButtonHeight: *out = 12; break;
    case kThemeMetricSmallCheckBoxHeight: *out = 12; break;
    case kThemeMetricEditTextWhitespace: *out = 2; break;
    case kThemeMetricEditTextFrameOutset:
    case kThemeMetricListBoxFrameOutset: *out = 1; break;
    case kThemeMetricFocusRectOutset: *out = 3; break;
    case kThemeMetricImageWellThickness: *out = 2; break;
    case kThemeMetricScrollBarOverlap: *out = 1; break;
    case kThemeMetricPushButtonHeight: *out = 20; break;
    case kThemeMetricSmallPushButtonHeight: *out = 17; break;
    case kThemeMetricListHeaderHeight: *out = 17; break;
    case kThemeMetricPopupButtonHeight: *out = 20; break;
    case kThemeMetricSmallPopupButtonHeight: *out = 17; break;
    case kThemeMetricDisclosureTriangleHeight:
    case kThemeMetricDisclosureTriangleWidth: *out = 12; break;
    case kThemeMetricLittleArrowsHeight: *out = 22; break;
    case kThemeMetricLittleArrowsWidth: *out = 13; break;
    case kThemeMetricLargeProgressBarThickness: *out = 16; break;
    case kThemeMetricNormalProgressBarThickness: *out = 12; break;
    case kThemeMetricPrimaryGroupBoxContentInset: *out = 12; break;
    case kThemeMetricMenuBarHeight: *out = 20; break;
    case kThemeMetricTitleBarHeight: *out = 22; break;
    // An unknown metric still writes 0, so a caller that ignores the error reads a defined value.
    default: *out = 0; return paramErr;
    }
    return noErr;
}

OSStatus GetThemeTextColor(ThemeTextColor c, SInt16, Boolean, RGBColor* out)
{
    if (!out) return paramErr;
    switch (c) {
    case kThemeTextColorWhite:
    case kThemeTextColorMenuItemSelected: *out = kWhite; break;
    case kThemeTextColorDialogInactive:
    case kThemeTextColorAlertInactive:
    case kThemeTextColorModelessDialogInactive:
    case kThemeTextColorWindowHeaderInactive:
    case kThemeTextColorPlacardInactive:
    case kThemeTextColorPushButtonInactive:
    case kThemeTextColorBevelButtonInactive:
    case kThemeTextColorPopupButtonInactive:
    case kThemeTextColorDocumentWindowTitleInactive:
    case kThemeTextColorMenuItemDisabled: *out = kTextInactive; break;
    // Colours not listed count as black and still answer noErr. GetThemeBrushAsColor does the same
    // with white.
    default: *out = kBlack; break;
    }
    return noErr;
}

OSStatus GetThemeBrushAsColor(ThemeBrush b, SInt16, Boolean, RGBColor* out)
{
    if (!out) return paramErr;
    switch (b) {
    case kThemeBrushBlack: *out = kBlack; break;
    case kThemeBrushPrimaryHighlightColor:
    case kThemeBrushFocusHighlight:
    case kThemeBrushDragHilite: *out = kSelection; break;
    case kThemeBrushSecondaryHighlightColor: *out = RGBColor{0xD4D4, 0xD4D4, 0xD4D4}; break;
    case kThemeBrushListViewSortColumnBackground: *out = RGBColor{0xF2F2, 0xF6F6, 0xFCFC}; break;
    case kThemeBrushListViewSeparator: *out = RGBColor{0xDDDD, 0xDDDD, 0xDDDD}; break;
    case kThemeBrushChasingArrows: *out = kEdge; break;
    default: *out = kWhite; break;
    }
    return noErr;
}

OSStatus SetThemeTextColor(ThemeTextColor c, SInt16 depth, Boolean color)
{
    RGBColor rgb;
    // The result can be ignored: the lookup fails on a null pointer alone. The foreground colour
    // set below stays in the port.
    GetThemeTextColor(c, depth, color, &rgb);
    RGBForeColor(&rgb);
    return noErr;
}

OSStatus SetThemeBackground(ThemeBrush b, SInt16 depth, Boolean color)
{
    RGBColor rgb;
    GetThemeBrushAsColor(b, depth, color, &rgb);
    RGBBackColor(&rgb);
    return noErr;
}

// The pen is a plain foreground colour, so this and SetThemeTextColor overwrite each other's
// setting.
OSStatus SetThemePen(ThemeBrush b, SInt16 depth, Boolean color)
{
    RGBColor rgb;
    GetThemeBrushAsColor(b, depth, color, &rgb);
    RGBForeColor(&rgb);
    return noErr;
}

// Each output is optional. Fonts not listed get size 12 in the plain style, and the script makes
// no difference.
OSStatus GetThemeFont(ThemeFontID id, ScriptCode, Str255 name, SInt16* size, Style* style)
{
    SInt16 sz = 12;
    Style st = normal;
    switch (id) {
    case kThemeSmallSystemFont: sz = 10; break;
    case kThemeSmallEmphasizedSystemFont: sz = 10; st = bold; break;
    case kThemeEmphasizedSystemFont: st = bold; break;
    case kThemeViewsFont:
    case kThemeLabelFont: sz = 10; break;
    default: break;
    }
    if (name) {
        static const char kName[] = "Osaka";
        // The name is a Pascal string, a length byte followed by the characters; sizeof counts the
        // closing zero, hence the - 1, which gives a length of 5.
        name[0] = sizeof kName - 1;
        std::memcpy(name + 1, kName, sizeof kName - 1);
    }
    if (size) *size = sz;
    if (style) *style = st;
    return noErr;
}

// Changes the current port for good; a caller that must keep its font needs a StPortState around
// it, as in DrawThemeTextBox. The family is chosen by font number here, so the name from
// GetThemeFont is not asked for.
void UseThemeFont(ThemeFontID id, ScriptCode script)
{
    if (id == kThemeCurrentPortFont) return;
    SInt16 size;
    Style style;
    GetThemeFont(id, script, nullptr, &size, &style);
    ::TextFont(id == kThemeApplicationFont ? applicationFont : systemFont);
    ::TextSize(size);
    ::TextFace(style);
}

OSStatus DrawThemeTextBox(const unsigned char* sjis, SInt32 length, ThemeFontID font, ThemeDrawState st, Boolean,
                          const Rect* box, SInt16 just, void*)
{
    // A null text pointer is accepted with length 0, in which case DrawLabel draws nothing.
    if (!box || (!sjis && length > 0) || length < 0) return paramErr;
    StPortState save;
    UseThemeFont(font, 1);
    // Turns the TextEdit justification into DrawLabel's codes, with anything but centre and flush
    // right going left. The text stays on one line and is clipped to the box.
    DrawLabel(*box, std::string_view(reinterpret_cast<const char*>(sjis), static_cast<std::size_t>(length)),
              just == teCenter ? 1 : just == teFlushRight ? -1 : 0, TextFor(st));
    return noErr;
}
