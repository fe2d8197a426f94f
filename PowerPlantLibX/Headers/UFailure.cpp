#include "Headers/UFailure.h"

#if __has_include("platform/framework/LException.h")
#include "platform/framework/LException.h"
#define QM_HAVE_LEXCEPTION 1
#endif

void ThrowErrorCode(SInt32 code)
{
#ifdef QM_HAVE_LEXCEPTION
    throw LException(code);
#else
    // The event loop takes a bare 32-bit code like the framework's exception object.
    throw code;
#endif
}

SInt32 ErrorCodeOfCurrentException()
{
    try {
        throw;
    }
#ifdef QM_HAVE_LEXCEPTION
    catch (const LException& e) {
        return static_cast<SInt32>(e.GetErrorCode());
    }
#endif
    catch (SInt32 code) {
        return code;
    }
    catch (...) {
        return 0;
    }
}
