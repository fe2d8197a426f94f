/*
 * Skips the digits that lead a type name, so "7CStroke" gives "CStroke".
 */
#include "card/ClassName.h"

#include <cstring>

LStr255 StripClassName(const char* inTypeName)
{
    const char* p = inTypeName;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '\0') p = inTypeName;
    return LStr255(p);
}
