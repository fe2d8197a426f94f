/*
 * Checks how messages travel from a broadcaster to its listeners and from a host to its
 * attachments, above all when one of these objects dies while a message is under way. The listener
 * used here logs what it hears and can run a callback in the middle of a broadcast; the attachment
 * counts its runs and lets the host go on or not by its flag. Broadcasters and listeners do not
 * own each other and unlink when either dies.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/LAttachable.h"
#include "platform/framework/LAttachment.h"
#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LListener.h"

namespace {

struct Recorder : LListener {
    std::vector<MessageT> heard;
    std::function<void(MessageT)> onMessage;
    void ListenToMessage(MessageT inMessage, void*) override
    {
        // The message is logged before the callback runs, so a callback that deletes the
        // broadcaster leaves this message ahead of the msg_BroadcasterDied that the deletion
        // sends.
        heard.push_back(inMessage);
        if (onMessage) onMessage(inMessage);
    }
};

struct Vetoer : LAttachment {
    int calls = 0;
    explicit Vetoer(MessageT m, Boolean executeHost) : LAttachment(m, executeHost) {}
    void ExecuteSelf(MessageT, void*) override { ++calls; }
};

TEST(Broadcaster, DeliversInOrderAndHonoursStopAndStart)
{
    LBroadcaster b;
    Recorder a, c;
    b.AddListener(&a);
    b.AddListener(&c);
    b.AddListener(&a);  // twice is once
    b.BroadcastMessage(203);
    b.StopBroadcasting();
    b.BroadcastMessage(204);
    b.StartBroadcasting();
    c.StopListening();
    b.BroadcastMessage(205);
    // 204 was dropped while broadcasting was stopped, not queued, so 205 follows 203 directly.
    EXPECT_EQ(a.heard, (std::vector<MessageT>{203, 205}));
    EXPECT_EQ(c.heard, (std::vector<MessageT>{203}));
}

TEST(Broadcaster, DyingBroadcasterTellsListenersAndListenersUnlinkOnDeath)
{
    Recorder r;
    {
        LBroadcaster b;
        b.AddListener(&r);
        EXPECT_TRUE(r.HasBroadcaster(&b));
    }
    EXPECT_EQ(r.heard, (std::vector<MessageT>{msg_BroadcasterDied}));

    LBroadcaster b;
    {
        Recorder gone;
        b.AddListener(&gone);
    }
    EXPECT_EQ(b.CountListeners(), 0);
    b.BroadcastMessage(1);  // nothing dangling
}

TEST(Broadcaster, ListenerMayDeleteBroadcasterOrOtherListenersMidBroadcast)
{
    auto* b = new LBroadcaster;
    Recorder first, second;
    auto* third = new Recorder;
    b->AddListener(&first);
    b->AddListener(&second);
    b->AddListener(third);
    first.onMessage = [&](MessageT m) {
        if (m == 900) {
            delete third;
            third = nullptr;
        }
    };
    b->BroadcastMessage(900);
    // Deleting third during first's turn must not cost second its message.
    EXPECT_EQ(second.heard.size(), 1u);

    second.onMessage = [&](MessageT m) {
        if (m == 901) delete b;
    };
    b->BroadcastMessage(901);  // the broadcaster is gone after the second listener
    EXPECT_EQ(first.heard, (std::vector<MessageT>{900, 901, msg_BroadcasterDied}));
    EXPECT_EQ(second.heard, (std::vector<MessageT>{900, 901, msg_BroadcasterDied}));
}

TEST(Attachments, MatchingAttachmentCanVetoAndAnyMessageSeesAll)
{
    LAttachable host;
    auto* veto = new Vetoer(811, false);
    auto* any = new Vetoer(msg_AnyMessage, true);
    host.AddAttachment(veto);
    host.AddAttachment(any);

    EXPECT_FALSE(host.ExecuteAttachments(811, nullptr));
    EXPECT_TRUE(host.ExecuteAttachments(810, nullptr));
    EXPECT_EQ(veto->calls, 1);
    // The attachment added after the veto still ran for 811, so a veto decides the result without
    // ending the walk; the second call is the one for 810.
    EXPECT_EQ(any->calls, 2);
    EXPECT_EQ(veto->GetOwnerHost(), &host);
}

TEST(Attachments, OwnedAttachmentsDieWithHostAndDeadAttachmentLeavesHost)
{
    Vetoer notOwned(1, true);
    {
        LAttachable host;
        // Passing false keeps ownership here: notOwned lives on the stack, so the host must not
        // delete it.
        host.AddAttachment(&notOwned, nullptr, false);
        auto* owned = new Vetoer(1, true);
        host.AddAttachment(owned, &notOwned);  // before: runs first
        EXPECT_EQ(host.GetAttachment(0), owned);
        delete owned;
        EXPECT_EQ(host.CountAttachments(), 1);
    }
    EXPECT_EQ(notOwned.GetOwnerHost(), nullptr);
}

TEST(Attachments, AttachmentRemovingAnotherDuringExecutionIsSafe)
{
    LAttachable host;
    struct Remover : LAttachment {
        LAttachment* victim = nullptr;
        Remover() : LAttachment(msg_AnyMessage, true) {}
        void ExecuteSelf(MessageT, void*) override
        {
            delete victim;
            victim = nullptr;
        }
    };
    auto* remover = new Remover;
    auto* victim = new Vetoer(5, false);
    remover->victim = victim;
    host.AddAttachment(remover);
    host.AddAttachment(victim);
    EXPECT_TRUE(host.ExecuteAttachments(5, nullptr));  // the vetoer is gone before its turn
    EXPECT_EQ(host.CountAttachments(), 1);
}

}  // namespace
