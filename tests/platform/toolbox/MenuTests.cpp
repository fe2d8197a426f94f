#include <gtest/gtest.h>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/resources/Resources.h"
#include "tests/platform/toolbox/Harness.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

// 'MENU' bytes: items of (text, key, mark); enable flags as given.
std::string MenuBytes(SInt16 id, const std::string& title, UInt32 flags,
                      const std::vector<std::tuple<std::string, char, UInt8>>& items)
{
    std::string b(14, '\0');
    endian::WriteBE16(reinterpret_cast<UInt8*>(&b[0]), static_cast<UInt16>(id));
    endian::WriteBE32(reinterpret_cast<UInt8*>(&b[10]), flags);
    b += static_cast<char>(title.size());
    b += title;
    for (const auto& [text, key, mark] : items) {
        b += static_cast<char>(text.size());
        b += text;
        b += '\0';
        b += key;
        b += static_cast<char>(mark);
        b += '\0';
    }
    b += '\0';
    return b;
}

class MenuTest : public toolbox_test::ResourceTest {
protected:
    // A File menu with Open (Ctrl+O), a disabled Close (Ctrl+W), a separator and Quit (Ctrl+Q).
    MenuHandle FileMenu()
    {
        Add('MENU', 129, MenuBytes(129, SJ("ファイル"), 0xFFFFFFFF & ~(1u << 2),
                                   {{SJ("開く"), 'O', 0}, {"Close", 'W', 0}, {"-", 0, 0}, {"Quit", 'q', checkMark}}));
        MenuHandle m = GetMenu(129);
        InsertMenu(m, 0);
        DrawMenuBar();
        return m;
    }
};

TEST_F(MenuTest, MenuResourceGivesItemsKeysMarksAndEnabling)
{
    MenuHandle m = FileMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetMenuID(m), 129);
    EXPECT_EQ(CountMenuItems(m), 4);
    Str255 text;
    GetMenuItemText(m, 1, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), SJ("開く"));
    EXPECT_TRUE(IsMenuItemEnabled(m, 1));
    EXPECT_FALSE(IsMenuItemEnabled(m, 2));
    EXPECT_TRUE(IsSeparatorItem(m, 3));
    EXPECT_FALSE(IsMenuItemEnabled(m, 3));
    CharParameter c;
    GetItemCmd(m, 4, &c);
    EXPECT_EQ(c, 'Q');  // key equivalents match either case
    GetItemMark(m, 4, &c);
    EXPECT_EQ(c, checkMark);
}

TEST_F(MenuTest, TruncatedOrMissingMenuResourcesAreSafe)
{
    std::string whole = MenuBytes(130, "Edit", 0xFFFFFFFF, {{"Undo", 'Z', 0}, {"Cut", 'X', 0}});
    Add('MENU', 130, whole.substr(0, whole.size() - 6));  // the last item cut short
    Add('MENU', 131, whole.substr(0, 10));
    MenuHandle m = GetMenu(130);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(CountMenuItems(m), 1);
    EXPECT_EQ(GetMenu(131), nullptr);
    EXPECT_EQ(GetMenu(999), nullptr);
}

TEST_F(MenuTest, CommandShortcutFromTheKeyboardSelectsItsItemOnlyWithItsModifiers)
{
    // Save Ctrl+S and Save As Shift+Ctrl+S, the Shift from the 'xmnu' beside the menu.
    Add('MENU', 129, MenuBytes(129, "File", 0xFFFFFFFF & ~(1u << 2),
                               {{"Open", 'O', 0}, {"Close", 'W', 0}, {"Save", 'S', 0}, {"Save As", 'S', 0}, {"Quit", 'Q', 0}}));
    Add('xmnu', 129, std::string("\0\2\0\4\1\0\0\x63\1\0", 10));  // item 99 is not there
    MenuHandle m = GetMenu(129);
    ASSERT_NE(m, nullptr);
    InsertMenu(m, 0);
    UInt8 mods = 0xFF;
    EXPECT_EQ(GetMenuItemModifiers(m, 4, &mods), noErr);
    EXPECT_EQ(mods, kMenuShiftModifier);
    EXPECT_EQ(GetMenuItemModifiers(m, 3, &mods), noErr);
    EXPECT_EQ(mods, kMenuNoModifiers);
    EXPECT_EQ(SetMenuItemModifiers(m, 9, kMenuShiftModifier), -5620);
    // The wider "Shift+Ctrl+S" widens the menu's shortcut column.
    CalcMenuSize(m);
    const SInt16 wide = GetMenuWidth(m);
    SetMenuItemModifiers(m, 4, kMenuNoModifiers);
    CalcMenuSize(m);
    EXPECT_GT(wide, GetMenuWidth(m));
    SetMenuItemModifiers(m, 4, kMenuShiftModifier);

    struct Case {
        const char* keys;
        SInt32 item;  // 0: nothing
    } cases[] = {
        {"key s cmd", 3},
        {"key s cmd shift", 4},
        {"key S cmd shift", 4},        // upper or lower case, the same key
        {"key s cmd caps", 3},         // Caps Lock is no modifier
        {"key q cmd", 5},
        {"key q cmd shift", 0},        // Quit has no Shift shortcut
        {"key s cmd option", 0},
        {"key s shift", 0},            // no Command
        {"key o cmd", 1},
        {"key w cmd", 0},              // disabled
    };
    for (const auto& c : cases) {
        Script(std::string(c.keys) + "\n");
        EventRecord e;
        ASSERT_TRUE(Next(&e, keyDownMask)) << c.keys;
        EXPECT_EQ(static_cast<SInt32>(MenuEvent(&e)), c.item ? (129 << 16) | c.item : 0) << c.keys;
        HiliteMenu(0);
        while (Next(&e, keyUpMask)) {
        }
    }
    EXPECT_EQ(MenuKey('s'), (129 << 16) | 3);  // MenuKey is Command alone
    HiliteMenu(0);
    DisableMenuItem(m, 0);
    EXPECT_EQ(MenuKey('o'), 0);  // nothing from a disabled menu
}

TEST_F(MenuTest, MenuSelectFollowsTheDragAndPutsThePixelsBack)
{
    MenuHandle m = FileMenu();
    WindowPtr w = Doc(20, 60, 300, 300);
    PaintContent(w, RGBColor{0, 0x8000, 0});
    const UInt32 before = ScreenPixel(40, 70);
    // Title at the bar's left; items 18 pixels high below the bar: the first at 21 to 39.
    Script("drag 20 10 40 30 steps 4\n");
    EventRecord e;
    ASSERT_TRUE(Next(&e, mDownMask));
    WindowPtr hit;
    ASSERT_EQ(FindWindow(e.where, &hit), inMenuBar);
    EXPECT_EQ(MenuSelect(e.where), (129 << 16) | 1);
    HiliteMenu(0);
    EXPECT_EQ(ScreenPixel(40, 70), before);
    // Onto the disabled item: nothing.
    Script("drag 20 10 40 48 steps 4\n");
    ASSERT_TRUE(Next(&e, mDownMask));
    EXPECT_EQ(MenuSelect(e.where), 0);
    EXPECT_EQ(ScreenPixel(40, 70), before);
    (void)m;
}

// A menu left open by a click on its title closes with nothing chosen on a key or when the
// program is asked to quit; Escape is taken, another key and the quit stay for the program.
TEST_F(MenuTest, MenuLeftOpenByAClickClosesOnAKeyOrAQuitRequest)
{
    FileMenu();
    struct Case {
        const char* script;
        bool postQuit;
        UInt8 keyLeft;  // the key still queued after the menu closed, 0 none
        bool quitLeft;  // the Quit Application event still queued
    } cases[] = {
        {"click 20 10\nwait 5\nkey escape\n", false, 0, false},
        {"click 20 10\nwait 5\nkey p cmd\n", false, 'p', false},
        {"click 20 10\nwait 5\nkey q cmd\n", false, 'q', false},
        {"click 20 10\nwait 5\nkey x\n", false, 'x', false},
        {"click 20 10\nwait 5\nquit\n", false, 0, true},  // the window closed
        {"click 20 10\n", true, 0, true},                  // a played script ended
    };
    for (const auto& c : cases) {
        // Should the menu miss what closes it, a click outside it ends the case.
        Script(std::string(c.script) + "wait 120\nclick 600 400\n");
        EventRecord e;
        ASSERT_TRUE(Next(&e, mDownMask)) << c.script;
        if (c.postQuit) {
            AppleEvent quit;
            AECreateAppleEvent(kCoreEventClass, kAEQuitApplication, nullptr, kAutoGenerateReturnID, 0, &quit);
            AESend(&quit, nullptr, kAENoReply, kAENormalPriority, 0, nullptr, nullptr);
            AEDisposeDesc(&quit);
        }
        const UInt32 start = TickCount();
        EXPECT_EQ(MenuSelect(e.where), 0) << c.script;
        EXPECT_LT(TickCount() - start, 100u) << c.script << ": the menu stayed open";
        HiliteMenu(0);
        EXPECT_EQ(ae::QuitPending(), c.quitLeft) << c.script;
        EventRecord key;
        const bool left = EventAvail(keyDownMask, &key);
        EXPECT_EQ(left ? static_cast<UInt8>(key.message & charCodeMask) : 0, c.keyLeft) << c.script;
        ae::Reset();
        events::Reset();
    }
}

TEST_F(MenuTest, MetacharactersAndHidingTheBar)
{
    MenuHandle m = NewMenu(200, reinterpret_cast<ConstStr255Param>("\x04" "Edit"));
    AppendMenu(m, reinterpret_cast<ConstStr255Param>("\x1C" "Undo/Z;(Redo;(-;Bold<B;!\x12" "Mark"));
    ASSERT_EQ(CountMenuItems(m), 5);
    CharParameter c;
    GetItemCmd(m, 1, &c);
    EXPECT_EQ(c, 'Z');
    EXPECT_FALSE(IsMenuItemEnabled(m, 2));
    EXPECT_TRUE(IsSeparatorItem(m, 3));
    Style st;
    GetItemStyle(m, 4, &st);
    EXPECT_EQ(st, bold);
    GetItemMark(m, 5, &c);
    EXPECT_EQ(c, checkMark);
    InsertMenu(m, 0);
    DrawMenuBar();
    WindowPtr hit;
    EXPECT_EQ(FindWindow(Point{5, 100}, &hit), inMenuBar);
    WindowPtr w = Doc(10, 25, 200, 200);
    MoveWindow(w, 10, 25, false);
    HideMenuBar();
    EXPECT_FALSE(IsMenuBarVisible());
    EXPECT_EQ(FindWindow(Point{5, 100}, &hit), inDrag);  // the window's title bar shows there now
    EXPECT_EQ(hit, w);
    ShowMenuBar();
    EXPECT_EQ(FindWindow(Point{5, 100}, &hit), inMenuBar);
}

}  // namespace

// A pop-up taller than the 480-pixel screen is cut to it; resting on an edge arrow scrolls a row of
// 18 pixels a tick, as does each wheel step, and the item chosen is the one under the mouse in the scrolled list.
TEST_F(MenuTest, TallPopUpScrollsWhileTheMouseRestsOnAnArrow)
{
    MenuHandle m = NewMenu(140, reinterpret_cast<ConstStr255Param>("\x01P"));
    for (int i = 1; i <= 60; ++i) {
        const std::string text = "Item " + std::to_string(i);
        Str255 p;
        p[0] = static_cast<unsigned char>(text.size());
        std::copy(text.begin(), text.end(), p + 1);
        AppendMenuItemText(m, p);
    }
    const UInt32 before = ScreenPixel(120, 300);
    constexpr int kMaxScroll = 60 * 18 - 478;
    struct Case {
        const char* script;
        SInt32 item;
    };
    const Case cases[] = {
        {"down 120 300\nup 120 300\n", 299 / 18 + 1},                                     // no scroll
        {"move 120 470\ndown\nwait 60\nmove 120 300\nup\n", (299 + kMaxScroll) / 18 + 1},  // to the end
        {"move 120 470\ndown\nwait 60\nmove 120 5\nwait 60\nmove 120 300\nup\n", 299 / 18 + 1},  // and back
        {"move 120 470\ndown\nup\n", 0},                                                  // released on an arrow
        {"move 120 300\ndown\nwheel 0 -3\nwait 2\nup\n", (299 + 3 * 18) / 18 + 1},             // the wheel
        {"move 120 300\ndown\nwheel 0 -3\nwait 2\nwheel 0 5\nwait 2\nup\n", 299 / 18 + 1},     // and not past the top
    };
    for (const auto& c : cases) {
        Script(c.script);
        EventRecord e;
        ASSERT_TRUE(Next(&e, mDownMask)) << c.script;
        EXPECT_EQ(PopUpMenuSelect(m, 100, 100, 1), c.item == 0 ? 0 : (140 << 16) | c.item) << c.script;
        EXPECT_EQ(ScreenPixel(120, 300), before) << c.script;
        FlushEvents(everyEvent, 0);
    }
    DisposeMenu(m);
}
