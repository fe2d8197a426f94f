#pragma once
// The commander chain: one target receives keys and commands; what it does not handle goes up
// to its super commander and on to the top (the application).

#include <vector>

#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/LAttachable.h"

struct EventRecord;
class LAction;

// The parameter of msg_CommandStatus given to attachments.
struct SCommandStatus {
    CommandT command = cmd_Nothing;
    Boolean* enabled = nullptr;
    Boolean* usesMark = nullptr;
    UInt16* mark = nullptr;
    StringPtr name = nullptr;
};

class LCommander : public virtual LAttachable {
public:
    LCommander();
    explicit LCommander(LCommander* inSuper);
    LCommander(const LCommander&) = delete;
    LCommander& operator=(const LCommander&) = delete;
    // Deletes the sub commanders; when on duty, hands the target to the super commander.
    ~LCommander() override;

    // Commands: ProcessCommand lets the attachments (message = the command) see it first; a
    // command an attachment stops counts as handled.
    virtual Boolean ProcessCommand(CommandT inCommand, void* ioParam = nullptr);
    virtual Boolean ObeyCommand(CommandT inCommand, void* ioParam);
    virtual void ProcessCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark,
                                      UInt16& outMark, Str255 outName);
    virtual void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark,
                                   UInt16& outMark, Str255 outName);

    // Keys: the target gets them; a refused key goes up the chain.
    virtual Boolean ProcessKeyPress(const EventRecord& inKeyEvent);
    virtual Boolean HandleKeyPress(const EventRecord& inKeyEvent);

    // Undoable actions go up the chain to the first undoer; with none, a pending action is done
    // at once and deleted. A null action ends the undo history.
    virtual void PostAction(LAction* inAction);

    // Quit, or leave a part of the chain. With kAEAsk every commander below this one and then this
    // one is asked (AskQuitSelf) before any of them acts, so a Cancel anywhere leaves everything
    // as it was; once all agreed, each acts on its answer in the same order (AttemptQuitSelf).
    // Told kAEYes or kAENo, nobody is asked and every commander acts, also after one could not;
    // the answer says whether all could.
    virtual Boolean AttemptQuit(SInt32 inSaveOption);
    // This commander's question before it is left: kAEYes (keep its changes), kAENo (drop them)
    // or kAECancel (stay), changing nothing yet. kAEAsk, the default, puts no question first:
    // AttemptQuitSelf(kAEAsk) then asks and acts at once.
    virtual SInt32 AskQuitSelf();
    // Acts on the answer: kAEYes keeps (saves) the changes, kAENo drops them, kAEAsk asks
    // first; false when this commander stays.
    virtual Boolean AttemptQuitSelf(SInt32 inSaveOption);

    // The chain.
    LCommander* GetSuperCommander() const { return mSuperCommander; }
    virtual void SetSuperCommander(LCommander* inSuper);
    const std::vector<LCommander*>& GetSubCommanders() const { return mSubCommanders; }
    Boolean IsTarget() const { return sTarget == this; }
    Boolean IsOnDuty() const { return mOnDuty == triState_On; }
    Boolean IsSubCommander(const LCommander* inCommander) const;  // anywhere below this one
    LCommander* GetLatentSub() const { return mLatentSub; }
    void SetLatentSub(LCommander* inSub);

    // Makes the latent sub (or this, when none) the target again, e.g. when a window comes
    // to the front.
    virtual void RestoreTarget();
    virtual Boolean AllowBeTarget(LCommander* inNewTarget);
    virtual Boolean AllowDontBeTarget(LCommander* inNewTarget);

    static LCommander* GetTarget() { return sTarget; }
    // Answers false when the present target refuses to give up.
    static Boolean SwitchTarget(LCommander* inNewTarget);
    static LCommander* GetTopCommander() { return sTopCommander; }
    static void SetTopCommander(LCommander* inCommander) { sTopCommander = inCommander; }

    // Menus are brought up to date on the next event-loop turn when this is set.
    static Boolean GetUpdateCommandStatus() { return sUpdateCommandStatus; }
    static void SetUpdateCommandStatus(Boolean inUpdate) { sUpdateCommandStatus = inUpdate; }

    // The super commander of commanders read from a view resource.
    static LCommander* GetDefaultCommander() { return sDefaultCommander; }
    static void SetDefaultCommander(LCommander* inCommander) { sDefaultCommander = inCommander; }

protected:
    virtual void BeTarget();
    virtual void DontBeTarget();
    virtual void PutOnDuty(LCommander* inNewTarget);
    virtual void TakeOffDuty();

private:
    void AddSubCommander(LCommander* inSub);
    void RemoveSubCommander(LCommander* inSub);
    static void ForceTarget(LCommander* inNewTarget);

    LCommander* mSuperCommander = nullptr;
    std::vector<LCommander*> mSubCommanders;
    LCommander* mLatentSub = nullptr;
    ETriState mOnDuty = triState_Off;

    static LCommander* sTarget;
    static LCommander* sTopCommander;
    static LCommander* sDefaultCommander;
    static Boolean sUpdateCommandStatus;
};
