#include "PowerPlantLibX/Headers/UFailure.h"

#include "platform/framework/LException.h"

void ThrowErrorCode(SInt32 code) { throw LException(code); }

SInt32 ErrorCodeOfCurrentException()
{
    try {
        throw;
    } catch (const LException& e) {
        return static_cast<SInt32>(e.GetErrorCode());
    } catch (SInt32 code) {
        return code;  // a bare code, as the event loop also takes it
    } catch (...) {
        return 0;
    }
}
