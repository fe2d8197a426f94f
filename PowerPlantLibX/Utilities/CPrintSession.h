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
    explicit CPrintSession(LPrintSpec& inSpec);
    ~CPrintSession();
    CPrintSession(const CPrintSession&) = delete;
    CPrintSession& operator=(const CPrintSession&) = delete;

    LPrintSpec& spec() const { return mSpec; }

private:
    LPrintSpec& mSpec;
    std::unique_ptr<StPrintSession> mSession;
};
