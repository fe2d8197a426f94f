#pragma once
// The application object: registers the view classes, shows the splash and then the main
// window, answers Open Documents, page setup, quit and the about box, and turns every failure
// thrown while an event is handled into a message box.

#include <memory>

#include "PowerPlantLibX/TSMSupport/CTSMApplication.h"
#include "app/CMainWindow.h"
#include "app/CMenuBarHider.h"
#include "platform/framework/UAppleEventsMgr.h"

inline constexpr ResIDT kSplashWindowID = 1500;
inline constexpr ResIDT kMainWindowID = 128;
inline constexpr ResIDT kAboutBoxID = 130;
inline constexpr ResIDT kTitleStrings = 200;
inline constexpr UInt32 kSplashTicks = 60;

class CApplication : public CTSMApplication, public LAppleEventHandler {
public:
    CApplication();
    ~CApplication() override;

    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    // The quit question, asked after every view's own; kAEYes to quit, kAECancel to go on.
    SInt32 AskQuitSelf() override;
    Boolean AttemptQuitSelf(SInt32 inSaveOption) override;
    void ProcessNextEvent() override;
    void HandleAppleEvent(const AppleEvent& inAppleEvent, AppleEvent& outAEReply, AEDesc& outResult,
                          SInt32 inAENumber) override;
    void DispatchEvent(const EventRecord& inMacEvent) override { CTSMApplication::DispatchEvent(inMacEvent); }
    void UseIdleTime(const EventRecord& inMacEvent) override { CTSMApplication::UseIdleTime(inMacEvent); }

    CMainWindow* GetMainWindow() const { return mMainWindow; }
    CMenuBarHider* GetMenuBarHider() const { return mMenuBarHider.get(); }
    // Shows the message box for a failure caught in the event loop.
    static void ReportFailure(std::exception_ptr inFailure);

protected:
    void ShowAboutBox() override;
    void StartUp() override {}
    // A failure of an Apple event's handler reaches the loop's reporting.
    void EventHighLevel(const EventRecord& inMacEvent) override;

private:
    void ShowSplashThenMainWindow();
    // Open Documents: each file in turn until one opens; one that cannot be opened is named in
    // a message that says why.
    void OpenDocuments(const AppleEvent& inAppleEvent);
    // The system asked the program to end: what the views keep is saved without a question.
    void EndOnRequest();

    CMainWindow* mMainWindow = nullptr;
    std::unique_ptr<CMenuBarHider> mMenuBarHider;
    Boolean mAskingToQuit = false;
};

// The first file of an Open Documents event; false when it lists none. Failures to read the
// list are thrown as their codes.
bool GetFirstDocument(const AppleEvent& inAppleEvent, FSSpec& outSpec);
// The net-print order's temporary folder inside the private temporary folder.
OSErr GetNetPrintTempFolder(FSSpec& outSpec);
