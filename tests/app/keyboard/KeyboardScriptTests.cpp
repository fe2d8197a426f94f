// The keyboard in the address book's card mode as a user meets it, played as event scripts
// through whole runs of the program on the headless screen: the editing shortcuts act on the
// selection they find, and a menu opened by a click gives way to a key and to the window's
// close. The records are read back from the file.

#include "tests/app/startup/StartupHarness.h"

#include <cstdlib>

#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "app/CApplication.h"
#include "platform/core/Ticks.h"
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

}  // namespace
