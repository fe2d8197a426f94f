/*
 * Holds the page format and print settings of a print job and opens the session they are checked
 * against. Both objects are made when first asked for, take the session's defaults if one is open,
 * and stay until the destructor. The session is released earlier, by the EndSession that matches
 * the first BeginSession. Page rectangles, job parameters and the saved record all go through
 * GetPageFormat or GetPrintSettings, so any of these calls can create the object it needs.
 */
#include "platform/framework/LPrintSpec.h"

#include <cmath>

#include "platform/core/MacMemory.h"
#include "platform/framework/LException.h"

LPrintSpec::LPrintSpec() = default;

LPrintSpec::~LPrintSpec()
{
    if (mPrintSettings) PMRelease(mPrintSettings);
    if (mPageFormat) PMRelease(mPageFormat);
    if (mSession) PMRelease(mSession);
}

void LPrintSpec::BeginSession()
{
    if (mSession) {
        ++mSessionDepth;
        return;
    }
    // The member is set only once creation has succeeded, so a throw leaves the spec without a
    // session and with depth 0.
    PMPrintSession session = nullptr;
    ThrowIfOSStatus_(PMCreateSession(&session));
    mSession = session;
    mSessionDepth = 1;
    // What was chosen before is checked against the session's printer.
    if (mPageFormat) PMSessionValidatePageFormat(mSession, mPageFormat, nullptr);
    if (mPrintSettings) PMSessionValidatePrintSettings(mSession, mPrintSettings, nullptr);
}

void LPrintSpec::EndSession()
{
    // After two BeginSession calls the depth is 2: the first EndSession takes it to 1 and returns,
    // the second to 0 and releases. Without a session the count is not touched.
    if (mSession == nullptr || --mSessionDepth > 0) return;
    PMRelease(mSession);
    mSession = nullptr;
    mSessionDepth = 0;
}

PMPageFormat LPrintSpec::GetPageFormat()
{
    if (mPageFormat == nullptr) {
        PMPageFormat format = nullptr;
        ThrowIfOSStatus_(PMCreatePageFormat(&format));
        mPageFormat = format;
        if (mSession) PMSessionDefaultPageFormat(mSession, mPageFormat);
    }
    return mPageFormat;
}

PMPrintSettings LPrintSpec::GetPrintSettings()
{
    if (mPrintSettings == nullptr) {
        PMPrintSettings settings = nullptr;
        ThrowIfOSStatus_(PMCreatePrintSettings(&settings));
        mPrintSettings = settings;
        if (mSession) PMSessionDefaultPrintSettings(mSession, mPrintSettings);
    }
    return mPrintSettings;
}

namespace {

Rect RoundedRect(const PMRect& r)
{
    // lround takes halves away from zero, so 10.5 becomes 11 and -10.5 becomes -11.
    const auto edge = [](double v) { return static_cast<SInt16>(std::lround(v)); };
    return Rect{edge(r.top), edge(r.left), edge(r.bottom), edge(r.right)};
}

}  // namespace

void LPrintSpec::GetPaperRect(Rect& outRect)
{
    PMRect r;
    ThrowIfOSStatus_(PMGetAdjustedPaperRect(GetPageFormat(), &r));
    outRect = RoundedRect(r);
}

void LPrintSpec::GetPageRect(Rect& outRect)
{
    PMRect r;
    ThrowIfOSStatus_(PMGetAdjustedPageRect(GetPageFormat(), &r));
    outRect = RoundedRect(r);
}

void LPrintSpec::SetPrintJobParams(UInt32 inFirstPage, UInt32 inLastPage, UInt32 inCopies)
{
    PMPrintSettings settings = GetPrintSettings();
    ThrowIfOSStatus_(PMSetFirstPage(settings, inFirstPage, false));
    ThrowIfOSStatus_(PMSetLastPage(settings, inLastPage, false));
    ThrowIfOSStatus_(PMSetCopies(settings, inCopies, false));
}

void LPrintSpec::GetPrintJobParams(UInt32& outFirstPage, UInt32& outLastPage, UInt32& outCopies)
{
    PMPrintSettings settings = GetPrintSettings();
    PMGetFirstPage(settings, &outFirstPage);
    PMGetLastPage(settings, &outLastPage);
    PMGetCopies(settings, &outCopies);
}

Handle LPrintSpec::GetPrintRecord()
{
    Handle flat = nullptr;
    ThrowIfOSStatus_(PMFlattenPageFormat(GetPageFormat(), &flat));
    return flat;
}

void LPrintSpec::SetPrintRecord(Handle inRecord)
{
    PMPageFormat format = nullptr;
    if (PMUnflattenPageFormat(inRecord, &format) != noErr) return;
    // Copying into the existing format keeps pointers handed out by GetPageFormat valid.
    PMCopyPageFormat(format, GetPageFormat());
    PMRelease(format);
    if (mSession) PMSessionValidatePageFormat(mSession, mPageFormat, nullptr);
}

StPrintSession::StPrintSession(LPrintSpec& inSpec) : mSpec(inSpec)
{
    mSpec.BeginSession();
}

StPrintSession::~StPrintSession()
{
    mSpec.EndSession();
}
