#include "platform/framework/UFrameworkClasses.h"

#include "platform/framework/LAttachment.h"
#include "platform/framework/LControlPane.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LView.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/URegistrar.h"

void RegisterFrameworkClasses()
{
    RegisterClass_(LPane);
    RegisterClass_(LView);
    RegisterClass_(LWindow);
    RegisterClass_(LDialogBox);
    RegisterClass_(LAttachment);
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
}
