/*
 * Fills the framework's table of class IDs, from which view resources are turned into objects.
 * Reading a resource looks up the ID stored there and calls the creator registered for it, so the
 * views need no code that names their classes. The one other step gives CDOAutoText its text
 * dialog as a callback.
 */
#include "app/RegisterClasses.h"

#include "PowerPlantLibX/AppearanceClasses/CButton.h"
#include "PowerPlantLibX/AppearanceClasses/CCmdButton.h"
#include "PowerPlantLibX/AppearanceClasses/CPopupEditText.h"
#include "PowerPlantLibX/AppearanceClasses/CRadioButton.h"
#include "PowerPlantLibX/AppearanceClasses/CToggleButton.h"
#include "PowerPlantLibX/Panes/CColorApplyViewEX.h"
#include "PowerPlantLibX/Panes/CPopupEdit.h"
#include "PowerPlantLibX/Panes/CPrintView.h"
#include "PowerPlantLibX/Panes/CTextEditView.h"
#include "app/CAddrBookView.h"
#include "app/CAddrListView.h"
#include "app/CAddrCardView.h"
#include "addressee/CAddressListPrintSite.h"
#include "addressee/CAddressSite.h"
#include "card/CDOAutoText.h"
#include "card/CStrsGrid.h"
#include "card/TextInputDlg.h"
#include "app/CAddrLayoutView.h"
#include "app/CAddrListPrintView.h"
#include "app/CAddressTable.h"
#include "app/CMainWindow.h"
#include "app/CSenderView.h"
#include "app/CZipGrid.h"
#include "design/CNewYearsCardView.h"
#include "card/CPostcardSite.h"
#include "crop/CDrawSiteView.h"
#include "platform/framework/LBorderAttachment.h"
#include "platform/framework/URegistrar.h"
#include "widgets/CNoEditField.h"
#include "widgets/COffscreenView.h"
#include "widgets/CPictBaseView.h"
#include "widgets/CPathText.h"
#include "widgets/CPicture.h"
#include "widgets/CPictureGrid.h"
#include "widgets/CPostCommandAttachment.h"
#include "widgets/CTabSelectAttachment.h"
#include "widgets/CTextColumn.h"
#include "widgets/CWhiteBackPatAttachment.h"
#include "widgets/CScrollerView.h"

// Has to run before the first view resource that names one of these classes is read, or the object
// cannot be built as that class. The callback passes on the address of the text it is given, so
// the dialog works on that very object, and the dialog's result goes back to the caller.
void RegisterAllCustomClasses()
{
    // A double click on a free text and the card's add-text command edit it in the text dialog.
    CDOAutoText::SetTextDialog([](CDOAutoText& ioText) { return DlgTextInput(&ioText); });
    // A registration makes no object; it ties the class's class_ID to a creator that builds one
    // from the resource's stream. A class added to the list therefore needs a class_ID and a
    // constructor taking an LStream*. The order matters only where two registrations share an ID.
    RegisterClass_(CColorApplyViewEX);
    RegisterClass_(LBorderAttachment);
    RegisterClass_(CButton);
    RegisterClass_(CCmdButton);
    RegisterClass_(CToggleButton);
    RegisterClass_(CRadioButton);
    RegisterClass_(CPicture);
    RegisterClass_(CPictBaseView);
    RegisterClass_(CPrintView);
    RegisterClass_(CMainWindow);
    RegisterClass_(CAddrBookView);
    RegisterClass_(CAddrListView);
    RegisterClass_(CAddressTable);
    RegisterClass_(CAddrCardView);
    RegisterClass_(CAddrLayoutView);
    RegisterClass_(CAddrListPrintView);
    RegisterClass_(CSenderView);
    RegisterClass_(CDrawSiteView);
    RegisterClass_(CPostCommandAttachment);
    RegisterClass_(CTabSelectAttachment);
    RegisterClass_(CWhiteBackPatAttachment);
    RegisterClass_(CTextColumn);
    RegisterClass_(CPictureGrid);
    // DlgZipDic looks for this grid in its dialog under the same 'ZipG' value, used there as the
    // pane ID.
    RegisterClass_(CZipGrid);
    RegisterClass_(CEditField);
    RegisterClass_(CPopupEdit);
    RegisterClass_(CNoEditField);
    RegisterClass_(CTextEditView);
    RegisterClass_(CPopupEditText);
    RegisterClass_(CSiteView);
    RegisterClass_(CPostcardSite);
    RegisterClass_(CAddressSite);
    RegisterClass_(CAddressListPrintSite);
    RegisterClass_(CStrsGrid);
    RegisterClass_(CPathText);
    // Registered twice: here under its own class_ID and below under that of LScrollerView, so
    // either ID in a resource builds a CScrollerView.
    RegisterClass_(CScrollerView);
    // View resources written for the framework's scroller and offscreen views get the program's.
    TRegistrar<CScrollerView>::Register(LScrollerView::class_ID);
    RegisterClass_(CNewYearsCardView);
    // View resources written for the framework's offscreen view get the program's.
    RegisterClass_(COffscreenView);
}
