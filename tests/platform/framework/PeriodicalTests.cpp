/*
 * Checks the two shared queues of periodical tasks, repeaters and idlers, and how a walk over a
 * queue copes when a task deletes, stops or adds tasks or starts another walk. The test task logs
 * its id and then runs an optional action, so the log shows who had a turn and in what order. The
 * queues are static and outlast a test, so tasks must leave them when they are destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/platform/framework/FakeEvent.h"
#include "platform/framework/LPeriodical.h"

namespace {

struct Task : LPeriodical {
    std::vector<int>* log;
    int id;
    std::function<void(Task*)> action;
    Task(std::vector<int>* l, int i) : log(l), id(i) {}
    void SpendTime(const EventRecord&) override
    {
        // Logged before the action, because the action may delete this task and its members are
        // then gone.
        log->push_back(id);
        if (action) action(this);
    }
};

TEST(Periodical, RepeatersAndIdlersAreSeparateQueues)
{
    std::vector<int> log;
    Task r(&log, 1), i(&log, 2);
    r.StartRepeating();
    i.StartIdling();
    LPeriodical::DevoteTimeToRepeaters(AnyEvent());
    LPeriodical::DevoteTimeToIdlers(AnyEvent());
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    r.StopRepeating();
    LPeriodical::DevoteTimeToRepeaters(AnyEvent());
    EXPECT_EQ(log.size(), 2u);
}

TEST(Periodical, TaskDeletingItselfWhileRunningLeavesTheOthersTheirTurn)
{
    std::vector<int> log;
    auto* first = new Task(&log, 1);
    Task second(&log, 2);
    first->action = [](Task* self) { delete self; };
    first->StartIdling();
    second.StartIdling();
    LPeriodical::DevoteTimeToIdlers(AnyEvent());
    LPeriodical::DevoteTimeToIdlers(AnyEvent());
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(LPeriodical::CountIdlers(), 1);
}

TEST(Periodical, DeletingALaterTaskAndAddingANewOneDuringATurn)
{
    std::vector<int> log;
    Task first(&log, 1);
    auto* doomed = new Task(&log, 2);
    Task added(&log, 3);
    first.action = [&](Task*) {
        if (doomed) {
            delete doomed;
            doomed = nullptr;
            added.StartIdling();  // waits for the next turn
            // Starting twice queues the task once: the next turn logs a single 3.
            added.StartIdling();
        }
    };
    first.StartIdling();
    doomed->StartIdling();
    LPeriodical::DevoteTimeToIdlers(AnyEvent());
    EXPECT_EQ(log, (std::vector<int>{1}));
    LPeriodical::DevoteTimeToIdlers(AnyEvent());
    EXPECT_EQ(log, (std::vector<int>{1, 1, 3}));
}

TEST(Periodical, NestedTurnsAndSearchFromTheEnd)
{
    std::vector<int> log;
    Task outer(&log, 1), inner(&log, 2);
    int depth = 0;
    outer.action = [&](Task* self) {
        // True for the first call only, which keeps the nested walk from starting another.
        if (depth++ == 0) {
            self->StopIdling();  // removed while two walks are running
            LPeriodical::DevoteTimeToIdlers(AnyEvent());
        }
    };
    outer.StartIdling();
    inner.StartIdling();
    LPeriodical::DevoteTimeToIdlers(AnyEvent());
    // Outer logs 1 and starts the nested walk, which logs the first 2; the interrupted walk then
    // resumes and logs the second.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2}));
    EXPECT_FALSE(outer.IsIdling());

    Task a(&log, 10), b(&log, 10);
    a.StartIdling();
    b.StartIdling();
    // Both a and b match, and b was queued later, so a search from the end finds it first. The
    // cast holds because the idlers queued here are Task objects.
    EXPECT_EQ(LPeriodical::FindIdlerFromEnd([](LPeriodical* p) { return static_cast<Task*>(p)->id == 10; }), &b);
    EXPECT_EQ(LPeriodical::FindIdlerFromEnd([](LPeriodical*) { return false; }), nullptr);
}

}  // namespace
