/*
 * Keeps two process-wide queues, one of idlers and one of repeaters, and gives their entries time
 * through SpendTime when a queue is walked. The Start and Stop methods only edit a queue; the
 * DevoteTimeTo methods walk it in the order the entries were started. The queues hold plain
 * pointers and own nothing, so the destructor takes the object out of both.
 */
#include "platform/framework/LPeriodical.h"

#include <algorithm>
#include <vector>

namespace {

// A queue that tolerates removal and insertion while it is being walked, including nested
// walks from modal loops run inside SpendTime: removed entries are blanked and swept after the
// outermost walk; entries added during a walk wait for the next one.
class PeriodicalQueue {
public:
    void Add(LPeriodical* p)
    {
        // A second start is ignored and keeps the entry's place. After a removal during a walk the
        // old slot is null, so starting again appends a new one.
        if (!Contains(p)) mItems.push_back(p);
    }
    void Remove(LPeriodical* p)
    {
        auto it = std::find(mItems.begin(), mItems.end(), p);
        if (it == mItems.end()) return;
        if (mWalking > 0) {
            *it = nullptr;
            mHasHoles = true;
        } else {
            mItems.erase(it);
        }
    }
    bool Contains(const LPeriodical* p) const
    {
        return p && std::find(mItems.begin(), mItems.end(), p) != mItems.end();
    }
    void Walk(const EventRecord& e)
    {
        ++mWalking;
        struct Done {
            PeriodicalQueue& q;
            ~Done() { q.EndWalk(); }
        } done{*this};
        // With a, b and c queued, if b deletes itself its slot turns null, c is still reached at
        // index 2, and the sweep leaves a and c. The object is not touched after SpendTime
        // returns.
        const size_t count = mItems.size();
        for (size_t i = 0; i < count && i < mItems.size(); ++i) {
            if (LPeriodical* p = mItems[i]) p->SpendTime(e);
        }
    }
    LPeriodical* FindFromEnd(const std::function<bool(LPeriodical*)>& match) const
    {
        for (auto it = mItems.rbegin(); it != mItems.rend(); ++it)
            if (*it && match(*it)) return *it;
        return nullptr;
    }
    SInt32 Count() const
    {
        return static_cast<SInt32>(std::count_if(mItems.begin(), mItems.end(), [](auto* p) { return p != nullptr; }));
    }

private:
    void EndWalk()
    {
        // An inner walk ends with the count still above zero and must not sweep, since that would
        // shift entries under the outer walk's index.
        if (--mWalking == 0 && mHasHoles) {
            std::erase(mItems, nullptr);
            mHasHoles = false;
        }
    }

    std::vector<LPeriodical*> mItems;
    int mWalking = 0;
    bool mHasHoles = false;
};

PeriodicalQueue& Idlers()
{
    static PeriodicalQueue q;
    return q;
}
PeriodicalQueue& Repeaters()
{
    static PeriodicalQueue q;
    return q;
}

}  // namespace

LPeriodical::~LPeriodical()
{
    Idlers().Remove(this);
    Repeaters().Remove(this);
}

void LPeriodical::StartIdling() { Idlers().Add(this); }
void LPeriodical::StopIdling() { Idlers().Remove(this); }
Boolean LPeriodical::IsIdling() const { return Idlers().Contains(this); }
void LPeriodical::StartRepeating() { Repeaters().Add(this); }
void LPeriodical::StopRepeating() { Repeaters().Remove(this); }
Boolean LPeriodical::IsRepeating() const { return Repeaters().Contains(this); }

void LPeriodical::DevoteTimeToIdlers(const EventRecord& inMacEvent) { Idlers().Walk(inMacEvent); }
void LPeriodical::DevoteTimeToRepeaters(const EventRecord& inMacEvent) { Repeaters().Walk(inMacEvent); }

LPeriodical* LPeriodical::FindIdlerFromEnd(const std::function<bool(LPeriodical*)>& inMatch)
{
    return Idlers().FindFromEnd(inMatch);
}
SInt32 LPeriodical::CountIdlers() { return Idlers().Count(); }
SInt32 LPeriodical::CountRepeaters() { return Repeaters().Count(); }
