#include "PowerPlantLibX/TSMSupport/CTSMApplication.h"

#include <memory>

#include "PowerPlantLibX/TSMSupport/CTSMEnvironment.h"
#include "platform/framework/LException.h"
#include "platform/framework/LMenuBar.h"
#include "platform/toolbox/TextServices.h"

namespace {
constexpr ResIDT kInitialMenuBarID = 128;
std::unique_ptr<LMenuBar> gMenuBar;
}  // namespace

CTSMApplication::CTSMApplication()
{
    ThrowIfOSErr_(InitTSMAwareApplication());
    try {
        CTSMEnvironment::Initialize(this);
    } catch (...) {
        CloseTSMAwareApplication();
        throw;
    }
}

CTSMApplication::~CTSMApplication()
{
    CTSMEnvironment::Finalize();
    CloseTSMAwareApplication();
    gMenuBar.reset();
}

void CTSMApplication::MakeMenuBar()
{
    LApplication::MakeMenuBar();
    // The framework leaves the menu bar to its applications: ours is 'MBAR' 128.
    if (LMenuBar::GetCurrentMenuBar() == nullptr) gMenuBar = std::make_unique<LMenuBar>(kInitialMenuBarID);
}

void CTSMApplication::AdjustCursor(const EventRecord& inMacEvent)
{
    EventRecord copy = inMacEvent;
    if (ExecuteAttachments(msg_AdjustCursor, &copy)) LEventDispatcher::AdjustCursor(inMacEvent);
}
