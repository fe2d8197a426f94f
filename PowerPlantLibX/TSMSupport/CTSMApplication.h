#pragma once
// The base of the application object: starts the text services when the application is built
// and ends them when it goes; attachments decide whether the framework adjusts the cursor.

#include "platform/framework/LApplication.h"

class CTSMApplication : public LApplication {
public:
    CTSMApplication();
    ~CTSMApplication() override;

    void AdjustCursor(const EventRecord& inMacEvent) override;

protected:
    void MakeMenuBar() override;
};
