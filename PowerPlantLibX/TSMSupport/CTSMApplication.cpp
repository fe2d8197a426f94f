#include "PowerPlantLibX/TSMSupport/CTSMApplication.h"

#include <memory>

#include "PowerPlantLibX/TSMSupport/CTSMEnvironment.h"
#include "platform/framework/LException.h"
#include "platform/framework/LMenuBar.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/TextServices.h"

namespace {
constexpr ResIDT kInitialMenuBarID = 128;
// A menu with only Quit, among the application's own resources, for a damaged menu bar.
constexpr ResIDT kQuitOnlyMenuID = 257;
std::unique_ptr<LMenuBar> gMenuBar;

bool CanQuitFromMenus(const LMenuBar& inBar)
{
    ResIDT menuID = 0;
    SInt16 item = 0;
    if (!inBar.FindMenuItem(cmd_Quit, menuID, item)) return false;
    MenuHandle menu = GetMenuHandle(menuID);
    return menu != nullptr && item >= 1 && item <= static_cast<SInt16>(CountMenuItems(menu));
}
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
    // Whatever is wrong with the menu resources, the user can still leave the program.
    if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar(); bar && !CanQuitFromMenus(*bar)) {
        bar->InstallMenu(kQuitOnlyMenuID);
        DrawMenuBar();
    }
}

void CTSMApplication::AdjustCursor(const EventRecord& inMacEvent)
{
    EventRecord copy = inMacEvent;
    if (ExecuteAttachments(msg_AdjustCursor, &copy)) LEventDispatcher::AdjustCursor(inMacEvent);
}
