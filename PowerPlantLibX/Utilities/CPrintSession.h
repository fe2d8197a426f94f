#pragma once
// A print session held open (or the open one validated) while printer settings are read or
// changed. Any failure to open one but lack of memory becomes one XPrintSession.

#include <memory>

#include "PowerPlantLibX/Headers/Exception.h"
#include "platform/framework/LPrintSpec.h"

class XPrintSession : public Exception {
public:
    XPrintSession() = default;
};

class CPrintSession {
public:
    // What a session already open checks of the specification: its page format and print
    // settings, or the settings only, for a caller that fits the page format itself once it has
    // changed it. A session opened here checks both as it opens.
    enum ECheck { kCheckAll, kCheckSettingsOnly };

    explicit CPrintSession(LPrintSpec& inSpec, ECheck inCheck = kCheckAll);
    ~CPrintSession();
    CPrintSession(const CPrintSession&) = delete;
    CPrintSession& operator=(const CPrintSession&) = delete;

    LPrintSpec& spec() const { return mSpec; }

private:
    LPrintSpec& mSpec;
    std::unique_ptr<StPrintSession> mSession;
};

struct PMResolution;

// The printer resolution of the application's print specification; each call holds a session.
class CPrinting {
public:
    // Failures are thrown with their printing error codes.
    static void GetResolution(LPrintSpec& inSpec, PMResolution& outResolution);
    // True when the page format took the resolution.
    static Boolean SetResolution(LPrintSpec& inSpec, const PMResolution& inResolution);
    // The highest square resolution of the current printer not above inLimit, or 0.
    static SInt16 GetMaxSquareResolution(LPrintSpec& inSpec, SInt16 inLimit);
    // Sets that resolution and answers the page format's resolution afterwards ('asrt' when it
    // is not square). One session, and the page format fitted to the printer once, after the
    // change (a session opened here also checks it as it opens).
    static SInt16 SetMaxSquareResolution(LPrintSpec& inSpec, SInt16 inLimit);
};

// Puts the page format's resolution back when it goes.
class CPrintResolutionSaver {
public:
    explicit CPrintResolutionSaver(LPrintSpec& inSpec);
    ~CPrintResolutionSaver();
    CPrintResolutionSaver(const CPrintResolutionSaver&) = delete;
    CPrintResolutionSaver& operator=(const CPrintResolutionSaver&) = delete;

private:
    LPrintSpec& mSpec;
    double mH = 72.0, mV = 72.0;
};
