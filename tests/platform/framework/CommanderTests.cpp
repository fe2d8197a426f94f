/*
 * Builds small trees of commanders and checks how commands, keys, the target, quitting and
 * undoable actions travel through them. A request starts at one commander and climbs through its
 * supers until one takes it, while quitting and destruction go down to the subs. The test
 * commander writes what happens to it into one shared log, so order can be checked; tests clear
 * that log after their setup steps. The target is static state too, and is released after each
 * fixture test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/framework/FakeEvent.h"
#include "platform/framework/LAction.h"
#include "platform/framework/LAttachment.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LUndoer.h"

namespace {

// Shared by all Cmdr objects, destructors included. SetUp clears it because the previous fixture's
// members are destroyed after its TearDown and still write to it.
std::vector<std::string> gLog;

struct Cmdr : LCommander {
    std::string name;
    // The one command this commander obeys and enables. The tests use nonzero commands, so a
    // commander left at 0 passes them on.
    CommandT handles = 0;
    bool takesKeys = false;
    bool refusesToLetGo = false;
    Cmdr(std::string n, LCommander* super) : LCommander(super), name(std::move(n)) {}
    ~Cmdr() override { gLog.push_back("~" + name); }
    Boolean ObeyCommand(CommandT c, void* p) override
    {
        if (c == handles) {
            gLog.push_back(name + " obeys");
            return true;
        }
        // The base class carries the command on to the super commander; returning false here would
        // end the climb.
        return LCommander::ObeyCommand(c, p);
    }
    void FindCommandStatus(CommandT c, Boolean& en, Boolean& mark, UInt16& m, Str255 s) override
    {
        // Only the enabled flag is set; the mark and the name stay as the caller had them.
        if (c == handles) en = true;
        else LCommander::FindCommandStatus(c, en, mark, m, s);
    }
    Boolean HandleKeyPress(const EventRecord& e) override
    {
        if (takesKeys) {
            gLog.push_back(name + " key");
            return true;
        }
        return LCommander::HandleKeyPress(e);
    }
    Boolean AllowDontBeTarget(LCommander*) override { return !refusesToLetGo; }
    void BeTarget() override { gLog.push_back(name + " be"); }
    void DontBeTarget() override { gLog.push_back(name + " dont"); }
};

class CommanderTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    // Runs before the fixture's members are destroyed, so the static target does not outlive the
    // commanders it could point to.
    void TearDown() override { LCommander::SwitchTarget(nullptr); }

    Cmdr app{"app", nullptr};
    // Allocated with new because a super commander deletes its subs. A test may delete one
    // earlier, and it then leaves its super's list.
    Cmdr* window = new Cmdr("window", &app);
    Cmdr* field = new Cmdr("field", window);
    Cmdr* other = new Cmdr("other", window);
};

TEST_F(CommanderTest, CommandGoesUpTheChainUntilSomeoneObeys)
{
    app.handles = 3;
    window->handles = 15;
    ASSERT_TRUE(LCommander::SwitchTarget(field));
    gLog.clear();
    EXPECT_TRUE(field->ProcessCommand(3));
    EXPECT_TRUE(field->ProcessCommand(15));
    // Climbs from field through window to app and finds no taker, which is what false means.
    EXPECT_FALSE(field->ProcessCommand(99));
    EXPECT_EQ(gLog, (std::vector<std::string>{"app obeys", "window obeys"}));

    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name{};
    field->ProcessCommandStatus(3, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    field->ProcessCommandStatus(99, enabled, usesMark, mark, name);
    // The flag was still true from the call for command 3, so this shows that the status call
    // resets it when nobody knows the command.
    EXPECT_FALSE(enabled);
}

TEST_F(CommanderTest, KeyRefusedByTargetIsHandledAbove)
{
    window->takesKeys = true;
    LCommander::SwitchTarget(field);
    gLog.clear();
    EXPECT_TRUE(LCommander::GetTarget()->ProcessKeyPress(AnyEvent()));
    EXPECT_EQ(gLog, (std::vector<std::string>{"window key"}));
    window->takesKeys = false;
    EXPECT_FALSE(field->ProcessKeyPress(AnyEvent()));
}

TEST_F(CommanderTest, SwitchingTargetMovesDutyAndRemembersLatentSub)
{
    // The flag is static and may be set already; clearing it first proves that the switch sets it.
    LCommander::SetUpdateCommandStatus(false);
    LCommander::SwitchTarget(field);
    EXPECT_TRUE(field->IsOnDuty() && window->IsOnDuty() && app.IsOnDuty());
    EXPECT_TRUE(LCommander::GetUpdateCommandStatus());
    gLog.clear();
    LCommander::SwitchTarget(other);
    // Window stays on duty above both fields, so it hears nothing of a move between them.
    EXPECT_EQ(gLog, (std::vector<std::string>{"field dont", "other be"}));
    EXPECT_FALSE(field->IsOnDuty());
    EXPECT_TRUE(window->IsOnDuty());

    LCommander::SwitchTarget(&app);
    EXPECT_FALSE(window->IsOnDuty());
    // Window went off duty with "other" as its latent sub, so restoring goes down to "other" and
    // not to window itself.
    window->RestoreTarget();  // e.g. the window comes to the front again
    EXPECT_EQ(LCommander::GetTarget(), other);

    other->refusesToLetGo = true;
    EXPECT_FALSE(LCommander::SwitchTarget(field));
    EXPECT_EQ(LCommander::GetTarget(), other);
    // Without this the SwitchTarget(nullptr) in TearDown would be refused too.
    other->refusesToLetGo = false;
}

TEST_F(CommanderTest, DeletingTheTargetHandsTheTargetUpAndSubsGoFirst)
{
    LCommander::SwitchTarget(field);
    delete field;
    EXPECT_EQ(LCommander::GetTarget(), window);
    gLog.clear();
    delete window;  // takes "other" with it
    // "~window" comes first because the body of a derived destructor runs before the base
    // destructor, and it is there that the subs are deleted. By then virtual calls no longer reach
    // Cmdr's overrides, so window logs no "dont".
    EXPECT_EQ(gLog, (std::vector<std::string>{"~window", "~other", "app be"}));
    EXPECT_EQ(LCommander::GetTarget(), &app);
    EXPECT_TRUE(app.GetSubCommanders().empty());
}

TEST_F(CommanderTest, AttachmentStoppingACommandCountsAsHandled)
{
    struct Stop : LAttachment {
        Stop() : LAttachment(201, false) {}
    };
    field->AddAttachment(new Stop);
    // No commander here handles 201, so the true can come only from the attachment.
    EXPECT_TRUE(field->ProcessCommand(201));
    EXPECT_TRUE(gLog.empty());
}

// An action that edits a string, so undo and redo show in the value.
struct AppendAction : LAction {
    // A reference, so the string must outlive the action, and so must the flag behind "deleted",
    // which the destructor writes.
    std::string& text;
    std::string piece;
    bool* deleted;
    bool failRedo = false;
    AppendAction(std::string& t, std::string p, bool* d) : text(t), piece(std::move(p)), deleted(d) {}
    ~AppendAction() override { *deleted = true; }
    void RedoSelf() override
    {
        // Thrown before the append, so a failed redo leaves the text as it was.
        if (failRedo) throw 1;
        text += piece;
    }
    // Cuts the length of the piece off the end, "ab" back to "a". This is right only while the
    // piece is still last, so actions must be undone in reverse order.
    void UndoSelf() override { text.resize(text.size() - piece.size()); }
};

// The undoer sits on window while the actions are posted at field, so posting and the undo
// commands both have to climb one step to reach it.
TEST_F(CommanderTest, PostedActionIsDoneThenUndoneAndRedoneThroughTheCommand)
{
    window->AddAttachment(new LUndoer);
    LCommander::SwitchTarget(field);
    std::string text = "a";
    bool firstDeleted = false, secondDeleted = false;

    LCommander::GetTarget()->PostAction(new AppendAction(text, "b", &firstDeleted));
    EXPECT_EQ(text, "ab");  // a pending action is done when posted
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name{};
    // Undo and Redo each answer for themselves: one of them at a time has something to do.
    const auto enabledNow = [&](CommandT inCommand) {
        field->ProcessCommandStatus(inCommand, enabled, usesMark, mark, name);
        return enabled;
    };
    EXPECT_TRUE(enabledNow(cmd_Undo));
    EXPECT_FALSE(enabledNow(LUndoer::cmd_Redo));
    EXPECT_TRUE(field->ProcessCommand(LUndoer::cmd_Redo));  // nothing to redo: nothing happens
    EXPECT_EQ(text, "ab");

    EXPECT_TRUE(field->ProcessCommand(cmd_Undo));
    EXPECT_EQ(text, "a");
    EXPECT_FALSE(enabledNow(cmd_Undo));
    EXPECT_TRUE(enabledNow(LUndoer::cmd_Redo));
    EXPECT_TRUE(field->ProcessCommand(cmd_Undo));  // Undo does not redo
    EXPECT_EQ(text, "a");
    EXPECT_TRUE(field->ProcessCommand(LUndoer::cmd_Redo));
    EXPECT_EQ(text, "ab");
    EXPECT_TRUE(enabledNow(cmd_Undo));
    EXPECT_FALSE(enabledNow(LUndoer::cmd_Redo));

    // The superseded action is deleted but not undone: its "b" stays and the text grows from "ab"
    // to "abc".
    field->PostAction(new AppendAction(text, "c", &secondDeleted));
    EXPECT_TRUE(firstDeleted);  // a new post supersedes the old
    EXPECT_EQ(text, "abc");
    field->PostAction(nullptr);  // ends the history
    EXPECT_TRUE(secondDeleted);
    field->ProcessCommandStatus(cmd_Undo, enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(field->ProcessCommand(cmd_Undo));  // the undoer still answers the command
    EXPECT_EQ(text, "abc");
}

TEST_F(CommanderTest, ActionWhoseFirstRedoFailsIsDroppedAndWithoutUndoerActionsAreJustDone)
{
    window->AddAttachment(new LUndoer);
    std::string text;
    bool deleted = false;
    auto* bad = new AppendAction(text, "x", &deleted);
    bad->failRedo = true;
    // The exception passes through PostAction to the caller, and the action is still deleted on
    // the way.
    EXPECT_ANY_THROW(field->PostAction(bad));
    EXPECT_TRUE(deleted);

    Cmdr lone("lone", nullptr);
    bool loneDeleted = false;
    // With no super and no undoer there is nobody to keep the action, so it is done once and
    // deleted before PostAction returns.
    lone.PostAction(new AppendAction(text, "y", &loneDeleted));
    EXPECT_EQ(text, "y");
    EXPECT_TRUE(loneDeleted);
}

TEST_F(CommanderTest, QuitAsksEverySubCommanderFirst)
{
    struct Refuser : LCommander {
        using LCommander::LCommander;
        Boolean AttemptQuitSelf(SInt32) override { return false; }
    };
    EXPECT_TRUE(app.AttemptQuit(kAEAsk));
    // Three levels below app, under window and other. One refusal at any depth must stop the quit,
    // though app itself would agree.
    new Refuser(other);
    EXPECT_FALSE(app.AttemptQuit(kAEAsk));
}

}  // namespace
