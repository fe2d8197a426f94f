/*
 * Enters the table and list classes in the class registry, to be called before view resources that
 * use them are built.
 */
#include "platform/framework/UTableClasses.h"

#include "platform/framework/LColumnView.h"
#include "platform/framework/LListBox.h"
#include "platform/framework/LTableView.h"
#include "platform/framework/LTextTableView.h"
#include "platform/framework/URegistrar.h"

void RegisterTableClasses()
{
    RegisterClass_(LTableView);
    RegisterClass_(LTextTableView);
    RegisterClass_(LColumnView);
    RegisterClass_(LListBox);
}
