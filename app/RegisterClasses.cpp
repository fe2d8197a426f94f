#include "app/RegisterClasses.h"

#include "PowerPlantLibX/AppearanceClasses/CButton.h"
#include "app/CMainWindow.h"
#include "crop/CDrawSiteView.h"
#include "platform/framework/LBorderAttachment.h"
#include "platform/framework/URegistrar.h"

void RegisterAllCustomClasses()
{
    RegisterClass_(LBorderAttachment);
    RegisterClass_(CButton);
    RegisterClass_(CCmdButton);
    RegisterClass_(CMainWindow);
    RegisterClass_(CDrawSiteView);
}
