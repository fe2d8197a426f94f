#pragma once
// What the event loop shows for a failure it caught: the failure's own message, the
// out-of-memory text, or the general text followed by the error code.

#include <exception>

#include "platform/framework/FrameworkTypes.h"

inline constexpr ResIDT kAppStrings = 128;
enum : SInt16 {
    kStrResourceFileName = 1,
    kStrPreferencesFileName = 2,
    kStrQuitQuestion = 4,
    kStrOutOfMemory = 6,
    kStrGeneralError = 7,
    kStrPrintFailure = 8,
};

void GetFailureMessage(std::exception_ptr inFailure, Str255 outText);
// The text of an error code: out-of-memory codes have their own; others are the general text
// and the code in parentheses, "(-43)", a four-character code as its characters, "(nilP)".
void GetErrorCodeMessage(SInt32 inCode, Str255 outText);
