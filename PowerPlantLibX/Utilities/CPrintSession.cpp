#include "PowerPlantLibX/Utilities/CPrintSession.h"

#include "platform/core/MacErrors.h"
#include "platform/framework/LException.h"
#include "platform/print/Printing.h"

#include <algorithm>

CPrintSession::CPrintSession(LPrintSpec& inSpec, ECheck inCheck) : mSpec(inSpec)
{
    if (inSpec.IsInSession()) {
        Boolean changed = false;
        if (inCheck == kCheckAll) PMSessionValidatePageFormat(inSpec.GetPrintSession(), inSpec.GetPageFormat(), &changed);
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

void CPrinting::GetResolution(LPrintSpec& inSpec, PMResolution& outResolution)
{
    CPrintSession session(inSpec);
    if (const OSStatus err = PMGetResolution(inSpec.GetPageFormat(), &outResolution)) Throw_(err);
}

Boolean CPrinting::SetResolution(LPrintSpec& inSpec, const PMResolution& inResolution)
{
    CPrintSession session(inSpec);
    if (PMSetResolution(inSpec.GetPageFormat(), &inResolution) != noErr) return false;
    Boolean changed = false;
    return PMSessionValidatePageFormat(inSpec.GetPrintSession(), inSpec.GetPageFormat(), &changed) == noErr;
}

namespace {

// The search of GetMaxSquareResolution in a session that is open.
SInt16 MaxSquareResolution(LPrintSpec& inSpec, SInt16 inLimit)
{
    SInt16 best = 0;
    try {
        PMPrinter printer = nullptr;
        if (PMSessionGetCurrentPrinter(inSpec.GetPrintSession(), &printer) != noErr || printer == nullptr) return 0;
        PMResolution r;
        if (PMPrinterGetPrinterResolution(printer, kPMMaxSquareResolution, &r) == noErr && r.hRes <= inLimit)
            return static_cast<SInt16>(r.hRes);
        PMResolution lo, hi;
        if (PMPrinterGetPrinterResolution(printer, kPMMinRange, &lo) == noErr &&
            PMPrinterGetPrinterResolution(printer, kPMMaxRange, &hi) == noErr && lo.hRes != 0 && lo.vRes != 0 &&
            hi.hRes != 0 && hi.vRes != 0) {
            if (lo.hRes <= inLimit && inLimit <= hi.hRes && lo.vRes <= inLimit && inLimit <= hi.vRes) return inLimit;
            return static_cast<SInt16>(std::min(hi.hRes, hi.vRes));
        }
        UInt32 count = 0;
        if (PMPrinterGetPrinterResolutionCount(printer, &count) != noErr) return 0;
        for (UInt32 i = 1; i <= count; ++i) {
            if (PMPrinterGetIndexedPrinterResolution(printer, i, &r) != noErr) break;
            if (r.hRes == r.vRes && r.hRes > best && r.hRes <= inLimit) best = static_cast<SInt16>(r.hRes);
        }
    } catch (...) {
        // A printer query that fails ends the search with what was found.
    }
    return best;
}

}  // namespace

SInt16 CPrinting::GetMaxSquareResolution(LPrintSpec& inSpec, SInt16 inLimit)
{
    CPrintSession session(inSpec);
    return MaxSquareResolution(inSpec, inLimit);
}

SInt16 CPrinting::SetMaxSquareResolution(LPrintSpec& inSpec, SInt16 inLimit)
{
    // The search reads the printer, not the page format: the format is fitted once, after the
    // change, as SetResolution would fit it.
    CPrintSession session(inSpec, CPrintSession::kCheckSettingsOnly);
    const SInt16 r = MaxSquareResolution(inSpec, inLimit);
    PMPageFormat format = inSpec.GetPageFormat();
    if (r != 0) {
        const PMResolution square{double(r), double(r)};
        PMSetResolution(format, &square);
    }
    Boolean changed = false;
    PMSessionValidatePageFormat(inSpec.GetPrintSession(), format, &changed);
    PMResolution now;
    if (const OSStatus err = PMGetResolution(format, &now)) Throw_(err);
    if (now.hRes != now.vRes) Throw_(err_AssertFailed);
    return static_cast<SInt16>(now.hRes);
}

CPrintResolutionSaver::CPrintResolutionSaver(LPrintSpec& inSpec) : mSpec(inSpec)
{
    PMResolution r;
    CPrinting::GetResolution(inSpec, r);
    mH = r.hRes;
    mV = r.vRes;
}

CPrintResolutionSaver::~CPrintResolutionSaver()
{
    try {
        CPrinting::SetResolution(mSpec, PMResolution{mH, mV});
    } catch (...) {
        // Nothing to report from a destructor; the next print sets its resolution again.
    }
}
