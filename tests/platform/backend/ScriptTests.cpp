/*
 * Checks event scripts from text to delivered input. Parsing is tested on its own: a line becomes
 * steps that hold an input event, a wait or a screenshot, or it gives an error with a line number.
 * The Player tests then run scripts on a headless screen, where Pump hands out input and Wait
 * moves a manual clock. The last tests cover the command-line options and a start that fails
 * because of its script. Clock and probes are shared by the whole process, so tests that change
 * them put them back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend/headless/EventScript.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/PNGFile.h"
#include "platform/backend/Platform.h"
#include "platform/core/Ticks.h"
#include "platform/toolbox/Events.h"
#include "tests/support/TestSupport.h"

using headless::ScriptError;
using headless::ScriptStep;
using toolbox::RawEvent;

namespace {

// A parse error fails the test with its line and message, but the steps are still returned.
// Callers that index the result rely on the text being good.
std::vector<ScriptStep> Parse(const std::string& text)
{
    std::vector<ScriptStep> steps;
    ScriptError e;
    EXPECT_TRUE(headless::ParseEventScript(text, &steps, &e)) << e.line << ": " << e.message;
    return steps;
}

TEST(EventScript, CommandsExpandToInputSteps)
{
    // One line may give several events. With steps 2, a drag is a move to the start, the press,
    // two moves and the release, five in all. A tab inside typed text becomes a key press and
    // release, which splits "a\tb" into two text inputs around it.
    struct Case {
        const char* line;
        std::vector<RawEvent::Kind> kinds;
    } cases[] = {
        {"move 1 2", {RawEvent::MouseMove}},
        {"click 1 2", {RawEvent::MouseDown, RawEvent::MouseUp}},
        {"click 1 2 count 2", {RawEvent::MouseDown, RawEvent::MouseUp, RawEvent::MouseDown, RawEvent::MouseUp}},
        {"drag 0 0 10 10 steps 2", {RawEvent::MouseMove, RawEvent::MouseDown, RawEvent::MouseMove, RawEvent::MouseMove, RawEvent::MouseUp}},
        {"type \"a\\tb\"", {RawEvent::TextInput, RawEvent::KeyDown, RawEvent::KeyUp, RawEvent::TextInput}},
        {"key q cmd", {RawEvent::KeyDown, RawEvent::KeyUp}},
        {"keydown escape", {RawEvent::KeyDown}},
        {"compose \"かな\" cursor 2 length 2", {RawEvent::TextEditing}},
        {"commit \"仮名\"", {RawEvent::TextInput}},
        {"cancel", {RawEvent::TextEditing}},
        {"wheel 0 -3 5 5", {RawEvent::Wheel}},
        {"quit   # closes the window", {RawEvent::Quit}},
        {"# only a comment", {}},
    };
    for (const auto& c : cases) {
        auto steps = Parse(c.line);
        std::vector<RawEvent::Kind> kinds;
        for (const auto& s : steps) kinds.push_back(s.event.kind);
        EXPECT_EQ(kinds, c.kinds) << c.line;
    }
    // The modifiers belong to the step while the character belongs to the event inside it, so they
    // are checked in different places.
    auto key = Parse("key z cmd shift");
    EXPECT_EQ(key[0].modifiers, cmdKey | shiftKey);
    EXPECT_EQ(key[0].event.charCode, 'z');
    auto wait = Parse("wait 12\nscreenshot a.png");
    EXPECT_EQ(wait[0].kind, ScriptStep::Wait);
    EXPECT_EQ(wait[0].ticks, 12u);
    EXPECT_EQ(wait[1].path, "a.png");
}

// Every printable character has a key: letters and digits their US-layout key code, the rest
// (punctuation off the table) code 0, and none reads past the layout.
TEST(EventScript, EveryPrintableCharacterHasAKey)
{
    // Code 0 has two meanings here: it is the key of 'a' and 'A', and also the answer for
    // characters off the table.
    const struct {
        char c;
        UInt8 keyCode;
    } cases[] = {{'a', 0x00}, {'A', 0x00}, {'x', 0x07}, {'1', 0x12}, {'.', 0x2F}, {' ', 0x31}, {'!', 0}, {'~', 0}};
    for (const auto& c : cases) {
        // The key code starts at 0xFF so that an expected 0 must really have been written by the
        // call.
        UInt8 charCode = 0, keyCode = 0xFF;
        ASSERT_TRUE(headless::LookUpKey(std::string(1, c.c), &charCode, &keyCode)) << c.c;
        EXPECT_EQ(keyCode, c.keyCode) << c.c;
    }
    for (int ch = 0x20; ch < 0x7F; ++ch) {
        UInt8 charCode = 0, keyCode = 0;
        EXPECT_TRUE(headless::LookUpKey(std::string(1, static_cast<char>(ch)), &charCode, &keyCode)) << ch;
    }
}

TEST(EventScript, ErrorsNameTheLine)
{
    struct Case {
        const char* text;
        SInt32 line;
    } cases[] = {
        {"move 1", 1},
        {"move 1 2\nclick x y", 2},
        {"type abc", 1},
        {"type \"open", 1},
        {"key nosuchkey", 1},
        {"key shift", 1},  // a modifier alone is held with keydown
        {"wait -1", 1},
        {"click 1 2 count 9", 1},
        {"move 99999 1", 1},
        {"\n\nfly 1 2", 3},
        {"drag 0 0 1 1 steps 0", 1},
        {"waitfor printed", 1},
        {"waitfor window Title", 1},  // the title is quoted
        {"waitfor printed 2 timeout", 1},
        {"waitfor printed 2 soon", 1},
        {"waitfor nothing 2", 1},
    };
    for (const auto& c : cases) {
        // Steps and error are fresh for each case, so a line number left by the case before cannot
        // pass for this one.
        std::vector<ScriptStep> steps;
        ScriptError e;
        EXPECT_FALSE(headless::ParseEventScript(c.text, &steps, &e)) << c.text;
        EXPECT_EQ(e.line, c.line) << c.text;
        EXPECT_FALSE(e.message.empty());
    }
}

// Runs each test on a clock that starts at 0 and moves only when told to, so waits can be checked
// to the exact tick. The real clock comes back afterwards for the other tests.
class Player : public ::testing::Test {
protected:
    void SetUp() override { ticks::UseManualClock(0); }
    void TearDown() override { ticks::UseRealClock(); }
    headless::HeadlessBackend screen{Point{240, 320}};
};

TEST_F(Player, OneInputAPumpAndWaitsHoldTheScript)
{
    // Holding shift gives no event of its own. It only marks the input that follows, so the first
    // pump already delivers the click's press.
    ASSERT_TRUE(screen.RunScriptText("keydown shift\nclick 5 6\nwait 10\nmove 7 8\n", nullptr));
    std::vector<RawEvent> out;
    // Pump adds to the vector without clearing it, so the sizes checked below are running totals.
    screen.Pump(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, RawEvent::MouseDown);
    EXPECT_EQ(out[0].modifiers, shiftKey);
    screen.Pump(out);
    ASSERT_EQ(out.size(), 2u);
    // The script now stands at its wait. Pumping does not move the manual clock, so two more pumps
    // bring nothing.
    screen.Pump(out);
    screen.Pump(out);
    EXPECT_EQ(out.size(), 2u);  // waiting
    screen.Wait(60);
    EXPECT_EQ(TickCount(), 10u);  // the wait ends when the script's wait does
    screen.Pump(out);
    ASSERT_EQ(out.size(), 3u);
    // The script gives x before y but a Point holds the vertical part first, so "move 7 8" arrives
    // as {8, 7}.
    EXPECT_EQ(out[2].where, (Point{8, 7}));
    EXPECT_TRUE(screen.Exhausted());
}

TEST_F(Player, WaitForHoldsTheScriptUntilItsConditionOrItsTimeout)
{
    // The probe reads this local by reference, so it must be removed before the test returns.
    SInt32 printed = 0;
    toolbox::SetScriptProbe("printed", [&printed] { return printed; });
    ASSERT_TRUE(screen.RunScriptText("waitfor printed 2\nkey escape\nwaitfor printed 9 timeout 30\nkey a\n", nullptr));
    std::vector<RawEvent> out;
    // The probe answers 0 at this pump and 1 at the next, both short of the 2 asked for, so the
    // escape key stays back.
    screen.Pump(out);
    printed = 1;
    screen.Pump(out);
    EXPECT_TRUE(out.empty());
    screen.Wait(600);
    EXPECT_EQ(TickCount(), 600u) << "a condition is not a time: the back end waits as long as asked";
    printed = 2;
    screen.Pump(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].charCode, kEscapeCharCode);
    screen.Pump(out);  // the key's release
    screen.Pump(out);
    EXPECT_EQ(out.size(), 2u);
    // Never met: the script goes on after the timeout.
    screen.Wait(60);
    // The second waitfor was reached at tick 600 with a timeout of 30. The 60 ticks just waited
    // cover that, although the probe still answers 2 and not 9.
    screen.Pump(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].charCode, 'a');
    toolbox::SetScriptProbe("printed", nullptr);
}

TEST_F(Player, ScreenshotWritesThePresentedScreen)
{
    testing_support::TempDir dir;
    std::vector<UInt8> pixels(320 * 240 * 4, 0xFF);
    // Pixels are four bytes with red at offset 1. Column 20 of row 10 is pixel 3220, so its red is
    // byte 12881. Its right-hand neighbour stays 0xFF, which would show up a picture shifted by a
    // pixel.
    pixels[(10 * 320 + 20) * 4 + 1] = 0x12;  // one pixel's red
    screen.Present({pixels.data(), 320 * 4, 320, 240}, Rect{0, 0, 240, 320});
    screen.SetScreenshotFolder(dir.path());
    bool ended = false;
    screen.OnExhausted([&] { ended = true; });
    ASSERT_TRUE(screen.RunScriptText("screenshot shot.png\nscreenshot /nonexistent-dir/x.png\n", nullptr));
    std::vector<RawEvent> out;
    // Screenshots are not input, so this one pump carries out both and reaches the end of the
    // script. The one that fails is listed by its path and does not stop the script from ending.
    screen.Pump(out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(ended);
    EXPECT_EQ(screen.FailedScreenshots(), std::vector<std::string>{"/nonexistent-dir/x.png"});
    std::vector<UInt8> back;
    SInt32 w = 0, h = 0;
    ASSERT_TRUE(headless::ReadPNG(dir / "shot.png", &back, &w, &h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_EQ(back[(10 * 320 + 20) * 4 + 1], 0x12);
    EXPECT_EQ(back[(10 * 320 + 21) * 4 + 1], 0xFF);
}

TEST(PlatformOptions, ParsesOptionsAndLeavesDocuments)
{
    // Everything after the bare "--" is taken as a file name, even when it starts with dashes.
    const char* argv[] = {"prog", "--backend=headless", "--screen=800x600", "card.qmcd", "--", "--odd-name"};
    backend::Options o;
    std::string err;
    ASSERT_TRUE(backend::ParseOptions(6, argv, &o, &err)) << err;
    EXPECT_EQ(o.kind, "headless");
    EXPECT_EQ(o.screen, (Point{600, 800}));
    EXPECT_EQ(o.files, (std::vector<std::string>{"card.qmcd", "--odd-name"}));
    testing_support::TempDir dir;
    const std::string file = dir / "file.txt";
    std::fclose(std::fopen(file.c_str(), "w"));
    const std::string locked = dir / "locked";
    ::mkdir(locked.c_str(), 0500);
    const std::string missing = "--screenshot-dir=" + (dir / "missing");
    const std::string notFolder = "--screenshot-dir=" + file;
    const std::string readOnly = "--screenshot-dir=" + locked;
    // The smallest screen taken is 640x480: one pixel less either way is refused here, and the
    // exact size is accepted further down.
    std::vector<std::string> bad = {"--backend=x11", "--screen=10x10", "--screen=639x480", "--screen=640x479",
                                    "--screen=axb", "--frobnicate", "--script=", missing, notFolder};
    // Root may write anywhere.
    if (::geteuid() != 0) bad.push_back(readOnly);
    for (const auto& b : bad) {
        const char* a[] = {"prog", b.c_str()};
        backend::Options o2;
        // The string is shared by all the cases, so it is emptied first; otherwise an old message
        // would hide a missing one.
        err.clear();
        EXPECT_FALSE(backend::ParseOptions(2, a, &o2, &err)) << b;
        EXPECT_FALSE(err.empty()) << b;
    }
    const std::string good = "--screenshot-dir=" + dir.path();
    const char* fine[] = {"prog", "--screen=640x480", good.c_str(), "--help", "--version"};
    backend::Options o3;
    ASSERT_TRUE(backend::ParseOptions(5, fine, &o3, &err)) << err;
    EXPECT_EQ(o3.screen, (Point{480, 640}));
    EXPECT_EQ(o3.screenshotDir, dir.path());
    EXPECT_TRUE(o3.help);
    EXPECT_TRUE(o3.version);
    EXPECT_NE(backend::OptionsHelp().find("--screenshot-dir=DIR"), std::string::npos);
    ::chmod(locked.c_str(), 0700);
}

// The script is read while the platform starts, so a bad one gives no platform at all and a
// message for the caller to print.
TEST(PlatformOptions, BadScriptIsReportedWithItsLine)
{
    testing_support::TempDir dir;
    const std::string path = dir / "bad.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("move 1 2\nclick\njump\n", f);
    std::fclose(f);
    backend::Options o;
    o.script = path;
    std::string err;
    EXPECT_EQ(backend::Platform::Start(o, &err), nullptr);
    EXPECT_NE(err.find(":3:"), std::string::npos) << err;
}

}  // namespace
