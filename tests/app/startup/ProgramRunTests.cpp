// The program itself, started as a user or the system starts it: on copies of its install
// (whole, or with one part missing or damaged), with command lines good and bad, ended by
// signals on the SDL window under a virtual display, without Japanese fonts. Event scripts
// drive it headless; the tests check its exit status, what it wrote and its screenshots.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/headless/PNGFile.h"
#include "platform/core/MacMemory.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SafeSave.h"
#include "platform/resources/Resources.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

struct Result {
    int status = -1;  // the exit status, or -1 when it had to be killed, 128 + n for signal n
    std::string out, err;
};

// A copy of the installed program in a folder of its own, with its own home and temporary folder.
class Install {
public:
    Install()
    {
        std::error_code ec;
        fs::create_directories(dir / "home", ec);
        fs::create_directories(dir / "tmp", ec);
        fs::copy(QM_BUNDLE_DIR, dir / "Quellmarin.app", fs::copy_options::recursive, ec);
        EXPECT_FALSE(ec) << ec.message();
        for (const char* f : {"Quellmarin Resources", "._Quellmarin Resources"}) {
            fs::copy_file(std::string(QM_DIST_DIR) + "/" + f, dir / f, ec);
            EXPECT_FALSE(ec) << f << ": " << ec.message();
        }
    }
    std::string Program() const { return dir / "Quellmarin.app/Contents/MacOS/Quellmarin"; }
    std::string BundleResources() const { return dir / "Quellmarin.app/Contents/Resources/Quellmarin.rsrc"; }
    std::string MainResources() const { return dir / "Quellmarin Resources"; }
    std::string Script(const std::string& name, const std::string& text) const
    {
        const std::string path = dir / name;
        WriteAll(path, text);
        return path;
    }
    std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const
    {
        // Leaks are the unit tests' to find; the window system's libraries keep memory to the end.
        std::vector<std::string> env = extra;
        for (const std::string& base : {"HOME=" + (dir / "home"), "TMPDIR=" + (dir / "tmp"),
                                        "XDG_CONFIG_HOME=" + (dir / "home/config"),
                                        "XDG_DATA_HOME=" + (dir / "home/data"), std::string("ASAN_OPTIONS=detect_leaks=0")}) {
            bool given = false;
            for (const auto& e : extra) given |= e.compare(0, e.find('=') + 1, base, 0, base.find('=') + 1) == 0;
            if (!given) env.push_back(base);
        }
        for (char** e = environ; *e; ++e) {
            const std::string s = *e;
            bool replaced = false;
            for (const auto& mine : env) replaced |= s.compare(0, s.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
            if (!replaced && s.rfind("DISPLAY=", 0) != 0 && s.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
                s.rfind("WAYLAND_DISPLAY=", 0) != 0)
                env.push_back(s);
        }
        return env;
    }

    // Starts the program; its output goes to files of the folder.
    pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env) const
    {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, (dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&fa, 2, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> all = {Program()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (const auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, all[0].c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        return pid;
    }
    Result Finish(pid_t pid, int seconds) const
    {
        Result r;
        r.status = Wait(pid, seconds);
        r.out = ReadAll(dir / "out.txt");
        r.err = ReadAll(dir / "err.txt");
        return r;
    }
    Result Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}, int seconds = 60) const
    {
        return Finish(Start(args, Environment(extraEnv)), seconds);
    }
    static int Wait(pid_t pid, int seconds)
    {
        for (int i = 0; i < seconds * 50; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            ::usleep(20000);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }

    TempDir dir;
};

// Replaces a resource of a resource file by the given bytes, or removes it when there are none.
void DamageResource(const std::string& path, ResType type, ResID id, const std::string& bytes)
{
    FSSpec spec;
    ASSERT_EQ(files::FSSpecFromPath(path, &spec), noErr);
    const ResFileRefNum ref = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_NE(ref, kResFileNotOpened) << path;
    Handle h = Get1Resource(type, id);
    ASSERT_NE(h, nullptr);
    if (bytes.empty()) {
        RemoveResource(h);
        DisposeHandle(h);
    } else {
        SetHandleSize(h, static_cast<Size>(bytes.size()));
        std::memcpy(*h, bytes.data(), bytes.size());
        ChangedResource(h);
    }
    CloseResFile(ref);
    ASSERT_EQ(ResError(), noErr);
}

struct Picture {
    std::vector<UInt8> px;
    SInt32 w = 0, h = 0;
    UInt32 At(int x, int y) const
    {
        const UInt8* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        return (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | p[3];
    }
    // Pixels that differ inside a rectangle of both pictures.
    int Differences(const Picture& o, int left, int top, int right, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += At(x, y) != o.At(x, y);
        return n;
    }
};

Picture Load(const std::string& path)
{
    Picture p;
    EXPECT_TRUE(headless::ReadPNG(path, &p.px, &p.w, &p.h)) << path;
    return p;
}

// From the start to the start menu, then the script's own steps: the main window comes after
// the splash's second, and its first activation puts up the start menu and drops the input
// that came meanwhile, however slow the start was.
const std::string kStarted = "waitfor window \"Quellmarin\"\nwait 30\n";
// The quit question is answered at the end of a script.
const std::string kQuit = "key q cmd\nwait 20\nkey return\n";

TEST(ProgramRun, HelpVersionAndBadCommandLines)
{
    Install install;
    const Result help = install.Run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"Usage: Quellmarin", "--script=FILE", "--screenshot-dir=DIR", "--screen=WxH",
                             "docs/event-scripts.md"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;
    const Result version = install.Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Quellmarin 1.0\n");

    const std::string script = install.Script("s.txt", kStarted + kQuit);
    struct Case {
        std::vector<std::string> args;
        const char* said;
    } bad[] = {
        {{"--script="}, "--script= needs the name of a script file"},
        {{"--script=" + script, "--screenshot-dir=" + (install.dir / "nowhere")}, "does not exist"},
        {{"--script=" + script, "--screenshot-dir=" + script}, "is not a folder"},
        {{"--screen=320x240"}, "at least 640x480"},
        {{"--frobnicate"}, "unknown option"},
    };
    for (const auto& c : bad) {
        const Result r = install.Run(c.args);
        EXPECT_EQ(r.status, 2) << c.args[0];
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
}

TEST(ProgramRun, AMissingOrDamagedBundleResourceFileIsSaidOnStandardErrorAndEndsTheStart)
{
    for (const bool damaged : {false, true}) {
        Install install;
        if (damaged) WriteAll(install.BundleResources(), std::string(40, 'x'));
        else fs::remove(install.BundleResources());
        const Result r = install.Run({"--script=" + install.Script("s.txt", kStarted + kQuit)}, {}, 30);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("Contents/Resources/Quellmarin.rsrc"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(damaged ? "is damaged" : "is missing"), std::string::npos) << r.err;
    }
}

TEST(ProgramRun, AMissingAndADamagedResourceFileEachHaveTheirAlert)
{
    Picture shots[2];
    for (const bool damaged : {false, true}) {
        Install install;
        if (damaged) WriteAll(install.dir / "._Quellmarin Resources", ReadAll(install.dir / "._Quellmarin Resources").substr(0, 900));
        else fs::remove(install.MainResources()), fs::remove(install.dir / "._Quellmarin Resources");
        const std::string shot = install.dir / "alert.png";
        const Result r = install.Run({"--script=" + install.Script("s.txt", "screenshot " + shot + "\nkey return\n")});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(damaged ? "\"Quellmarin Resources\" is damaged" : "\"Quellmarin Resources\" was not found"),
                  std::string::npos)
            << r.err;
        shots[damaged] = Load(shot);
    }
    // The same alert frame, a different text.
    ASSERT_EQ(shots[0].w, 1024);
    const int differing = shots[0].Differences(shots[1], 0, 0, 1024, 768);
    EXPECT_GT(differing, 50);
    EXPECT_LT(differing, 40000);
}

TEST(ProgramRun, ADamagedScreenOfTheStartIsNamedInAnAlertAndADamagedMenuBarStillQuits)
{
    struct Case {
        ResType type;
        ResID id;
        std::string bytes;  // empty: removed
        int status;
    } cases[] = {
        {'PPob', 128, "VRES", 1},           // the main window
        {'PPob', 2000, std::string("\0\0\0\0", 4), 1},  // the start menu
        {'PPob', 1500, "", 1},              // the splash, removed
        {'MENU', 129, std::string("\0\x81\0\0", 4), 0},  // the file menu, cut short: no Quit in it
        {'MBAR', 128, "", 0},               // no menu bar at all
    };
    Picture alerts[3];
    // The cases run side by side, each on its own install.
    Install installs[std::size(cases)];
    pid_t pids[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Install& install = installs[i];
        DamageResource(install.MainResources(), c.type, c.id, c.bytes);
        const std::string shot = install.dir / "shot.png";
        // A failed start shows its alert at once; a damaged menu bar lets the program start, and
        // the shortcut of the fallback Quit ends it.
        // The start menu is built after the splash's second: the alert is up by then in each case.
        const std::string script = c.status ? "wait 100\nscreenshot " + shot + "\nkey return\n"
                                            : kStarted + "screenshot " + shot + "\n" + kQuit;
        pids[i] = install.Start({"--script=" + install.Script("s.txt", script)}, install.Environment());
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Install& install = installs[i];
        const std::string shot = install.dir / "shot.png";
        const Result r = install.Finish(pids[i], 60);
        EXPECT_EQ(r.status, c.status) << i << " " << r.err;
        if (c.status) {
            EXPECT_NE(r.err.find("cannot start"), std::string::npos) << r.err;
            alerts[i] = Load(shot);
        } else {
            // The menu bar shows titles (the Quit shortcut that ended the run is one of its items).
            const Picture p = Load(shot);
            int dark = 0;
            for (int x = 0; x < 400; ++x)
                for (int y = 2; y < 18; ++y) dark += (p.At(x, y) & 0xFF) < 0x60;
            EXPECT_GT(dark, 10) << "a menu title";
        }
    }
    // One alert, each naming its own screen.
    EXPECT_GT(alerts[0].Differences(alerts[1], 0, 0, 1024, 768), 50);
    EXPECT_GT(alerts[1].Differences(alerts[2], 0, 0, 1024, 768), 50);
}

TEST(ProgramRun, MenuTitlesGoDarkAfterShortcutsAndTheWindowBehindTheQuestionKeepsItsLook)
{
    Install install;
    const std::string a = install.dir / "a.png", b = install.dir / "b.png", c = install.dir / "c.png",
                      d = install.dir / "d.png";
    const std::string script = kStarted + "screenshot " + a +
                               "\nkey 2 cmd\nwait 30\nkey 1 cmd\nwait 30\nscreenshot " + b +
                               "\nkey q cmd\nwait 20\nscreenshot " + d + "\nkey q cmd\nquit\nwait 10\nkey escape\nwait 20\nscreenshot " + c +
                               "\n" + kQuit;
    const Result r = install.Run({"--script=" + install.Script("s.txt", script)});
    EXPECT_EQ(r.status, 0) << r.err;
    const Picture before = Load(a), afterShortcuts = Load(b), asking = Load(d), declined = Load(c);
    // The menu bar as it was, after Cmd-2 and Cmd-1 and after the declined quit.
    EXPECT_EQ(before.Differences(afterShortcuts, 0, 0, 1024, 20), 0);
    EXPECT_EQ(before.Differences(declined, 0, 0, 1024, 20), 0);
    // One question for three requests, and the whole screen as before once it is declined.
    EXPECT_GT(before.Differences(asking, 0, 20, 1024, 768), 1000);
    EXPECT_EQ(before.Differences(declined, 0, 0, 1024, 768), 0);
}

TEST(ProgramRun, WithoutAJapaneseFontTheStartSaysSoOnce)
{
    Install install;
    fs::create_directories(install.dir / "fontcache");
    WriteAll(install.dir / "fonts.conf",
             "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
             "<dir>/usr/share/fonts/truetype/dejavu</dir>\n<cachedir>" + (install.dir / "fontcache") +
                 "</cachedir>\n</fontconfig>\n");
    const std::string shot = install.dir / "warning.png";
    const std::string script = "wait 5\nscreenshot " + shot + "\nkey return\n" + kStarted + kQuit;
    const Result r = install.Run({"--script=" + install.Script("s.txt", script)},
                                 {"FONTCONFIG_FILE=" + (install.dir / "fonts.conf")});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string said = "no font with Japanese characters was found";
    ASSERT_NE(r.err.find(said), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(said, r.err.find(said) + 1), std::string::npos) << "said once";
    // The alert is up before the splash: the upper middle of the screen is not the empty desktop.
    const Picture p = Load(shot);
    EXPECT_NE(p.At(512, 300), p.At(5, 700));

    // With the fonts the start says nothing of them.
    const Result fine = install.Run({"--script=" + install.Script("t.txt", kStarted + kQuit)});
    EXPECT_EQ(fine.status, 0);
    EXPECT_EQ(fine.err.find(said), std::string::npos) << fine.err;
}

// A save killed after it named its new file, before the rename: the new file stays beside the
// old one under its hidden name.
std::string KillSaveBeforeItsRename(const std::string& path, const std::string& bytes)
{
    int ready[2];
    if (::pipe(ready) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        filetest::BeforeRename([&] {
            (void)!::write(ready[1], "y", 1);
            for (;;) ::pause();
        });
        files::ReplaceFileContents(path, bytes);
        ::_exit(1);
    }
    ::close(ready[1]);
    char reported = 0;
    const bool named = ::read(ready[0], &reported, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    if (!named) return {};
    const std::string folder = fs::path(path).parent_path();
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(".qm-save-", 0) == 0) return e.path();
    return {};
}

TEST(ProgramRun, WhatKilledRunsLeftIsRemovedAtTheNextStart)
{
    Install install;
    // The new file of a save of the address book and of the preferences, each killed before
    // its rename; a file of the user's with a name like theirs stays.
    const std::string data = install.dir / "home/data/Quellmarin", prefs = install.dir / "home/config/Quellmarin";
    fs::create_directories(data);
    fs::create_directories(prefs);
    const std::string bookSave = KillSaveBeforeItsRename(data + "/Quellmarin 住所録", std::string(100000, 'b'));
    const std::string prefsSave = KillSaveBeforeItsRename(prefs + "/Quellmarin 環境設定", "p");
    ASSERT_FALSE(bookSave.empty());
    ASSERT_FALSE(prefsSave.empty());
    WriteAll(data + "/.qm-save-memo.txt", "the user's");
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string me = "Quellmarin-" + std::to_string(::getuid()) + "-";
    const std::string stale = install.dir / ("tmp/" + me + std::to_string(child) + "-Ab12Cd");
    const std::string notOurs = install.dir / ("tmp/Other-" + std::to_string(child) + "-Ab12Cd");
    fs::create_directories(stale + "/Velkorin2006TempDir");
    WriteAll(stale + "/Velkorin2006TempDir/order.csv", "x");
    fs::create_directories(notOurs);
    // The run leaves nothing of its own either.
    const Result r = install.Run({"--script=" + install.Script("s.txt", kStarted + kQuit)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(notOurs));
    EXPECT_FALSE(fs::exists(bookSave));
    EXPECT_FALSE(fs::exists(prefsSave));
    EXPECT_EQ(ReadAll(data + "/.qm-save-memo.txt"), "the user's");
    for (const auto& e : fs::directory_iterator(install.dir / "tmp"))
        EXPECT_NE(e.path().filename().string().rfind(me, 0), 0u) << e.path();
}

// ---- files as they travel ----

// A design saved by the program and copied as cp copies it (the data alone, no "._" companion)
// opens from the command line, recognised by its content under a name without extension, and
// through Command-O by its name; each is given its type and creator again by the next save.
TEST(ProgramRun, ACardFileCopiedWithoutItsCompanionOpensFromTheCommandLineAndTheChooser)
{
    Install install;
    const std::string home = install.dir / "home";
    fs::create_directories(home + "/Documents");
    fs::create_directories(home + "/Desktop");
    // A new portrait design saved with Command-S: proposed in Documents.
    const Result made = install.Run({"--script=" + install.Script("make.txt", kStarted +
                                                                             "key 3 cmd\nwait 20\nclick 310 350\nwait 30\n"
                                                                             "key s cmd\nwait 20\n"
                                                                             "type \"年賀.qmcd\"\nkey return\nwait 20\n" +
                                                                             kQuit)});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string saved = home + "/Documents/年賀.qmcd";
    ASSERT_TRUE(fs::exists(saved));
    ASSERT_TRUE(fs::exists(home + "/Documents/._年賀.qmcd"));
    const std::string bytes = ReadAll(saved);

    const auto typeOf = [](const std::string& path) {
        FSSpec spec;
        FInfo info{};
        if (files::FSSpecFromPath(path, &spec) != noErr || !files::HasFinderInfo(spec) || FSpGetFInfo(&spec, &info) != noErr)
            return std::string("none");
        return std::string(reinterpret_cast<const char*>(&info.fdType), 4) + "/" +
               std::string(reinterpret_cast<const char*>(&info.fdCreator), 4);
    };
    const std::string kTypeAndCreator = "DCMQ/50MQ";  // 'QMCD', 'QM05' in the machine's order
    ASSERT_EQ(typeOf(saved), kTypeAndCreator);
    struct Case {
        const char* name;
        bool chooser;
    } cases[] = {{"年賀状", false}, {"コピー.qmcd", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string copy = home + "/Desktop/" + c.name;
        fs::remove_all(home + "/Desktop");
        fs::create_directories(home + "/Desktop");
        ASSERT_TRUE(fs::copy_file(saved, copy));
        ASSERT_FALSE(fs::exists(home + "/Desktop/._" + c.name));
        ASSERT_EQ(typeOf(copy), "none");
        // Opened, then saved with Command-S into its own file without a question.
        std::vector<std::string> args;
        std::string script = kStarted;
        if (c.chooser) script += "key o cmd\nwait 20\nkey return\nwait 30\n";
        else args.push_back(copy);
        script += "wait 30\nkey s cmd\nwait 20\n" + kQuit;
        args.push_back("--script=" + install.Script("open.txt", script));
        const Result r = install.Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(typeOf(copy), kTypeAndCreator) << "the design was not opened and saved";
        EXPECT_EQ(ReadAll(copy), bytes);
    }
}

// ---- signals ----

// CPU time of a process in clock ticks (user and system).
long CpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::string field;
    for (char c : stat.substr(close + 2)) {
        if (c == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // Fields after the name start at the state (3rd of the file): utime and stime are 14th and 15th.
    if (fields.size() < 13) return -1;
    return std::stol(fields[11]) + std::stol(fields[12]);
}

bool WaitForFile(const std::string& path, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i) {
        if (fs::exists(path) && fs::file_size(path) > 0) return true;
        ::usleep(50000);
    }
    return false;
}

TEST(ProgramRun, SignalsEndTheProgramWithoutAQuestionAndNothingSpinsWhileADialogWaits)
{
    struct Case {
        int signal;
        bool backendSDL;
        bool askFirst;  // the quit question is open when the signal comes
        bool inBook;    // the address book is open, and saves its file as when it is left
    } cases[] = {
        {SIGTERM, true, true, false}, {SIGINT, true, true, false}, {SIGHUP, true, false, true},
        {SIGTERM, false, true, false}, {SIGTERM, false, false, true},
    };
    // The cases run side by side, each SDL window on a display of its own (where it has the
    // keyboard); a program still running at the end is killed.
    struct Running {
        ~Running()
        {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
        std::unique_ptr<testing_support::VirtualDisplay> display;
        Install install;
        pid_t pid = -1;
    };
    std::vector<std::unique_ptr<Running>> runs;
    for (const auto& c : cases) {
        auto& run = *runs.emplace_back(std::make_unique<Running>());
        const Install& install = run.install;
        std::vector<std::string> env;
        if (c.backendSDL) {
            QM_NEED_TOOL(testing_support::VirtualDisplay::Installed(), "Xvfb is not installed");
            run.display = std::make_unique<testing_support::VirtualDisplay>("1024x768x24");
            ASSERT_TRUE(run.display->Up());
            env = {"DISPLAY=" + run.display->Name(), "SDL_VIDEODRIVER=x11"};
        }
        std::string script = kStarted;
        if (c.inBook) script += "key 2 cmd\nwait 30\n";
        if (c.askFirst) script += "key q cmd\nwait 20\n";
        script += "screenshot " + (install.dir / "ready.png") + "\n";
        std::vector<std::string> args = {"--keep-running", "--script=" + install.Script("s.txt", script)};
        if (c.backendSDL) args.insert(args.begin(), "--backend=sdl");
        run.pid = install.Start(args, install.Environment(env));
        ASSERT_GT(run.pid, 0);
    }
    for (const auto& run : runs)
        ASSERT_TRUE(WaitForFile(run->install.dir / "ready.png", 30))
            << "the program did not come up: " << ReadAll(run->install.dir / "err.txt");
    // While they wait (for the question's answer, or idle) they take next to no processor time.
    std::vector<long> before;
    for (const auto& run : runs) before.push_back(CpuTicks(run->pid));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        const Install& install = runs[i]->install;
        const pid_t pid = runs[i]->pid;
        const long used = CpuTicks(pid) - before[i];
        EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 4) << "ticks of one second spent waiting, signal " << c.signal;
        // Its own temporary folder exists now and goes with it.
        bool ownFolder = false;
        for (const auto& e : fs::directory_iterator(install.dir / "tmp"))
            ownFolder |= e.path().filename().string().find("-" + std::to_string(pid) + "-") != std::string::npos;
        EXPECT_TRUE(ownFolder);
        ::kill(pid, c.signal);
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        const Install& install = runs[i]->install;
        const Result r = install.Finish(runs[i]->pid, 10);
        runs[i]->pid = -1;
        EXPECT_EQ(r.status, 0) << "signal " << c.signal << ": " << r.err;
        EXPECT_TRUE(fs::is_empty(install.dir / "tmp")) << "signal " << c.signal;
        const std::string data = install.dir / "home/data/Quellmarin";
        if (c.inBook) {
            EXPECT_TRUE(fs::exists(data) && !fs::is_empty(data)) << "the address file was saved, signal " << c.signal;
        }
    }
}

}  // namespace
