/*
 * Turns the command line into an Options record and then into a running back end. ParseOptions
 * fills the record and checks what it can before anything opens; Start reads the record, creates
 * either the SDL window or the in-memory screen, and hands a script to whichever it made. The
 * chosen back end becomes the toolbox's current one only after those steps have succeeded, so a
 * failed Start leaves the previous one in place. The Platform object owns the back end and must
 * outlive its use through the toolbox.
 */
#include "platform/backend/Platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SDLBackend.h"
#include "platform/files/ApplicationFacts.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Events.h"

namespace backend {
namespace {

// Matches the name together with its equals sign, so "--screen" does not catch
// "--screenshot-dir=x". On a mismatch *value is left alone.
bool Value(const std::string& arg, const char* name, std::string* value)
{
    const std::string prefix = std::string(name) + "=";
    if (arg.compare(0, prefix.size(), prefix) != 0) return false;
    *value = arg.substr(prefix.size());
    return true;
}

// Reads "1024x768" as h = 1024, v = 768. Nothing is stored unless both numbers pass.
bool ParseSize(const std::string& s, Point* p)
{
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    const long w = std::strtol(s.c_str(), &end, 10);
    // The first number must stop exactly at the x, which rejects "10 x480". For "x480" nothing is
    // converted and w is 0, so the range check below turns it down.
    if (end != s.c_str() + x) return false;
    const long h = std::strtol(s.c_str() + x + 1, &end, 10);
    // The program's main window and dialogs are laid out for a screen of at least 640 x 480.
    if (*end || w < kMinimumScreen.h || h < kMinimumScreen.v || w > 8192 || h > 8192) return false;
    p->h = static_cast<SInt16>(w);
    p->v = static_cast<SInt16>(h);
    return true;
}

// Screenshots written into a folder that is not there would be lost without a word.
bool WritableFolder(const std::string& path, std::string* error)
{
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        *error = "screenshot folder \"" + path + "\" does not exist";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *error = "screenshot folder \"" + path + "\" is not a folder";
        return false;
    }
    // Creating a file in a folder takes search permission as well as write permission.
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        *error = "screenshot folder \"" + path + "\" cannot be written";
        return false;
    }
    return true;
}

}  // namespace

std::string OptionsHelp()
{
    return "  --backend=sdl|headless  show the program in a window (the default) or on a screen in memory\n"
           "  --script=FILE           play the input in FILE; headless unless --backend=sdl is given\n"
           "  --screen=WxH            the screen's size, at least 640x480 (default 1024x768)\n"
           "  --screenshot-dir=DIR    folder for the script's relative screenshot paths (it must exist)\n"
           "  --keep-running          stay running when the script has been played\n"
           "  --help                  print this help and end\n"
           "  --version               print the version and end\n"
           "  --                      the arguments that follow are documents\n";
}

bool ParseOptions(int argc, const char* const* argv, Options* o, std::string* error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string v;
        // The inner loop moves the same index to the end, so even "--help" after "--" becomes a
        // document name.
        if (a == "--") {
            for (++i; i < argc; ++i) o->files.emplace_back(argv[i]);
            break;
        }
        if (Value(a, "--backend", &v)) {
            if (v != "sdl" && v != "headless") {
                *error = "unknown back end \"" + v + "\" (sdl or headless)";
                return false;
            }
            o->kind = v;
        } else if (Value(a, "--script", &v)) {
            if (v.empty()) {
                *error = "--script= needs the name of a script file";
                return false;
            }
            o->script = v;
        } else if (Value(a, "--screen", &v)) {
            if (!ParseSize(v, &o->screen)) {
                *error = "bad screen size \"" + v + "\" (WIDTHxHEIGHT, at least 640x480)";
                return false;
            }
        } else if (Value(a, "--screenshot-dir", &v)) {
            if (!WritableFolder(v, error)) return false;
            o->screenshotDir = v;
        } else if (a == "--keep-running") {
            o->quitAtScriptEnd = false;
        } else if (a == "--help" || a == "-h") {
            o->help = true;
        } else if (a == "--version") {
            // What remains with two dashes and more text is an error, including a known option
            // without its "=value". A single-dash word other than "-h" falls through to the
            // documents.
            o->version = true;
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            *error = "unknown option " + a;
            return false;
        } else {
            o->files.push_back(a);
        }
    }
    return true;
}

namespace {

// A played script ends the run as the user's quit would.
void QuitSoon()
{
    AppleEvent quit;
    AECreateAppleEvent(kCoreEventClass, kAEQuitApplication, nullptr, kAutoGenerateReturnID, 0, &quit);
    AESend(&quit, nullptr, kAENoReply, kAENormalPriority, 0, nullptr, nullptr);
    AEDisposeDesc(&quit);
}

}  // namespace

std::unique_ptr<Platform> Platform::Start(const Options& o, std::string* error)
{
    std::unique_ptr<Platform> p(new Platform);
    // A script plays on the headless screen unless the SDL window is asked for by name.
    const bool wantHeadless = o.kind == "headless" || (o.kind.empty() && !o.script.empty());
    if (!wantHeadless) {
        std::string why;
        p->mBackend = sdl::SDLBackend::Create(o.screen, files::ApplicationFacts().name, &why);
        if (!p->mBackend) {
            // Without a display there is nothing to show the program in; say so rather than
            // run unseen.
            *error = "cannot open the window: " + why + " (--backend=headless runs without a display)";
            return nullptr;
        }
    }
    if (!p->mBackend) {
        auto h = std::make_unique<headless::HeadlessBackend>(o.screen);
        if (!o.script.empty()) {
            headless::ScriptError e;
            if (!h->LoadScript(o.script, &e)) {
                *error = o.script + ":" + std::to_string(e.line) + ": " + e.message;
                return nullptr;
            }
            if (!o.screenshotDir.empty()) h->SetScreenshotFolder(o.screenshotDir);
            if (o.quitAtScriptEnd) h->OnExhausted(QuitSoon);
        }
        // The script was loaded and its callback set through h beforehand, because the move below
        // leaves h empty.
        p->mHeadless = true;
        p->mBackend = std::move(h);
    } else if (!o.script.empty()) {
        // The cast holds because a back end that exists at this point can only have come from
        // SDLBackend::Create above.
        auto* w = static_cast<sdl::SDLBackend*>(p->mBackend.get());
        std::vector<headless::ScriptStep> steps;
        headless::ScriptError e;
        if (!headless::LoadEventScript(o.script, &steps, &e)) {
            *error = o.script + ":" + std::to_string(e.line) + ": " + e.message;
            return nullptr;
        }
        w->Script().SetScript(std::move(steps));
        if (!o.screenshotDir.empty()) w->Script().SetScreenshotFolder(o.screenshotDir);
        if (o.quitAtScriptEnd) w->Script().OnExhausted(QuitSoon);
    }
    // The toolbox gets a plain pointer; ownership stays with p.
    toolbox::SetBackend(p->mBackend.get());
    events::InstallTerminationSignals();
    return p;
}

// The body runs before mBackend is destroyed, so the toolbox's pointer is cleared while its target
// still exists. The comparison keeps a back end that was installed later from being removed.
Platform::~Platform()
{
    if (toolbox::CurrentBackend() == mBackend.get()) toolbox::SetBackend(nullptr);
}

}  // namespace backend
