#pragma once
// Class names as the display-object stream stores them.

#include <typeinfo>

#include "platform/framework/LString.h"

// The name without its leading decimal digits (a run-time type name starts with its length); a
// name of digits only is returned whole.
LStr255 StripClassName(const char* inTypeName);

// The name of the object's most derived class.
template <class T>
LStr255 GetClassName(const T& inObject)
{
    return StripClassName(typeid(inObject).name());
}
