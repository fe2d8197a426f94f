/*
 * Turns error codes, failed conditions and null pointers into a thrown LException, and returns
 * normally when there is nothing to report.
 */
#include "platform/framework/LException.h"

#include "platform/core/MacErrors.h"
#include "platform/core/MacMemory.h"

void Throw_(ExceptionCode inCode) { throw LException(inCode); }
void ThrowOSErr_(SInt32 inErr) { throw LException(inErr); }
void ThrowIfError_(SInt32 inErr) { ThrowIfOSErr_(inErr); }
void ThrowIfOSErr_(SInt32 inErr)
{
    if (inErr != noErr) ThrowOSErr_(inErr);
}
void ThrowIfOSStatus_(OSStatus inStatus)
{
    if (inStatus != noErr) throw LException(inStatus);
}
void ThrowIf_(bool inCondition)
{
    if (inCondition) Throw_(err_AssertFailed);
}
void Assert_(bool inCondition)
{
    if (!inCondition) Throw_(err_AssertFailed);
}
void ThrowIfMemError_() { ThrowIfOSErr_(MemError()); }
void ThrowIfMemFail_(const void* inPointer)
{
    if (inPointer == nullptr) {
        // MemError can be noErr although the pointer is null; memFullErr then takes its place, so
        // the exception doesn't carry a code that means success.
        const OSErr err = MemError();
        ThrowOSErr_(err != noErr ? err : static_cast<OSErr>(memFullErr));
    }
}
