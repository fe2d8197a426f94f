/*
 * Keeps the menus, the menu bar and the pop-up list, builds menus from resources or item strings,
 * draws them and turns a click or a shortcut into a choice. One State owns the menu records; the
 * bar and pop-up lists hold plain pointers to them, so a record must leave both lists before it is
 * freed. MenuSelect and PopUpMenuSelectFrom run their own tracking loops on the event calls and
 * draw through OpenMenu, which puts the screen back when it is destroyed. Sizes are worked out
 * anew by CalcMenuSize before a menu opens, and choices from mouse and keys are packed by Result.
 */
#include "platform/toolbox/Menus.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Theme.h"
#include "platform/toolbox/WindowRecord.h"

// The record behind a MenuHandle. Callers number items from 1, and item 0 stands for the whole
// menu in the enable calls, while the vector and the drawing code count from 0.
struct OpaqueMenuRef {
    struct Item {
        std::string text;  // Shift-JIS
        UInt8 icon = 0;
        UInt8 key = 0;
        UInt8 modifiers = kMenuNoModifiers;
        UInt8 mark = 0;
        Style style = 0;
        bool enabled = true;
        MenuCommand command = 0;
        URefCon refCon = 0;
        // Both spellings are tested because ParseItem shortens "(-" to "-", but text read from a
        // resource or set literally is stored as given.
        bool separator() const { return text == "-" || text.compare(0, 2, "(-") == 0; }
    };
    MenuID id = 0;
    std::string title;
    bool enabled = true;
    std::vector<Item> items;
    // Valid just after CalcMenuSize; changing the items does not update them.
    SInt16 width = 0, height = 0;
    SInt16 keyColumn = 50;  // room for the shortcuts at the right
};

namespace {

constexpr SInt16 kBarHeight = 20;
constexpr SInt16 kItemHeight = 18;
constexpr SInt16 kSeparatorHeight = 8;

struct State {
    std::vector<MenuHandle> bar;    // in order, left to right
    std::vector<MenuHandle> popups; // inserted with -1
    // Owns the records. They are allocated one by one, so a MenuHandle stays valid when this
    // vector grows.
    std::vector<std::unique_ptr<OpaqueMenuRef>> all;
    // A menu ID rather than a handle; 0 means that no title is hilited.
    MenuID hilited = 0;
    bool visible = true;
    bool barShown = false;  // the Window Manager knows of the bar
};

State& S()
{
    static State s;
    return s;
}

// Turns a 1-based item number into a pointer, or null for a null menu, item 0 and numbers past the
// end. Inserting or deleting items may move them, so the pointer must not be kept across such a
// call.
OpaqueMenuRef::Item* ItemOf(MenuHandle m, SInt16 item)
{
    if (!m || item < 1 || item > static_cast<SInt16>(m->items.size())) return nullptr;
    return &m->items[static_cast<std::size_t>(item - 1)];
}

// Compares addresses without reading through the handle, so it can be asked about a menu that has
// been disposed of.
bool Known(MenuHandle m)
{
    for (auto& p : S().all)
        if (p.get() == m) return true;
    return false;
}

std::string PStr(ConstStr255Param s) { return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string(); }

void ToPStr(const std::string& s, Str255 out)
{
    // The length byte can count no more than 255, so longer text is cut there.
    const std::size_t n = std::min<std::size_t>(s.size(), 255);
    out[0] = static_cast<UInt8>(n);
    std::memcpy(out + 1, s.data(), n);
}

// Parses one item's text with its metacharacters.
OpaqueMenuRef::Item ParseItem(const std::string& spec)
{
    OpaqueMenuRef::Item item;
    std::size_t i = 0;
    // Marks are taken out as the text is read: "Save<B/S" gives the text "Save", bold style and
    // the key S.
    while (i < spec.size()) {
        const auto c = static_cast<UInt8>(spec[i]);
        if (c >= 0x81 && c <= 0x9F) {  // a double-byte character: text, never a metacharacter
            // Both bytes are copied together because the second can have the value of a
            // metacharacter, such as 0x5E for '^'. If the string ends after the first byte, substr
            // takes just that one.
            item.text += spec.substr(i, 2);
            i += 2;
            continue;
        }
        if (c >= 0xE0 && c <= 0xFC) {
            item.text += spec.substr(i, 2);
            i += 2;
            continue;
        }
        // The mark needs an argument after it; one that ends the string falls through and is kept
        // as text, so "A/" stays "A/".
        if ((c == '^' || c == '!' || c == '<' || c == '/') && i + 1 < spec.size()) {
            const auto arg = static_cast<UInt8>(spec[i + 1]);
            // The argument is a digit character, so "^3" stores 3.
            if (c == '^') item.icon = static_cast<UInt8>(arg - '0');
            else if (c == '!') item.mark = arg;
            else if (c == '/') item.key = static_cast<UInt8>(std::toupper(arg));
            else {
                switch (arg) {
                case 'B': item.style |= bold; break;
                case 'I': item.style |= italic; break;
                case 'U': item.style |= underline; break;
                case 'O': item.style |= outline; break;
                case 'S': item.style |= shadow; break;
                default: break;
                }
            }
            i += 2;
            continue;
        }
        // A parenthesis disables the item wherever it stands and is left out of the text. Followed
        // by a dash it makes a separator at once, and the rest of the string is ignored.
        if (c == '(') {
            item.enabled = false;
            if (i + 1 < spec.size() && spec[i + 1] == '-') {
                item.text = "-";
                return item;
            }
            ++i;
            continue;
        }
        item.text += static_cast<char>(c);
        ++i;
    }
    if (item.text == "-") item.enabled = false;
    return item;
}

// Splits on ';' and Return outside double-byte characters.
std::vector<std::string> SplitItems(const std::string& data)
{
    // "Open/O;Close/W;" gives two entries, while an empty string still gives one empty entry. An
    // empty part between two separators is kept.
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto c = static_cast<UInt8>(data[i]);
        if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < data.size()) {
            cur += data.substr(i, 2);
            ++i;
            continue;
        }
        if (c == ';' || c == '\r') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(c);
        }
    }
    if (!cur.empty() || out.empty()) out.push_back(cur);  // a trailing separator adds nothing
    return out;
}

// Builds the label in a fixed order with the Command key shown as "Ctrl+" and Control as "Super+";
// the key S with Shift reads "Shift+Ctrl+S". Callers must check that the item has a key first.
std::string KeyLabel(const OpaqueMenuRef::Item& it)
{
    std::string s;
    if (it.modifiers & kMenuShiftModifier) s += "Shift+";
    if (it.modifiers & kMenuOptionModifier) s += "Alt+";
    if (it.modifiers & kMenuControlModifier) s += "Super+";
    s += "Ctrl+";
    s += static_cast<char>(it.key);
    return s;
}

// ---- geometry and drawing ----

struct TitleSlot {
    MenuHandle menu;
    Rect rect;
};

// Lays the titles out from left to right starting at 8, each as wide as its text plus 16. Text
// widths of 30 and 40 give slots from 8 to 54 and from 54 to 110. The font is set in the screen
// port before measuring, and DrawBar and MenuSelect both use this layout, so drawing and hit
// testing agree.
std::vector<TitleSlot> TitleSlots()
{
    std::vector<TitleSlot> out;
    GrafPtr save;
    GetPort(&save);
    SetPort(windows::ScreenPort());
    UseThemeFont(kThemeMenuTitleFont, 1);
    SInt16 h = 8;
    for (MenuHandle m : S().bar) {
        // A title of the single byte 0x14 is drawn by DrawTitle as a filled circle, so it gets a
        // fixed width of 14 instead of a text width.
        const bool logo = m->title.size() == 1 && static_cast<UInt8>(m->title[0]) == 0x14;
        const SInt16 w = static_cast<SInt16>((logo ? 14 : theme::TextWidthOf(m->title)) + 16);
        out.push_back({m, Rect{0, h, kBarHeight, static_cast<SInt16>(h + w)}});
        h = static_cast<SInt16>(h + w);
    }
    SetPort(save);
    return out;
}

void DrawTitle(const TitleSlot& slot, bool hilite)
{
    Rect r = slot.rect;
    // Stops one row short of the bar's bottom, so filling a title does not wipe out the edge line
    // that DrawBar has drawn before it.
    r.bottom = static_cast<SInt16>(kBarHeight - 1);
    theme::Fill(r, hilite ? theme::kAccent : theme::kFace);
    const RGBColor text = hilite ? theme::kWhite : slot.menu->enabled ? theme::kBlack : theme::kTextInactive;
    if (slot.menu->title.size() == 1 && static_cast<UInt8>(slot.menu->title[0]) == 0x14) {
        const SInt16 cx = static_cast<SInt16>((r.left + r.right) / 2), cy = static_cast<SInt16>(kBarHeight / 2);
        theme::FillOvalIn(Rect{static_cast<SInt16>(cy - 5), static_cast<SInt16>(cx - 5), static_cast<SInt16>(cy + 5),
                               static_cast<SInt16>(cx + 5)},
                          text);
        return;
    }
    UseThemeFont(kThemeMenuTitleFont, 1);
    theme::DrawLabel(r, slot.menu->title, 1, text);
}

void DrawBar()
{
    if (!S().visible) return;
    GrafPtr save;
    GetPort(&save);
    SetPort(windows::ScreenPort());
    // The screen port may still have a narrow clip from other drawing, so it is opened wide before
    // the bar is filled.
    Rect wide{-32767, -32767, 32767, 32767};
    ClipRect(&wide);
    Rect bar{0, 0, kBarHeight, windows::ScreenPort()->portRect.right};
    theme::Fill(bar, theme::kFace);
    theme::Line(0, static_cast<SInt16>(kBarHeight - 1), bar.right, static_cast<SInt16>(kBarHeight - 1), theme::kEdge);
    for (const auto& slot : TitleSlots()) DrawTitle(slot, slot.menu->id == S().hilited);
    SetPort(save);
}

// Tells the Window Manager which strip the bar takes, then draws it. A hidden bar gives an empty
// rectangle, and DrawBar then does nothing.
void SyncBarArea()
{
    const Rect area = S().visible ? Rect{0, 0, kBarHeight, windows::ScreenPort()->portRect.right} : Rect{};
    windows::SetMenuBarArea(area);
    DrawBar();
}

void EnsureBar()
{
    if (!S().barShown) {
        // Set before the call, so that coming back here during it would not start it again.
        S().barShown = true;
        SyncBarArea();
    }
}

SInt16 ItemHeight(const OpaqueMenuRef::Item& it) { return it.separator() ? kSeparatorHeight : kItemHeight; }

// Rectangles of the items of a menu whose box is `box`.
std::vector<Rect> ItemRects(MenuHandle m, const Rect& box)
{
    std::vector<Rect> out;
    // Items start one pixel inside the frame and follow without gaps. In a box with its top at 20,
    // an item, a separator and an item take 21 to 39, 39 to 47 and 47 to 65.
    SInt16 v = static_cast<SInt16>(box.top + 1);
    for (const auto& it : m->items) {
        const SInt16 h = ItemHeight(it);
        out.push_back(Rect{v, static_cast<SInt16>(box.left + 1), static_cast<SInt16>(v + h), static_cast<SInt16>(box.right - 1)});
        v = static_cast<SInt16>(v + h);
    }
    return out;
}

// The single test for whether an item can be chosen, shared by drawing, mouse and shortcuts. The
// index counts from 0 and is not checked here.
bool Selectable(MenuHandle m, std::size_t i)
{
    const auto& it = m->items[i];
    return m->enabled && it.enabled && !it.separator();
}

void DrawItem(MenuHandle m, std::size_t i, const Rect& r, bool hilite)
{
    const auto& it = m->items[i];
    theme::Fill(r, hilite ? theme::kAccent : theme::kWhite);
    if (it.separator()) {
        const SInt16 v = static_cast<SInt16>((r.top + r.bottom) / 2);
        theme::Line(static_cast<SInt16>(r.left + 4), v, static_cast<SInt16>(r.right - 5), v, theme::kEdgeInactive);
        return;
    }
    const bool on = Selectable(m, i);
    const RGBColor color = hilite ? theme::kWhite : on ? theme::kBlack : theme::kTextInactive;
    UseThemeFont(kThemeMenuItemFont, 1);
    GrafPtr port;
    GetPort(&port);
    // The style is set on the shared port, so it goes back to normal after the label; otherwise
    // the shortcut and later drawing would take it over.
    port->txFace = it.style;
    // The check mark is drawn as two lines; a different non-zero mark becomes a dot whatever its
    // character is.
    if (it.mark == checkMark) {
        const SInt16 l = static_cast<SInt16>(r.left + 4), t = static_cast<SInt16>(r.top + 4);
        theme::Line(l, static_cast<SInt16>(t + 5), static_cast<SInt16>(l + 3), static_cast<SInt16>(t + 8), color);
        theme::Line(static_cast<SInt16>(l + 3), static_cast<SInt16>(t + 8), static_cast<SInt16>(l + 9), t, color);
    } else if (it.mark) {
        const SInt16 cx = static_cast<SInt16>(r.left + 8), cy = static_cast<SInt16>((r.top + r.bottom) / 2);
        theme::FillOvalIn(Rect{static_cast<SInt16>(cy - 3), static_cast<SInt16>(cx - 3), static_cast<SInt16>(cy + 3),
                               static_cast<SInt16>(cx + 3)},
                          color);
    }
    Rect text = r;
    text.left = static_cast<SInt16>(r.left + 18);
    // Room at the right is the menu's common shortcut column if the item has a key, which lines
    // the shortcuts up across items.
    text.right = static_cast<SInt16>(r.right - (it.key ? m->keyColumn : 6));
    theme::DrawLabel(text, it.text, 0, color);
    port->txFace = normal;
    if (it.key) {
        Rect key = r;
        key.left = static_cast<SInt16>(r.right - m->keyColumn);
        key.right = static_cast<SInt16>(r.right - 6);
        theme::DrawLabel(key, KeyLabel(it), -1, color);
    }
}

// Moves the menu onto the screen without changing its size. The top is corrected after the bottom,
// so on a screen 480 high a menu 600 high wanted at 100 is moved up to -120 and then down to 0,
// ending at 600. OpenMenu cuts off the part below the screen.
Rect MenuBox(MenuHandle m, Point topLeft)
{
    CalcMenuSize(m);
    Rect box{topLeft.v, topLeft.h, static_cast<SInt16>(topLeft.v + m->height), static_cast<SInt16>(topLeft.h + m->width)};
    const Rect screen = windows::ScreenPort()->portRect;
    if (box.right > screen.right) OffsetRect(&box, static_cast<SInt16>(screen.right - box.right), 0);
    if (box.left < 0) OffsetRect(&box, static_cast<SInt16>(-box.left), 0);
    if (box.bottom > screen.bottom) OffsetRect(&box, 0, static_cast<SInt16>(screen.bottom - box.bottom));
    if (box.top < 0) OffsetRect(&box, 0, static_cast<SInt16>(-box.top));
    return box;
}

// A menu drawn over the screen, with the pixels under it kept to put back.
class OpenMenu {
public:
    // `wanted` is the box the whole menu would take; a menu taller than the screen is cut to the
    // screen and scrolls, starting with `scroll` pixels of it passed.
    OpenMenu(MenuHandle m, const Rect& box, SInt16 scroll = 0) : mMenu(m), mBox(box)
    {
        const Rect screen = windows::ScreenPort()->portRect;
        // The height of the items alone, without the two frame rows. For a box from 0 to 600 on a
        // screen 480 high this is 598, of which 478 can show, so the scroll limit below becomes
        // 120.
        mTotal = static_cast<SInt16>(box.bottom - box.top - 2);
        if (mBox.bottom > screen.bottom) mBox.bottom = screen.bottom;
        mMaxScroll = static_cast<SInt16>(std::max(0, mTotal - (mBox.bottom - mBox.top - 2)));
        mScroll = static_cast<SInt16>(std::clamp<int>(scroll, 0, mMaxScroll));
        mSaved = mBox;
        // The saved area is 2 pixels larger to the right and below, to take in the shadow that
        // Draw adds.
        mSaved.right = static_cast<SInt16>(mSaved.right + 2);
        mSaved.bottom = static_cast<SInt16>(std::min<int>(mSaved.bottom + 2, screen.bottom));
        Rect local = mSaved;
        OffsetRect(&local, static_cast<SInt16>(-local.left), static_cast<SInt16>(-local.top));
        // Without the off-screen world the menu still opens; the destructor then has the windows
        // and the bar redrawn instead.
        if (NewGWorld(&mWorld, 32, &local, nullptr, nullptr, 0) != noErr) mWorld = nullptr;
        // Must come before Draw, or the menu's own pixels would be saved and put back.
        if (mWorld) Copy(true);
        Draw();
    }
    ~OpenMenu()
    {
        if (mWorld) {
            Copy(false);
            DisposeGWorld(mWorld);
        } else {
            windows::RefreshScreenArea(mSaved);
            DrawBar();
        }
    }
    OpenMenu(const OpenMenu&) = delete;
    OpenMenu& operator=(const OpenMenu&) = delete;

    // The selectable item under a global point, or -1; the scroll arrows hold no item.
    SInt32 ItemAt(Point p) const
    {
        // The view leaves out the arrow strips, so an item partly hidden under a strip cannot be
        // chosen through it.
        const Rect view = View();
        if (!PtInRect(p, &view)) return -1;
        auto rects = Rects();
        for (std::size_t i = 0; i < rects.size(); ++i)
            if (PtInRect(p, &rects[i])) return Selectable(mMenu, i) ? static_cast<SInt32>(i) : -1;
        return -1;
    }
    // Follows the mouse: resting on an arrow scrolls by an item, otherwise hilites the item under it.
    void Track(Point p)
    {
        // Moves one item height per call, so the speed depends on how often the caller polls. With
        // a limit of 120 the bottom arrow goes 18, 36 and so on to 108, and the clamp ends it at
        // 120.
        const SInt16 step = (mScroll > 0 && PtInRect(p, &mBox) && p.v < View().top)           ? static_cast<SInt16>(-kItemHeight)
                            : (mScroll < mMaxScroll && PtInRect(p, &mBox) && p.v >= View().bottom) ? kItemHeight
                                                                                                  : 0;
        if (step) {
            mScroll = static_cast<SInt16>(std::clamp<int>(mScroll + step, 0, mMaxScroll));
            // Draw paints the rows without a hilite, so the remembered one must be dropped too, or
            // the next Hilite could take it as already shown.
            mHilited = -1;
            Draw();
            return;
        }
        Hilite(ItemAt(p));
    }
    // Wheel steps away from the user bring earlier items back into view.
    void Wheel(SInt32 steps, Point p)
    {
        // At a scroll of 40 one step up goes to 22 and three steps stop at 0. If the clamp leaves
        // the scroll unchanged, nothing is redrawn.
        const int to = std::clamp<int>(mScroll - steps * kItemHeight, 0, mMaxScroll);
        if (to == mScroll) return;
        mScroll = static_cast<SInt16>(to);
        mHilited = -1;
        Draw();
        Hilite(ItemAt(p));
    }
    void Hilite(SInt32 item)
    {
        // Returns when nothing changed, so polling does not repaint; otherwise just the old and
        // the new row are drawn. An item of -1 removes the hilite.
        if (item == mHilited) return;
        WithScreen([&] {
            auto rects = Rects();
            if (mHilited >= 0) DrawItem(mMenu, static_cast<std::size_t>(mHilited), rects[static_cast<std::size_t>(mHilited)], false);
            if (item >= 0) DrawItem(mMenu, static_cast<std::size_t>(item), rects[static_cast<std::size_t>(item)], true);
        });
        mHilited = item;
    }
    SInt32 Hilited() const { return mHilited; }
    const Rect& Box() const { return mBox; }
    SInt16 Scroll() const { return mScroll; }

private:
    std::vector<Rect> Rects() const
    {
        Rect shifted = mBox;
        // Only the top is moved, since ItemRects works from the top and the sides and does not
        // read the bottom.
        shifted.top = static_cast<SInt16>(shifted.top - mScroll);
        return ItemRects(mMenu, shifted);
    }
    // Where items show: inside the frame, less an arrow strip at each end that has more beyond it.
    Rect View() const
    {
        // A box from 0 to 480 scrolled 40 of 120 shows items from 19 to 461: one pixel for the
        // frame and 18 for the arrow at both ends. At the first or last position the strip at that
        // end is given back to the items.
        Rect v = mBox;
        InsetRect(&v, 1, 1);
        if (mScroll > 0) v.top = static_cast<SInt16>(v.top + kItemHeight);
        if (mScroll < mMaxScroll) v.bottom = static_cast<SInt16>(v.bottom - kItemHeight);
        return v;
    }
    template <class F>
    void WithScreen(F f)
    {
        GrafPtr save;
        GetPort(&save);
        SetPort(windows::ScreenPort());
        // A scrolling menu is clipped to its view, so that rows cut at the edge do not paint over
        // the arrows or the frame.
        Rect clip = mMaxScroll ? View() : Rect{-32767, -32767, 32767, 32767};
        ClipRect(&clip);
        f();
        Rect wide{-32767, -32767, 32767, 32767};
        ClipRect(&wide);
        SetPort(save);
    }
    // Copies the screen into the saved world when `save` is true and back when it is false. The
    // world starts at 0,0, so the saved rectangle is shifted to that corner for its side of the
    // copy.
    void Copy(bool save)
    {
        const BitMap* screen = reinterpret_cast<const BitMap*>(*qd::ScreenPixMap());
        const BitMap* world = reinterpret_cast<const BitMap*>(*GetGWorldPixMap(mWorld));
        Rect local = mSaved;
        OffsetRect(&local, static_cast<SInt16>(-local.left), static_cast<SInt16>(-local.top));
        GrafPtr keep;
        GetPort(&keep);
        SetPort(windows::ScreenPort());
        Rect wide{-32767, -32767, 32767, 32767};
        ClipRect(&wide);
        if (save) CopyBits(screen, world, &mSaved, &local, srcCopy, nullptr);
        else CopyBits(world, screen, &local, &mSaved, srcCopy, nullptr);
        SetPort(keep);
    }
    void Arrow(SInt16 top, bool up)
    {
        const SInt16 cx = static_cast<SInt16>((mBox.left + mBox.right) / 2);
        const SInt16 cy = static_cast<SInt16>(top + kItemHeight / 2);
        // Five lines form the triangle: for the upward arrow the first is a point at cy - 2 and
        // the last reaches 4 pixels to both sides at cy + 2. The downward one is mirrored.
        for (SInt16 i = 0; i < 5; ++i) {
            const SInt16 v = static_cast<SInt16>(up ? cy - 2 + i : cy + 2 - i);
            theme::Line(static_cast<SInt16>(cx - i), v, static_cast<SInt16>(cx + i), v, theme::kBlack);
        }
    }
    void Draw()
    {
        GrafPtr save;
        GetPort(&save);
        SetPort(windows::ScreenPort());
        Rect wide{-32767, -32767, 32767, 32767};
        ClipRect(&wide);
        // The shadow goes first because the box painted after it covers all but its right and
        // bottom edges.
        Rect shadow = mBox;
        OffsetRect(&shadow, 2, 2);
        theme::Fill(shadow, RGBColor{0x8080, 0x8080, 0x8080});
        theme::Fill(mBox, theme::kWhite);
        theme::Frame(mBox, theme::kEdge);
        if (mScroll > 0) Arrow(static_cast<SInt16>(mBox.top + 1), true);
        if (mScroll < mMaxScroll) Arrow(static_cast<SInt16>(mBox.bottom - 1 - kItemHeight), false);
        SetPort(save);
        WithScreen([&] {
            auto rects = Rects();
            // Rows wholly outside the view are skipped, and those partly inside are trimmed by the
            // clip that WithScreen sets.
            const Rect view = View();
            for (std::size_t i = 0; i < rects.size(); ++i)
                if (rects[i].bottom > view.top && rects[i].top < view.bottom) DrawItem(mMenu, i, rects[i], false);
        });
    }

    MenuHandle mMenu;
    Rect mBox;
    Rect mSaved{};
    GWorldPtr mWorld = nullptr;
    // Index from 0 of the hilited item, or -1; it must match what is on the screen, as Hilite
    // repaints from it.
    SInt32 mHilited = -1;
    SInt16 mTotal = 0;
    SInt16 mScroll = 0;
    SInt16 mMaxScroll = 0;
};

// Packs a choice with the menu ID in the high word and the item number, counted from 1, in the low
// word. Menu 129 with index 2 gives 0x00810003. An index of -1 gives 0, which callers read as
// nothing chosen.
SInt32 Result(MenuHandle m, SInt32 index)
{
    if (!m || index < 0) return 0;
    return (static_cast<SInt32>(m->id) << 16) | static_cast<UInt16>(index + 1);
}

// A menu left open after a click closes on a key: Escape is taken, any other key stays queued
// for the program, so a shortcut acts as it would with the menu closed.
bool KeyClosesMenu()
{
    EventRecord e;
    if (!EventAvail(keyDownMask | autoKeyMask, &e)) return false;
    // Uses the mask that EventAvail used, so it takes the key that was just looked at.
    if ((e.message & charCodeMask) == kEscapeCharCode) GetNextEvent(keyDownMask | autoKeyMask, &e);
    return true;
}

// The program is asked to end (its window closed, a played script ended, a signal): an open
// menu closes so that the request is served.
bool QuitAsked() { return events::QuitRequested() || events::TerminationRequested() || ae::QuitPending(); }

}  // namespace

// ---- menus ----

MenuHandle NewMenu(MenuID menuID, ConstStr255Param menuTitle)
{
    // The new menu is owned here but is on no list yet; InsertMenu puts it in the bar or among the
    // pop-ups. The ID is not checked against existing menus.
    auto m = std::make_unique<OpaqueMenuRef>();
    m->id = menuID;
    m->title = PStr(menuTitle);
    MenuHandle h = m.get();
    S().all.push_back(std::move(m));
    return h;
}

namespace {
// The shortcut modifiers of the 'xmnu' beside a 'MENU'.
void ReadItemModifiers(MenuHandle m, SInt16 resourceID)
{
    Handle h = GetResource('xmnu', resourceID);
    if (!h || !*h) return;
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    const SInt32 size = GetHandleSize(h);
    if (size < 2) return;
    // The count is limited to the entries the data can hold: 10 bytes have room for two entries of
    // 4 after the count, even if it says 5. An entry that names a missing item is ignored by
    // SetMenuItemModifiers.
    const SInt32 count = std::min<SInt32>(endian::ReadBE16(p), (size - 2) / 4);
    for (SInt32 i = 0; i < count; ++i) {
        const UInt8* e = p + 2 + 4 * i;
        SetMenuItemModifiers(m, static_cast<SInt16>(endian::ReadBE16(e)), e[2]);
    }
}
}  // namespace

// Builds a new menu from a resource, or answers null when it is missing, too short or its title
// runs past the end. It does not look for a menu made earlier from the same resource, so calling
// it twice gives two records.
MenuHandle GetMenu(SInt16 resourceID)
{
    Handle h = GetResource('MENU', resourceID);
    if (!h || !*h) return nullptr;
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    const SInt32 size = GetHandleSize(h);
    // 14 bytes of fixed header and the title's length byte are needed before the title can be
    // read.
    if (size < 15) return nullptr;
    const MenuID id = static_cast<MenuID>(endian::ReadBE16(p));
    const UInt32 flags = endian::ReadBE32(p + 10);
    SInt32 at = 14;
    const UInt8 titleLen = p[at];
    if (at + 1 + titleLen > size) return nullptr;
    Str255 title;
    title[0] = titleLen;
    std::memcpy(title + 1, p + at + 1, titleLen);
    at += 1 + titleLen;
    MenuHandle m = NewMenu(id, title);
    m->enabled = flags & 1;
    // A zero length byte ends the list. An entry is its length, its text and four attribute bytes,
    // so "Open" takes 9 bytes.
    while (at < size && p[at] != 0) {
        const UInt8 len = p[at];
        if (at + 1 + len + 4 > size) break;  // a truncated item ends the list
        OpaqueMenuRef::Item it;
        it.text.assign(reinterpret_cast<const char*>(p + at + 1), len);
        at += 1 + len;
        it.icon = p[at];
        it.key = static_cast<UInt8>(std::toupper(p[at + 1]));
        it.mark = p[at + 2];
        it.style = p[at + 3];
        at += 4;
        const std::size_t n = m->items.size() + 1;
        // Bit 0 of the flags is the menu itself and bits 1 to 31 are its items: 0xFFFFFFFB has bit
        // 2 clear and disables item 2. Later items have no bit and start enabled.
        it.enabled = n > 31 || (flags >> n) & 1;
        if (it.separator()) it.enabled = false;
        m->items.push_back(it);
    }
    // Has to follow the loop, since modifiers can be set only on items that exist.
    ReadItemModifiers(m, resourceID);
    return m;
}

void DisposeMenu(MenuHandle menu)
{
    if (!menu) return;
    auto& s = S();
    // Noted before the menu is taken out, because afterwards the lists no longer tell whether the
    // bar needs redrawing.
    const bool inBar = std::find(s.bar.begin(), s.bar.end(), menu) != s.bar.end();
    s.bar.erase(std::remove(s.bar.begin(), s.bar.end(), menu), s.bar.end());
    s.popups.erase(std::remove(s.popups.begin(), s.popups.end(), menu), s.popups.end());
    // The record is freed last, when the bar and the pop-up list no longer point to it.
    s.all.erase(std::remove_if(s.all.begin(), s.all.end(), [menu](const auto& p) { return p.get() == menu; }), s.all.end());
    if (inBar) DrawBar();
}

MenuID GetMenuID(MenuHandle m) { return m ? m->id : 0; }
void SetMenuID(MenuHandle m, MenuID id)
{
    if (m) m->id = id;
}
void SetMenuTitle(MenuHandle m, ConstStr255Param title)
{
    // Does not redraw; the new title shows when the bar is next drawn.
    if (m) m->title = PStr(title);
}
void GetMenuTitle(MenuHandle m, Str255 title)
{
    if (title) ToPStr(m ? m->title : std::string(), title);
}

// Measures in the menu item font, which must be set in the port first. The shortcut column is
// settled before the widths because they depend on it: text of 80 with a label of 45 gives a
// column of 57 and a width of 80 + 24 + 57 = 161. The least width is 60. Two items around a
// separator are 2 + 18 + 8 + 18 = 46 high.
void CalcMenuSize(MenuHandle m)
{
    if (!m) return;
    GrafPtr save;
    GetPort(&save);
    SetPort(windows::ScreenPort());
    UseThemeFont(kThemeMenuItemFont, 1);
    SInt16 keys = 50;
    for (const auto& it : m->items)
        if (it.key && it.key != hMenuCmd) keys = std::max<SInt16>(keys, static_cast<SInt16>(theme::TextWidthOf(KeyLabel(it)) + 12));
    m->keyColumn = keys;
    SInt16 w = 60, h = 2;
    for (const auto& it : m->items) {
        const SInt16 iw = static_cast<SInt16>(theme::TextWidthOf(it.text) + 24 + (it.key ? keys : 6));
        w = std::max(w, iw);
        h = static_cast<SInt16>(h + ItemHeight(it));
    }
    m->width = w;
    m->height = h;
    SetPort(save);
}

SInt16 GetMenuWidth(MenuHandle m)
{
    CalcMenuSize(m);
    return m ? m->width : 0;
}
SInt16 GetMenuHeight(MenuHandle m)
{
    CalcMenuSize(m);
    return m ? m->height : 0;
}

// ---- items ----

void AppendMenu(MenuHandle m, ConstStr255Param data) { InsertMenuItem(m, data, 32767); }

void InsertMenuItem(MenuHandle m, ConstStr255Param itemString, SInt16 afterItem)
{
    if (!m || !itemString) return;
    // The position is clamped, so 0 inserts at the front and a number past the end, such as
    // AppendMenu's 32767, appends. Inserting "A;B" after item 2 makes them items 3 and 4.
    SInt32 at = std::clamp<SInt32>(afterItem, 0, static_cast<SInt32>(m->items.size()));
    for (const auto& spec : SplitItems(PStr(itemString))) {
        m->items.insert(m->items.begin() + at, ParseItem(spec));
        ++at;
    }
}

OSStatus AppendMenuItemText(MenuHandle m, ConstStr255Param text)
{
    return InsertMenuItemText(m, text, static_cast<MenuItemIndex>(m ? m->items.size() : 0));
}

// Takes the text literally, so "A/B" keeps its slash and sets no shortcut, unlike in
// InsertMenuItem. A separator text is still disabled.
OSStatus InsertMenuItemText(MenuHandle m, ConstStr255Param text, MenuItemIndex afterItem)
{
    if (!m || !text) return paramErr;
    OpaqueMenuRef::Item it;
    it.text = PStr(text);
    if (it.separator()) it.enabled = false;
    const std::size_t at = std::min<std::size_t>(afterItem, m->items.size());
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), it);
    return noErr;
}

// Later items move up by one number, so a caller deleting several should go from the last to the
// first.
void DeleteMenuItem(MenuHandle m, SInt16 item)
{
    if (ItemOf(m, item)) m->items.erase(m->items.begin() + (item - 1));
}

UInt16 CountMenuItems(MenuHandle m) { return m ? static_cast<UInt16>(m->items.size()) : 0; }

void SetMenuItemText(MenuHandle m, SInt16 item, ConstStr255Param s)
{
    if (auto* it = ItemOf(m, item)) it->text = PStr(s);
}

void GetMenuItemText(MenuHandle m, SInt16 item, Str255 s)
{
    if (!s) return;
    auto* it = ItemOf(m, item);
    ToPStr(it ? it->text : std::string(), s);
}

void EnableMenuItem(MenuHandle m, MenuItemIndex item)
{
    if (!m) return;
    if (item == 0) {
        // The bar is redrawn only if the state changed and the menu is in it, since the title is
        // shown in a different colour when disabled.
        const bool changed = !m->enabled;
        m->enabled = true;
        if (changed && std::find(S().bar.begin(), S().bar.end(), m) != S().bar.end()) DrawBar();
    } else if (auto* it = ItemOf(m, static_cast<SInt16>(item))) {
        it->enabled = true;
    }
}

void DisableMenuItem(MenuHandle m, MenuItemIndex item)
{
    if (!m) return;
    if (item == 0) {
        const bool changed = m->enabled;
        m->enabled = false;
        if (changed && std::find(S().bar.begin(), S().bar.end(), m) != S().bar.end()) DrawBar();
    } else if (auto* it = ItemOf(m, static_cast<SInt16>(item))) {
        it->enabled = false;
    }
}

Boolean IsMenuItemEnabled(MenuHandle m, MenuItemIndex item)
{
    if (!m) return false;
    if (item == 0) return m->enabled;
    auto* it = ItemOf(m, static_cast<SInt16>(item));
    // Both the item and its menu must be enabled, so disabling the menu leaves the items' own
    // flags as they were for later.
    return it && it->enabled && m->enabled;
}

void CheckMenuItem(MenuHandle m, SInt16 item, Boolean checked) { SetItemMark(m, item, checked ? checkMark : noMark); }

void SetItemMark(MenuHandle m, SInt16 item, CharParameter c)
{
    if (auto* it = ItemOf(m, item)) it->mark = static_cast<UInt8>(c);
}
void GetItemMark(MenuHandle m, SInt16 item, CharParameter* c)
{
    auto* it = ItemOf(m, item);
    if (c) *c = it ? it->mark : 0;
}
void SetItemCmd(MenuHandle m, SInt16 item, CharParameter c)
{
    // Stored in upper case because MatchKey raises the typed character before it compares them.
    if (auto* it = ItemOf(m, item)) it->key = static_cast<UInt8>(std::toupper(static_cast<UInt8>(c)));
}
void GetItemCmd(MenuHandle m, SInt16 item, CharParameter* c)
{
    auto* it = ItemOf(m, item);
    if (c) *c = it ? it->key : 0;
}
void SetItemStyle(MenuHandle m, SInt16 item, StyleParameter st)
{
    if (auto* it = ItemOf(m, item)) it->style = static_cast<Style>(st);
}
void GetItemStyle(MenuHandle m, SInt16 item, Style* st)
{
    auto* it = ItemOf(m, item);
    if (st) *st = it ? it->style : 0;
}
OSStatus SetMenuItemCommandID(MenuHandle m, SInt16 item, MenuCommand id)
{
    auto* it = ItemOf(m, item);
    if (!it) return -5620;  // menuItemNotFoundErr
    it->command = id;
    return noErr;
}
OSStatus GetMenuItemCommandID(MenuHandle m, SInt16 item, MenuCommand* id)
{
    auto* it = ItemOf(m, item);
    if (!it || !id) return -5620;
    *id = it->command;
    return noErr;
}
OSStatus SetMenuItemModifiers(MenuHandle m, SInt16 item, UInt8 modifiers)
{
    auto* it = ItemOf(m, item);
    if (!it) return -5620;
    // Keeps just the three bits that MenuEvent can build; another bit would make the exact
    // comparison in MatchKey fail.
    it->modifiers = modifiers & (kMenuShiftModifier | kMenuOptionModifier | kMenuControlModifier);
    return noErr;
}
OSStatus GetMenuItemModifiers(MenuHandle m, SInt16 item, UInt8* modifiers)
{
    auto* it = ItemOf(m, item);
    if (!it || !modifiers) return -5620;
    *modifiers = it->modifiers;
    return noErr;
}
OSStatus SetMenuItemRefCon(MenuHandle m, SInt16 item, URefCon r)
{
    auto* it = ItemOf(m, item);
    if (!it) return -5620;
    it->refCon = r;
    return noErr;
}
OSStatus GetMenuItemRefCon(MenuHandle m, SInt16 item, URefCon* r)
{
    auto* it = ItemOf(m, item);
    if (!it || !r) return -5620;
    *r = it->refCon;
    return noErr;
}
Boolean IsSeparatorItem(MenuHandle m, SInt16 item)
{
    auto* it = ItemOf(m, item);
    return it && it->separator();
}

// ---- the bar ----

void InsertMenu(MenuHandle m, MenuID beforeID)
{
    // Known runs before the handle is read, so a handle that is not in the owned list is ignored.
    if (!m || !Known(m)) return;
    auto& s = S();
    if (beforeID == kInsertHierarchicalMenu) {
        if (std::find(s.popups.begin(), s.popups.end(), m) == s.popups.end()) s.popups.push_back(m);
        return;
    }
    if (std::find(s.bar.begin(), s.bar.end(), m) != s.bar.end()) return;
    auto it = std::find_if(s.bar.begin(), s.bar.end(), [beforeID](MenuHandle x) { return x->id == beforeID; });
    // An ID of 0 appends. An ID not in the bar makes the search answer the end, which appends too.
    // The bar is not redrawn here.
    s.bar.insert(beforeID == 0 ? s.bar.end() : it, m);
}

// Takes the menu out of the lists but does not free it; the handle stays valid and can be inserted
// again. DisposeMenu is what frees the record.
void DeleteMenu(MenuID id)
{
    auto& s = S();
    s.bar.erase(std::remove_if(s.bar.begin(), s.bar.end(), [id](MenuHandle m) { return m->id == id; }), s.bar.end());
    s.popups.erase(std::remove_if(s.popups.begin(), s.popups.end(), [id](MenuHandle m) { return m->id == id; }),
                   s.popups.end());
    if (s.hilited == id) s.hilited = 0;
}

// Finds inserted menus only, the bar before the pop-ups, so a menu just made by NewMenu is not
// found by its ID.
MenuHandle GetMenuHandle(MenuID id)
{
    for (MenuHandle m : S().bar)
        if (m->id == id) return m;
    for (MenuHandle m : S().popups)
        if (m->id == id) return m;
    return nullptr;
}

void ClearMenuBar()
{
    S().bar.clear();
    S().hilited = 0;
    DrawMenuBar();
}

void DrawMenuBar()
{
    EnsureBar();
    DrawBar();
}

void InvalMenuBar() { DrawMenuBar(); }

void HiliteMenu(MenuID id)
{
    if (S().hilited == id) return;
    S().hilited = id;
    // Until the bar has been shown the ID is just remembered, and the first drawing uses it.
    if (S().barShown) DrawBar();
}

void FlashMenuBar(MenuID) { DrawMenuBar(); }

MenuBarHandle GetNewMBar(SInt16 menuBarID)
{
    Handle h = GetResource('MBAR', menuBarID);
    if (!h || GetHandleSize(h) < 2) return nullptr;
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    const SInt32 size = GetHandleSize(h);
    // Limited by the size of the data, so 8 bytes give at most three IDs. The count is read as
    // signed, and a negative one gives an empty list.
    const SInt32 count = std::min<SInt32>(static_cast<SInt16>(endian::ReadBE16(p)), (size - 2) / 2);
    Handle list = NewHandle(2 + 2 * std::max<SInt32>(count, 0));
    if (!list) return nullptr;
    auto* out = reinterpret_cast<UInt8*>(*list);
    endian::WriteBE16(out, static_cast<UInt16>(std::max<SInt32>(count, 0)));
    for (SInt32 i = 0; i < count; ++i) {
        const SInt16 id = static_cast<SInt16>(endian::ReadBE16(p + 2 + 2 * i));
        endian::WriteBE16(out + 2 + 2 * i, static_cast<UInt16>(id));
        // Besides filling the list, this adds menus to the current bar. One already inserted is
        // not loaded a second time.
        if (!GetMenuHandle(id))
            if (MenuHandle m = GetMenu(id)) InsertMenu(m, 0);
    }
    return list;
}

void SetMenuBar(MenuBarHandle list)
{
    if (!list || GetHandleSize(list) < 2) return;
    const auto* p = reinterpret_cast<const UInt8*>(*list);
    const SInt32 count = std::min<SInt32>(endian::ReadBE16(p), (GetHandleSize(list) - 2) / 2);
    std::vector<MenuHandle> bar;
    for (SInt32 i = 0; i < count; ++i) {
        const SInt16 id = static_cast<SInt16>(endian::ReadBE16(p + 2 + 2 * i));
        // Searches the owned menus, so one that is in no list at present can come back. An ID
        // without a record is skipped, and a record already placed is not used twice. The caller
        // has to redraw the bar.
        for (auto& m : S().all)
            if (m->id == id && std::find(bar.begin(), bar.end(), m.get()) == bar.end()) {
                bar.push_back(m.get());
                break;
            }
    }
    S().bar = bar;
}

// Answers a new handle with a count followed by the IDs, the form SetMenuBar reads. It stores no
// menus, so one disposed of in the meantime is skipped when the list is set again.
MenuBarHandle GetMenuBar()
{
    const auto& bar = S().bar;
    Handle list = NewHandle(static_cast<Size>(2 + 2 * bar.size()));
    if (!list) return nullptr;
    auto* out = reinterpret_cast<UInt8*>(*list);
    endian::WriteBE16(out, static_cast<UInt16>(bar.size()));
    for (std::size_t i = 0; i < bar.size(); ++i) endian::WriteBE16(out + 2 + 2 * i, static_cast<UInt16>(bar[i]->id));
    return list;
}

void HideMenuBar()
{
    if (!S().visible) return;
    S().visible = false;
    S().barShown = true;
    SyncBarArea();
}

void ShowMenuBar()
{
    // `visible` starts true before the bar has been drawn, so barShown has to be tested too, or
    // the first call would do nothing.
    if (S().visible && S().barShown) return;
    S().visible = true;
    S().barShown = true;
    SyncBarArea();
}

Boolean IsMenuBarVisible() { return S().visible; }
SInt16 GetMBarHeight() { return kBarHeight; }

// ---- choosing ----

namespace {
SInt32 MatchKey(CharParameter ch, UInt8 modifiers)
{
    const auto key = static_cast<UInt8>(std::toupper(static_cast<UInt8>(ch)));
    if (!key) return 0;
    auto& bar = S().bar;
    // Goes from the right end of the bar, so the rightmost menu wins when two share a shortcut.
    // Disabled menus and items are passed over, which lets a later match be found. Pop-up menus
    // are not searched.
    for (auto it = bar.rbegin(); it != bar.rend(); ++it) {
        MenuHandle m = *it;
        if (!m->enabled) continue;
        for (std::size_t i = 0; i < m->items.size(); ++i) {
            const auto& item = m->items[i];
            // The modifiers must be equal, so a shortcut with Shift does not answer to the plain
            // key. An item whose key is hMenuCmd has no shortcut to match.
            if (item.key == key && item.key != hMenuCmd && item.modifiers == modifiers && Selectable(m, i)) {
                // The title stays hilited after the return, until the caller clears it with
                // HiliteMenu(0).
                HiliteMenu(m->id);
                return Result(m, static_cast<SInt32>(i));
            }
        }
    }
    return 0;
}
}  // namespace

SInt32 MenuKey(CharParameter ch) { return MatchKey(ch, kMenuNoModifiers); }

UInt32 MenuEvent(const EventRecord* e)
{
    if (!e || (e->what != keyDown && e->what != autoKey) || !(e->modifiers & cmdKey)) return 0;
    UInt8 mods = kMenuNoModifiers;
    if (e->modifiers & shiftKey) mods |= kMenuShiftModifier;
    if (e->modifiers & optionKey) mods |= kMenuOptionModifier;
    if (e->modifiers & controlKey) mods |= kMenuControlModifier;
    // The mask drops the key code: a message of 0x0153 with Command and Shift held looks for 'S'
    // with the Shift modifier.
    return static_cast<UInt32>(MatchKey(static_cast<CharParameter>(e->message & charCodeMask), mods));
}

SInt32 MenuSelect(Point start)
{
    EnsureBar();
    if (!S().visible) return 0;
    // The layout is taken once and must not change while tracking, because `current` points into
    // this vector.
    auto slots = TitleSlots();
    auto slotAt = [&](Point p) -> const TitleSlot* {
        for (const auto& s : slots)
            if (PtInRect(p, &s.rect)) return &s;
        return nullptr;
    };
    const TitleSlot* current = nullptr;
    std::unique_ptr<OpenMenu> open;
    auto openSlot = [&](const TitleSlot* slot) {
        if (slot == current) return;
        // The old menu has to close first and restore its pixels; otherwise the new one would save
        // them as part of the screen under it.
        open.reset();
        current = slot;
        HiliteMenu(slot ? slot->menu->id : 0);
        // The title of a disabled or empty menu is hilited but opens nothing, so a release there
        // chooses nothing.
        if (slot && slot->menu->enabled && !slot->menu->items.empty())
            open = std::make_unique<OpenMenu>(slot->menu, MenuBox(slot->menu, Point{kBarHeight, slot->rect.left}));
        windows::PresentScreen(true);
    };
    auto track = [&](Point p) {
        // Off the titles the current menu stays open, which lets the mouse travel down into it and
        // out at the sides.
        if (const TitleSlot* s = slotAt(p)) openSlot(s);
        if (open) open->Hilite(open->ItemAt(p));
    };
    openSlot(slotAt(start));
    SInt32 result = 0;
    bool sticky = false;
    // While the button is held the menus follow the mouse.
    while (WaitMouseUp()) {
        Point p;
        GetGlobalMouse(&p);
        track(p);
        windows::PresentScreen();
    }
    // Read again after the release, since the mouse may have moved since the last pass and the
    // final position decides.
    Point p;
    GetGlobalMouse(&p);
    track(p);
    if (open && open->Hilited() >= 0) {
        result = Result(current->menu, open->Hilited());
    } else if (current && slotAt(p) == current && open) {
        // Released on the title: the menu stays open until the next click.
        sticky = true;
    }
    if (sticky) {
        EventRecord e;
        for (;;) {
            // Leaves with result still 0, so a key or a request to quit chooses nothing even if an
            // item is hilited.
            if (KeyClosesMenu() || QuitAsked()) break;
            // The second click may be dragged like the first. Its release decides: on an item it
            // is chosen, elsewhere the menu closes without a choice.
            if (GetNextEvent(mDownMask, &e)) {
                while (WaitMouseUp()) {
                    GetGlobalMouse(&p);
                    track(p);
                    windows::PresentScreen();
                }
                GetGlobalMouse(&p);
                track(p);
                if (open && open->Hilited() >= 0) result = Result(current->menu, open->Hilited());
                break;
            }
            GetGlobalMouse(&p);
            track(p);
            // Waits a tick when there is no input, so the open menu does not keep the processor
            // busy.
            events::Pump(true);
        }
        // Removes leftover releases, which the program or the next tracking loop could otherwise
        // take for its own.
        FlushEvents(mUpMask, 0);
    }
    // After a choice the title stays hilited while the program carries out the command; without
    // one it is cleared.
    const MenuID keep = result ? static_cast<MenuID>(result >> 16) : 0;
    open.reset();
    HiliteMenu(keep);
    windows::PresentScreen(true);
    return result;
}

SInt32 PopUpMenuSelect(MenuHandle m, SInt16 top, SInt16 left, SInt16 popUpItem)
{
    // An empty anchor means that the menu closes at the first release and does not stay open for a
    // second click.
    return menus::PopUpMenuSelectFrom(m, top, left, popUpItem, Rect{});
}

namespace menus {

SInt32 PopUpMenuSelectFrom(MenuHandle m, SInt16 top, SInt16 left, SInt16 popUpItem, const Rect& anchor)
{
    if (!m || m->items.empty()) return 0;
    CalcMenuSize(m);
    // Adds up the frame row and the items above the current one, so that the current item lands at
    // `top`. With an item and a separator above item 3, the offset is 1 + 18 + 8 = 27; for a top
    // of 200 the menu starts at 173.
    SInt16 offset = 1;
    for (SInt16 i = 1; i < popUpItem && i <= static_cast<SInt16>(m->items.size()); ++i)
        offset = static_cast<SInt16>(offset + ItemHeight(m->items[static_cast<std::size_t>(i - 1)]));
    // A menu taller than the screen starts scrolled so the current item is under the mouse.
    const SInt16 wantedTop = static_cast<SInt16>(top - offset);
    Rect box = MenuBox(m, Point{wantedTop, left});
    // If the menu was wanted at -100 and had to start at 0, the 100 pixels cut off above become
    // the starting scroll. For a menu that fits, the constructor clamps this to 0.
    const SInt16 scroll = static_cast<SInt16>(std::max(0, box.top - wantedTop));
    OpenMenu open(m, box, scroll);
    // The hook just adds up the steps while events are pumped; the drawing happens in `follow`,
    // outside the hook.
    SInt32 wheel = 0;
    events::RawHook keep = events::WheelHook();
    events::SetWheelHook([&wheel](const toolbox::RawEvent& raw) {
        wheel += raw.wheelY;
        return true;
    });
    // Puts the former hook back on every way out. The temporary hook refers to the local `wheel`
    // and must not outlive this function.
    struct Restore {
        events::RawHook& hook;
        ~Restore() { events::SetWheelHook(std::move(hook)); }
    } restore{keep};
    windows::PresentScreen(true);
    Point p;
    const auto follow = [&] {
        GetGlobalMouse(&p);
        if (wheel) {
            open.Wheel(wheel, p);
            wheel = 0;
        }
        open.Track(p);
        windows::PresentScreen();
    };
    while (WaitMouseUp()) follow();
    GetGlobalMouse(&p);
    // Uses Hilite and not Track, because Track on an arrow would scroll once more after the
    // release.
    open.Hilite(open.ItemAt(p));
    if (open.Hilited() < 0 && !EmptyRect(&anchor) && PtInRect(p, &anchor)) {
        // Released on what opened it: the menu stays open until the next click; a click
        // outside it or Escape closes it with nothing chosen.
        EventRecord e;
        for (;;) {
            if (KeyClosesMenu() || QuitAsked()) {
                // Clears the hilite because the return value is built from it, and an item left
                // hilited would count as chosen.
                open.Hilite(-1);
                break;
            }
            if (GetNextEvent(mDownMask, &e)) {
                while (WaitMouseUp()) follow();
                GetGlobalMouse(&p);
                open.Hilite(open.ItemAt(p));
                break;
            }
            follow();
            events::Pump(true);
        }
        // Drops releases left over from the clicks handled here, so they do not reach the program.
        FlushEvents(mUpMask, 0);
    }
    return Result(m, open.Hilited());
}

Rect MenuBarRect() { return S().visible ? Rect{0, 0, kBarHeight, windows::ScreenPort()->portRect.right} : Rect{}; }

// Frees the menu records, so handles given out before are no longer valid. It neither redraws nor
// informs the Window Manager; with barShown false, the next EnsureBar does both.
void Reset()
{
    auto& s = S();
    s.bar.clear();
    s.popups.clear();
    s.all.clear();
    s.hilited = 0;
    s.visible = true;
    s.barShown = false;
}

}  // namespace menus
