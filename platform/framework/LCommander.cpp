/*
 * Keeps a tree of command handlers with one current target, and passes keys, commands, menu status
 * and undoable actions from a commander up through its super commanders until something handles
 * them. At each level the attachments come first, then the commander's own handler, whose default
 * goes to the super's Process method. The on-duty flags mark the chain from the target to the top,
 * and the latent links remember which branch was last in use so that a window can get its target
 * back. Quitting walks the tree the other way, sub commanders before their super.
 */
#include "platform/framework/LCommander.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/framework/LAction.h"

LCommander* LCommander::sTarget = nullptr;
LCommander* LCommander::sTopCommander = nullptr;
LCommander* LCommander::sDefaultCommander = nullptr;
Boolean LCommander::sUpdateCommandStatus = false;

LCommander::LCommander()
{
    // A null default commander is accepted and leaves this one at the top of a chain of its own.
    SetSuperCommander(sDefaultCommander);
}

LCommander::LCommander(LCommander* inSuper)
{
    SetSuperCommander(inSuper);
}

LCommander::~LCommander()
{
    // Sub commanders unlink themselves as they go.
    while (!mSubCommanders.empty()) delete mSubCommanders.back();

    // The target moves up before the unlinking below: ForceTarget makes this commander the super's
    // latent sub as it goes off duty, and RemoveSubCommander then clears that link. The other
    // order would leave the super pointing at a deleted object.
    if (IsOnDuty()) ForceTarget(mSuperCommander);
    if (sTarget == this) sTarget = nullptr;
    if (sDefaultCommander == this) sDefaultCommander = nullptr;
    if (sTopCommander == this) sTopCommander = nullptr;
    if (mSuperCommander) mSuperCommander->RemoveSubCommander(this);
}

// Keeps both sides of the link in step: the old super forgets this commander, also as its latent
// sub, before the new one lists it. Duty flags and the target are not touched by the move.
void LCommander::SetSuperCommander(LCommander* inSuper)
{
    if (inSuper == mSuperCommander) return;
    if (mSuperCommander) mSuperCommander->RemoveSubCommander(this);
    mSuperCommander = inSuper;
    if (inSuper) inSuper->AddSubCommander(this);
}

void LCommander::AddSubCommander(LCommander* inSub)
{
    if (std::find(mSubCommanders.begin(), mSubCommanders.end(), inSub) == mSubCommanders.end())
        mSubCommanders.push_back(inSub);
}

void LCommander::RemoveSubCommander(LCommander* inSub)
{
    std::erase(mSubCommanders, inSub);
    // RestoreTarget follows this pointer, so it must not outlive the link.
    if (mLatentSub == inSub) mLatentSub = nullptr;
}

// Climbs from the super of inCommander, so a commander does not count as its own sub, and null
// gives false.
Boolean LCommander::IsSubCommander(const LCommander* inCommander) const
{
    for (const LCommander* c = inCommander ? inCommander->mSuperCommander : nullptr; c; c = c->mSuperCommander)
        if (c == this) return true;
    return false;
}

void LCommander::SetLatentSub(LCommander* inSub)
{
    // A commander from outside this branch is ignored and the old latent sub stays.
    if (inSub == nullptr || IsSubCommander(inSub)) mLatentSub = inSub;
}

// Targets

Boolean LCommander::AllowBeTarget(LCommander*) { return true; }
Boolean LCommander::AllowDontBeTarget(LCommander*) { return true; }
void LCommander::BeTarget() {}
void LCommander::DontBeTarget() {}

void LCommander::PutOnDuty(LCommander*)
{
    mOnDuty = triState_On;
    if (mSuperCommander) mSuperCommander->mLatentSub = this;
}

void LCommander::TakeOffDuty()
{
    mOnDuty = triState_Off;
    // The super keeps pointing at the branch that just went off duty. When focus moves from field
    // A in window W to another window, W still has A as its latent sub, and W.RestoreTarget finds
    // it again.
    if (mSuperCommander) mSuperCommander->mLatentSub = this;
}

// Both sides may refuse, the present target first, and nothing has changed until both have agreed.
// Asking for the present target succeeds without calling any hook; null means no target and only
// needs the old one's consent.
Boolean LCommander::SwitchTarget(LCommander* inNewTarget)
{
    if (inNewTarget == sTarget) return true;
    if (sTarget && !sTarget->AllowDontBeTarget(inNewTarget)) return false;
    if (inNewTarget && !inNewTarget->AllowBeTarget(inNewTarget)) return false;
    ForceTarget(inNewTarget);
    return true;
}

// Changes the target without asking. If A and B are both under window W and the target goes from A
// to B, W is the common commander: only A goes off duty and only B comes on. With a null target no
// common commander is found, so the whole old chain goes off duty.
void LCommander::ForceTarget(LCommander* inNewTarget)
{
    LCommander* oldTarget = sTarget;

    // The new chain up to the first commander already on duty; those above stay on duty.
    std::vector<LCommander*> toPutOn;
    LCommander* common = nullptr;
    for (LCommander* c = inNewTarget; c; c = c->mSuperCommander) {
        if (c->IsOnDuty()) {
            common = c;
            break;
        }
        toPutOn.push_back(c);
    }

    // The old target hears of the loss while it is still the target and on duty.
    if (oldTarget) oldTarget->DontBeTarget();
    for (LCommander* c = oldTarget; c && c != common; c = c->mSuperCommander) c->TakeOffDuty();

    sTarget = inNewTarget;
    // From the top down, and after the old chain is off: both steps write the common super's
    // latent sub, and the new branch must be the last to do so.
    for (auto it = toPutOn.rbegin(); it != toPutOn.rend(); ++it) (*it)->PutOnDuty(inNewTarget);
    if (inNewTarget) inNewTarget->BeTarget();
    sUpdateCommandStatus = true;
}

// Follows the latent links down to the deepest one and asks for that commander through
// SwitchTarget, so the present target can still refuse.
void LCommander::RestoreTarget()
{
    LCommander* target = this;
    while (target->mLatentSub && target->IsSubCommander(target->mLatentSub)) target = target->mLatentSub;
    SwitchTarget(target);
}

// Commands

Boolean LCommander::ProcessCommand(CommandT inCommand, void* ioParam)
{
    if (!ExecuteAttachments(inCommand, ioParam)) return true;
    return ObeyCommand(inCommand, ioParam);
}

Boolean LCommander::ObeyCommand(CommandT inCommand, void* ioParam)
{
    // Goes to the super's ProcessCommand, not its ObeyCommand, so that the attachments there see
    // the command too. At the top the answer is false: nobody handled it.
    if (mSuperCommander) return mSuperCommander->ProcessCommand(inCommand, ioParam);
    return false;
}

void LCommander::ProcessCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark,
                                      UInt16& outMark, Str255 outName)
{
    // The record points at the caller's own variables, so an attachment that answers the status
    // and stops the search has already filled them in.
    SCommandStatus status{inCommand, &outEnabled, &outUsesMark, &outMark, outName};
    if (ExecuteAttachments(msg_CommandStatus, &status))
        FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

void LCommander::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark,
                                   UInt16& outMark, Str255 outName)
{
    if (mSuperCommander) {
        mSuperCommander->ProcessCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
    } else {
        // No commander knew the command, so it is disabled and unmarked; the mark and the name are
        // left as the caller set them.
        outEnabled = false;
        outUsesMark = false;
    }
}

Boolean LCommander::ProcessKeyPress(const EventRecord& inKeyEvent)
{
    if (!ExecuteAttachments(msg_KeyPress, const_cast<EventRecord*>(&inKeyEvent))) return true;
    return HandleKeyPress(inKeyEvent);
}

Boolean LCommander::HandleKeyPress(const EventRecord& inKeyEvent)
{
    return mSuperCommander ? mSuperCommander->ProcessKeyPress(inKeyEvent) : false;
}

// The action travels up until an attachment takes it, and must not be touched here after that.
// With no taker the top commander owns it.
void LCommander::PostAction(LAction* inAction)
{
    if (!ExecuteAttachments(msg_PostAction, inAction)) return;  // an undoer took it
    if (mSuperCommander) {
        mSuperCommander->PostAction(inAction);
        return;
    }
    if (inAction) {
        // Deletes the action also when Redo or Finalize throws. An action already done is only
        // finalized, not done twice.
        std::unique_ptr<LAction> action(inAction);
        if (!action->IsDone()) action->Redo();
        action->Finalize();
    }
}

namespace {

// The commanders under inTop and inTop itself, each after those below it.
void CollectQuitOrder(LCommander& inTop, std::vector<LCommander*>& outOrder)
{
    // An application with windows W1 (holding field A) and W2 gives A, W1, W2, application.
    for (LCommander* sub : inTop.GetSubCommanders()) CollectQuitOrder(*sub, outOrder);
    outOrder.push_back(&inTop);
}

// Acting on an answer may take commanders down (a view replaced, a window closed): only those
// still in the chain are asked to act.
bool StillUnder(LCommander& inTop, LCommander* inCommander)
{
    // The tree is walked afresh and only addresses are compared, because inCommander may already
    // be deleted.
    std::vector<LCommander*> now;
    CollectQuitOrder(inTop, now);
    return std::find(now.begin(), now.end(), inCommander) != now.end();
}

}  // namespace

Boolean LCommander::AttemptQuit(SInt32 inSaveOption)
{
    // A copy of the order, since the lists of sub commanders can change while commanders act.
    std::vector<LCommander*> order;
    CollectQuitOrder(*this, order);
    if (inSaveOption != kAEAsk) {
        // Each keeps or drops what it holds whatever happened to the others; the first failure
        // is passed on once all have acted.
        Boolean all = true;
        std::exception_ptr failure;
        for (LCommander* c : order) {
            if (!StillUnder(*this, c)) continue;
            try {
                // The call stands before the && so that it is made even when an earlier commander
                // has already answered false.
                all = c->AttemptQuitSelf(inSaveOption) && all;
            } catch (...) {
                if (!failure) failure = std::current_exception();
                all = false;
            }
        }
        if (failure) std::rethrow_exception(failure);
        return all;
    }
    // Everybody's answer first: until all agreed nothing has changed.
    std::vector<SInt32> answers;
    for (LCommander* c : order) {
        if (!StillUnder(*this, c)) {
            // Holds the place, so that answers[i] still belongs to order[i].
            answers.push_back(kAECancel);
            continue;
        }
        const SInt32 answer = c->AskQuitSelf();
        if (answer == kAECancel) return false;
        answers.push_back(answer);
    }
    // Unlike the branch above, the first refusal ends the round; commanders earlier in the order
    // have acted by then.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (StillUnder(*this, order[i]) && !order[i]->AttemptQuitSelf(answers[i])) return false;
    return true;
}

SInt32 LCommander::AskQuitSelf() { return kAEAsk; }

Boolean LCommander::AttemptQuitSelf(SInt32) { return true; }
