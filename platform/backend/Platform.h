#pragma once
// Start-up of the window system: the platform options of the command line choose the back end.
//
//   --backend=sdl|headless   the SDL window (the default) or the screen in memory
//   --script=FILE            play FILE's input (docs/event-scripts.md); implies headless unless
//                            --backend=sdl is given
//   --screen=WxH             the screen's size (default 1024x768, at least 640x480)
//   --screenshot-dir=DIR     where a script's relative screenshot paths go
//   --keep-running           do not quit when the script has been played
//   --help, --version        the program prints its usage or its version and ends

#include <memory>
#include <string>
#include <vector>

#include "platform/toolbox/Backend.h"

namespace backend {

// The smallest screen the program is given: its windows and dialogs fit on it.
inline constexpr Point kMinimumScreen{480, 640};

struct Options {
    std::string kind;  // "sdl", "headless" or empty for the default
    std::string script;
    std::string screenshotDir;
    Point screen{768, 1024};
    bool quitAtScriptEnd = true;
    bool help = false;
    bool version = false;
    std::vector<std::string> files;  // the remaining arguments: documents to open
};

// Parses argv (argv[0] is the program); answers false with a message for a bad option, a
// missing script name or a screenshot folder that cannot be written.
bool ParseOptions(int argc, const char* const* argv, Options* options, std::string* error);

// The platform options, one a line, for a program's usage text.
std::string OptionsHelp();

// The back end the options ask for, installed as the current one for as long as it lives; when
// a script plays to its end, the program is asked to quit (unless told to keep running).
class Platform {
public:
    static std::unique_ptr<Platform> Start(const Options& options, std::string* error);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    toolbox::Backend& Backend() { return *mBackend; }
    bool IsHeadless() const { return mHeadless; }

private:
    Platform() = default;
    std::unique_ptr<toolbox::Backend> mBackend;
    bool mHeadless = false;
};

}  // namespace backend
