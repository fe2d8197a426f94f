/*
 * Drives the program from start to quit: Run builds the menu bar, calls Initialize and StartUp,
 * then handles events until mState is programState_Quitting. DoQuit sets that state only when
 * AttemptQuit agrees, and the loop ends once the current event is finished. The application is
 * also the top and default commander, and it passes commands other than quit and about to
 * LCommander.
 */
#include "platform/framework/LApplication.h"

#include "platform/framework/LMenuBar.h"
#include "platform/framework/LPeriodical.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

LApplication::LApplication() : LCommander(nullptr)
{
    SetTopCommander(this);
    SetDefaultCommander(this);
}

LApplication::~LApplication()
{
    // Windows and other sub commanders go while the dispatcher still exists.
    while (!GetSubCommanders().empty()) delete GetSubCommanders().back();
}

void LApplication::MakeMenuBar() {}

void LApplication::Run()
{
    MakeMenuBar();
    Initialize();
    StartUp();
    // StartUp may already have led to a quit; the test keeps that state, and the event loop is
    // then not entered.
    if (mState == programState_StartingUp) mState = programState_ProcessingEvents;
    if (GetTarget() == nullptr) SwitchTarget(this);
    while (mState != programState_Quitting) ProcessNextEvent();
}

void LApplication::ProcessNextEvent()
{
    ProcessOneEvent(mSleepTime);
}

void LApplication::DoQuit(SInt32 inSaveOption)
{
    if (AttemptQuit(inSaveOption)) mState = programState_Quitting;
}

Boolean LApplication::AttemptQuit(SInt32 inSaveOption) { return LCommander::AttemptQuit(inSaveOption); }

Boolean LApplication::ObeyCommand(CommandT inCommand, void* ioParam)
{
    switch (inCommand) {
    case cmd_Quit: DoQuit(kAEAsk); return true;
    case cmd_About: ShowAboutBox(); return true;
    default: return LCommander::ObeyCommand(inCommand, ioParam);
    }
}

void LApplication::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                     Str255 outName)
{
    if (inCommand == cmd_Quit || inCommand == cmd_About) {
        outEnabled = true;
        outUsesMark = false;
        return;
    }
    LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}
