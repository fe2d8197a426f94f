/*
 * Keeps the failure's text inside the object, so it outlives the caller's buffer; a null message
 * becomes the empty string.
 */
#include "PowerPlantLibX/Headers/Exception.h"

#include "platform/core/PascalString.h"

Exception::Exception() = default;

Exception::Exception(const unsigned char* message) { SetMessage(message); }

Exception::~Exception() = default;

void Exception::SetMessage(const unsigned char* message)
{
    if (message) pstr::Copy(mMessage, message);
    else mMessage[0] = 0;
}
