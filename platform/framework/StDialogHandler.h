#pragma once
// Runs a modal dialog: builds its window from a view resource under itself, hears every
// broadcaster of the window and answers, turn by turn, the last message one of them sent.
// Going away closes the window.

#include "platform/framework/LCommander.h"
#include "platform/framework/LEventDispatcher.h"
#include "platform/framework/LListener.h"

class LWindow;

class StDialogHandler : public LEventDispatcher, public LCommander, public LListener {
public:
    StDialogHandler(ResIDT inDialogResID, LCommander* inSuper);
    ~StDialogHandler() override;

    // One turn of the modal loop; msg_Nothing when no control spoke.
    virtual MessageT DoDialog();
    // Null once the window has closed itself.
    LWindow* GetDialog() const;
    UInt32 GetSleepTime() const { return mSleepTime; }
    void SetSleepTime(UInt32 inTicks) { mSleepTime = inTicks; }
    void SetMouseRgn(RgnHandle inRgn);

    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;

protected:
    Boolean ClickBlockedByModal(WindowPtr inWindow) override;

    LWindow* mDialog = nullptr;
    MessageT mMessage = msg_Nothing;
    UInt32 mSleepTime = 6;
};
