/*
 * Implements window controls as records owned by a table keyed by window, in creation order.
 * Public calls check a handle with Known, change the record and usually redraw it through
 * Draw1Control, which leads to DrawIn; KindOf turns the procID into the kind that decides both
 * drawing and hit testing. A click goes from FindControl or TestControl to PartAt for a part code,
 * and TrackControl then runs the loop suited to that part until the mouse is released. Those loops
 * show the press through HiliteControl and call Present so that it reaches the screen while they
 * hold control.
 */
#include "platform/toolbox/Controls.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/core/Ticks.h"
#include "platform/resources/Resources.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Theme.h"
#include "platform/toolbox/WindowRecord.h"

struct OpaqueControlRef {
    WindowPtr owner = nullptr;
    Rect bounds{};
    std::string title;
    bool visible = true;
    bool enabled = true;
    UInt8 hilite = 0;  // 0, a pressed part, or 255 inactive
    // NewControl and the setters for value, minimum and maximum clamp value into min to max.
    // viewSize is kept at zero or above.
    SInt32 value = 0, min = 0, max = 0, viewSize = 0;
    SInt16 procID = 0;
    RefCon refCon = 0;
    // Used when a tracking call passes kControlUseOwnAction instead of a procedure.
    ControlActionUPP action = nullptr;
    bool isDefault = false;
    bool focused = false;
    bool sortUp = false;
    bool password = false;
    RGBColor color{};
    // Borrowed: disposing of the control does not dispose of the menu.
    MenuHandle menu = nullptr;
};

namespace {

enum class Kind { Push, Check, Radio, Scroll, Bevel, Slider, Popup, EditText, ListHeader, Placard, StaticText,
                  Group, Separator, Swatch, Arrows, Header, Well };

Kind KindOf(SInt16 proc)
{
    // The low four bits are a variant, so 17 rounds down to 16. Numbers from 1024 up are kept
    // whole.
    const SInt16 base = proc >= 1024 ? proc : static_cast<SInt16>(proc & ~15);
    // Exact numbers go first: the classic push button, check box and radio button differ only in
    // their low bits and would share one base.
    switch (proc) {
    case pushButProc: return Kind::Push;
    case checkBoxProc: return Kind::Check;
    case radioButProc: return Kind::Radio;
    case kControlPushButtonProc: return Kind::Push;
    case kControlCheckBoxProc: return Kind::Check;
    case kControlRadioButtonProc: return Kind::Radio;
    case kControlScrollBarProc:
    case kControlScrollBarLiveProc: return Kind::Scroll;
    case kControlListHeaderProc: return Kind::ListHeader;
    case kControlColorSwatchProc: return Kind::Swatch;
    default: break;
    }
    if (proc >= 400 && proc < 416) return Kind::Popup;
    if (proc >= 368 && proc < 384) return Kind::Push;
    if (proc >= 272 && proc < 288) return Kind::EditText;
    if (proc >= 288 && proc < 304) return Kind::StaticText;
    switch (base) {
    case scrollBarProc: return Kind::Scroll;
    case kControlBevelButtonSmallBevelProc: return Kind::Bevel;
    case kControlSliderProc: return Kind::Slider;
    case kControlLittleArrowsProc: return Kind::Arrows;
    case kControlSeparatorLineProc: return Kind::Separator;
    case kControlGroupBoxTextTitleProc: return Kind::Group;
    case kControlImageWellProc: return Kind::Well;
    case kControlPlacardProc: return Kind::Placard;
    case kControlWindowHeaderProc: return Kind::Header;
    // An unknown procID behaves as a push button.
    default: return Kind::Push;
    }
}

// The table owns the records, and a handle is a plain pointer to one. Position in a window's list
// is also stacking order: later controls are drawn over earlier ones and are hit first.
std::map<WindowPtr, std::vector<std::unique_ptr<OpaqueControlRef>>>& Table()
{
    static std::map<WindowPtr, std::vector<std::unique_ptr<OpaqueControlRef>>> t;
    return t;
}

bool Known(ControlHandle c)
{
    // Answering false for null here is what lets the public calls accept a null handle.
    if (!c) return false;
    auto it = Table().find(c->owner);
    if (it == Table().end()) return false;
    for (auto& p : it->second)
        if (p.get() == c) return true;
    return false;
}

// Three separate things can dim a control: its enabled flag, the inactive highlight, and a window
// that is not highlighted.
bool Active(ControlHandle c) { return c->enabled && c->hilite != kControlInactivePart && IsWindowHilited(c->owner); }

ThemeDrawState StateOf(ControlHandle c, ControlPartCode pressedPart)
{
    if (!Active(c)) return kThemeStateInactive;
    // A pressedPart of 0 accepts a press on any part; another value asks about that part alone.
    if (c->hilite && c->hilite != kControlInactivePart && (pressedPart == 0 || c->hilite == pressedPart))
        return kThemeStatePressed;
    return kThemeStateActive;
}

ThemeButtonValue ButtonValue(SInt32 v)
{
    // Values other than 1 and 2 draw as off, so 3 looks the same as 0.
    return v == 1 ? kThemeButtonOn : v == 2 ? kThemeButtonMixed : kThemeButtonOff;
}

// A square control counts as vertical.
bool Horizontal(ControlHandle c) { return c->bounds.right - c->bounds.left > c->bounds.bottom - c->bounds.top; }

ThemeTrackDrawInfo TrackInfo(ControlHandle c)
{
    ThemeTrackDrawInfo t;
    t.kind = KindOf(c->procID) == Kind::Slider ? kThemeSlider : kThemeScrollBar;
    t.bounds = c->bounds;
    t.min = c->min;
    t.max = c->max;
    t.value = c->value;
    t.viewSize = c->viewSize;
    t.attributes = (Horizontal(c) ? UInt32{kThemeTrackHorizontal} : 0u) | kThemeTrackShowThumb;
    t.enableState = Active(c) ? kThemeStateActive : kThemeStateInactive;
    // The inactive marker is not a part, so it is passed on as no press.
    t.pressState = c->hilite == kControlInactivePart ? 0 : c->hilite;
    return t;
}

std::string_view Title(ControlHandle c) { return c->title; }

void DrawIn(ControlHandle c)
{
    if (!c->visible || !IsWindowVisible(c->owner)) return;
    GrafPtr save;
    GetPort(&save);
    // Bounds are in the window's local coordinates, so its port must be current while drawing. The
    // caller's port is put back at the end.
    SetPortWindowPort(c->owner);
    theme::StPortState state;
    const Rect& b = c->bounds;
    const ThemeDrawState st = StateOf(c, 0);
    const RGBColor text = st == kThemeStateInactive ? theme::kTextInactive : theme::kBlack;
    ThemeButtonDrawInfo info;
    info.state = st;
    info.value = ButtonValue(c->value);
    UseThemeFont(kThemeSystemFont, 1);
    switch (KindOf(c->procID)) {
    case Kind::Push: {
        // A push button has no on state, so a value of 1 must not make it look switched on.
        info.value = kThemeButtonOff;
        info.adornment = c->isDefault ? kThemeAdornmentDefault : kThemeAdornmentNone;
        if (c->focused) info.adornment |= kThemeAdornmentFocus;
        DrawThemeButton(&b, kThemePushButton, &info, nullptr, nullptr, nullptr, 0);
        theme::DrawLabel(b, Title(c), 1, text);
        break;
    }
    case Kind::Check:
    case Kind::Radio: {
        // Filling the whole bounds first keeps remains of a longer old title from showing beside a
        // shorter new one.
        theme::Fill(b, c->owner->port.rgbBkColor);
        DrawThemeButton(&b, KindOf(c->procID) == Kind::Check ? kThemeCheckBox : kThemeRadioButton, &info, nullptr,
                        nullptr, nullptr, 0);
        Rect label = b;
        // The first 17 pixels are left to the box or radio mark.
        label.left = static_cast<SInt16>(b.left + 17);
        theme::DrawLabel(label, Title(c), 0, text);
        break;
    }
    case Kind::Bevel: {
        DrawThemeButton(&b, kThemeBevelButton, &info, nullptr, nullptr, nullptr, 0);
        theme::DrawLabel(b, Title(c), 1, text);
        break;
    }
    case Kind::Popup: {
        info.value = kThemeButtonOff;
        DrawThemeButton(&b, kThemePopupButton, &info, nullptr, nullptr, nullptr, 0);
        Rect label;
        GetThemeButtonContentBounds(&b, kThemePopupButton, &info, &label);
        std::string shown;
        // The value is a 1-based item number. With no menu, or a value outside its items, the
        // label stays empty.
        if (c->menu && c->value >= 1 && c->value <= CountMenuItems(c->menu)) {
            Str255 s;
            GetMenuItemText(c->menu, static_cast<SInt16>(c->value), s);
            shown.assign(reinterpret_cast<const char*>(s + 1), s[0]);
        }
        theme::DrawLabel(label, shown, 0, text);
        break;
    }
    case Kind::ListHeader: {
        info.adornment = c->sortUp ? kThemeAdornmentHeaderButtonSortUp : kThemeAdornmentNone;
        DrawThemeButton(&b, kThemeListHeaderButton, &info, nullptr, nullptr, nullptr, 0);
        Rect label;
        GetThemeButtonContentBounds(&b, kThemeListHeaderButton, &info, &label);
        UseThemeFont(kThemeSmallSystemFont, 1);
        theme::DrawLabel(label, Title(c), 0, text);
        break;
    }
    case Kind::Scroll:
    case Kind::Slider: {
        ThemeTrackDrawInfo t = TrackInfo(c);
        DrawThemeTrack(&t, nullptr, nullptr, 0);
        break;
    }
    case Kind::Arrows: {
        info.value = kThemeButtonOff;
        DrawThemeButton(&b, kThemeIncDecButton, &info, nullptr, nullptr, nullptr, 0);
        break;
    }
    case Kind::EditText: {
        theme::Fill(b, theme::kWhite);
        // A click in the field gives it the pressed state, which is drawn as active because the
        // frame is not meant to look pushed.
        DrawThemeEditTextFrame(&b, st == kThemeStatePressed ? kThemeStateActive : st);
        if (c->focused && st != kThemeStateInactive) DrawThemeFocusRect(&b, true);
        break;
    }
    case Kind::Placard: {
        DrawThemePlacard(&b, st);
        theme::DrawLabel(b, Title(c), 1, text);
        break;
    }
    case Kind::StaticText: {
        theme::Fill(b, c->owner->port.rgbBkColor);
        theme::DrawLabel(b, Title(c), 0, text);
        break;
    }
    case Kind::Group: {
        Rect frame = b;
        // The frame starts 8 pixels down so that its top line runs through the middle of the
        // 16-pixel title strip: with b.top = 100 the line is at 108 and the strip spans 100 to
        // 116.
        frame.top = static_cast<SInt16>(b.top + 8);
        DrawThemePrimaryGroup(&frame, st);
        if (!c->title.empty()) {
            SInt16 w = static_cast<SInt16>(theme::TextWidthOf(c->title) + 8);
            Rect label{b.top, static_cast<SInt16>(b.left + 8), static_cast<SInt16>(b.top + 16),
                       static_cast<SInt16>(b.left + 8 + w)};
            // Painted after the frame, this cuts the gap in its top line where the title goes.
            theme::Fill(label, c->owner->port.rgbBkColor);
            theme::DrawLabel(label, Title(c), 1, text);
        }
        break;
    }
    case Kind::Separator: DrawThemeSeparator(&b, st); break;
    case Kind::Header: DrawThemeWindowHeader(&b, st); break;
    case Kind::Well: DrawThemeGenericWell(&b, st, true); break;
    case Kind::Swatch: {
        DrawThemeGenericWell(&b, st, true);
        Rect inner = b;
        InsetRect(&inner, 3, 3);
        theme::Fill(inner, c->color);
        if (st == kThemeStatePressed) {
            Rect ring = b;
            InsetRect(&ring, 1, 1);
            theme::Frame(ring, theme::kAccent);
        }
        break;
    }
    }
    SetPort(save);
}

// Pure geometry: visibility and enabled state are left to TestControl and FindControl, so the
// tracking loops can use this while a control is highlighted.
ControlPartCode PartAt(ControlHandle c, Point p)
{
    if (!PtInRect(p, &c->bounds)) return kControlNoPart;
    switch (KindOf(c->procID)) {
    case Kind::Push:
    case Kind::Bevel:
    case Kind::ListHeader:
    case Kind::Swatch:
    case Kind::Placard: return kControlButtonPart;
    case Kind::Check: return kControlCheckBoxPart;
    case Kind::Radio: return kControlRadioButtonPart;
    case Kind::Popup: return kControlMenuPart;
    case Kind::EditText: return kControlLabelPart;
    // The upper half is up and the lower half down. With top 10 and bottom 33 the middle is 21, so
    // 20 is up and 21 is down.
    case Kind::Arrows: return p.v < (c->bounds.top + c->bounds.bottom) / 2 ? kControlUpButtonPart : kControlDownButtonPart;
    case Kind::Scroll:
    case Kind::Slider: {
        auto parts = theme::TrackPartsOf(TrackInfo(c));
        // The thumb is tested first, so it wins wherever its rectangle overlaps another part.
        if (PtInRect(p, &parts.thumb)) return kControlIndicatorPart;
        if (PtInRect(p, &parts.upButton)) return kControlUpButtonPart;
        if (PtInRect(p, &parts.downButton)) return kControlDownButtonPart;
        if (PtInRect(p, &parts.pageUp)) return kControlPageUpPart;
        if (PtInRect(p, &parts.pageDown)) return kControlPageDownPart;
        return kControlNoPart;
    }
    // Kinds such as static text, group boxes and separators have no part, so TrackControl returns
    // at once for them.
    default: return kControlNoPart;
    }
}

void Present() { windows::PresentScreen(); }

void LocalMouse(WindowPtr w, Point* p)
{
    GrafPtr save;
    GetPort(&save);
    SetPortWindowPort(w);
    GetMouse(p);
    SetPort(save);
}

void CallAction(ControlHandle c, ControlActionUPP action, ControlPartCode part)
{
    // The control's own action may be null too, and then nothing runs.
    if (action == kControlUseOwnAction) action = c->action;
    if (action) action(c, part);
}

ControlPartCode TrackPress(ControlHandle c, ControlPartCode part)
{
    bool inside = true;
    HiliteControl(c, part);
    Present();
    // The loop runs while the button is held and redraws only when the pointer crosses the edge of
    // the part.
    while (WaitMouseUp()) {
        Point p;
        LocalMouse(c->owner, &p);
        const bool now = PartAt(c, p) == part || (part == kControlButtonPart && PtInRect(p, &c->bounds));
        if (now != inside) {
            inside = now;
            HiliteControl(c, inside ? part : 0);
            Present();
        }
    }
    // The position is read once more after release, since the pointer may have moved since the
    // last pass. That last reading decides whether the click counts.
    Point p;
    LocalMouse(c->owner, &p);
    inside = PtInRect(p, &c->bounds);
    HiliteControl(c, 0);
    Present();
    // Neither the value nor an action is touched here: a check box is not toggled, and the caller
    // acts on the returned part.
    return inside ? part : ControlPartCode{kControlNoPart};
}

ControlPartCode TrackRepeating(ControlHandle c, ControlPartCode part, ControlActionUPP action)
{
    // The action runs at once, then again every few ticks while the mouse stays in the part.
    HiliteControl(c, part);
    CallAction(c, action, part);
    Present();
    // The first repeat waits 20 ticks, about a third of a second, and later ones 4, so a short
    // click gives a single step.
    UInt32 next = TickCount() + 20;
    bool inside = true;
    while (WaitMouseUp()) {
        Point p;
        LocalMouse(c->owner, &p);
        const bool now = PartAt(c, p) == part;
        if (now != inside) {
            inside = now;
            HiliteControl(c, inside ? part : 0);
        }
        // Taking the signed difference keeps this right when the tick count wraps. From
        // 0xFFFFFFF0, next becomes 4; at 0xFFFFFFF8 the difference is -12, so it is not yet due,
        // though a plain comparison would say it was.
        if (inside && static_cast<SInt32>(TickCount() - next) >= 0) {
            CallAction(c, action, part);
            next = TickCount() + 4;
        }
        Present();
    }
    HiliteControl(c, 0);
    Present();
    return inside ? part : ControlPartCode{kControlNoPart};
}

ControlPartCode TrackThumb(ControlHandle c, Point start, ControlActionUPP action)
{
    auto parts = theme::TrackPartsOf(TrackInfo(c));
    const bool horiz = Horizontal(c) || KindOf(c->procID) == Kind::Slider ? Horizontal(c) : false;
    // The distance from the thumb's edge to the pointer is kept so that the thumb does not jump.
    // Grabbed at 130 with its edge at 120, grab is 10, and a pointer at 150 asks for the value at
    // 140.
    const SInt32 grab = horiz ? start.h - parts.thumb.left : start.v - parts.thumb.top;
    HiliteControl(c, kControlIndicatorPart);
    Present();
    while (WaitMouseUp()) {
        Point p;
        LocalMouse(c->owner, &p);
        // The track is described afresh on each pass, so changes the action makes to the range or
        // bounds are taken into account.
        const SInt32 v = theme::TrackValueAt(TrackInfo(c), (horiz ? p.h : p.v) - grab);
        if (v != c->value) {
            // The value is set before the action runs, so the action reads the new one. A movement
            // too small to change the value calls nothing.
            SetControl32BitValue(c, v);
            CallAction(c, action, kControlIndicatorPart);
        }
        Present();
    }
    HiliteControl(c, 0);
    Present();
    return kControlIndicatorPart;
}

}  // namespace

// ---- creation ----

ControlHandle NewControl(WindowPtr owner, const Rect* bounds, ConstStr255Param title, Boolean visible, SInt16 value,
                         SInt16 min, SInt16 max, SInt16 procID, RefCon refCon)
{
    if (!IsValidWindowPtr(owner) || !bounds) return nullptr;
    auto c = std::make_unique<OpaqueControlRef>();
    c->owner = owner;
    c->bounds = *bounds;
    if (title) c->title.assign(reinterpret_cast<const char*>(title + 1), title[0]);
    c->visible = visible;
    c->min = min;
    // A maximum below the minimum is raised to it before the clamp, because std::clamp needs
    // ordered limits. With min 5, max 0 and value 3, both max and value end up 5.
    c->max = std::max(min, max);
    c->value = std::clamp<SInt32>(value, c->min, c->max);
    c->procID = procID;
    c->refCon = refCon;
    ControlHandle h = c.get();
    // The control must be in the table before it is drawn, since Draw1Control ignores unknown
    // handles. Growth of the list moves the owning pointers and not the records, so existing
    // handles stay valid.
    Table()[owner].push_back(std::move(c));
    if (visible) Draw1Control(h);
    return h;
}

ControlHandle GetNewControl(SInt16 resourceID, WindowPtr owner)
{
    Handle h = GetResource('CNTL', resourceID);
    // The fixed fields take 22 bytes and the title's length byte is the 23rd; anything shorter
    // cannot be read.
    if (!h || GetHandleSize(h) < 23) return nullptr;
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    const SInt32 size = GetHandleSize(h);
    // Resource fields are big-endian, and the rectangle is stored as top, left, bottom, right.
    Rect r{static_cast<SInt16>(endian::ReadBE16(p)), static_cast<SInt16>(endian::ReadBE16(p + 2)),
           static_cast<SInt16>(endian::ReadBE16(p + 4)), static_cast<SInt16>(endian::ReadBE16(p + 6))};
    Str255 title{};
    // The length is limited to the bytes that follow it: a 30-byte resource claiming 12 characters
    // yields 7.
    const UInt8 len = static_cast<UInt8>(std::min<SInt32>(p[22], size - 23));
    title[0] = len;
    std::memcpy(title + 1, p + 23, len);
    return NewControl(owner, &r, title, p[10] != 0, static_cast<SInt16>(endian::ReadBE16(p + 8)),
                      static_cast<SInt16>(endian::ReadBE16(p + 14)), static_cast<SInt16>(endian::ReadBE16(p + 12)),
                      static_cast<SInt16>(endian::ReadBE16(p + 16)), static_cast<SInt32>(endian::ReadBE32(p + 18)));
}

void DisposeControl(ControlHandle c)
{
    if (!Known(c)) return;
    auto& v = Table()[c->owner];
    if (c->visible) {
        // Hiding must come before the erase below, because HideControl works only on a control
        // still in the table.
        HideControl(c);
    }
    // Dropping the owning pointer frees the record, so the handle is dead from here on.
    v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }), v.end());
}

// Frees the window's controls without erasing them from the screen; all their handles become
// invalid.
void KillControls(WindowPtr w) { Table().erase(w); }

namespace controls {
std::vector<ControlHandle> ControlsOf(WindowPtr w)
{
    // The result is a separate list, so callers do not walk the table itself, but its pointers do
    // not keep the controls alive.
    std::vector<ControlHandle> out;
    auto it = Table().find(w);
    if (it != Table().end())
        for (auto& p : it->second) out.push_back(p.get());
    return out;
}
void ForgetWindow(WindowPtr w) { Table().erase(w); }
}  // namespace controls

// ---- drawing and state ----

void ShowControl(ControlHandle c)
{
    if (!Known(c) || c->visible) return;
    c->visible = true;
    Draw1Control(c);
}

void HideControl(ControlHandle c)
{
    if (!Known(c) || !c->visible) return;
    c->visible = false;
    // In a hidden window the flag alone is enough, as there is nothing on screen to erase.
    if (!IsWindowVisible(c->owner)) return;
    GrafPtr save;
    GetPort(&save);
    SetPortWindowPort(c->owner);
    Rect r = c->bounds;
    InsetRect(&r, -4, -4);  // rings drawn outside the bounds
    theme::Fill(r, c->owner->port.rgbBkColor);
    // The fill clears the control at once, and invalidating the area lets the window's next update
    // redraw whatever was beneath it.
    InvalWindowRect(c->owner, &r);
    SetPort(save);
}

Boolean IsControlVisible(ControlHandle c) { return Known(c) && c->visible; }

void SetControlVisibility(ControlHandle c, Boolean visible, Boolean draw)
{
    if (!Known(c)) return;
    if (draw) {
        if (visible) ShowControl(c);
        else HideControl(c);
    } else {
        // Only the flag changes; the screen keeps its old look until something redraws it.
        c->visible = visible;
    }
}

void DrawControls(WindowPtr w)
{
    for (ControlHandle c : controls::ControlsOf(w)) DrawIn(c);
}

void Draw1Control(ControlHandle c)
{
    if (Known(c)) DrawIn(c);
}

void UpdateControls(WindowPtr w, RgnHandle rgn)
{
    // A null region means every control is drawn.
    for (ControlHandle c : controls::ControlsOf(w))
        if (!rgn || RectInRgn(&c->bounds, rgn)) DrawIn(c);
}

void HiliteControl(ControlHandle c, ControlPartCode state)
{
    // Leaving early when nothing changes spares a redraw, so callers can set the same state
    // repeatedly.
    if (!Known(c) || c->hilite == state) return;
    c->hilite = static_cast<UInt8>(state);
    Draw1Control(c);
}

OSErr ActivateControl(ControlHandle c)
{
    if (!Known(c)) return paramErr;
    // Only the inactive marker is cleared; a part that is being pressed stays highlighted.
    if (c->hilite == kControlInactivePart) HiliteControl(c, 0);
    return noErr;
}

OSErr DeactivateControl(ControlHandle c)
{
    if (!Known(c)) return paramErr;
    HiliteControl(c, kControlInactivePart);
    return noErr;
}

// Looks at the highlight alone, so it can be true for a control that is disabled or in a
// background window and therefore drawn dimmed.
Boolean IsControlActive(ControlHandle c) { return Known(c) && c->hilite != kControlInactivePart; }
Boolean IsControlHilited(ControlHandle c) { return Known(c) && c->hilite != 0 && c->hilite != kControlInactivePart; }

OSStatus EnableControl(ControlHandle c)
{
    if (!Known(c)) return paramErr;
    // The enabled flag is independent of the highlight: a control deactivated through
    // DeactivateControl stays dimmed after being enabled.
    if (!c->enabled) {
        c->enabled = true;
        Draw1Control(c);
    }
    return noErr;
}

OSStatus DisableControl(ControlHandle c)
{
    if (!Known(c)) return paramErr;
    if (c->enabled) {
        c->enabled = false;
        Draw1Control(c);
    }
    return noErr;
}

Boolean IsControlEnabled(ControlHandle c) { return Known(c) && c->enabled; }

void MoveControl(ControlHandle c, SInt16 h, SInt16 v)
{
    if (!Known(c)) return;
    Rect r = c->bounds;
    // The offset is target minus current corner: going from left 30, top 10 to (50, 20) shifts by
    // 20 and 10, and the size is kept.
    OffsetRect(&r, static_cast<SInt16>(h - r.left), static_cast<SInt16>(v - r.top));
    SetControlBounds(c, &r);
}

void SizeControl(ControlHandle c, SInt16 w, SInt16 h)
{
    if (!Known(c)) return;
    Rect r = c->bounds;
    r.right = static_cast<SInt16>(r.left + w);
    r.bottom = static_cast<SInt16>(r.top + h);
    SetControlBounds(c, &r);
}

Rect* GetControlBounds(ControlHandle c, Rect* bounds)
{
    if (Known(c) && bounds) *bounds = c->bounds;
    // The pointer is returned even for an unknown control, and the rectangle is then left as it
    // was.
    return bounds;
}

void SetControlBounds(ControlHandle c, const Rect* bounds)
{
    if (!Known(c) || !bounds) return;
    const bool shown = c->visible;
    // Hiding uses the old bounds to clear the old place, so it must come before the assignment.
    // Showing then draws at the new one.
    if (shown) HideControl(c);
    c->bounds = *bounds;
    if (shown) ShowControl(c);
}

void SetControl32BitValue(ControlHandle c, SInt32 v)
{
    if (!Known(c)) return;
    v = std::clamp(v, c->min, c->max);
    // An unchanged value causes no redraw. The action is not called from here; the tracking loops
    // do that.
    if (v == c->value) return;
    c->value = v;
    Draw1Control(c);
}
SInt32 GetControl32BitValue(ControlHandle c) { return Known(c) ? c->value : 0; }
void SetControl32BitMinimum(ControlHandle c, SInt32 v)
{
    if (!Known(c)) return;
    c->min = v;
    // A minimum above the maximum pushes the maximum up: with range 0 to 10, setting 20 gives 20
    // to 20 and a value of 20.
    c->max = std::max(c->max, v);
    c->value = std::clamp(c->value, c->min, c->max);
    Draw1Control(c);
}
SInt32 GetControl32BitMinimum(ControlHandle c) { return Known(c) ? c->min : 0; }
void SetControl32BitMaximum(ControlHandle c, SInt32 v)
{
    if (!Known(c)) return;
    // Here the minimum holds instead: with min 5, asking for 2 gives a maximum of 5.
    c->max = std::max(v, c->min);
    c->value = std::clamp(c->value, c->min, c->max);
    Draw1Control(c);
}
SInt32 GetControl32BitMaximum(ControlHandle c) { return Known(c) ? c->max : 0; }
void SetControlValue(ControlHandle c, SInt16 v) { SetControl32BitValue(c, v); }
// The 32-bit value is limited rather than cut off: 100000 reads as 32767, where plain truncation
// would give an unrelated number.
SInt16 GetControlValue(ControlHandle c) { return static_cast<SInt16>(std::clamp<SInt32>(GetControl32BitValue(c), -32768, 32767)); }
void SetControlMinimum(ControlHandle c, SInt16 v) { SetControl32BitMinimum(c, v); }
SInt16 GetControlMinimum(ControlHandle c) { return static_cast<SInt16>(std::clamp<SInt32>(GetControl32BitMinimum(c), -32768, 32767)); }
void SetControlMaximum(ControlHandle c, SInt16 v) { SetControl32BitMaximum(c, v); }
SInt16 GetControlMaximum(ControlHandle c) { return static_cast<SInt16>(std::clamp<SInt32>(GetControl32BitMaximum(c), -32768, 32767)); }
void SetControlViewSize(ControlHandle c, SInt32 v)
{
    if (!Known(c)) return;
    c->viewSize = std::max<SInt32>(0, v);
    Draw1Control(c);
}
SInt32 GetControlViewSize(ControlHandle c) { return Known(c) ? c->viewSize : 0; }

void SetControlTitle(ControlHandle c, ConstStr255Param title)
{
    if (!Known(c)) return;
    // A null title clears the text.
    c->title = title ? std::string(reinterpret_cast<const char*>(title + 1), title[0]) : std::string();
    Draw1Control(c);
}

void GetControlTitle(ControlHandle c, Str255 title)
{
    if (!title) return;
    const std::string s = Known(c) ? c->title : std::string();
    // The length must fit the single length byte of a Str255. An unknown control yields an empty
    // string.
    title[0] = static_cast<UInt8>(std::min<std::size_t>(s.size(), 255));
    std::memcpy(title + 1, s.data(), title[0]);
}

void SetControlReference(ControlHandle c, RefCon data)
{
    if (Known(c)) c->refCon = data;
}
RefCon GetControlReference(ControlHandle c) { return Known(c) ? c->refCon : 0; }
WindowPtr GetControlOwner(ControlHandle c) { return Known(c) ? c->owner : nullptr; }
SInt16 GetControlVariant(ControlHandle c) { return Known(c) ? static_cast<SInt16>(c->procID & 15) : 0; }
SInt16 GetControlProcID(ControlHandle c) { return Known(c) ? c->procID : 0; }
void SetControlAction(ControlHandle c, ControlActionUPP a)
{
    if (Known(c)) c->action = a;
}
ControlActionUPP GetControlAction(ControlHandle c) { return Known(c) ? c->action : nullptr; }

OSErr SetControlData(ControlHandle c, ControlPartCode, ControlDataTag tag, Size size, const void* data)
{
    if (!Known(c) || !data) return paramErr;
    switch (tag) {
    case kControlPushButtonDefaultTag:
    case kControlFocusTag:
    case kControlListHeaderSortUpTag:
    case kControlEditTextPasswordTag: {
        if (size < 1) return paramErr;
        const bool on = *static_cast<const Boolean*>(data) != 0;
        // The four flags share one size check and one store, and the tag picks which field the
        // reference names.
        bool& field = tag == kControlPushButtonDefaultTag ? c->isDefault
                      : tag == kControlFocusTag          ? c->focused
                      : tag == kControlListHeaderSortUpTag ? c->sortUp
                                                           : c->password;
        field = on;
        break;
    }
    case kControlColorSwatchColorTag:
        if (size < static_cast<Size>(sizeof(RGBColor))) return paramErr;
        std::memcpy(&c->color, data, sizeof(RGBColor));
        break;
    case kControlPopupButtonMenuHandleTag:
    case kControlBevelButtonMenuHandleTag:
        if (size < static_cast<Size>(sizeof(MenuHandle))) return paramErr;
        std::memcpy(&c->menu, data, sizeof(MenuHandle));
        // The maximum follows the number of items so that item numbers can be set as values. A
        // null menu leaves the range alone.
        if (c->menu) c->max = std::max<SInt32>(c->min, CountMenuItems(c->menu));
        break;
    // Unknown tags leave before the redraw, with the control unchanged.
    default: return errDataNotSupported;
    }
    Draw1Control(c);
    return noErr;
}

OSErr GetControlData(ControlHandle c, ControlPartCode, ControlDataTag tag, Size bufSize, void* buf, Size* actual)
{
    if (!Known(c)) return paramErr;
    Boolean flag = 0;
    // The flag cases just fill the local byte that src already points to; the others redirect src
    // and set their own size.
    const void* src = &flag;
    Size n = 1;
    switch (tag) {
    case kControlPushButtonDefaultTag: flag = c->isDefault; break;
    case kControlFocusTag: flag = c->focused; break;
    case kControlListHeaderSortUpTag: flag = c->sortUp; break;
    case kControlEditTextPasswordTag: flag = c->password; break;
    case kControlColorSwatchColorTag: src = &c->color; n = sizeof(RGBColor); break;
    case kControlPopupButtonMenuHandleTag:
    case kControlBevelButtonMenuHandleTag: src = &c->menu; n = sizeof(MenuHandle); break;
    default: return errDataNotSupported;
    }
    // The size is reported before the buffer is checked, so a caller whose buffer is null or too
    // small still learns how much is needed.
    if (actual) *actual = n;
    if (buf) {
        if (bufSize < n) return paramErr;
        std::memcpy(buf, src, static_cast<std::size_t>(n));
    }
    return noErr;
}

MenuHandle GetControlPopupMenuHandle(ControlHandle c) { return Known(c) ? c->menu : nullptr; }
void SetControlPopupMenuHandle(ControlHandle c, MenuHandle m)
{
    SetControlData(c, 0, kControlPopupButtonMenuHandleTag, sizeof m, &m);
}

// ---- hits and tracking ----

ControlPartCode TestControl(ControlHandle c, Point p)
{
    // The window's highlight is not considered, so a control in a background window can still be
    // hit.
    if (!Known(c) || !c->visible || !c->enabled || c->hilite == kControlInactivePart) return kControlNoPart;
    return PartAt(c, p);
}

ControlPartCode FindControl(Point p, WindowPtr w, ControlHandle* out)
{
    if (out) *out = nullptr;
    auto list = controls::ControlsOf(w);
    // Going backwards finds the control drawn last, which is the one on top where two overlap.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        ControlHandle c = *it;
        if (!c->visible || !PtInRect(p, &c->bounds)) continue;
        if (out) *out = c;
        // A dimmed control is still reported through out, with no part, and it stops the search,
        // so a click does not fall through to a control beneath.
        if (!c->enabled || c->hilite == kControlInactivePart) return kControlNoPart;
        return PartAt(c, p);
    }
    return kControlNoPart;
}

ControlPartCode TrackControl(ControlHandle c, Point start, ControlActionUPP action)
{
    // The start point is in the owner's local coordinates, like the bounds.
    const ControlPartCode part = TestControl(c, start);
    if (part == kControlNoPart) return kControlNoPart;
    switch (part) {
    case kControlMenuPart: {
        if (!c->menu) return kControlNoPart;
        HiliteControl(c, part);
        Point g{c->bounds.top, c->bounds.left};
        GrafPtr save;
        GetPort(&save);
        SetPortWindowPort(c->owner);
        // The menu is placed in screen coordinates, and LocalToGlobal converts from the current
        // port, so the owner's port is set just for this call.
        LocalToGlobal(&g);
        SetPort(save);
        // The current value names the item to line up with the control, so the menu opens over the
        // present choice.
        const SInt32 chosen = PopUpMenuSelect(c->menu, static_cast<SInt16>(g.v + 1), static_cast<SInt16>(g.h + 1),
                                              static_cast<SInt16>(c->value));
        HiliteControl(c, 0);
        if (!chosen) return kControlNoPart;
        // The result carries the menu ID in the high word and the item in the low one: 0x00800003
        // selects item 3. Zero, handled above, means nothing was chosen. The action is not run for
        // a menu, so the caller reads the new value.
        SetControl32BitValue(c, chosen & 0xFFFF);
        return kControlMenuPart;
    }
    case kControlUpButtonPart:
    case kControlDownButtonPart:
    case kControlPageUpPart:
    case kControlPageDownPart: return TrackRepeating(c, part, action);
    case kControlIndicatorPart: return TrackThumb(c, start, action);
    // The remaining parts are simple presses, for which the action is not used.
    default: return TrackPress(c, part);
    }
}

ControlPartCode HandleControlClick(ControlHandle c, Point where, EventModifiers, ControlActionUPP action)
{
    // The modifier keys are ignored.
    return TrackControl(c, where, action);
}
