#include "PowerPlantLibX/Utilities/CPrintSession.h"

#include "platform/core/MacErrors.h"
#include "platform/framework/LException.h"
#include "platform/print/Printing.h"

CPrintSession::CPrintSession(LPrintSpec& inSpec) : mSpec(inSpec)
{
    if (inSpec.IsInSession()) {
        Boolean changed = false;
        PMSessionValidatePageFormat(inSpec.GetPrintSession(), inSpec.GetPageFormat(), &changed);
        PMSessionValidatePrintSettings(inSpec.GetPrintSession(), inSpec.GetPrintSettings(), &changed);
        return;
    }
    try {
        mSession = std::make_unique<StPrintSession>(inSpec);
    } catch (const LException& e) {
        if (e.GetErrorCode() == memFullErr) throw;
        throw XPrintSession();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        throw XPrintSession();
    }
}

CPrintSession::~CPrintSession() = default;
