/*
 * Enters the framework's classes in the registrar in two independent steps, one for the basic
 * panes, views, windows and attachments and one for the themed controls. Neither function calls
 * the other, so a program that wants both sets must call both. A new framework class has to be
 * added to one of these lists, or to the table or text lists called from the first, to be
 * registered along with the rest.
 */
#include "platform/framework/UFrameworkClasses.h"

#include "platform/framework/LAttachment.h"
#include "platform/framework/LBevelButton.h"
#include "platform/framework/LBorderAttachment.h"
#include "platform/framework/LButton.h"
#include "platform/framework/LCaption.h"
#include "platform/framework/LCheckBox.h"
#include "platform/framework/LControlPane.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LGAColorSwatchControl.h"
#include "platform/framework/LOffscreenView.h"
#include "platform/framework/LPicture.h"
#include "platform/framework/LPlaceHolder.h"
#include "platform/framework/LPopupButton.h"
#include "platform/framework/LPrintout.h"
#include "platform/framework/LPushButton.h"
#include "platform/framework/LRadioButton.h"
#include "platform/framework/LRadioGroupView.h"
#include "platform/framework/LScrollBar.h"
#include "platform/framework/LScrollerView.h"
#include "platform/framework/LSlider.h"
#include "platform/framework/LStaticText.h"
#include "platform/framework/LTabGroup.h"
#include "platform/framework/LView.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/URegistrar.h"
#include "platform/framework/UTableClasses.h"
#include "platform/framework/UTextClasses.h"

void RegisterFrameworkClasses()
{
    RegisterClass_(LPane);
    RegisterClass_(LView);
    RegisterClass_(LWindow);
    RegisterClass_(LDialogBox);
    RegisterClass_(LAttachment);
    RegisterClass_(LButton);
    RegisterClass_(LToggleButton);
    RegisterClass_(LCaption);
    RegisterClass_(LPicture);
    RegisterClass_(LPlaceHolder);
    RegisterClass_(LPrintout);
    RegisterClass_(LTabGroup);
    RegisterClass_(LCicnButton);
    // Attachments are registered through the same macro as panes and views.
    RegisterClass_(LBorderAttachment);
    RegisterClass_(LColorEraseAttachment);
    RegisterClass_(LRadioGroupView);
    RegisterClass_(LScrollerView);
    RegisterClass_(LScroller);
    RegisterClass_(LOffscreenView);
    RegisterClass_(LStdPopupMenu);
    // The table and text classes keep their own lists, so a class of those families is added there
    // and not here.
    RegisterTableClasses();
    RegisterTextClasses();
}

void RegisterAppearanceClasses()
{
    RegisterClass_(LPushButton);
    RegisterClass_(LCheckBox);
    RegisterClass_(LRadioButton);
    RegisterClass_(LStaticText);
    RegisterClass_(LBevelButton);
    RegisterClass_(LSlider);
    RegisterClass_(LGAColorSwatchControl);
    // LScrollBar belongs to this set, while LScroller and LScrollerView are in the basic one;
    // registering the basic classes alone leaves it out.
    RegisterClass_(LScrollBar);
    RegisterClass_(LPopupButton);
}
