#include "platform/framework/LException.h"

#include "platform/core/MacErrors.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"

namespace {

bool IsPrintableCode(ExceptionCode code)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        const int c = (static_cast<UInt32>(code) >> shift) & 0xFF;
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

std::string DescribeErrorCode(ExceptionCode inCode)
{
    if (inCode > 0x1FFFFFFF && IsPrintableCode(inCode)) {
        std::string s = "'";
        for (int shift = 24; shift >= 0; shift -= 8)
            s += static_cast<char>((static_cast<UInt32>(inCode) >> shift) & 0xFF);
        return s + "'";
    }
    return std::to_string(inCode);
}

LException::LException(ExceptionCode inCode, ConstStringPtr inMessage)
    : mCode(inCode)
{
    if (inMessage) pstr::Copy(mMessage, inMessage);
    mWhat = "framework error " + DescribeErrorCode(inCode);
}

void Throw_(ExceptionCode inCode) { throw LException(inCode); }
void ThrowOSErr_(OSErr inErr) { throw LException(inErr); }
void ThrowIfOSErr_(OSErr inErr)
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
        const OSErr err = MemError();
        ThrowOSErr_(err != noErr ? err : static_cast<OSErr>(memFullErr));
    }
}
