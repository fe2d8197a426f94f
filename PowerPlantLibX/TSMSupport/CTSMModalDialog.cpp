#include "PowerPlantLibX/TSMSupport/CTSMModalDialog.h"

#include "platform/framework/LException.h"
#include "platform/framework/LWindow.h"
#include "platform/toolbox/Events.h"

CTSMModalDialog::CTSMModalDialog(ResIDT inDialogID, LCommander* inSuperCommander)
    : mHandler(inDialogID, inSuperCommander), mDialog(mHandler.GetDialog())
{
    // The handler goes with this object when the constructor throws.
    if (mDialog == nullptr) Throw_(err_NilPointer);
}

SInt32 CTSMModalDialog::DoDialog()
{
    mDialog->Show();
    for (;;) {
        const SInt32 message = mHandler.DoDialog();
        if (ProcessMessage(message)) return message;
        // Asked to end by the system: whatever the dialog's buttons, it ends as cancelled.
        if (events::TerminationRequested()) return msg_Cancel;
    }
}
