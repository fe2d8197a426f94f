#pragma once
// One place where the library raises the framework's failures: an error code (a negative
// toolbox error or a four-character code such as 'asrt') thrown to the event loop.

#include "platform/core/MacTypes.h"

[[noreturn]] void ThrowErrorCode(SInt32 code);

// A broken precondition or a bad stream.
[[noreturn]] inline void ThrowAssert() { ThrowErrorCode('asrt'); }

inline void ThrowIfError(SInt32 code)
{
    if (code != 0) ThrowErrorCode(code);
}

// Inside a catch handler: the code the failure carries (the framework's exception object or a
// bare 32-bit code), or 0 when it carries none.
SInt32 ErrorCodeOfCurrentException();
