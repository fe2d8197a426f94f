#pragma once
// An X server of a test's own (Xvfb), for SDL windows and the tools that drive them.

#include <sys/types.h>

#include <string>

namespace testing_support {

// Xvfb chooses a free display itself and names it on a pipe (-displayfd), so test binaries
// running side by side never race for one number. The server ends with the object.
class VirtualDisplay {
public:
    // screen: Xvfb's "WIDTHxHEIGHTxDEPTH" of screen 0; log: where the server's output goes.
    explicit VirtualDisplay(const std::string& screen = "1024x768x24", const std::string& log = "/dev/null");
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Whether Xvfb is installed; a test skips without it.
    static bool Installed();
    // The server runs and has named its display.
    bool Up() const { return !mName.empty(); }
    // The display for DISPLAY (":N"), empty when the server did not come up.
    const std::string& Name() const { return mName; }

private:
    pid_t mServer = -1;
    std::string mName;
};

}  // namespace testing_support
