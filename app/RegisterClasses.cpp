#include "app/RegisterClasses.h"

#include "PowerPlantLibX/AppearanceClasses/CButton.h"
#include "PowerPlantLibX/AppearanceClasses/CPopupEditText.h"
#include "PowerPlantLibX/Panes/CPopupEdit.h"
#include "PowerPlantLibX/Panes/CTextEditView.h"
#include "widgets/CNoEditField.h"
#include "app/CMainWindow.h"
#include "card/CPostcardSite.h"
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
    RegisterClass_(CEditField);
    RegisterClass_(CPopupEdit);
    RegisterClass_(CNoEditField);
    RegisterClass_(CTextEditView);
    RegisterClass_(CPopupEditText);
    RegisterClass_(CSiteView);
    RegisterClass_(CPostcardSite);
}
