// Inline Japanese input in the application's text classes: the shared inline document, the byte
// limit on confirmed text, typing undo by whole characters, the key table and the pop-ups of
// candidate values.

#include "tests/PowerPlantLibX/TSMSupport/InlineTextFixture.h"

#include "PowerPlantLibX/Actions/CTETypingAction.h"
#include "PowerPlantLibX/AppearanceClasses/CPopupEditText.h"
#include "PowerPlantLibX/Panes/CPopupEdit.h"
#include "PowerPlantLibX/Panes/CTextEditView.h"
#include "PowerPlantLibX/TSMSupport/CTSMDummyDoc.h"
#include "PowerPlantLibX/TSMSupport/CTSMTEDoc.h"
#include "platform/core/MacMemory.h"
#include "platform/framework/LPopupButton.h"
#include "platform/toolbox/Scrap.h"
#include "widgets/CNoEditField.h"

using testing_support::SJ;

namespace {

// Builds the edit fields from stream data and collects their broadcasts in one log, which a test
// clears before the step whose messages it wants to count.
class InlineInput : public InlineTextTest {
protected:
    // The parameter top is the field's vertical position and hides the fixture's commander of the
    // same name. Fields are 22 high, so tops of 10 and 40 keep two of them apart. A second field
    // in one test needs its own id.
    CEditField* Field(SInt16 maxChars = 255, PaneIDT id = 1, SInt32 top = 10, MessageT change = 'CChg')
    {
        FieldBytes b = PaneData(id, 150, 22, 10, top);
        EditData(b, maxChars).S32(static_cast<SInt32>(change)).S16(-1).U8(0);
        auto* f = Make<CEditField>(b);
        f->AddListener(&log);
        return f;
    }
    // No listener is added here, so the log stays empty for this field and tests of it can look at
    // text and beeps only.
    CNoEditField* NoEdit(SInt16 maxChars)
    {
        FieldBytes b = PaneData(2, 150, 22, 10, 40);
        EditData(b, maxChars).S32('CChg').S16(-1).U8(0);
        return Make<CNoEditField>(b);
    }
    void Target(LCommander* c)
    {
        LCommander::SwitchTarget(c);
    }
    MessageLog log;
};

TEST_F(InlineInput, EnvironmentFindsTheTextServicesAndKeepsTheFallbackActive)
{
    EXPECT_TRUE(CTSMEnvironment::HasTSM());
    EXPECT_TRUE(CTSMEnvironment::HasTSMTE());
    ASSERT_NE(CTSMDummyDoc::GetDocID(), nullptr);
    ASSERT_NE(CTSMTEDoc::GetCommonDocID(), nullptr);
    EXPECT_EQ(textservices::ActiveDocument(), CTSMDummyDoc::GetDocID());
    CEditField* f = Field();
    Target(f);
    EXPECT_TRUE(f->GetTSMTEDoc().IsActive());
    EXPECT_EQ(textservices::ActiveDocument(), CTSMTEDoc::GetCommonDocID());
    // The top commander takes the target here, so the field is left without another field being
    // entered.
    Target(top.get());
    EXPECT_FALSE(f->GetTSMTEDoc().IsActive());
    EXPECT_EQ(textservices::ActiveDocument(), CTSMDummyDoc::GetDocID());

    // Without the text services nothing is made and fields type plainly.
    CTSMEnvironment::Finalize();
    // The environment is finalized before the services are removed, the same order as in TearDown,
    // and is initialized again so that it looks for them anew. The field f was made earlier and
    // lives on through the change; TearDown later repeats the removal.
    textservices::Remove();
    CTSMEnvironment::Initialize(nullptr);
    EXPECT_FALSE(CTSMEnvironment::HasTSM());
    EXPECT_EQ(CTSMTEDoc::GetCommonDocID(), nullptr);
    CEditField* plain = Field(255, 5, 100);
    Target(plain);
    EXPECT_FALSE(plain->GetTSMTEDoc().IsActive());
    Type(plain, "ab");
    EXPECT_EQ(Text(plain), "ab");
}

TEST_F(InlineInput, OneFieldIsBoundAtATimeAndLeavingConfirmsTheComposition)
{
    CEditField* a = Field(255, 1, 10);
    CEditField* b = Field(255, 2, 40);
    Target(a);
    im->Compose("やま");
    EXPECT_TRUE(a->IsInputting());
    // Another field's activation confirms A's composition there before it binds B.
    b->GetTSMTEDoc().Activate();
    EXPECT_EQ(Text(a), SJ("やま"));
    EXPECT_FALSE(textservices::IsComposing());
    EXPECT_TRUE(b->GetTSMTEDoc().IsActive());
    EXPECT_FALSE(a->GetTSMTEDoc().IsActive());
    // The call comes from a field that lost the binding to B. If it released the shared document
    // without checking who holds it, B would stop being active.
    a->GetTSMTEDoc().Deactivate();  // no longer bound: nothing happens
    EXPECT_TRUE(b->GetTSMTEDoc().IsActive());

    Target(b);
    im->Compose("かわ");
    Target(a);  // leaving B confirms its composition
    EXPECT_EQ(Text(b), SJ("かわ"));
    EXPECT_TRUE(a->GetTSMTEDoc().IsActive());

    // The reference value reaches the record only while bound.
    CTSMTEDoc& docB = b->GetTSMTEDoc();
    const RefCon old = docB.GetRefCon();
    docB.SetRefCon(42);
    // A is the bound field here, so B's new value must stay in B's own object. Writing it to the
    // shared record at once would give A's input the wrong reference.
    EXPECT_NE((**CTSMTEDoc::GetCommonRecord()).refCon, 42);
    docB.SetRefCon(old);

    // Deleting the bound field unbinds it and brings the fallback back; the shared one stays.
    MessageLog died;
    // The document object broadcasts on its own, apart from the field, so it gets a separate log.
    // Its death message shows that it was destroyed together with the field that holds it.
    a->GetTSMTEDoc().AddListener(&died);
    delete a;
    EXPECT_EQ(died.messages, std::vector<MessageT>{msg_BroadcasterDied});
    EXPECT_EQ(textservices::ActiveDocument(), CTSMDummyDoc::GetDocID());
    EXPECT_NE(CTSMTEDoc::GetCommonDocID(), nullptr);
}

TEST_F(InlineInput, AutoScrollFlagFollowsTheTextEditRecord)
{
    CEditField* f = Field();
    // The feature is changed while the field is not the target, both here and below. The shared
    // record is filled in when a field is activated, so each change is followed by a new Target
    // call before the flag is read.
    TEFeatureFlag(teFAutoScroll, teBitSet, f->GetMacTEH());
    Target(f);
    EXPECT_EQ((**CTSMTEDoc::GetCommonRecord()).updateFlag, kTSMTEAutoScroll);
    Target(top.get());
    TEFeatureFlag(teFAutoScroll, teBitClear, f->GetMacTEH());
    Target(f);
    EXPECT_EQ((**CTSMTEDoc::GetCommonRecord()).updateFlag, 0);
}

// One byte limit with the results for eight typed digits followed by two confirmed double-byte
// characters, 12 bytes in total. The field may exceed the limit during composition; the expected
// text is what remains after the commit.
struct LimitCase {
    SInt16 limit;
    std::string expected;
    SInt32 beeps;
    std::string afterUndo;
};

class ConfirmedLimit : public InlineInput, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ConfirmedLimit, ConfirmedTextIsCutBackOnACharacterBoundary)
{
    const LimitCase& c = GetParam();
    CEditField* f = Field(c.limit);
    Target(f);
    Type(f, "12345678");
    im->Compose("仮名");
    EXPECT_EQ(Text(f), "12345678" + SJ("仮名"));  // no limit while composing
    im->Commit();
    EXPECT_EQ(Text(f), c.expected);
    EXPECT_EQ(sysbeep::Count(), c.beeps);
    // One undo empties the field in all three cases, because the confirmed text joined the run
    // begun by the typed digits.
    Undo();
    EXPECT_EQ(Text(f), c.afterUndo);
}

// With 10, two bytes are left after the digits and the first character fits. With 9, the single
// byte left cannot hold half a character, so both are dropped. With 12, everything fits exactly
// and there is no beep. A cut beeps once, however many characters it removes.
INSTANTIATE_TEST_SUITE_P(Limits, ConfirmedLimit,
                         ::testing::Values(LimitCase{10, "12345678" + SJ("仮"), 1, ""},
                                           LimitCase{9, "12345678", 1, ""},
                                           LimitCase{12, "12345678" + SJ("仮名"), 0, ""}));

TEST_F(InlineInput, ConfirmedInputStartsItsOwnRunOrContinuesTheTypedOne)
{
    CEditField* f = Field();
    Target(f);
    // The literal is split because A and B are hexadecimal digits: written as one piece, the
    // escape would swallow them and the length byte would be lost.
    f->SetDescriptor(reinterpret_cast<ConstStringPtr>("\x02" "AB"));
    // Setting the text leaves the caret at the start, so it is moved behind the two bytes before
    // composing.
    TESetSelect(2, 2, f->GetMacTEH());
    im->Compose("かな");
    im->Convert("仮名", 0, 2);
    im->Commit();
    EXPECT_EQ(Text(f), "AB" + SJ("仮名"));
    auto* action = dynamic_cast<CTETypingAction*>(f->GetTypingAction());
    ASSERT_NE(action, nullptr);
    // Positions count bytes: the run starts after AB at 2, and two double-byte characters end it
    // at 6.
    EXPECT_EQ(action->GetTypingStart(), 2);
    EXPECT_EQ(action->GetTypingEnd(), 6);
    Type(f, "x");  // typing at the caret continues the run
    // The x and the confirmed characters disappear together. If x had begun a run of its own, the
    // characters would still be there after this one undo.
    Undo();
    EXPECT_EQ(Text(f), "AB");
    // After undo, a confirmation starts a new run whatever the positions.
    TESetSelect(2, 2, f->GetMacTEH());
    im->Compose("や");
    im->Commit();
    EXPECT_EQ(Text(f), "AB" + SJ("や"));
    Undo();
    EXPECT_EQ(Text(f), "AB");

    // A composition typed over a selection gives the selection back on undo.
    TESetSelect(0, 1, f->GetMacTEH());
    // The selection covers only the A. The composed character replaces it, and the undo has to
    // remove two bytes and put one back.
    im->Compose("え");
    im->Commit();
    EXPECT_EQ(Text(f), SJ("え") + "B");
    Undo();
    EXPECT_EQ(Text(f), "AB");
}

// One sequence of erasing keys with the text expected after it and after a single undo. The name
// only labels a failure.
struct EraseCase {
    const char* name;
    std::string start;      // field text, caret at the end
    // Byte offsets, not characters: the end of two double-byte characters is 4. Equal values mean
    // a caret.
    SInt16 selStart, selEnd;
    std::string keys;        // typed bytes, 0x08 backspace, 0x7F forward delete
    std::string after;
    std::string afterUndo;
};

class Erasing : public InlineInput, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(Erasing, UndoRestoresWholeCharacters)
{
    const EraseCase& c = GetParam();
    CEditField* f = Field();
    Target(f);
    Str255 s{};
    // The first byte of a Pascal string is its length, so the text is copied from the second byte
    // on and can be at most 255 bytes long.
    s[0] = static_cast<UInt8>(c.start.size());
    std::copy(c.start.begin(), c.start.end(), s + 1);
    f->SetDescriptor(s);
    TESetSelect(c.selStart, c.selEnd, f->GetMacTEH());
    Type(f, c.keys);
    EXPECT_EQ(Text(f), c.after) << c.name;
    Undo();
    EXPECT_EQ(Text(f), c.afterUndo) << c.name;
}

// In the third case, three backspaces remove five bytes: two double-byte characters, then the a.
// The one undo must bring all five back in their old order. In the first case the backspace takes
// back a byte of the same run, so the undo returns to the empty field and not to ab.
INSTANTIATE_TEST_SUITE_P(
    Runs, Erasing,
    ::testing::Values(EraseCase{"typed then one backspace", "", 0, 0, "ab\x08", "a", ""},
                      EraseCase{"backspace over a character not typed", SJ("山田"), 4, 4, "\x08", SJ("山"), SJ("山田")},
                      EraseCase{"backspaces before the run", "a" + SJ("山田"), 5, 5, "\x08\x08\x08", "",
                                "a" + SJ("山田")},
                      EraseCase{"forward delete before a double-byte character", SJ("山") + "x", 0, 0, "\x7F",
                                "x", SJ("山") + "x"},
                      EraseCase{"forward delete before the last byte", "ab", 1, 1, "\x7F", "a", "ab"},
                      EraseCase{"backspace with a selection", "abcd", 1, 3, "\x08", "ad", "abcd"},
                      EraseCase{"forward delete with a selection", "abcd", 1, 3, "\x7F", "ad", "abcd"}));

TEST_F(InlineInput, KeyTableOfTheField)
{
    CEditField* f = Field(4);
    Target(f);
    Type(f, "abcd");
    // Typing abcd sent change messages; they are cleared so that the empty log checked further
    // down also proves that the refused fifth key sent none.
    log.messages.clear();
    Type(f, "e");  // at the limit
    EXPECT_EQ(Text(f), "abcd");
    EXPECT_EQ(sysbeep::Count(), 1);
    Key(f, kLeftArrowCharCode);
    EXPECT_EQ((**f->GetMacTEH()).selStart, 3);
    Key(f, kHomeCharCode);
    EXPECT_EQ((**f->GetMacTEH()).selStart, 0);
    Key(f, kEndCharCode);
    EXPECT_EQ((**f->GetMacTEH()).selStart, 4);
    EXPECT_TRUE(log.messages.empty());  // moving is no change
    Key(f, kDeleteCharCode);  // at the end: nothing
    EXPECT_EQ(Text(f), "abcd");
    EXPECT_TRUE(log.messages.empty());
    Key(f, kBackspaceCharCode);
    EXPECT_EQ(log.messages, std::vector<MessageT>{'CChg'});
    EXPECT_EQ(log.param, f);

    // A double-byte character at one byte under the limit goes in whole or not at all.
    Type(f, SJ("山"));
    // Three bytes are there and the limit is 4, so a two-byte character would make 5. Its bytes
    // arrive as two key events, yet the beep count rises only from 1 to 2: the pair is judged as
    // one character.
    EXPECT_EQ(Text(f), "abc");
    EXPECT_EQ(sysbeep::Count(), 2);
}

TEST_F(InlineInput, EveryInlineChangeIsAChangeAndCommandsConfirmFirst)
{
    CEditField* f = Field();
    Target(f);
    im->Compose("か");
    im->Compose("かな");
    EXPECT_EQ(log.messages.size(), 2u);
    ScrapRef scrap;
    // The scrap is emptied first, so the 4 bytes found later, two characters of two bytes, can
    // only come from the Copy command.
    ClearCurrentScrap();
    f->ProcessCommand(cmd_SelectAll);
    EXPECT_FALSE(textservices::IsComposing());
    EXPECT_EQ(Text(f), SJ("かな"));
    f->ProcessCommand(cmd_Copy);
    Handle h = NewHandle(0);
    EXPECT_EQ(UScrap::GetData('TEXT', h), 4);
    DisposeHandle(h);
    (void)scrap;

    // Text set by program: caret at the start, no change message, nothing to undo.
    log.messages.clear();
    f->SetDescriptor(reinterpret_cast<ConstStringPtr>("\x03xyz"));
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ((**f->GetMacTEH()).selStart, 0);
    // The composition confirmed above was an undoable input. Its undo must not be applied to the
    // text that has since replaced it.
    Undo();
    EXPECT_EQ(Text(f), "xyz");
}

TEST_F(InlineInput, AnUndoThatCannotBeRecordedIsDroppedAndTheKeyStillWorks)
{
    CEditField* f = Field();
    Target(f);
    f->SetDescriptor(reinterpret_cast<ConstStringPtr>("\x04" "abcd"));
    TESetSelect(4, 4, f->GetMacTEH());
    Type(f, "x");  // a run that the backspaces go before
    Key(f, kBackspaceCharCode);
    // The first backspace only took back the typed x. The next one goes before the start of the
    // run and has to save the d, which needs memory. The failure is armed around this key alone,
    // so that the steps before and after it can allocate.
    memtest::FailAllocationAfter(1);
    Key(f, kBackspaceCharCode);  // the erased byte cannot be kept for undo
    memtest::FailAllocationAfter(0);
    EXPECT_EQ(Text(f), "abc");
    // The d is gone but was not saved, so an action kept here would restore wrong text. With no
    // action left, the following undo changes nothing.
    EXPECT_EQ(undoer->GetAction(), nullptr);
    Undo();
    EXPECT_EQ(Text(f), "abc");
}

TEST_F(InlineInput, DisablingTheTargetFieldHandsTheTargetUpAndLightensItsText)
{
    CEditField* f = Field();
    Target(f);
    f->SetDescriptor(reinterpret_cast<ConstStringPtr>("\x04" "WWWW"));
    f->Draw(nullptr);
    const UInt32 enabled = panes.Pixel(14, 20);
    // The test draws nothing after this call, so the lighter pixels looked for below depend on
    // disabling to repaint the field.
    f->Disable();
    EXPECT_FALSE(f->IsTarget());
    EXPECT_TRUE(top->IsTarget());
    // Somewhere in the text a pixel that was dark is lighter now.
    int darker = 0, lighter = 0;
    // The scan starts two pixels inside the field, whose corner is at 10, 10. Black moved halfway
    // to white is about 0x80 in the low byte, inside the range counted as lighter; the upper bound
    // leaves out the near-white background.
    for (SInt16 h = 12; h < 60; ++h)
        for (SInt16 v = 12; v < 30; ++v) {
            const UInt32 p = panes.Pixel(h, v);
            if ((p & 0xFF) < 0x40) ++darker;
            if ((p & 0xFF) >= 0x70 && (p & 0xFF) < 0xF0) ++lighter;
        }
    EXPECT_EQ(darker, 0) << "no text left in full black";
    EXPECT_GT(lighter, 0) << "the text is drawn halfway to white";
    (void)enabled;
}

TEST_F(InlineInput, SecondFieldClassBehavesTheSame)
{
    CNoEditField* f = NoEdit(10);
    Target(f);
    Type(f, "12345678");
    im->Compose("仮名");
    im->Commit();
    EXPECT_EQ(Text(f), "12345678" + SJ("仮"));
    EXPECT_EQ(sysbeep::Count(), 1);
    Key(f, kHomeCharCode);
    Key(f, kDeleteCharCode);
    EXPECT_EQ(Text(f), "2345678" + SJ("仮"));
    // Only the erased digit comes back. Moving the caret to the start and deleting there began a
    // new run, apart from the typed and confirmed text.
    Undo();
    EXPECT_EQ(Text(f), "12345678" + SJ("仮"));
}

// A pop-up button over an editable menu of honorifics.
class PopupEditTest : public InlineInput {
protected:
    void SetUp() override
    {
        // The base class must run first: it makes the commander that Make passes to the new field.
        InlineInput::SetUp();
        popup = new LPopupButton(PaneAt(9, 170, 10, 80, 22, panes.root.get()), 'PHnr', 0);
        popup->AppendMenuItem(reinterpret_cast<ConstStringPtr>("\x01" "A"));
        popup->AppendMenuItem(reinterpret_cast<ConstStringPtr>("\x01" "B"));
        popup->SetMenuMinMax();
        FieldBytes b = PaneData(1, 150, 22, 10, 10);
        EditData(b, 255).S32('CChg').S16(-1).U8(0);
        field = Make<CPopupEdit>(b);
        // This class of field is given its pop-up directly, unlike the one that looks it up by
        // pane ID.
        field->SetPopupMenu(popup);
    }
    // Copies the menu texts in order. Item numbers begin at 1, so item 1 is element 0 of the
    // result.
    std::vector<std::string> Items() const
    {
        std::vector<std::string> out;
        for (SInt16 i = 1; i <= popup->CountMenuItems(); ++i) {
            Str255 s;
            popup->GetMenuItemText(i, s);
            out.emplace_back(reinterpret_cast<char*>(s + 1), s[0]);
        }
        return out;
    }
    void SetText(const std::string& t)
    {
        Str255 s{};
        s[0] = static_cast<UInt8>(t.size());
        std::copy(t.begin(), t.end(), s + 1);
        field->SetDescriptor(s);
    }
    LPopupButton* popup = nullptr;
    CPopupEdit* field = nullptr;
};

TEST_F(PopupEditTest, TypedTextBecomesTheFirstItemUntilItMatches)
{
    SetText("C");
    // Unmatched text puts two items in front of the menu's own A and B, and the typed text is the
    // first of them.
    EXPECT_EQ(Items().size(), 4u);
    EXPECT_EQ(Items()[0], "C");
    EXPECT_EQ(popup->GetValue(), 1);
    SetText("B");
    // Both extra items are gone again, so B is back at its own number, 2, and not at 4.
    EXPECT_EQ(Items(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(popup->GetValue(), 2);
    SetText("");
    // Empty text selects no item. The minimum has to go down to 0 as well, or the value could not
    // stay there. The pop-up remains enabled because there are still items to choose.
    EXPECT_EQ(popup->GetValue(), 0);
    EXPECT_EQ(popup->GetMinValue(), 0);
    EXPECT_TRUE(popup->IsEnabled());
    // Typing keeps the typed item in step.
    LCommander::SwitchTarget(field);
    Type(field, "Dr");
    EXPECT_EQ(Items()[0], "Dr");
    // Two keys were typed, and the second changed the existing typed item; a new pair per key
    // would have made six.
    EXPECT_EQ(Items().size(), 4u);
}

TEST_F(PopupEditTest, ChoosingAnItemPutsItsText)
{
    SetText("A");
    log.messages.clear();
    field->AddListener(&log);
    popup->ChooseItem(1);  // the text already: nothing changes
    EXPECT_TRUE(log.messages.empty());
    popup->ChooseItem(2);
    EXPECT_EQ(Text(field), "B");
    // The field was not the target before, so choosing an item moved the target to it.
    EXPECT_TRUE(field->IsTarget());
    EXPECT_EQ((**field->GetMacTEH()).selEnd, 1);
    EXPECT_FALSE(log.messages.empty());
}

TEST_F(PopupEditTest, AnEmptyPopupIsDisabled)
{
    popup->DeleteAllMenuItems();
    popup->SetMenuMinMax();
    // The menu was emptied directly on the pop-up, so the field is told to set it up again.
    // Missing items disable the pop-up, while empty text alone does not.
    field->SetupMenu();
    EXPECT_FALSE(popup->IsEnabled());
}

TEST_F(InlineInput, TextEditViewScrollsEvenStepsAndKeepsTheCaretInView)
{
    FieldBytes b = PaneData(3, 90, 100, 10, 10);
    // View data: image size, scroll position, scroll unit, reconcile.
    b.S32(90).S32(100).S32(0).S32(0).S32(1).S32(7).U8(0);
    b.S16(static_cast<SInt16>(textAttr_Editable | textAttr_Selectable | textAttr_AutoScroll)).S16(0).S16(0);
    b.S16(200).S16(-1).S32('VChg');
    auto* v = Make<CTextEditView>(b);
    v->AddListener(&log);
    SPoint32 unit;
    v->GetScrollUnit(unit);
    // The data asks for scroll units of 1 and 7; odd values are raised to the next even number, 2
    // and 8.
    EXPECT_EQ(unit.h, 2);
    EXPECT_EQ(unit.v, 8);
    v->ScrollImageBy(0, 7, false);
    SPoint32 pos;
    v->GetScrollPosition(pos);
    EXPECT_EQ(pos.v, 8);
    // From 8 this would lead to -12, so the position is held at 0.
    v->ScrollImageBy(0, -20, false);
    v->GetScrollPosition(pos);
    EXPECT_EQ(pos.v, 0);  // never above the image

    LCommander::SwitchTarget(v);
    Key(v, kDeleteCharCode);  // nothing after the caret, still a change
    EXPECT_EQ(log.messages, std::vector<MessageT>{'VChg'});
    im->Compose("かな");
    // Each flag check starts from the opposite value: enabled is true before Copy is asked about
    // during the composition, and still false from that answer when Select All is asked about. A
    // call that left it untouched would fail.
    Boolean enabled = true, usesMark = false;
    UInt16 mark = 0;
    Str255 name;
    v->ProcessCommandStatus(cmd_Copy, enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);
    im->Commit();
    v->ProcessCommandStatus(cmd_SelectAll, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    // A long unwrapped line moves the view right in thirds of its width.
    Type(v, std::string(40, 'W'));
    v->GetScrollPosition(pos);
    EXPECT_GT(pos.h, 0);
    // The view is 90 wide, so a third is 30 and the position must be a multiple of it.
    EXPECT_EQ(pos.h % 30, 0);
}

TEST_F(InlineInput, PopupEditTextPairsByPaneIDInItsContainer)
{
    // The pop-up exists before the control that refers to it. They share a container, and the ID 9
    // given here is repeated at the end of the control's data; nothing else connects them.
    auto* popup = new LPopupButton(PaneAt(9, 170, 10, 80, 22, panes.root.get()), 'PSdr', 0);
    popup->AppendMenuItem(reinterpret_cast<ConstStringPtr>("\x02" "AB"));
    popup->AppendMenuItem(reinterpret_cast<ConstStringPtr>("\x02" "CD"));
    popup->SetMenuMinMax();
    FieldBytes b = PaneData(1, 150, 22, 10, 10);
    b.S32(0);  // value message
    EditData(b, 255).U8(0);  // then not a password
    b.S16(-1).U8(0);        // key script, input window
    b.U8(2).U8(1).S32(9);   // compare length, add typed item, pop-up ID
    auto* t = Make<CPopupEditText>(b);
    EXPECT_EQ(t->GetPopupButton(), popup);
    t->SetDescriptor(reinterpret_cast<ConstStringPtr>("\x02" "CD"));
    EXPECT_EQ(popup->GetValue(), 2);
    t->SetDescriptor(reinterpret_cast<ConstStringPtr>("\x02" "XY"));
    EXPECT_TRUE(t->HasTypedItem());
    EXPECT_EQ(popup->GetValue(), 1);
    // A disabled control takes the chosen text without becoming the target.
    t->Disable();
    // The menu now holds the typed XY and a second added item before its own two, so item 3 is AB,
    // which was item 1.
    popup->ChooseItem(3);
    EXPECT_EQ(Text(t), "AB");
    EXPECT_FALSE(t->IsTarget());
}

}  // namespace
