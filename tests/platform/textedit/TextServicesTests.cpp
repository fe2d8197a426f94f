/*
 * Drives the text services with a scripted input method and checks what reaches a TextEdit record,
 * its owner's hooks and the key queue. Bind ties a record to an inline document and activates it;
 * compositions and commits then change the record between the Pre and Post hooks, which log into
 * an Owner. Text without an inline target is read back with Keys. The last fixture sends the same
 * kind of input from a headless backend's script. Offsets count Shift-JIS bytes, so a kanji or
 * full-width kana takes two.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Gestalt.h"
#include "platform/core/SysBeep.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/ScriptedInputMethod.h"
#include "platform/toolbox/TextServices.h"
#include "tests/platform/textedit/TEFixture.h"

using testing_support::SJ;

namespace {

// What an owner's hooks were called with.
struct Call {
    // In the order the post-update hook gets them. In the expectations below fix is the number of
    // bytes just confirmed, 0 while composing or cancelling; ia and ib bound the composed text and
    // meet once nothing is composed.
    SInt32 fix, ia, ib, pa, pb;
    std::string text;  // the record's text when the post-update hook ran
    friend bool operator==(const Call&, const Call&) = default;
};

// Its address travels as the record's refCon, so two documents in one test keep separate logs.
struct Owner {
    std::vector<Call> posts;
    SInt32 pres = 0;
    std::string textAtPre;
};

void Pre(TEHandle te, RefCon ref)
{
    auto* o = reinterpret_cast<Owner*>(ref);
    ++o->pres;
    o->textAtPre.assign(*(**te).hText, static_cast<size_t>((**te).teLength));
}

void Post(TEHandle te, SInt32 fix, SInt32 ia, SInt32 ib, SInt32 pa, SInt32 pb, RefCon ref)
{
    auto* o = reinterpret_cast<Owner*>(ref);
    // The text is copied now, because later edits change what the handle holds.
    o->posts.push_back({fix, ia, ib, pa, pb, std::string(*(**te).hText, static_cast<size_t>((**te).teLength))});
}

// Used by the test framework when a comparison fails; the text is not printed, so calls that
// differ only there look alike.
std::ostream& operator<<(std::ostream& os, const Call& c)
{
    return os << "post(" << c.fix << ", " << c.ia << ", " << c.ib << ", " << c.pa << ", " << c.pb << ")";
}

class TextServicesTest : public te_test::PortTest {
protected:
    void SetUp() override
    {
        te_test::PortTest::SetUp();
        textservices::Reset();
        textservices::Install();
        sysbeep::ResetCount();
        im = std::make_unique<ScriptedInputMethod>();
    }
    void TearDown() override
    {
        // Destroyed while the services are still installed, the reverse of the order in SetUp.
        im.reset();
        textservices::Reset();
        textservices::Remove();
        te_test::PortTest::TearDown();
    }
    // An inline document bound to a record holding the text with the caret at its end.
    TSMDocumentID Bind(TEHandle te, Owner* owner)
    {
        TSMDocumentID doc = nullptr;
        TSMTERecHandle rec = nullptr;
        const OSType type = kTSMTEInterfaceType;
        // For this interface type the reference constant is the address that receives the new
        // record handle, not a value for the owner.
        EXPECT_EQ(NewTSMDocument(1, &type, &doc, reinterpret_cast<RefCon>(&rec)), noErr);
        EXPECT_NE(rec, nullptr);
        (**rec).textH = te;
        (**rec).preUpdateProc = NewTSMTEPreUpdateUPP(Pre);
        (**rec).postUpdateProc = NewTSMTEPostUpdateUPP(Post);
        (**rec).refCon = reinterpret_cast<RefCon>(owner);
        // Kept so that a test can change the binding later, such as its textH or updateFlag.
        records[doc] = rec;
        // Activation also confirms whatever the previously active document was composing.
        EXPECT_EQ(ActivateTSMDocument(doc), noErr);
        return doc;
    }
    // Key-down characters waiting in the queue.
    std::string Keys()
    {
        // Reading removes the events, so a second call returns just what has arrived since.
        std::string s;
        EventRecord e;
        while (GetNextEvent(keyDownMask, &e)) s += static_cast<char>(e.message & charCodeMask);
        return s;
    }

    std::unique_ptr<ScriptedInputMethod> im;
    std::map<TSMDocumentID, TSMTERecHandle> records;
};

TEST_F(TextServicesTest, ComposeConvertAndCommitCallTheHooksWithByteOffsets)
{
    TEHandle te = Make("AB");
    Owner owner;
    Bind(te, &owner);
    im->Compose("か");
    im->Compose("かな");
    im->Convert("仮名", 0, 2);
    im->Commit();
    // か adds two bytes after AB, so the area is 2..4, then 2..6 for かな. The clause 0, 2 given to
    // Convert counts characters and comes back as bytes 2..6. The commit confirms 4 bytes and
    // leaves every offset at 6.
    const std::vector<Call> expected = {
        {0, 2, 4, 4, 4, SJ("ABか")},
        {0, 2, 6, 6, 6, SJ("ABかな")},
        {0, 2, 6, 2, 6, SJ("AB仮名")},
        {4, 6, 6, 6, 6, SJ("AB仮名")},
    };
    EXPECT_EQ(owner.posts, expected);
    EXPECT_EQ(owner.pres, 4);
    EXPECT_EQ(owner.textAtPre, SJ("AB仮名"));  // each pre-update sees the text before the change
    EXPECT_EQ((**te).selStart, 6);
    EXPECT_EQ((**te).selEnd, 6);
    // -1 means the record has no input area left to underline.
    EXPECT_EQ((**te).inputStart, -1);
    EXPECT_FALSE(textservices::IsComposing());
    EXPECT_EQ(Keys(), "");
}

TEST_F(TextServicesTest, CompositionReplacesTheSelectionAndCancelRemovesIt)
{
    TEHandle te = Make(SJ("AB山C"));
    // Bytes 2 to 4 are 山. Composing deletes it at once, and the cancel does not bring it back.
    TESetSelect(2, 4, te);
    Owner owner;
    Bind(te, &owner);
    im->Compose("かな");
    EXPECT_EQ(Text(te), SJ("ABかなC"));
    EXPECT_EQ((**te).inputStart, 2);
    EXPECT_EQ((**te).inputEnd, 6);
    im->Cancel();
    EXPECT_EQ(Text(te), "ABC");
    ASSERT_EQ(owner.posts.size(), 2u);
    // A cancel is reported too: fix is 0 and the area is empty at the place where composing began.
    EXPECT_EQ(owner.posts[1], (Call{0, 2, 2, 2, 2, "ABC"}));
    EXPECT_EQ((**te).selStart, 2);
    EXPECT_FALSE(textservices::IsComposing());
    // A cancel without a composition changes nothing.
    im->Cancel();
    EXPECT_EQ(owner.posts.size(), 2u);
}

TEST_F(TextServicesTest, FixAndDeactivateConfirmAtOnce)
{
    TEHandle te = Make("AB");
    Owner owner;
    TSMDocumentID doc = Bind(te, &owner);
    EXPECT_EQ(FixTSMDocument(doc), noErr);  // nothing composed: nothing happens
    EXPECT_TRUE(owner.posts.empty());
    im->Compose("かな");
    EXPECT_EQ(DeactivateTSMDocument(doc), noErr);
    ASSERT_EQ(owner.posts.size(), 2u);
    EXPECT_EQ(owner.posts[1], (Call{4, 6, 6, 6, 6, SJ("ABかな")}));
    // The confirmation comes from the services, not from a commit; the input method is cleared
    // once and left inactive.
    EXPECT_EQ(im->ClearCount(), 1);
    EXPECT_FALSE(im->IsActive());
    EXPECT_EQ(FixTSMDocument(doc), tsmDocNotActiveErr);
    // An input method that commits on reset repeats the text: it is not inserted twice.
    ActivateTSMDocument(doc);
    // かな is already in the record from the deactivation, so this commit must add neither text nor
    // keys.
    im->Commit("かな");
    EXPECT_EQ(Text(te), SJ("ABかな"));
    EXPECT_EQ(Keys(), "");
    im->Compose("か");
    FixTSMDocument(doc);
    // か went in at 6, after AB and かな, so its two bytes end at 8.
    EXPECT_EQ(owner.posts.back(), (Call{2, 8, 8, 8, 8, SJ("ABかなか")}));
    // The same text later is new input.
    ticks::Advance(60);
    // The repeat check has lapsed by now, so the record grows from 8 to 10 bytes.
    im->Commit("か");
    EXPECT_EQ(Text(te), SJ("ABかなかか"));
}

TEST_F(TextServicesTest, ActivatingAnotherDocumentConfirmsTheFirst)
{
    TEHandle a = Make("A");
    TEHandle b = Make("B");
    Owner oa, ob;
    Bind(a, &oa);
    im->Compose("か");
    // Binding b activates its document, and that alone confirms か in a; no commit is sent.
    Bind(b, &ob);
    EXPECT_EQ(oa.posts.back(), (Call{2, 3, 3, 3, 3, SJ("Aか")}));
    im->Compose("な");
    im->Commit();
    EXPECT_EQ(Text(a), SJ("Aか"));
    EXPECT_EQ(Text(b), SJ("Bな"));
}

TEST_F(TextServicesTest, ARecordReboundUnderACompositionIsNotWrittenAtTheOldOffsets)
{
    TEHandle a = Make("AAAA");
    TEHandle b = Make("B");
    Owner owner;
    TSMDocumentID doc = Bind(a, &owner);
    im->Compose("かな");
    (**records[doc]).textH = b;  // the owner moved the record to another field
    // The old area was 4..8, past the end of the one-byte B. The composition therefore starts anew
    // at the caret of b, and かな stays behind in a as plain text.
    im->Compose("かなか");
    EXPECT_EQ(Text(a), SJ("AAAAかな"));
    EXPECT_EQ(Text(b), SJ("Bかなか"));
    // A record disposed while composing is forgotten.
    (**records[doc]).textH = a;
    im->Compose("さ");
    Dispose(a);
    // Neither call may fall back to b, which is no longer bound.
    im->Compose("さし");
    im->Commit();
    EXPECT_EQ(Text(b), SJ("Bかなか"));
}

TEST_F(TextServicesTest, PartialCommitsSplitIntoCommitAndNewComposition)
{
    TEHandle te = Make("");
    Owner owner;
    Bind(te, &owner);
    im->Convert("仮名漢字", 0, 2);
    im->Commit("仮名");   // the leading clause is confirmed
    im->Compose("漢字");  // the rest is still being composed
    ASSERT_EQ(owner.posts.size(), 3u);
    // The commit names just the first clause, so 漢字 leaves the record until the next composition
    // puts it back at 4..8.
    EXPECT_EQ(owner.posts[1], (Call{4, 4, 4, 4, 4, SJ("仮名")}));
    EXPECT_EQ(owner.posts[2], (Call{0, 4, 8, 8, 8, SJ("仮名漢字")}));
}

TEST_F(TextServicesTest, TextWithoutInlineTargetArrivesAsShiftJISKeys)
{
    TSMDocumentID fallback = nullptr;
    const OSType type = kTextService;
    // This type has no TextEdit record behind it, so the reference constant can be 0 and there is
    // no inline target.
    ASSERT_EQ(NewTSMDocument(1, &type, &fallback, 0), noErr);
    ActivateTSMDocument(fallback);
    im->Compose("か");   // the input method shows it itself
    im->Commit("山a");
    // 山 arrives as two key events, lead byte first, and the a as a third.
    EXPECT_EQ(Keys(), SJ("山a"));
    im->Commit("😀b");   // no Shift-JIS code: refused with a beep
    // One refused character does not hold up the rest of the commit.
    EXPECT_EQ(Keys(), "b");
    EXPECT_EQ(sysbeep::Count(), 1);

    // An inline field in input-window mode gets keys too; single-byte typing always does.
    TEHandle te = Make("");
    Owner owner;
    TSMDocumentID doc = Bind(te, &owner);
    im->Type("x");
    EXPECT_EQ(Keys(), "x");
    UseInputWindow(doc, true);
    im->Compose("か");
    im->Commit("か");
    EXPECT_EQ(Keys(), SJ("か"));
    // Neither the single-byte x nor the input-window commit touched the record, so no hook ran.
    EXPECT_TRUE(owner.posts.empty());
    UseInputWindow(doc, false);
    im->Type("山");  // double-byte text goes inline
    EXPECT_EQ(Text(te), SJ("山"));
    // Typing without a composition gives one call that confirms the two bytes directly.
    EXPECT_EQ(owner.posts.back(), (Call{2, 2, 2, 2, 2, SJ("山")}));
}

TEST_F(TextServicesTest, UnrepresentableCharactersAreRefusedAndTheLimitHolds)
{
    TEHandle te = Make("A");
    Owner owner;
    Bind(te, &owner);
    im->Compose("か😀");
    EXPECT_EQ(sysbeep::Count(), 1);
    im->Compose("か😀な");
    EXPECT_EQ(sysbeep::Count(), 1);  // the same refused character beeps once
    EXPECT_EQ(Text(te), SJ("Aかな"));
    // The refused character takes no room: the area is 1..5, two kana after the A.
    EXPECT_EQ(owner.posts.back(), (Call{0, 1, 5, 5, 5, SJ("Aかな")}));
    im->Commit();
    EXPECT_EQ(Text(te), SJ("Aかな"));
    EXPECT_EQ(owner.posts.back().fix, 4);

    // Leaves room for a single double-byte character, so かな is cut to か: the area is 2 bytes long
    // and the refused な beeps.
    const std::string full(kTEMaxLength - 2, 'x');
    TESetText(full.data(), static_cast<SInt32>(full.size()), te);
    im->Compose("かな");
    EXPECT_EQ((**te).teLength, kTEMaxLength);
    EXPECT_EQ(sysbeep::Count(), 2);
    EXPECT_EQ(owner.posts.back().ib - owner.posts.back().ia, 2);
}

TEST_F(TextServicesTest, KeysTheInputMethodOwnsAreSwallowedWhileComposing)
{
    TEHandle te = Make("");
    Owner owner;
    Bind(te, &owner);
    auto key = [](UInt8 ch, UInt16 mods = 0) {
        toolbox::RawEvent r;
        r.kind = toolbox::RawEvent::KeyDown;
        r.charCode = ch;
        r.modifiers = mods;
        // Goes in as a raw key, so the services can take it before it becomes a queued event.
        events::TakeRaw(r);
    };
    im->Compose("か");
    key(kBackspaceCharCode);
    key(kLeftArrowCharCode);
    key(kReturnCharCode);
    key(kTabCharCode);
    key(kTabCharCode, shiftKey);
    key(kHomeCharCode);
    // Of the six keys only Home gets through; the others belong to the input method, Tab with
    // Shift included.
    EXPECT_EQ(Keys(), "\x01");
    im->Commit();
    // With the composition confirmed, the same keys reach the application again.
    key(kBackspaceCharCode);
    key(kTabCharCode);
    EXPECT_EQ(Keys(), "\x08\t");
}

TEST_F(TextServicesTest, GestaltAnswersWhileInstalled)
{
    SInt32 v = 0;
    EXPECT_EQ(Gestalt(gestaltTSMgrVersion, &v), noErr);
    EXPECT_GT(v, 0);
    EXPECT_EQ(Gestalt(gestaltTSMTEAttr, &v), noErr);
    EXPECT_TRUE(v & 1);
    textservices::Remove();
    EXPECT_NE(Gestalt(gestaltTSMgrVersion, &v), noErr);
    EXPECT_NE(Gestalt(gestaltTSMTEAttr, &v), noErr);
    // Put back so that TearDown finds the services installed, as in the other tests.
    textservices::Install();
}

TEST_F(TextServicesTest, DocumentCallsCheckTheirArguments)
{
    TSMDocumentID doc = nullptr;
    const OSType bad = 'abcd';
    EXPECT_EQ(NewTSMDocument(1, &bad, &doc, 0), tsmUnsupportedTypeErr);
    // The count is checked before the type: the same bad type now gives paramErr.
    EXPECT_EQ(NewTSMDocument(0, &bad, &doc, 0), paramErr);
    const OSType te = kTSMTEInterfaceType;
    ASSERT_EQ(NewTSMDocument(1, &te, &doc, 0), noErr);
    EXPECT_EQ(ActivateTSMDocument(doc), noErr);
    EXPECT_EQ(textservices::ActiveDocument(), doc);
    EXPECT_EQ(DeleteTSMDocument(doc), noErr);
    // Deleting the active document also deactivates it, so no stale ID remains active.
    EXPECT_EQ(textservices::ActiveDocument(), nullptr);
    EXPECT_EQ(ActivateTSMDocument(doc), tsmInvalidDocIDErr);
    EXPECT_EQ(DeleteTSMDocument(doc), tsmInvalidDocIDErr);
}

TEST_F(TextServicesTest, AutoScrollFollowsTheComposition)
{
    TEHandle te = Make("", Rect{10, 10, 30, 60});
    (**te).crOnly = -1;
    (**te).destRect.right = 2000;
    const std::string text(30, 'x');
    // Wrapping is off and the destination is wide, so the letters form one line running past the
    // view's right edge at 60, with the caret out of sight.
    TESetText(text.data(), static_cast<SInt32>(text.size()), te);
    TESetSelect(32767, 32767, te);
    Owner owner;
    TSMDocumentID doc = Bind(te, &owner);
    im->Compose("か");
    EXPECT_EQ((**te).destRect.left, 10);  // without the flag nothing scrolls
    // Takes か out again so that the second attempt starts from the same text and scroll position.
    im->Cancel();
    (**records[doc]).updateFlag = kTSMTEAutoScroll;
    im->Compose("か");
    EXPECT_LT((**te).destRect.left, 10);
    // Offset 30 is where the composition starts, so it has been scrolled into the view.
    EXPECT_LT(TEGetPoint(30, te).h, 60);
}

// Random compositions, confirmations, cancels and fixes against a model of the text.
TEST_F(TextServicesTest, RandomInputKeepsTheTextAroundTheComposition)
{
    TEHandle te = Make("AB");
    Owner owner;
    TSMDocumentID doc = Bind(te, &owner);
    // Mixes two-byte characters, half-width kana of one byte each and a character without a
    // Shift-JIS code.
    const char* shown[] = {"か", "かな", "仮名", "ｶﾅ", "😀き", "漢字変換"};
    // The model keeps confirmed text and composition apart; caret is the byte offset in text where
    // comp would go.
    std::string text = "AB", comp;
    SInt32 caret = 2;
    UInt32 seed = 7;
    // The fixed seed makes a failing step repeatable. The low bits of such a generator vary
    // poorly, so they are shifted out.
    auto rnd = [&](UInt32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    // With nothing composed this changes nothing, so it can follow any commit or fix.
    auto confirm = [&] {
        text.insert(static_cast<size_t>(caret), comp);
        caret += static_cast<SInt32>(comp.size());
        comp.clear();
    };
    for (int step = 0; step < 400; ++step) {
        const size_t before = owner.posts.size();
        switch (rnd(5)) {
        case 0:
        case 1: {
            const char* u = shown[rnd(6)];
            if (rnd(2)) im->Compose(u);
            else im->Convert(u, 0, 1);
            // Characters without a code are dropped from the composition.
            comp = std::string(u).rfind("😀", 0) == 0 ? SJ("き") : SJ(u);
            break;
        }
        case 2:
            im->Commit();
            confirm();
            break;
        case 3:
            im->Cancel();
            comp.clear();
            break;
        default:
            FixTSMDocument(doc);
            // A fix without a composition need not call the hooks, so a new call is demanded only
            // when there was text to confirm.
            if (!comp.empty()) {
                ASSERT_GT(owner.posts.size(), before);
                EXPECT_EQ(owner.posts.back().fix, static_cast<SInt32>(comp.size()));
            }
            confirm();
            break;
        }
        std::string expected = text;
        expected.insert(static_cast<size_t>(caret), comp);
        ASSERT_EQ(Text(te), expected) << "step " << step;
        // Some steps change nothing, such as a cancel with no composition; the last call would
        // then belong to an earlier step.
        if (owner.posts.size() > before) {
            const Call& c = owner.posts.back();
            if (c.fix > 0) {
                EXPECT_EQ(c.ia, c.ib);
                EXPECT_EQ(c.pa, caret);
                // After a confirmation the caret stands behind the new text, which the model has
                // already added to its own.
                EXPECT_EQ((**te).selStart, caret);
            } else if (!comp.empty()) {
                EXPECT_EQ(c.ia, caret);
                EXPECT_EQ(c.ib - c.ia, static_cast<SInt32>(comp.size()));
            }
        }
    }
}

class HeadlessInputTest : public TextServicesTest {
protected:
    void SetUp() override
    {
        TextServicesTest::SetUp();
        // The scripted input method gives way to the backend, so input comes from one source.
        im.reset();
        toolbox::SetBackend(&screen);
    }
    void TearDown() override
    {
        // The backend is a member of the fixture, so it is detached before the fixture is
        // destroyed.
        toolbox::SetBackend(nullptr);
        TextServicesTest::TearDown();
    }
    // Points are vertical first: 240 rows by 320 columns.
    headless::HeadlessBackend screen{Point{240, 320}};
};

TEST_F(HeadlessInputTest, TheEventScriptComposesThroughTheSameAdapter)
{
    TEHandle te = Make("AB");
    Owner owner;
    Bind(te, &owner);
    // Activating an inline document is enough to switch on the backend's text input.
    EXPECT_TRUE(screen.TextInputActive());
    headless::ScriptError err;
    ASSERT_TRUE(screen.RunScriptText("compose \"かな\"\ncompose \"仮名\" cursor 0 length 2\ncommit \"仮名\"\ntype \"a\"\n", &err))
        << err.message;
    // The script is played as events are pumped; eight turns are more than its four lines.
    for (int i = 0; i < 8; ++i) events::Pump();
    ASSERT_EQ(owner.posts.size(), 3u);
    EXPECT_EQ(owner.posts[1], (Call{0, 2, 6, 2, 6, SJ("AB仮名")}));
    EXPECT_EQ(owner.posts[2], (Call{4, 6, 6, 6, 6, SJ("AB仮名")}));
    // The typed single-byte letter goes to the key queue, which is why the hooks ran three times
    // and not four.
    EXPECT_EQ(Keys(), "a");
}

}  // namespace
