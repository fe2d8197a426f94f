#pragma once
// The framework's exception: a 32-bit code, either a negative system error or a four-character
// code ('nilP', 'asrt').

#include <exception>

#include "platform/core/MacTypes.h"

using ExceptionCode = SInt32;

class LException : public std::exception {
public:
    explicit LException(ExceptionCode code) : mCode(code) {}
    ExceptionCode GetErrorCode() const noexcept { return mCode; }
    const char* what() const noexcept override { return "LException"; }

private:
    ExceptionCode mCode;
};

inline void ThrowOSErr_(SInt32 err) { throw LException(err); }
inline void ThrowIfOSErr_(SInt32 err)
{
    if (err != 0) throw LException(err);
}
inline void ThrowIfError_(SInt32 err) { ThrowIfOSErr_(err); }
inline void Throw_(ExceptionCode code) { throw LException(code); }
inline void ThrowIfNil_(const void* p)
{
    if (!p) throw LException('nilP');
}
