/*
 * Counts users and calls NoMoreUsers, which deletes the object, when the last leaves.
 */
#include "platform/framework/LSharable.h"

void LSharable::AddUser(const void*) { ++mUseCount; }

void LSharable::RemoveUser(const void*)
{
    if (mUseCount > 0 && --mUseCount == 0) NoMoreUsers();
}

void LSharable::NoMoreUsers() { delete this; }
