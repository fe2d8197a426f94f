/*
 * Holds the installed back end as a bare pointer and the script probes in a map by name, both
 * shared program-wide.
 */
#include "platform/toolbox/Backend.h"

#include <map>

namespace toolbox {
namespace {
Backend* sBackend = nullptr;
std::map<std::string, std::function<SInt32()>>& Probes()
{
    static std::map<std::string, std::function<SInt32()>> probes;
    return probes;
}
}  // namespace
Backend* CurrentBackend() { return sBackend; }
void SetBackend(Backend* backend) { sBackend = backend; }

void SetScriptProbe(const std::string& name, std::function<SInt32()> probe)
{
    if (probe) Probes()[name] = std::move(probe);
    else Probes().erase(name);
}

bool ReadScriptProbe(const std::string& name, SInt32* outValue)
{
    // Each read calls the probe afresh; for an unknown name outValue stays untouched.
    auto it = Probes().find(name);
    if (it == Probes().end()) return false;
    *outValue = it->second();
    return true;
}
}  // namespace toolbox
