/*
 * Drives edit fields and a styled text view with synthetic keys and commands, then checks the
 * text, selection, undo, scrap, beeps, scrolling and input method offsets. The fixture puts an
 * undoer on a top commander and makes fields below it, so typing goes straight to a field while
 * Undo and Redo are sent to the top. Text is Shift-JIS, and lengths, limits and selections count
 * bytes, which is why many cases turn on a two-byte character. Clock, event queue, beep count,
 * target and default commander are global, so they are set up and put back around the tests that
 * use them.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/core/MacMemory.h"
#include "platform/core/SysBeep.h"
#include "platform/core/Ticks.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LEditField.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LListener.h"
#include "platform/framework/LTETypingAction.h"
#include "platform/framework/LTextEditView.h"
#include "platform/framework/LUndoer.h"
#include "platform/qd/Fonts.h"
#include "platform/toolbox/ScriptedInputMethod.h"
#include "platform/toolbox/Scrap.h"
#include "platform/toolbox/TextServices.h"
#include "tests/platform/framework/PaneFixture.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

// The offscreen root owns the panes made in it, so a test need not free what Field returns.
class FrameworkTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A manual clock keeps the results from depending on how fast the test runs.
        ticks::UseManualClock(1000);
        events::Reset();
        sysbeep::ResetCount();
        top = std::make_unique<LCommander>();
        // Handed to the commander as an attachment; the fixture keeps the pointer but does not
        // delete it.
        undoer = new LUndoer;
        top->AddAttachment(undoer);
        LCommander::SetTopCommander(top.get());
    }
    void TearDown() override
    {
        // The order matters: the target may be a field, so it is cleared before the panes go, and
        // the panes go before the commander that their fields have as supercommander.
        LCommander::SwitchTarget(nullptr);
        panes.root.reset();
        top.reset();
        LCommander::SetTopCommander(nullptr);
        events::Reset();
        ticks::UseRealClock();
    }

    // Makes a field under the top commander, turns it into the target and leaves the caret behind
    // its text. The text passes through a Pascal string with a one-byte length, so it may have at
    // most 255 bytes.
    LEditField* Field(const std::string& sjis, SInt16 maxChars = 255, UInt8 attributes = editAttr_Box,
                      TEKeyFilterFunc filter = nullptr)
    {
        Str255 text{};
        text[0] = static_cast<UInt8>(sjis.size());
        std::copy(sjis.begin(), sjis.end(), text + 1);
        auto* f = new LEditField(PaneAt(1, 10, 10, 150, 22, panes.root.get()), text, 0, maxChars, attributes, filter,
                                 top.get());
        LCommander::SwitchTarget(f);
        // An offset past the end is pinned to the text length, so the same large value twice gives
        // a caret at the end.
        TESetSelect(kTEMaxLength, kTEMaxLength, f->GetMacTEH());
        return f;
    }
    // Calls the commander directly and bypasses the event queue. The message carries just the
    // character code; the key code bits stay zero.
    static void Key(LCommander* c, UInt8 ch, EventModifiers mods = 0)
    {
        EventRecord e;
        e.what = keyDown;
        e.message = ch;
        e.modifiers = mods;
        c->ProcessKeyPress(e);
    }
    // A two-byte character arrives as two key presses, lead byte first.
    static void Type(LCommander* c, const std::string& sjis)
    {
        for (char ch : sjis) Key(c, static_cast<UInt8>(ch));
    }
    // The text handle has no terminating zero, so the length must come from teLength.
    static std::string Text(const LTETextOwner* f)
    {
        TEHandle te = f->GetMacTEH();
        return std::string(*(**te).hText, static_cast<size_t>((**te).teLength));
    }
    void Undo() { top->ProcessCommand(cmd_Undo); }
    static void Select(const LTETextOwner* f, SInt16 a, SInt16 b) { TESetSelect(a, b, f->GetMacTEH()); }

    OffscreenRoot panes{300, 200};
    std::unique_ptr<LCommander> top;
    LUndoer* undoer = nullptr;
};

TEST_F(FrameworkTextTest, TypingIsUndoneAsOneRunAndRedone)
{
    LEditField* f = Field("X");
    Type(f, "ab" + SJ("山"));
    EXPECT_EQ(Text(f), "Xab" + SJ("山"));
    Key(f, kBackspaceCharCode);  // the run shrinks by the whole character
    EXPECT_EQ(Text(f), "Xab");
    Undo();
    EXPECT_EQ(Text(f), "X");
    EXPECT_EQ((**f->GetMacTEH()).selStart, 1);
    Undo();  // nothing more to undo
    EXPECT_EQ(Text(f), "X");
    // Redo brings back the end state of the run, not its steps: the character that was typed and
    // erased again does not return.
    top->ProcessCommand(LUndoer::cmd_Redo);
    EXPECT_EQ(Text(f), "Xab");
    EXPECT_EQ((**f->GetMacTEH()).selStart, 3);
}

// The typing runs of the undo: what each sequence leaves and what undo restores.
TEST_F(FrameworkTextTest, ErasingCollectsTheReplacedTextInOrder)
{
    struct Case {
        const char* text;
        SInt16 selStart, selEnd;
        const char* keys;  // b backspace, d forward delete, other: typed
        const char* after;
        // Compared with selEnd after the undo. It differs from selStart where the keys erased a
        // selection, which undo selects again.
        SInt16 caretAfterUndo;
    };
    // In the first row the caret goes 5, 4, 2, 0, because the backspaces take one, two and two
    // bytes; undo must put the pieces back in text order, not in the order they were erased. In
    // the last row x goes first and the next backspace takes the b that was there before, so undo
    // has to restore that b and drop the x.
    const Case cases[] = {
        {"山田a", 5, 5, "bbb", "", 5},     // several backspaces before the run, a double-byte one among them
        {"ア山", 0, 0, "dd", "", 0},         // forward deletes collect after the run
        {"aア", 0, 0, "d", "ア", 0},
        {"aア", 1, 1, "d", "a", 1},
        {"ぁぁ", 0, 4, "b", "", 4},          // a selection is what goes; undo selects it again
        {"ぁぁ", 0, 2, "d", "ぁ", 2},
        {"ab", 2, 2, "xyb", "abx", 2},      // typed bytes erased inside the run
        {"ab", 2, 2, "xbb", "a", 2},        // then on past its start
    };
    for (const auto& c : cases) {
        LEditField* f = Field(SJ(c.text));
        Select(f, c.selStart, c.selEnd);
        for (const char* k = c.keys; *k; ++k) {
            // b and d stand for the two erasing keys, so a row cannot type these letters.
            if (*k == 'b') Key(f, kBackspaceCharCode);
            else if (*k == 'd') Key(f, kDeleteCharCode);
            else Key(f, static_cast<UInt8>(*k));
        }
        EXPECT_EQ(Text(f), SJ(c.after)) << c.text << " " << c.keys;
        Undo();
        EXPECT_EQ(Text(f), SJ(c.text)) << c.text << " " << c.keys;
        EXPECT_EQ((**f->GetMacTEH()).selStart, c.selStart) << c.text << " " << c.keys;
        EXPECT_EQ((**f->GetMacTEH()).selEnd, c.caretAfterUndo) << c.text << " " << c.keys;
        // The field is the target and must give that up before it is deleted.
        LCommander::SwitchTarget(nullptr);
        delete f;
    }
}

TEST_F(FrameworkTextTest, AMemoryFailureLosesOnlyTheUndo)
{
    LEditField* f = Field(SJ("山田"));
    Type(f, "a");
    Key(f, kBackspaceCharCode);   // inside the run: nothing to record
    // Armed for the next key alone; the call with 0 after it switches the failure off again.
    memtest::FailAllocationAfter(1);
    Key(f, kBackspaceCharCode);   // the replaced text cannot grow
    memtest::FailAllocationAfter(0);
    EXPECT_EQ(Text(f), SJ("山"));  // the key still took effect
    // The action is dropped as a whole. Kept with part of the replaced text missing, it would
    // restore wrong text on undo.
    EXPECT_EQ(f->GetTypingAction(), nullptr);
    Undo();
    EXPECT_EQ(Text(f), SJ("山"));  // and there is nothing to undo

    memtest::FailAllocationAfter(1);
    Key(f, kBackspaceCharCode);   // no room for a new action at all
    memtest::FailAllocationAfter(0);
    EXPECT_EQ(Text(f), "");
    Type(f, "b");                 // typing goes on with undo again
    Undo();
    EXPECT_EQ(Text(f), "");
}

TEST_F(FrameworkTextTest, TheByteLimitNeverLetsHalfACharacterIn)
{
    const std::string yama = SJ("山");
    // Eight bytes and a two-byte character fill the limit of 10 exactly. The next character is
    // refused as one unit with one beep, and z brings the second.
    LEditField* f = Field("aaaaaaaa", 10);
    Type(f, yama);
    EXPECT_EQ(Text(f), "aaaaaaaa" + yama);
    Type(f, yama);  // no room: refused with one beep
    Key(f, 'z');
    EXPECT_EQ(Text(f), "aaaaaaaa" + yama);
    EXPECT_EQ(sysbeep::Count(), 2);
    Key(f, kLeftArrowCharCode);  // moving works at the limit
    EXPECT_EQ((**f->GetMacTEH()).selStart, 8);

    // One byte is free here. The two-byte character is refused whole, which leaves the place for
    // the single-byte b.
    LEditField* g = Field("aaaaaaaa", 9);
    sysbeep::ResetCount();
    Type(g, yama);
    EXPECT_EQ(Text(g), "aaaaaaaa");
    EXPECT_EQ(sysbeep::Count(), 1);
    Key(g, 'b');
    EXPECT_EQ(Text(g), "aaaaaaaab");
}

TEST_F(FrameworkTextTest, PasteKeepsTheLimitOnACharacterBoundaryAndUndoes)
{
    // Two of the 7 bytes are taken and nothing is selected, so 5 are free for a clip of 6. The cut
    // falls back to 4, and the caret ends at 1 + 4 = 5.
    LEditField* f = Field("ab", 7);
    ZeroScrap();
    const std::string clip = SJ("山田太");
    PutScrap(static_cast<SInt32>(clip.size()), 'TEXT', clip.data());
    Select(f, 1, 1);
    f->ProcessCommand(cmd_Paste);
    EXPECT_EQ(Text(f), "a" + SJ("山田") + "b");  // 5 bytes of room hold two characters
    EXPECT_EQ(sysbeep::Count(), 1);
    EXPECT_EQ((**f->GetMacTEH()).selStart, 5);
    Undo();
    EXPECT_EQ(Text(f), "ab");
    // Cut puts the selection on the scrap and undo brings it back.
    Select(f, 0, 1);
    f->ProcessCommand(cmd_Cut);
    EXPECT_EQ(Text(f), "b");
    Handle h = NewHandle(0);
    SInt32 offset;
    EXPECT_EQ(GetScrap(h, 'TEXT', &offset), 1);
    DisposeHandle(h);
    Undo();
    EXPECT_EQ(Text(f), "ab");
    Boolean enabled = false, mark = false;
    UInt16 ch = 0;
    Str255 name{};
    // With an empty selection there is nothing to copy, while Paste depends on the scrap, which
    // still holds the text that was cut.
    Select(f, 1, 1);
    f->ProcessCommandStatus(cmd_Copy, enabled, mark, ch, name);
    EXPECT_FALSE(enabled);
    f->ProcessCommandStatus(cmd_Paste, enabled, mark, ch, name);
    EXPECT_TRUE(enabled);
}

TEST_F(FrameworkTextTest, KeyFiltersAndTheDescriptor)
{
    LEditField* f = Field("", 255, 0, &UKeyFilters::IntegerField);
    Type(f, "12x3");
    EXPECT_EQ(Text(f), "123");
    EXPECT_EQ(sysbeep::Count(), 1);
    EXPECT_EQ(f->GetValue(), 123);
    // A key with Command goes up the chain untouched.
    Key(f, 'a', cmdKey);
    EXPECT_EQ(Text(f), "123");

    std::string long300;
    for (int i = 0; i < 150; ++i) long300 += SJ("山");
    // The 300 bytes do not fit the Pascal string Field uses, so they are set through TextEdit. The
    // descriptor then stops at 127 whole characters, 254 bytes.
    LEditField* g = Field("", 400);
    TESetText(long300.data(), static_cast<SInt32>(long300.size()), g->GetMacTEH());
    g->SetMaxChars(400);
    Str255 s;
    g->GetDescriptor(s);
    EXPECT_EQ(s[0], 254);  // never more than 255 bytes, never half a character
}

// Keeps all messages in order but only the parameter of the last one.
struct Hearer : LListener {
    void ListenToMessage(MessageT inMessage, void* ioParam) override
    {
        messages.push_back(inMessage);
        param = ioParam;
    }
    std::vector<MessageT> messages;
    void* param = nullptr;
};

TEST_F(FrameworkTextTest, EditTextBroadcastsItsValueMessageAndKeepsPasswordsOffTheScrap)
{
    auto* t = new LEditText(PaneAt(2, 10, 40, 150, 22, panes.root.get()), top.get(), nullptr, 0, 'chgd', 20, 0, nullptr,
                            true);
    Hearer h;
    t->AddListener(&h);
    LCommander::SwitchTarget(t);
    Type(t, "secret");
    EXPECT_EQ(h.messages.size(), 6u);
    EXPECT_EQ(h.messages[0], 'chgd');
    EXPECT_EQ(h.param, t);
    ZeroScrap();
    t->SelectAll();
    t->ProcessCommand(cmd_Copy);
    t->ProcessCommand(cmd_Cut);
    // ZeroScrap emptied the scrap, so a missing type shows that neither command put anything
    // there. The unchanged text shows that Cut did not erase either.
    EXPECT_EQ(GetScrap(nullptr, 'TEXT', nullptr), noTypeErr);
    EXPECT_EQ(Text(t), "secret");
    // The text shows as bullets: six of the same width.
    const SInt16 bulletWidth = static_cast<SInt16>(TEGetPoint(1, t->GetMacTEH()).h - TEGetPoint(0, t->GetMacTEH()).h);
    EXPECT_GT(bulletWidth, 0);
    EXPECT_EQ(TEGetPoint(6, t->GetMacTEH()).h - TEGetPoint(0, t->GetMacTEH()).h, 6 * bulletWidth);
    EXPECT_EQ(TEGetPoint(5, t->GetMacTEH()).h - TEGetPoint(4, t->GetMacTEH()).h, bulletWidth);
    ControlEditTextSelectionRec sel{1, 3};
    t->SetSelection(sel);
    ControlEditTextSelectionRec got;
    t->GetSelection(got);
    EXPECT_EQ(got.selStart, 1);
    EXPECT_EQ(got.selEnd, 3);
}

TEST_F(FrameworkTextTest, FieldsAreReadFromViewData)
{
    FieldBytes b;
    b.S32(7).S16(120).S16(20).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(5).S32(6).S32(0).S32(-1);  // pane
    b.PStr("42").S16(0).S16(4).U8(editAttr_Box).U8(keyFilter_Integer);
    // The stream constructor takes its superview and supercommander from these two defaults, so
    // they must be set before it runs. They are cleared afterwards so that later objects do not
    // pick them up.
    LPane::SetDefaultView(panes.root.get());
    LCommander::SetDefaultCommander(top.get());
    LDataStream stream(b.b.data(), static_cast<SInt32>(b.b.size()));
    auto field = std::make_unique<LEditField>(&stream);
    LPane::SetDefaultView(nullptr);
    LCommander::SetDefaultCommander(nullptr);
    EXPECT_EQ(field->GetPaneID(), 7);
    EXPECT_EQ(field->GetValue(), 42);
    EXPECT_EQ(field->GetMaxChars(), 4);
    EXPECT_TRUE(field->HasBox());
    EXPECT_EQ(field->GetKeyFilter(), &UKeyFilters::IntegerField);
    EXPECT_EQ(field->GetSuperCommander(), top.get());
    LCommander::SwitchTarget(field.get());
    TESetSelect(kTEMaxLength, kTEMaxLength, field->GetMacTEH());
    Type(field.get(), "123");
    // The limit of 4 leaves room for two more digits: 42 becomes 4212 and the 3 is refused.
    EXPECT_EQ(field->GetValue(), 4212);
    // The unique_ptr deletes the field at the end of this test, before TearDown clears the target.
    LCommander::SwitchTarget(nullptr);
}

TEST_F(FrameworkTextTest, TextEditViewGrowsScrollsAndUndoesStyledTyping)
{
    SViewInfo vi;
    vi.imageSize = {100, 40};
    vi.scrollUnit = {1, 1};
    auto* v = new LTextEditView(PaneAt(3, 10, 10, 100, 40, panes.root.get()), vi,
                                textAttr_MultiStyle | textAttr_Editable | textAttr_Selectable | textAttr_WordWrap |
                                    textAttr_AutoScroll,
                                0, top.get());
    LCommander::SwitchTarget(v);
    // The line height is asked from TextEdit, so the expected image heights hold for whatever font
    // is in use.
    const SInt16 lh = [&] {
        SInt16 h = 0;
        TEGetStyle(0, nullptr, &h, nullptr, v->GetMacTEH());
        return h;
    }();
    Type(v, "a\rb\rc\rd\re");
    EXPECT_EQ(Text(v), "a\rb\rc\rd\re");  // Return is text here
    SDimension32 image;
    v->GetImageSize(image);
    EXPECT_EQ(image.height, 5 * lh);
    SPoint32 pos;
    v->GetScrollPosition(pos);
    EXPECT_GT(pos.v, 0);  // the caret on the last line was brought into the frame
    // Offset 9 is the end of the text. Its position less the scroll offset must lie within the 40
    // pixels of the frame.
    EXPECT_LE(TEGetPoint(9, v->GetMacTEH()).v - pos.v, 40);
    Undo();
    EXPECT_EQ(Text(v), "");
    v->GetImageSize(image);
    // Empty text still takes up one line.
    EXPECT_EQ(image.height, lh);

    // Undo of erased styled text brings its style back.
    const std::string t = "abcd";
    v->SetTextPtr(t.data(), 4);
    Select(v, 1, 3);
    TextStyle big{};
    big.tsSize = 24;
    TESetStyle(doSize, &big, true, v->GetMacTEH());
    Select(v, 3, 3);
    // Both erased characters have the big size. After the undo, offset 2 must be 24 again and
    // offset 0 must not, so the style comes back on its own range alone.
    Key(v, kBackspaceCharCode);
    Key(v, kBackspaceCharCode);
    EXPECT_EQ(Text(v), "ad");
    Undo();
    EXPECT_EQ(Text(v), "abcd");
    TextStyle st;
    TEGetStyle(2, &st, nullptr, nullptr, v->GetMacTEH());
    EXPECT_EQ(st.tsSize, 24);
    TEGetStyle(0, &st, nullptr, nullptr, v->GetMacTEH());
    EXPECT_NE(st.tsSize, 24);

    // A view that is not editable passes keys up.
    v->SetAttributes(textAttr_Selectable);
    Key(v, 'x');
    EXPECT_EQ(Text(v), "abcd");
}

// The owner's hooks, recording the post-update calls.
std::vector<std::array<SInt32, 5>> gPosts;
// A plain function with no state of its own, so it records into the global list, which the test
// clears before composing.
void PostHook(TEHandle, SInt32 fix, SInt32 ia, SInt32 ib, SInt32 pa, SInt32 pb, RefCon ref)
{
    EXPECT_NE(reinterpret_cast<LPane*>(ref), nullptr);
    gPosts.push_back({fix, ia, ib, pa, pb});
}

TEST_F(FrameworkTextTest, ScriptedInputComposesInAFieldWithTheHooksByteOffsets)
{
    textservices::Reset();
    textservices::Install();
    ScriptedInputMethod im;
    LEditField* f = Field("AB", 10);
    TSMDocumentID doc = nullptr;
    TSMTERecHandle rec = nullptr;
    const OSType type = kTSMTEInterfaceType;
    // The reference constant passes the address of rec, through which the text services hand back
    // their record. Its fields must be filled in before the document is activated.
    ASSERT_EQ(NewTSMDocument(1, &type, &doc, reinterpret_cast<RefCon>(&rec)), noErr);
    (**rec).textH = f->GetMacTEH();
    (**rec).postUpdateProc = NewTSMTEPostUpdateUPP(PostHook);
    (**rec).refCon = reinterpret_cast<RefCon>(static_cast<LPane*>(f));
    ActivateTSMDocument(doc);
    gPosts.clear();
    im.Compose("か");
    im.Compose("かな");
    im.Convert("仮名", 0, 2);
    im.Commit();
    // Rows are fix, ia, ib, pa, pb. The composition starts at 2, behind AB. One kana ends it at 4
    // and two at 6, with the caret at the end; converting marks the clause 2 to 6; the commit
    // fixes 4 bytes and leaves an empty range at 6.
    const std::vector<std::array<SInt32, 5>> expected = {{0, 2, 4, 4, 4}, {0, 2, 6, 6, 6}, {0, 2, 6, 2, 6}, {4, 6, 6, 6, 6}};
    EXPECT_EQ(gPosts, expected);
    EXPECT_EQ(Text(f), SJ("AB仮名"));
    // Fixing on deactivation confirms a composition at once.
    im.Compose("か");
    DeactivateTSMDocument(doc);
    // The text was 6 bytes long, so the one kana is fixed as 2 bytes and the range closes at 8.
    EXPECT_EQ(gPosts.back(), (std::array<SInt32, 5>{2, 8, 8, 8, 8}));
    EXPECT_FALSE(textservices::IsComposing());
    // The text services are global, so they are reset and removed to leave nothing active for
    // other tests.
    textservices::Reset();
    textservices::Remove();
}

}  // namespace
