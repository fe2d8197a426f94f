#pragma once
// The open scanner: the target commander while it is enabled (every command disabled), with
// idle turns that keep events flowing to it.

#include "platform/framework/LCommander.h"
#include "platform/framework/LPeriodical.h"
#include "platform/scan/Twain.h"

class CTwainManager;

class CTwainSource : public LCommander, public LPeriodical {
public:
    CTwainSource(CTwainManager& inManager, TW_IDENTITY& inIdentity);
    // Closes the source; a failure to close is not reported from here.
    ~CTwainSource() override;

    void Open();
    void Close();
    // Shows the source's own interface when asked; false when the source refused quietly
    // (the user cancelled it).
    bool Enable(bool inShowUI);
    void Disable();
    TW_UINT16 SendMessage(TW_UINT32 inDG, TW_UINT16 inDAT, TW_UINT16 inMSG, TW_MEMREF inData);

    bool IsOpened() const { return mOpened; }
    bool IsEnabled() const { return mOpened && mEnabled; }
    bool IsModal() const { return IsEnabled() && mUI.ModalUI != 0; }
    TW_IDENTITY& GetIdentity() { return mIdentity; }

    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    Boolean AllowDontBeTarget(LCommander* inNewTarget) override;
    void SpendTime(const EventRecord& inMacEvent) override;

private:
    CTwainManager& mManager;
    TW_IDENTITY& mIdentity;
    bool mOpened = false;
    bool mEnabled = false;
    TW_USERINTERFACE mUI;
};
