// The keyboard in the address book's card mode as a user meets it, played as event scripts
// through whole runs of the program on the headless screen: the editing shortcuts act on the
// selection they find, a menu opened by a click gives way to a key and to the window's close,
// and Undo and Redo each have their item and shortcut. The records are read back from the file.

#include "tests/app/startup/StartupHarness.h"

#include <cstdlib>
#include <tuple>

#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "app/CApplication.h"
#include "platform/core/Ticks.h"
#include "platform/framework/LPeriodical.h"
#include "platform/toolbox/Menus.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

// Places on the 1024 x 768 screen: the main window's content starts at (192, 109).
constexpr int kLeft = 192, kTop = 109;
// The middle of a field of the card form by its row (78 + 28 * row).
std::string Field(int row)
{
    return std::to_string(kLeft + 130) + " " + std::to_string(kTop + 78 + 28 * row + 11);
}
std::string ClickField(int row) { return "click " + Field(row) + "\n"; }
enum Row { kName = 1, kAddress1 = 4, kAddress2 = 5, kCompany = 6, kDepartment = 7 };

const std::string kOpenBook = "wait 90\nclick 286 306\nwait 30\n";
// Quit, and save the book and the card shown when asked.
const std::string kQuit = "wait 10\nkey q cmd\nwait 10\nkey return\nwait 10\nkey return\nwait 10\n";

class KeyboardScript : public StartupHarness {
protected:
    void SetUp() override
    {
        setenv("XDG_DATA_HOME", mData.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", mConfig.path().c_str(), 1);
        StartupHarness::SetUp();
    }
    void TearDown() override
    {
        StartupHarness::TearDown();
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }
    // Plays the script through a whole run of the program; the ticks the run took.
    UInt32 Play(const std::string& script)
    {
        Script(script);
        const UInt32 start = TickCount();
        CApplication app;
        app.Run();
        return TickCount() - start;
    }
    // The first record of the book as it was saved.
    SAddressData Saved()
    {
        CAddressDoc doc;
        FSSpec spec;
        EXPECT_EQ(CAddressFile::MakeSpec(spec), noErr);
        CAddressFile::Load(doc, spec);
        SAddressData r;
        EXPECT_EQ(doc.GetDataCount(), 1);
        if (doc.GetDataCount() > 0) doc.GetDataUnSorted(0, r);
        return r;
    }
    static std::string FieldOf(const SAddressData& r, SInt16 field)
    {
        return std::string(reinterpret_cast<const char*>(r.Field(field) + 1), r.Field(field)[0]);
    }

    testing_support::TempDir mData, mConfig;
};

// No pause between the keys: each shortcut finds the commands as the keys before it left them.
TEST_F(KeyboardScript, CutCopyAndPasteFromTheKeyboardActOnTheSelectionTheyFind)
{
    std::string s = kOpenBook + ClickField(kName) + "type \"Yamada\"\n";
    s += ClickField(kAddress1) + "type \"abc\"\nkey a cmd\nkey c cmd\n" + ClickField(kAddress2) + "key v cmd\n";
    s += ClickField(kCompany) + "type \"xyz\"\nkey a cmd\nkey x cmd\n" + ClickField(kDepartment) + "key v cmd\n";
    s += kQuit;
    Play(s);

    const SAddressData r = Saved();
    EXPECT_EQ(FieldOf(r, kAddrName), "Yamada");
    EXPECT_EQ(FieldOf(r, kAddrAddress1), "abc");
    EXPECT_EQ(FieldOf(r, kAddrAddress2), "abc") << "Ctrl+V after Ctrl+A, Ctrl+C";
    EXPECT_EQ(FieldOf(r, kAddrCompany), "") << "Ctrl+X after Ctrl+A";
    EXPECT_EQ(FieldOf(r, kAddrDepartment), "xyz");
}


// The 編集 menu's title in the menu bar.
const std::string kEditMenuTitle = "168 9";

// Should the menu miss what closes it, a click outside it ends the case after a while; the runs
// must end well before that.
const std::string kGuard = "wait 300\nclick 900 700\n" + kQuit;

// What closes the menu: the script after the name field is clicked, and the name the book keeps.
struct MenuCloser {
    const char* what;
    std::string script;
    const char* name;
};

class MenuOpenedByAClick : public KeyboardScript, public ::testing::WithParamInterface<MenuCloser> {};

TEST_P(MenuOpenedByAClick, ClosesAndTheProgramGoesOn)
{
    EXPECT_LT(Play(kOpenBook + ClickField(kName) + GetParam().script + kGuard), 300u) << "the menu stayed open";
    EXPECT_EQ(FieldOf(Saved(), kAddrName), GetParam().name);
}

const std::string kOpenMenu = "click " + kEditMenuTitle + "\nwait 5\n";
const std::string kAnswer = "wait 10\nkey return\nwait 10\nkey return\nwait 10\n";

INSTANTIATE_TEST_SUITE_P(
    Keyboard, MenuOpenedByAClick,
    ::testing::Values(
        // Escape closes the menu and is taken; the typing after it reaches the field.
        MenuCloser{"Escape", kOpenMenu + "key escape\nwait 5\ntype \"Yamada\"\n" + kQuit, "Yamada"},
        // The window closed: the menu closes and the program quits, saving the book.
        MenuCloser{"Close", "type \"Sato\"\n" + kOpenMenu + "quit\n" + kAnswer, "Sato"},
        // A shortcut closes the menu and then acts: Ctrl+Q quits.
        MenuCloser{"CtrlQ", "type \"Ito\"\n" + kOpenMenu + "key q cmd\n" + kAnswer, "Ito"}),
    [](const ::testing::TestParamInfo<MenuCloser>& info) { return std::string(info.param.what); });


constexpr MenuID kEditMenu = 130;

// The texts and states of the 編集 menu's Undo and Redo items, noted each time they change.
class UndoItemsRecorder : public LPeriodical {
public:
    using State = std::tuple<std::string, bool, std::string, bool>;
    UndoItemsRecorder() { StartRepeating(); }
    void SpendTime(const EventRecord&) override
    {
        MenuHandle menu = GetMenuHandle(kEditMenu);
        if (menu == nullptr) return;
        const State now{Text(menu, 1), IsMenuItemEnabled(menu, 1) != 0, Text(menu, 2), IsMenuItemEnabled(menu, 2) != 0};
        if (states.empty() || states.back() != now) states.push_back(now);
    }
    std::vector<State> states;

private:
    static std::string Text(MenuHandle m, SInt16 item)
    {
        Str255 t;
        GetMenuItemText(m, item, t);
        return std::string(reinterpret_cast<const char*>(t + 1), t[0]);
    }
};

TEST_F(KeyboardScript, UndoAndRedoEachHaveTheirItemAndTheirShortcut)
{
    UndoItemsRecorder items;
    std::string s = kOpenBook + ClickField(kName) + "type \"Yamada\"\n";
    // Typed text undone; Undo again does nothing more; Redo brings it back.
    s += ClickField(kAddress1) + "type \"abc\"\nwait 5\nkey z cmd\nwait 5\nkey z cmd\nwait 5\nkey y cmd\nwait 5\n";
    // A confirmed composition undone and redone; a second Redo has nothing to do.
    s += ClickField(kAddress2) + "compose \"まるのうち\"\ncommit \"丸の内\"\nwait 5\nkey z cmd\nwait 5\n";
    s += "key y cmd\nwait 5\nkey y cmd\nwait 5\n";
    // Undone and left so.
    s += ClickField(kCompany) + "type \"xyz\"\nwait 5\nkey z cmd\nwait 5\n";
    s += kQuit;
    Play(s);

    const SAddressData r = Saved();
    EXPECT_EQ(FieldOf(r, kAddrAddress1), "abc");
    EXPECT_EQ(FieldOf(r, kAddrAddress2), SJ("丸の内"));
    EXPECT_EQ(FieldOf(r, kAddrCompany), "");
    // The items never share a name: what can be undone is named on 取り消す, what can be done
    // again on やり直す, and an item with nothing to do says so and is off.
    const UndoItemsRecorder::State typed{SJ("取り消す"), true, SJ("やり直しできません"), false};
    const UndoItemsRecorder::State undone{SJ("取り消しできません"), false, SJ("やり直す"), true};
    std::vector<UndoItemsRecorder::State> seen;
    for (const auto& state : items.states)
        if (state == typed || state == undone) seen.push_back(state);
        else if (std::get<1>(state) || std::get<3>(state)) ADD_FAILURE() << std::get<0>(state) << " / " << std::get<2>(state);
    const std::vector<UndoItemsRecorder::State> expected = {typed, undone, typed, undone, typed, undone};
    EXPECT_EQ(seen, expected);
}

}  // namespace
