#pragma once
// The framework's failure: a 32-bit code (a negative OS error or a four-character code).

#include <exception>
#include <string>

#include "platform/core/MacTypes.h"
#include "platform/core/PascalString.h"
#include "platform/framework/FrameworkTypes.h"

// Renders a code for logs: 'nilP' as text, OS errors as numbers.
inline std::string DescribeErrorCode(ExceptionCode inCode)
{
    const auto byte = [&](int shift) { return static_cast<int>((static_cast<UInt32>(inCode) >> shift) & 0xFF); };
    bool printable = inCode > 0x1FFFFFFF;
    for (int shift = 24; shift >= 0 && printable; shift -= 8) printable = byte(shift) >= 0x20 && byte(shift) <= 0x7E;
    if (!printable) return std::to_string(inCode);
    std::string s = "'";
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(byte(shift));
    return s + "'";
}

class LException : public std::exception {
public:
    // Inline so that code which only throws and catches needs no link to the framework.
    explicit LException(ExceptionCode inCode, ConstStringPtr inMessage = nullptr)
        : mCode(inCode), mWhat("framework error " + DescribeErrorCode(inCode))
    {
        if (inMessage) pstr::Copy(mMessage, inMessage);
    }

    ExceptionCode GetErrorCode() const { return mCode; }
    // The message given at the throw, if any (a Pascal string, possibly empty).
    ConstStringPtr GetErrorString() const { return mMessage; }
    const char* what() const noexcept override { return mWhat.c_str(); }

private:
    ExceptionCode mCode;
    Str255 mMessage{};
    std::string mWhat;
};

[[noreturn]] void Throw_(ExceptionCode inCode);
[[noreturn]] void ThrowOSErr_(SInt32 inErr);
void ThrowIfOSErr_(SInt32 inErr);
void ThrowIfError_(SInt32 inErr);
void ThrowIfOSStatus_(OSStatus inStatus);
void ThrowIf_(bool inCondition);       // 'asrt'
void Assert_(bool inCondition);        // 'asrt'
void ThrowIfMemError_();

template <typename T>
T* ThrowIfNil_(T* inPointer)
{
    if (inPointer == nullptr) Throw_(err_NilPointer);
    return inPointer;
}
template <typename T>
T* ThrowIfNULL_(T* inPointer) { return ThrowIfNil_(inPointer); }

// A handle or pointer that came back null after an allocation: memFullErr when MemError says so.
void ThrowIfMemFail_(const void* inPointer);

