/*
 * Turns item-list bytes into live dialogs and alerts, and runs them on events. Resources, caller
 * handles and the standard alert's own bytes all pass through Build, which makes the window, items
 * and controls and enters the dialog in a list that later calls check their pointers against.
 * ModalDialog and DialogSelect both hand events to HandleEvent, which moves the focus, edits text,
 * tracks controls and reports the item hit. Item numbers start at 1, while DrawItem takes a
 * zero-based index and expects the window's port to be current, so its callers set and restore the
 * port.
 */
#include "platform/toolbox/Dialogs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/core/SysBeep.h"
#include "platform/core/Ticks.h"
#include "platform/qd/Fonts.h"
#include "platform/resources/Resources.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Theme.h"
#include "platform/toolbox/WindowRecord.h"

// One dialog with its items. The window's record points back here through its dialog field, which
// is how an event's window leads to its dialog.
struct OpaqueDialogPtr {
    struct Item {
        DialogItemType type = userItem;  // without itemDisable
        bool disabled = false;
        Rect box{};
        std::string text;  // Shift-JIS
        // Read from the item's data for icons, pictures and resource controls; their text stays
        // empty.
        SInt16 resID = 0;
        ControlHandle control = nullptr;
        bool hidden = false;
        UserItemProcPtr proc = nullptr;
        // An edit field's text is either selected whole (typing replaces it) or has the caret at
        // its end.
        bool selected = false;
    };
    WindowPtr window = nullptr;
    std::vector<Item> items;
    // The item that Return and Enter press.
    DialogItemIndex defaultItem = ok;
    // The item that Escape and Command-period press; 0 means none, since ItemOf answers null for
    // it.
    DialogItemIndex cancelItem = 0;
    // Number of the edit field that takes typing, or 0 when there is none.
    DialogItemIndex focus = 0;
    // Icon drawn at a fixed place by DrawDialog; a negative value means no icon.
    SInt16 alertIcon = -1;
};

namespace {

// Owns the dialogs. Each is allocated separately, so a DialogPtr stays good when the vector grows
// or other dialogs are removed.
std::vector<std::unique_ptr<OpaqueDialogPtr>>& All()
{
    static std::vector<std::unique_ptr<OpaqueDialogPtr>> v;
    return v;
}

// Replacements for ^0 to ^3, shared by all dialogs.
std::string gParams[4];
std::function<void(const EventRecord&)> gBackgroundUpdate;

// Compares addresses without following d, so null or a disposed dialog simply answers false.
bool Known(DialogPtr d)
{
    for (auto& p : All())
        if (p.get() == d) return true;
    return false;
}

// Turns a 1-based item number into its record; an unknown dialog or a number out of range gives
// null, which callers use as their only check.
OpaqueDialogPtr::Item* ItemOf(DialogPtr d, DialogItemIndex i)
{
    if (!Known(d) || i < 1 || i > static_cast<SInt16>(d->items.size())) return nullptr;
    return &d->items[static_cast<std::size_t>(i - 1)];
}

// With "Disk" as the first parameter, "Erase ^0?" becomes "Erase Disk?". Inserted text is not
// scanned again, so a ^1 inside a parameter stays as it is.
std::string Substitute(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<UInt8>(text[i]);
        // A double-byte character is copied whole, because its second byte can have the same value
        // as '^'.
        if (cp932::IsLeadByte(c) && i + 1 < text.size()) {
            out += text.substr(i, 2);
            ++i;
        } else if (c == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            out += gParams[text[i + 1] - '0'];
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Draws text wrapped to the box, breaking at carriage returns and where a line fills up,
// never inside a double-byte character.
void DrawWrapped(const Rect& box, const std::string& text, const RGBColor& color)
{
    SInt16 ascent, descent;
    theme::FontMetrics(&ascent, &descent);
    // WrappedHeight uses the same line height, so the two must change together.
    const SInt16 lineHeight = static_cast<SInt16>(ascent + descent + 2);
    const SInt16 width = static_cast<SInt16>(box.right - box.left);
    SInt16 v = box.top;
    std::size_t start = 0;
    // A line is drawn if it starts above the box's bottom, even when it ends below it.
    while (start < text.size() && v < box.bottom) {
        std::size_t end = start, lastSpace = std::string::npos;
        while (end < text.size() && text[end] != '\r') {
            const std::size_t len = cp932::CharLength(text, end);
            // The end > start test accepts at least one character per line; without it, a
            // character wider than the box would loop for ever.
            if (theme::TextWidthOf(std::string_view(text).substr(start, end + len - start)) > width && end > start) break;
            if (text[end] == ' ') lastSpace = end;
            end += len;
        }
        std::size_t next = end;
        // When the line is full, go back to its last space and drop that space. If "ab cdef"
        // overflows at 'e', the line is "ab" and the next starts at 'c'. With no space past the
        // line's start, the break falls before the character that didn't fit.
        if (end < text.size() && text[end] != '\r' && lastSpace != std::string::npos && lastSpace > start) {
            end = lastSpace;
            next = lastSpace + 1;
        } else if (end < text.size() && text[end] == '\r') {
            next = end + 1;
        }
        Rect line{v, box.left, static_cast<SInt16>(v + lineHeight), box.right};
        theme::DrawLabel(line, std::string_view(text).substr(start, end - start), 0, color);
        v = static_cast<SInt16>(v + lineHeight);
        start = next;
    }
}

// Height of the text at the given width, counted as lines times line height. Empty text still
// counts as one line.
SInt16 WrappedHeight(SInt16 width, const std::string& text)
{
    GrafPtr save;
    GetPort(&save);
    // Text is measured in the current port's font, so the screen's port stands in before a dialog
    // window exists. The caller's port is put back at the end.
    SetPort(windows::ScreenPort());
    UseThemeFont(kThemeSystemFont, 1);
    SInt16 ascent, descent;
    theme::FontMetrics(&ascent, &descent);
    SInt16 lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r') {
            const std::size_t len = cp932::CharLength(text, end);
            if (theme::TextWidthOf(std::string_view(text).substr(start, end + len - start)) > width && end > start) break;
            end += len;
        }
        ++lines;
        start = end < text.size() && text[end] == '\r' ? end + 1 : end;
    }
    SetPort(save);
    return static_cast<SInt16>(std::max<SInt16>(lines, 1) * (ascent + descent + 2));
}

// Draws one item in its present state; hidden items are skipped here, so callers needn't test for
// them.
void DrawItem(DialogPtr d, std::size_t i)
{
    auto& it = d->items[i];
    if (it.hidden) return;
    const bool active = IsWindowHilited(d->window);
    const RGBColor text = active ? theme::kBlack : theme::kTextInactive;
    switch (it.type) {
    case statText:
        // The box is erased first, so that a shorter new text leaves nothing of the old one
        // behind.
        theme::Fill(it.box, d->window->port.rgbBkColor);
        UseThemeFont(kThemeSystemFont, 1);
        DrawWrapped(it.box, Substitute(it.text), text);
        break;
    case editText: {
        theme::Fill(it.box, theme::kWhite);
        DrawThemeEditTextFrame(&it.box, active ? kThemeStateActive : kThemeStateInactive);
        Rect inner = it.box;
        InsetRect(&inner, 3, 0);
        UseThemeFont(kThemeSystemFont, 1);
        // The highlight needs both the flag and the focus: a field can keep its selected flag
        // after the focus has moved on.
        if (it.selected && !it.text.empty() && d->focus == static_cast<DialogItemIndex>(i + 1)) {
            Rect mark = inner;
            InsetRect(&mark, 0, 3);
            // The highlight is as wide as the text but stops at the field's inner edge.
            mark.right = static_cast<SInt16>(std::min<SInt32>(mark.left + theme::TextWidthOf(it.text), inner.right));
            theme::Fill(mark, active ? theme::kSelection : theme::kFace);
        }
        theme::DrawLabel(inner, it.text, 0, text);
        // The ring of a field that had the keyboard goes with it.
        DrawThemeFocusRect(&it.box, active && d->focus == static_cast<DialogItemIndex>(i + 1));
        break;
    }
    case iconItem: dialogs::DrawAlertIcon(it.box, it.resID); break;
    case userItem:
        if (it.proc) it.proc(d, static_cast<DialogItemIndex>(i + 1));
        break;
    default:
        if (it.control) Draw1Control(it.control);
        break;
    }
}

// Makes a dialog from its list bytes. The window is created hidden and shown last, once the items
// and controls are in place. The bytes are copied into the items, so the caller may free them
// afterwards.
DialogPtr Build(const Rect& bounds, ConstStr255Param title, bool visible, SInt16 procID, WindowPtr behind,
                bool goAway, RefCon refCon, const UInt8* ditl, SInt32 size)
{
    auto d = std::make_unique<OpaqueDialogPtr>();
    d->window = NewCWindow(nullptr, &bounds, title, false, procID, behind, goAway, refCon);
    if (!d->window) return nullptr;
    d->window->kind = dialogKind;
    d->window->dialog = d.get();
    if (ditl && size >= 2) {
        // The list stores its count less one: 0xFFFF reads as -1 and gives no items.
        const SInt32 count = static_cast<SInt16>(endian::ReadBE16(ditl)) + 1;
        SInt32 at = 2;
        for (SInt32 n = 0; n < count && n < 1000; ++n) {
            // The fixed 14 bytes must be present before type and length are read, and the data is
            // checked again once its length is known. A truncated list keeps the items read so
            // far.
            if (at + 14 > size) break;
            OpaqueDialogPtr::Item it;
            const UInt8* p = ditl + at + 4;
            it.box = Rect{static_cast<SInt16>(endian::ReadBE16(p)), static_cast<SInt16>(endian::ReadBE16(p + 2)),
                          static_cast<SInt16>(endian::ReadBE16(p + 4)), static_cast<SInt16>(endian::ReadBE16(p + 6))};
            const UInt8 type = p[8];
            const UInt8 len = p[9];
            if (at + 14 + len > size) break;
            const UInt8* data = p + 10;
            // The top bit is the disable flag and the rest is the type: 0x88 is a disabled item of
            // type 8.
            it.type = static_cast<DialogItemType>(type & 0x7F);
            it.disabled = (type & itemDisable) != 0;
            if (it.type == iconItem || it.type == picItem || it.type == (ctrlItem | resCtrl)) {
                if (len >= 2) it.resID = static_cast<SInt16>(endian::ReadBE16(data));
            } else {
                it.text.assign(reinterpret_cast<const char*>(data), len);
            }
            // Data is padded to an even length: 5 bytes of text advance by 14 + 5 + 1 = 20.
            at += 14 + len + (len & 1);
            d->items.push_back(it);
        }
    }
    DialogPtr h = d.get();
    // The dialog must be in the list before the code below runs, because ItemOf refuses dialogs it
    // doesn't find there.
    All().push_back(std::move(d));
    for (std::size_t i = 0; i < h->items.size(); ++i) {
        auto& it = h->items[i];
        // Covers push button, check box and radio button, whose types are consecutive and index
        // the table below.
        if (it.type >= ctrlItem && it.type <= (ctrlItem | radCtrl)) {
            static const SInt16 procs[] = {kControlPushButtonProc, kControlCheckBoxProc, kControlRadioButtonProc};
            Str255 t;
            // Titles are substituted once, here, so ParamText has to be called before the dialog
            // is built. Static text is substituted each time it is drawn.
            const std::string s = Substitute(it.text);
            t[0] = static_cast<UInt8>(std::min<std::size_t>(s.size(), 255));
            std::memcpy(t + 1, s.data(), t[0]);
            it.control = NewControl(h->window, &it.box, t, true, 0, 0, 1, procs[it.type - ctrlItem], 0);
        }
        if (it.type == editText && !h->focus) {
            // The first field starts with its text selected, so what is typed replaces it.
            h->focus = static_cast<DialogItemIndex>(i + 1);
            it.selected = true;
        }
    }
    // Gives item 1's control the default look, matching the initial value of defaultItem.
    if (ItemOf(h, ok) && ItemOf(h, ok)->control) {
        Boolean yes = 1;
        SetControlData(ItemOf(h, ok)->control, 0, kControlPushButtonDefaultTag, 1, &yes);
    }
    if (visible) ShowWindow(h->window);
    return h;
}

// Shows a key press as a brief button press; an item without a control is left alone.
void FlashButton(DialogPtr d, DialogItemIndex i)
{
    auto* it = ItemOf(d, i);
    if (!it || !it->control) return;
    HiliteControl(it->control, kControlButtonPart);
    // The pressed look has to reach the screen before the wait, or it would be undone unseen.
    windows::PresentScreen(true);
    UInt32 t;
    // Eight ticks, about 0.13 seconds.
    Delay(8, &t);
    HiliteControl(it->control, 0);
}

bool Enabled(const OpaqueDialogPtr::Item& it) { return !it.disabled && !it.hidden; }

// Handles one event for the dialog; answers true with the item when one was hit.
bool HandleEvent(DialogPtr d, const EventRecord& e, DialogItemIndex* itemHit)
{
    WindowPtr w = d->window;
    switch (e.what) {
    case mouseDown: {
        WindowPtr hitWindow;
        const WindowPartCode part = FindWindow(e.where, &hitWindow);
        // A click outside this dialog's window only beeps, which is what makes ModalDialog modal.
        if (hitWindow != w) {
            SysBeep(1);
            return false;
        }
        if (part == inDrag) {
            DragWindow(w, e.where, nullptr);
            return false;
        }
        if (part != inContent) return false;
        GrafPtr save;
        GetPort(&save);
        // Items are in local coordinates, so the window's port is made current just long enough to
        // convert the point.
        SetPortWindowPort(w);
        Point local = e.where;
        GlobalToLocal(&local);
        SetPort(save);
        // Backwards, so that where items overlap the one drawn last gets the click.
        for (std::size_t i = d->items.size(); i-- > 0;) {
            auto& it = d->items[i];
            if (it.hidden || !PtInRect(local, &it.box)) continue;
            const auto index = static_cast<DialogItemIndex>(i + 1);
            if (it.control) {
                // Disabled check boxes and radio buttons aren't tracked. A disabled push button
                // is, but the Enabled test further down keeps it from being reported.
                if (!Enabled(it) && it.type != ctrlItem) return false;
                // No part means that the mouse was released outside the control, so nothing was
                // hit.
                if (TrackControl(it.control, local, nullptr) == kControlNoPart) return false;
            } else if (it.type == editText) {
                // A double click selects the field's text, a single one puts the caret after it.
                const DialogItemIndex old = d->focus;
                d->focus = index;
                it.selected = events::ClickCount() >= 2;
                GetPort(&save);
                SetPortWindowPort(w);
                // The focus has already moved, so redrawing the old field takes away its highlight
                // and ring.
                if (old && old != index) DrawItem(d, static_cast<std::size_t>(old - 1));
                DrawItem(d, i);
                SetPort(save);
            }
            // A disabled edit field has still taken the focus by now; only the report is withheld.
            if (!Enabled(it)) return false;
            *itemHit = index;
            return true;
        }
        return false;
    }
    case keyDown:
    case autoKey: {
        const auto ch = static_cast<UInt8>(e.message & charCodeMask);
        if (ch == kReturnCharCode || ch == kEnterCharCode) {
            // Without an enabled default item the key is swallowed and never reaches the edit
            // field.
            if (auto* it = ItemOf(d, d->defaultItem); it && Enabled(*it)) {
                FlashButton(d, d->defaultItem);
                *itemHit = d->defaultItem;
                return true;
            }
            return false;
        }
        if (ch == kEscapeCharCode || ((e.modifiers & cmdKey) && ch == '.')) {
            if (auto* it = ItemOf(d, d->cancelItem); it && Enabled(*it)) {
                FlashButton(d, d->cancelItem);
                *itemHit = d->cancelItem;
                return true;
            }
            return false;
        }
        // Null when no field has the focus; typing is then ignored.
        auto* it = ItemOf(d, d->focus);
        if ((e.modifiers & cmdKey) && (ch == 'a' || ch == 'A') && it) {
            SelectDialogItemText(d, d->focus, 0, 32767);
            return false;
        }
        // Other Command combinations must not be typed into the field as letters.
        if (e.modifiers & cmdKey) return false;
        if (!it) return false;
        if (it->selected && !it->text.empty() && (ch == kBackspaceCharCode || ch == kDeleteCharCode)) {
            it->text.clear();
            it->selected = false;
        } else if (ch == kBackspaceCharCode) {
            if (it->text.empty()) return false;
            // Shift-JIS can't be read backwards reliably, so walk from the start to find the last
            // character. For a one-byte then a two-byte character, i goes 0, 1, 3 and last ends at
            // 1; erasing from there removes both bytes of the second.
            std::size_t last = 0, i = 0;
            while (i < it->text.size()) {
                last = i;
                i += cp932::CharLength(it->text, i);
            }
            it->text.erase(last);
        } else if (ch == kTabCharCode) {
            // To the next edit field.
            for (std::size_t n = 1; n <= d->items.size(); ++n) {
                // Steps through the items after the focus and wraps round. With 5 items and the
                // focus on 4, it tries indexes 4, 0, 1, 2 and then 3, the field itself, so a lone
                // field is selected again.
                const std::size_t k = (static_cast<std::size_t>(d->focus - 1) + n) % d->items.size();
                if (d->items[k].type == editText && !d->items[k].hidden) {
                    const DialogItemIndex old = d->focus;
                    d->focus = static_cast<DialogItemIndex>(k + 1);
                    d->items[k].selected = true;  // the field reached by Tab is typed over
                    GrafPtr save;
                    GetPort(&save);
                    SetPortWindowPort(w);
                    // The old number is valid here, since the focused item was found above.
                    DrawItem(d, static_cast<std::size_t>(old - 1));
                    DrawItem(d, k);
                    SetPort(save);
                    break;
                }
            }
            return false;
        } else if (ch >= 0x20 && ch != kDeleteCharCode && (it->selected || it->text.size() < 255)) {
            // Typing replaces a selected text, even one at the 255-byte limit. That limit lets the
            // length fit the one-byte count of a Pascal string.
            if (it->selected) it->text.clear();
            it->selected = false;
            it->text += static_cast<char>(ch);
        } else {
            return false;
        }
        GrafPtr save;
        GetPort(&save);
        SetPortWindowPort(w);
        DrawItem(d, static_cast<std::size_t>(d->focus - 1));
        SetPort(save);
        *itemHit = d->focus;
        // Each edit is reported as a hit on the field, so a caller of ModalDialog gets control
        // back after every change.
        return Enabled(*it);
    }
    case updateEvt: {
        auto* target = reinterpret_cast<WindowPtr>(e.message);
        // Windows behind still need updating while a dialog runs: other dialogs are drawn here,
        // and the rest go to the background handler if one is set.
        if (target == w) {
            BeginUpdate(w);
            DrawDialog(d);
            EndUpdate(w);
        } else if (DialogPtr other = GetDialogFromWindow(target)) {
            BeginUpdate(target);
            DrawDialog(other);
            EndUpdate(target);
        } else if (gBackgroundUpdate) {
            gBackgroundUpdate(e);
        } else {
            // With nobody to draw the window, the empty pair still clears its update region, so
            // the same event doesn't keep coming back.
            BeginUpdate(target);
            EndUpdate(target);
        }
        return false;
    }
    case activateEvt:
        // Text, frames and focus ring depend on whether the window is active, so the dialog is
        // redrawn as a whole.
        if (reinterpret_cast<WindowPtr>(e.message) == w) DrawDialog(d);
        return false;
    default:
        return false;
    }
}

// Looks no further than the first visible window: if that isn't a dialog the answer is null, even
// with a dialog behind it.
DialogPtr FrontDialog()
{
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w))
        if (IsWindowVisible(w)) return GetDialogFromWindow(w);
    return nullptr;
}

// Runs an alert from its resource and answers the item that ended it, or -1 when the alert
// couldn't be built. A missing or short resource also beeps.
DialogItemIndex RunAlert(SInt16 alertID, SInt16 icon, ModalFilterUPP filter)
{
    Handle alrt = GetResource('ALRT', alertID);
    if (!alrt || GetHandleSize(alrt) < 12) {
        SysBeep(1);
        return -1;
    }
    const auto* p = reinterpret_cast<const UInt8*>(*alrt);
    Rect r{static_cast<SInt16>(endian::ReadBE16(p)), static_cast<SInt16>(endian::ReadBE16(p + 2)),
           static_cast<SInt16>(endian::ReadBE16(p + 4)), static_cast<SInt16>(endian::ReadBE16(p + 6))};
    const SInt16 ditlID = static_cast<SInt16>(endian::ReadBE16(p + 8));
    // The position word is optional; a 12-byte resource counts as having position 0.
    const UInt16 position = GetHandleSize(alrt) >= 14 ? endian::ReadBE16(p + 12) : 0;
    Handle ditl = GetResource('DITL', ditlID);
    if (!ditl) {
        SysBeep(1);
        return -1;
    }
    const Rect screen = windows::ScreenPort()->portRect;
    const SInt16 w = static_cast<SInt16>(r.right - r.left), h = static_cast<SInt16>(r.bottom - r.top);
    // The alert is moved when its resource asks for a position, or when it would leave the screen
    // at the right or bottom or touch the menu bar. On a 640 by 480 screen with a 20-pixel menu
    // bar, a 340 by 140 alert goes to left 150, top 113.
    if (position != 0 || r.right > screen.right || r.bottom > screen.bottom || r.top < GetMBarHeight()) {
        r.left = static_cast<SInt16>((screen.right - w) / 2);
        r.top = static_cast<SInt16>(std::max<SInt32>(GetMBarHeight() + 10, (screen.bottom - h) / 3));
        r.right = static_cast<SInt16>(r.left + w);
        r.bottom = static_cast<SInt16>(r.top + h);
    }
    DialogPtr d = Build(r, nullptr, false, dBoxProc, kFirstWindowOfClass, false, 0,
                        reinterpret_cast<const UInt8*>(*ditl), GetHandleSize(ditl));
    if (!d) return -1;
    d->window->windowClass = kAlertWindowClass;
    d->alertIcon = icon;
    // Only a plain push button as item 2 becomes the cancel item, so a check box there won't
    // answer Escape.
    if (auto* second = ItemOf(d, 2); second && second->control && second->type == ctrlItem) d->cancelItem = 2;
    ShowWindow(d->window);
    DrawDialog(d);
    DialogItemIndex hit = 0;
    for (;;) {
        ModalDialog(filter, &hit);
        auto* it = ItemOf(d, hit);
        // ModalDialog also returns for edits and check boxes, so keep going until a push button or
        // the default or cancel item is hit. A missing item ends the loop too, as when no dialog
        // is in front and the hit is 0.
        if (!it || it->type == ctrlItem || hit == d->cancelItem || hit == d->defaultItem) break;
    }
    DisposeDialog(d);
    return hit;
}

}  // namespace

// ---- creation ----

DialogPtr GetNewDialog(SInt16 dialogID, void*, WindowPtr behind)
{
    Handle dlog = GetResource('DLOG', dialogID);
    // The fixed fields take 20 bytes and the title's length byte is the 21st.
    if (!dlog || GetHandleSize(dlog) < 21) return nullptr;
    const auto* p = reinterpret_cast<const UInt8*>(*dlog);
    const SInt32 size = GetHandleSize(dlog);
    Rect r{static_cast<SInt16>(endian::ReadBE16(p)), static_cast<SInt16>(endian::ReadBE16(p + 2)),
           static_cast<SInt16>(endian::ReadBE16(p + 4)), static_cast<SInt16>(endian::ReadBE16(p + 6))};
    const SInt16 procID = static_cast<SInt16>(endian::ReadBE16(p + 8));
    const bool visible = p[10] != 0;
    const bool goAway = p[12] != 0;
    const RefCon refCon = static_cast<SInt32>(endian::ReadBE32(p + 14));
    const SInt16 ditlID = static_cast<SInt16>(endian::ReadBE16(p + 18));
    Str255 title{};
    if (20 < size) {
        // The title is cut to the bytes really present: in a 26-byte resource, a stated length of
        // 10 becomes 5.
        const UInt8 len = std::min<UInt8>(p[20], static_cast<UInt8>(std::min<SInt32>(255, size - 21)));
        title[0] = len;
        std::memcpy(title + 1, p + 21, len);
    }
    Handle ditl = GetResource('DITL', ditlID);
    // Without its item list the dialog is still made, but empty.
    return Build(r, title, visible, procID, behind, goAway, refCon, ditl ? reinterpret_cast<const UInt8*>(*ditl) : nullptr,
                 ditl ? GetHandleSize(ditl) : 0);
}

DialogPtr NewDialog(void*, const Rect* bounds, ConstStr255Param title, Boolean visible, SInt16 procID, WindowPtr behind,
                    Boolean goAway, RefCon refCon, Handle items)
{
    if (!bounds) return nullptr;
    DialogPtr d = Build(*bounds, title, visible, procID, behind, goAway, refCon,
                        items ? reinterpret_cast<const UInt8*>(*items) : nullptr, items ? GetHandleSize(items) : 0);
    // Build has copied the items, so the caller's handle is freed here, also when Build failed;
    // the caller must not use it again.
    if (items) DisposeHandle(items);
    return d;
}

// The window goes first, while the record that names it still exists; erasing the entry then frees
// the record. A second call with the same pointer does nothing.
void DisposeDialog(DialogPtr d)
{
    if (!Known(d)) return;
    DisposeWindow(d->window);
    auto& all = All();
    all.erase(std::remove_if(all.begin(), all.end(), [d](const auto& p) { return p.get() == d; }), all.end());
}

WindowPtr GetDialogWindow(DialogPtr d) { return Known(d) ? d->window : nullptr; }

DialogPtr GetDialogFromWindow(WindowPtr w)
{
    // The window is checked before its record is read, because event messages may name a window
    // that has gone.
    if (!IsValidWindowPtr(w) || !w->dialog) return nullptr;
    return static_cast<DialogPtr>(w->dialog);
}

CGrafPtr GetDialogPort(DialogPtr d) { return Known(d) ? GetWindowPort(d->window) : nullptr; }

// ---- running ----

void ModalDialog(ModalFilterUPP filter, DialogItemIndex* itemHit)
{
    DialogItemIndex scratch = 0;
    DialogItemIndex& hit = itemHit ? *itemHit : scratch;
    hit = 0;
    // Chosen once on entry and used for the whole loop, so a filter that answers false must leave
    // this dialog in existence. With no dialog in front, the hit stays 0.
    DialogPtr d = FrontDialog();
    if (!d) return;
    for (;;) {
        EventRecord e;
        // The wait is limited to 6 ticks, so the quit test below is reached even when no events
        // come.
        WaitNextEventIn(everyEvent, &e, 6, {});
        if (filter) {
            DialogItemIndex item = 0;
            // The filter sees each event first; answering true ends the call with the filter's
            // item and skips the normal handling.
            if (filter(d, &e, &item)) {
                hit = item;
                return;
            }
        }
        if (HandleEvent(d, e, &hit)) return;
        if (events::QuitRequested() || events::TerminationRequested()) {
            // The window system or the system is closing the program: leave the dialog as
            // cancelled.
            hit = d->cancelItem ? d->cancelItem : d->defaultItem;
            return;
        }
    }
}

// Update and activate events carry their window, a click is located by its position, and anything
// else belongs to the front window.
Boolean IsDialogEvent(const EventRecord* e)
{
    if (!e) return false;
    WindowPtr w = nullptr;
    if (e->what == updateEvt || e->what == activateEvt) w = reinterpret_cast<WindowPtr>(e->message);
    else if (e->what == mouseDown) FindWindow(e->where, &w);
    else w = FrontWindow();
    return GetDialogFromWindow(w) != nullptr;
}

// The modeless counterpart of ModalDialog: handles one event and returns. theDialog is set even
// when the answer is false, and is null if the event belongs to no dialog.
Boolean DialogSelect(const EventRecord* e, DialogPtr* theDialog, DialogItemIndex* itemHit)
{
    if (!e) return false;
    WindowPtr w = nullptr;
    if (e->what == updateEvt || e->what == activateEvt) w = reinterpret_cast<WindowPtr>(e->message);
    else if (e->what == mouseDown) FindWindow(e->where, &w);
    else w = FrontWindow();
    DialogPtr d = GetDialogFromWindow(w);
    if (theDialog) *theDialog = d;
    if (!d) return false;
    DialogItemIndex hit = 0;
    const bool got = HandleEvent(d, *e, &hit);
    if (itemHit) *itemHit = hit;
    return got;
}

void DrawDialog(DialogPtr d)
{
    if (!Known(d) || !IsWindowVisible(d->window)) return;
    GrafPtr save;
    GetPort(&save);
    SetPortWindowPort(d->window);
    // A 32 by 32 box at left 20, top 10; StandardAlert starts its text at 74 to stay clear of it.
    if (d->alertIcon >= 0) dialogs::DrawAlertIcon(Rect{10, 20, 42, 52}, d->alertIcon);
    for (std::size_t i = 0; i < d->items.size(); ++i) DrawItem(d, i);
    SetPort(save);
}

// The region is not used; the whole dialog is drawn.
void UpdateDialog(DialogPtr d, RgnHandle) { DrawDialog(d); }

// ---- items ----

SInt16 CountDITL(DialogPtr d) { return Known(d) ? static_cast<SInt16>(d->items.size()) : 0; }

// Puts the disable bit back into the type. The handle is the control's, or null for items without
// one, so text has to be read by item number through GetDialogItemText. A bad number gives zeros.
void GetDialogItem(DialogPtr d, DialogItemIndex i, DialogItemType* type, Handle* item, Rect* box)
{
    auto* it = ItemOf(d, i);
    if (type) *type = it ? static_cast<DialogItemType>(it->type | (it->disabled ? itemDisable : 0)) : 0;
    if (item) *item = it ? reinterpret_cast<Handle>(it->control) : nullptr;
    if (box) *box = it ? it->box : Rect{};
}

OSErr GetDialogItemAsControl(DialogPtr d, SInt16 i, ControlHandle* out)
{
    auto* it = ItemOf(d, i);
    if (!it || !it->control || !out) return -30599;  // errItemNotControl
    *out = it->control;
    return noErr;
}

void SetDialogItemText(DialogPtr d, DialogItemIndex i, ConstStr255Param text)
{
    auto* it = ItemOf(d, i);
    if (!it) return;
    // The text is kept with any ^0 to ^3 in it; a null text empties the item.
    it->text = text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
    if (it->control) SetControlTitle(it->control, text);
    if (IsWindowVisible(d->window)) {
        GrafPtr save;
        GetPort(&save);
        SetPortWindowPort(d->window);
        DrawItem(d, static_cast<std::size_t>(i - 1));
        SetPort(save);
    }
}

// A field is selected whole or not at all, so the range only decides which: 0 to 32767 selects the
// text, while 5 to 5 puts the caret at its end. The focus moves here either way, even while the
// window is hidden.
void SelectDialogItemText(DialogPtr d, DialogItemIndex i, SInt16 start, SInt16 end)
{
    auto* it = ItemOf(d, i);
    if (!it || it->type != editText) return;
    const DialogItemIndex old = d->focus;
    d->focus = i;
    it->selected = end > start && end > 0;
    if (!IsWindowVisible(d->window)) return;
    GrafPtr save;
    GetPort(&save);
    SetPortWindowPort(d->window);
    if (old && old != i) DrawItem(d, static_cast<std::size_t>(old - 1));
    DrawItem(d, static_cast<std::size_t>(i - 1));
    SetPort(save);
}

// Gives the stored text, without parameters filled in; a bad item number gives an empty string.
void GetDialogItemText(DialogPtr d, DialogItemIndex i, Str255 text)
{
    if (!text) return;
    auto* it = ItemOf(d, i);
    const std::string s = it ? it->text : std::string();
    text[0] = static_cast<UInt8>(std::min<std::size_t>(s.size(), 255));
    std::memcpy(text + 1, s.data(), text[0]);
}

void HideDialogItem(DialogPtr d, DialogItemIndex i)
{
    auto* it = ItemOf(d, i);
    if (!it || it->hidden) return;
    it->hidden = true;
    if (it->control) HideControl(it->control);
    else if (IsWindowVisible(d->window)) {
        GrafPtr save;
        GetPort(&save);
        SetPortWindowPort(d->window);
        Rect r = it->box;
        // Four pixels more on each side, to erase what is drawn just outside the box, such as a
        // focus ring.
        InsetRect(&r, -4, -4);
        theme::Fill(r, d->window->port.rgbBkColor);
        SetPort(save);
    }
}

void ShowDialogItem(DialogPtr d, DialogItemIndex i)
{
    auto* it = ItemOf(d, i);
    if (!it || !it->hidden) return;
    it->hidden = false;
    if (it->control) ShowControl(it->control);
    else if (IsWindowVisible(d->window)) {
        GrafPtr save;
        GetPort(&save);
        SetPortWindowPort(d->window);
        DrawItem(d, static_cast<std::size_t>(i - 1));
        SetPort(save);
    }
}

// Takes the default look from the old item before giving it to the new one, so that two buttons
// don't show it. A number with no item leaves Return and Enter without effect.
OSErr SetDialogDefaultItem(DialogPtr d, DialogItemIndex i)
{
    if (!Known(d)) return paramErr;
    Boolean no = 0, yes = 1;
    if (auto* old = ItemOf(d, d->defaultItem); old && old->control)
        SetControlData(old->control, 0, kControlPushButtonDefaultTag, 1, &no);
    d->defaultItem = i;
    if (auto* it = ItemOf(d, i); it && it->control) SetControlData(it->control, 0, kControlPushButtonDefaultTag, 1, &yes);
    return noErr;
}

OSErr SetDialogCancelItem(DialogPtr d, DialogItemIndex i)
{
    if (!Known(d)) return paramErr;
    d->cancelItem = i;
    return noErr;
}

SInt16 GetDialogKeyboardFocusItem(DialogPtr d) { return Known(d) ? d->focus : 0; }

// DrawItem calls the procedure only for user items, with the window's port current and the 1-based
// item number.
void SetDialogItemDrawProc(DialogPtr d, DialogItemIndex i, UserItemProcPtr proc)
{
    if (auto* it = ItemOf(d, i)) it->proc = proc;
}

void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3)
{
    ConstStr255Param ps[4] = {p0, p1, p2, p3};
    // All four are replaced on each call; a null parameter becomes empty and doesn't keep its
    // earlier text.
    for (int i = 0; i < 4; ++i)
        gParams[i] = ps[i] ? std::string(reinterpret_cast<const char*>(ps[i] + 1), ps[i][0]) : std::string();
}

// ---- alerts ----

DialogItemIndex Alert(SInt16 alertID, ModalFilterUPP filter) { return RunAlert(alertID, -1, filter); }
DialogItemIndex StopAlert(SInt16 alertID, ModalFilterUPP filter) { return RunAlert(alertID, kStopIcon, filter); }
DialogItemIndex NoteAlert(SInt16 alertID, ModalFilterUPP filter) { return RunAlert(alertID, kNoteIcon, filter); }
DialogItemIndex CautionAlert(SInt16 alertID, ModalFilterUPP filter) { return RunAlert(alertID, kCautionIcon, filter); }

// Measures the texts, lays out the buttons beneath them, writes an item list in memory and runs it
// once. An empty explanation or cancel text leaves its item out.
OSErr StandardAlert(AlertType type, ConstStr255Param error, ConstStr255Param explanation,
                    const AlertStdAlertParamRec* param, DialogItemIndex* outItemHit)
{
    AlertStdAlertParamRec defaults;
    const AlertStdAlertParamRec& pr = param ? *param : defaults;
    auto str = [](ConstStr255Param s) { return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string(); };
    const std::string errText = str(error), explText = str(explanation);
    const std::string okText = pr.defaultText ? str(pr.defaultText) : std::string("OK");
    const std::string cancelText = pr.cancelText ? str(pr.cancelText) : std::string();
    const SInt16 width = 360, textLeft = 74, textWidth = width - textLeft - 14;
    const SInt16 errH = WrappedHeight(textWidth, errText);
    const SInt16 explH = explText.empty() ? 0 : WrappedHeight(textWidth, explText);
    // Text starts at 12 with a gap of 8 between its parts. Heights of 17 and 34 end at 71, which
    // puts the buttons at 85 and makes the window 119 high. The minimum of 52 keeps them below the
    // icon, whose bottom is at 42.
    const SInt16 buttonsTop = static_cast<SInt16>(std::max<SInt32>(52, 12 + errH + 8 + explH) + 14);
    const SInt16 height = static_cast<SInt16>(buttonsTop + 20 + 14);
    // Item list in memory: error text, explanation, OK, Cancel.
    std::vector<UInt8> ditl(2);
    SInt16 count = 0;
    auto add = [&](UInt8 type, Rect r, const std::string& text) {
        const std::size_t at = ditl.size();
        const UInt8 len = static_cast<UInt8>(std::min<std::size_t>(text.size(), 255));
        // Growing with zeros also fills the 4 unused leading bytes and the pad byte.
        ditl.resize(at + 14 + len + (len & 1), 0);
        // Taken after the resize, which may move the buffer.
        UInt8* p = ditl.data() + at + 4;
        endian::WriteBE16(p, static_cast<UInt16>(r.top));
        endian::WriteBE16(p + 2, static_cast<UInt16>(r.left));
        endian::WriteBE16(p + 4, static_cast<UInt16>(r.bottom));
        endian::WriteBE16(p + 6, static_cast<UInt16>(r.right));
        p[8] = type;
        p[9] = len;
        std::memcpy(p + 10, text.data(), len);
        ++count;
    };
    // OK spans 266 to 346 and Cancel, when present, 174 to 254.
    const Rect okRect{buttonsTop, static_cast<SInt16>(width - 14 - 80), static_cast<SInt16>(buttonsTop + 20),
                      static_cast<SInt16>(width - 14)};
    // The buttons come first, so OK is item 1 and Cancel item 2 whether or not there is an
    // explanation. The cancel item set below and the caller's result rely on these numbers.
    add(ctrlItem | btnCtrl, okRect, okText);
    if (!cancelText.empty())
        add(ctrlItem | btnCtrl,
            Rect{buttonsTop, static_cast<SInt16>(okRect.left - 92), static_cast<SInt16>(buttonsTop + 20),
                 static_cast<SInt16>(okRect.left - 12)},
            cancelText);
    // Disabled, so a click on the text isn't reported and can't end the single ModalDialog call
    // below.
    add(statText | itemDisable, Rect{12, textLeft, static_cast<SInt16>(12 + errH), static_cast<SInt16>(width - 14)},
        errText);
    if (!explText.empty())
        add(statText | itemDisable,
            Rect{static_cast<SInt16>(12 + errH + 8), textLeft, static_cast<SInt16>(12 + errH + 8 + explH),
                 static_cast<SInt16>(width - 14)},
            explText);
    // Fills in the count reserved at the start, stored less one as Build expects.
    endian::WriteBE16(ditl.data(), static_cast<UInt16>(count - 1));
    const Rect screen = windows::ScreenPort()->portRect;
    Rect r{0, 0, height, width};
    OffsetRect(&r, static_cast<SInt16>((screen.right - width) / 2),
               static_cast<SInt16>(std::max<SInt32>(GetMBarHeight() + 30, (screen.bottom - height) / 3)));
    DialogPtr d = Build(r, nullptr, false, pr.movable ? movableDBoxProc : dBoxProc, kFirstWindowOfClass, false, 0,
                        ditl.data(), static_cast<SInt32>(ditl.size()));
    if (!d) return memFullErr;
    d->window->windowClass = pr.movable ? kMovableAlertWindowClass : kAlertWindowClass;
    // The alert type doubles as the icon number, except for a plain alert, which has no icon.
    d->alertIcon = type == kAlertPlainAlert ? -1 : type;
    if (!cancelText.empty()) d->cancelItem = 2;
    ShowWindow(d->window);
    DrawDialog(d);
    DialogItemIndex hit = 0;
    ModalDialog(pr.filterProc, &hit);
    DisposeDialog(d);
    if (outItemHit) *outItemHit = hit;
    return noErr;
}

namespace dialogs {

// Replaces any earlier handler; an empty function turns it off.
void SetBackgroundUpdateHandler(std::function<void(const EventRecord&)> handler) { gBackgroundUpdate = std::move(handler); }

// Draws the icon from simple shapes; a number other than the three known ones draws nothing.
void DrawAlertIcon(const Rect& box, SInt16 iconID)
{
    const SInt16 cx = static_cast<SInt16>((box.left + box.right) / 2);
    // The width also serves for vertical placement, so the box is expected to be square.
    const SInt16 w = static_cast<SInt16>(box.right - box.left);
    switch (iconID) {
    case kStopIcon: {
        theme::FillOvalIn(box, RGBColor{0xD0D0, 0x2020, 0x2020});
        Rect bar{static_cast<SInt16>(box.top + w / 2 - 3), static_cast<SInt16>(box.left + 7),
                 static_cast<SInt16>(box.top + w / 2 + 3), static_cast<SInt16>(box.right - 7)};
        theme::Fill(bar, theme::kWhite);
        break;
    }
    case kNoteIcon: {
        theme::FillOvalIn(box, RGBColor{0x3030, 0x6060, 0xC0C0});
        theme::Fill(Rect{static_cast<SInt16>(box.top + 6), static_cast<SInt16>(cx - 2), static_cast<SInt16>(box.top + 10),
                         static_cast<SInt16>(cx + 2)},
                    theme::kWhite);
        theme::Fill(Rect{static_cast<SInt16>(box.top + 13), static_cast<SInt16>(cx - 2), static_cast<SInt16>(box.bottom - 6),
                         static_cast<SInt16>(cx + 2)},
                    theme::kWhite);
        break;
    }
    case kCautionIcon: {
        const RGBColor yellow{0xF4F4, 0xC0C0, 0x2020};
        // Builds a triangle from horizontal lines that widen every second row: in a 32-pixel box,
        // half goes from 1 in row 0 to 15 in row 29.
        for (SInt16 row = 0; row < w - 2; ++row) {
            const SInt16 half = static_cast<SInt16>(row / 2 + 1);
            theme::Line(static_cast<SInt16>(cx - half), static_cast<SInt16>(box.top + 1 + row), static_cast<SInt16>(cx + half),
                        static_cast<SInt16>(box.top + 1 + row), yellow);
        }
        theme::Fill(Rect{static_cast<SInt16>(box.top + 9), static_cast<SInt16>(cx - 2), static_cast<SInt16>(box.bottom - 11),
                         static_cast<SInt16>(cx + 2)},
                    theme::kBlack);
        theme::Fill(Rect{static_cast<SInt16>(box.bottom - 8), static_cast<SInt16>(cx - 2), static_cast<SInt16>(box.bottom - 4),
                         static_cast<SInt16>(cx + 2)},
                    theme::kBlack);
        break;
    }
    default: break;
    }
}

}  // namespace dialogs
