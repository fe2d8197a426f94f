#pragma once
// The base of the application's dialog classes: owns a dialog handler for one view resource
// and runs the dialog until ProcessMessage accepts a message.

#include "PowerPlantLibX/TSMSupport/CTSMDialogHandler.h"

class LWindow;

class CTSMModalDialog {
public:
    // 'nilP' when the view resource yields no window.
    CTSMModalDialog(ResIDT inDialogID, LCommander* inSuperCommander);
    virtual ~CTSMModalDialog() = default;
    CTSMModalDialog(const CTSMModalDialog&) = delete;
    CTSMModalDialog& operator=(const CTSMModalDialog&) = delete;

    // Shows the window and runs turns until ProcessMessage takes one; answers that message.
    virtual SInt32 DoDialog();
    virtual bool ProcessMessage(SInt32 inMessage) = 0;

    CTSMDialogHandler& GetHandler() { return mHandler; }
    LWindow* GetDialogWindow() const { return mDialog; }

protected:
    CTSMDialogHandler mHandler;
    LWindow* mDialog;
};
