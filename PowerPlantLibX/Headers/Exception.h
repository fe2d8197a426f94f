#pragma once
// The base of the application's own failures: a message for the user, at most 255 bytes,
// fixed when the exception is built. Thrown by value, caught by reference.

#include "platform/core/MacTypes.h"

class Exception {
public:
    Exception();
    explicit Exception(const unsigned char* message);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    virtual ~Exception();

    // The message as a length-prefixed string.
    ConstStringPtr GetMessage() const { return mMessage; }

protected:
    void SetMessage(const unsigned char* message);

private:
    Str255 mMessage{};
};
