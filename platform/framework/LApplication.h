#pragma once
// The application: the top commander and the event dispatcher of the main event loop.

#include "platform/framework/LCommander.h"
#include "platform/framework/LEventDispatcher.h"

enum EProgramState { programState_StartingUp, programState_ProcessingEvents, programState_Quitting };

class LApplication : public LCommander, public LEventDispatcher {
public:
    LApplication();
    ~LApplication() override;

    // Makes the menu bar, starts up, then runs turns until quitting.
    virtual void Run();
    // One turn of the loop: menus brought up to date when flagged, the next event (or a null
    // event after the sleep time), attachments, dispatch or idle time, then the repeaters.
    virtual void ProcessNextEvent();
    virtual void DoQuit(SInt32 inSaveOption = kAEAsk);
    virtual Boolean AttemptQuit(SInt32 inSaveOption) override;

    EProgramState GetState() const { return mState; }
    void SetState(EProgramState inState) { mState = inState; }
    UInt32 GetSleepTime() const { return mSleepTime; }
    void SetSleepTime(UInt32 inTicks) { mSleepTime = inTicks; }

    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;

protected:
    virtual void MakeMenuBar();
    virtual void Initialize() {}
    virtual void StartUp() {}
    virtual void ShowAboutBox() {}

    EProgramState mState = programState_StartingUp;
    UInt32 mSleepTime = 6;
};
