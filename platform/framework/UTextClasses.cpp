/*
 * Enters the text classes in the class registry, ahead of building view resources that contain
 * them.
 */
#include "platform/framework/UTextClasses.h"

#include "platform/framework/LEditField.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LTextEditView.h"
#include "platform/framework/URegistrar.h"

void RegisterTextClasses()
{
    RegisterClass_(LEditField);
    RegisterClass_(LEditText);
    RegisterClass_(LTextEditView);
}
