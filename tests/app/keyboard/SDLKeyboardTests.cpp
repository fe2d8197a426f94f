// The keyboard end to end in the SDL window: the program runs on a virtual X display of its own
// and gets real key and mouse events from xdotool. In the book's card mode Tab and Shift+Tab go
// from field to field; Ctrl+A, Ctrl+C, a click and Ctrl+V paste; Ctrl+A, Ctrl+X cut; Ctrl+Z and
// Ctrl+Y undo and redo; the 編集 menu opened by a click closes on Escape (the screen read back
// from the display shows it) and gives way to Ctrl+Q. The address file the program leaves is
// read back.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "app/ApplicationFacts.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool Executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

pid_t Spawn(const std::vector<std::string>& args, const std::string& log)
{
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

int RunTool(const std::vector<std::string>& args)
{
    const pid_t pid = Spawn(args, "/dev/null");
    if (pid <= 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Ends a child process that is still running when the test is over.
struct Child {
    pid_t pid = -1;
    ~Child() { Stop(); }
    void Stop()
    {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

class SDLKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallApplicationFacts();
        QM_NEED_TOOL(testing_support::VirtualDisplay::Installed(), "Xvfb is not installed (scripts/deps.sh)");
        for (const char* tool : {"/usr/bin/xdotool", "/usr/bin/import"})
            QM_NEED_TOOL(Executable(tool), std::string(tool) + " is not installed (scripts/deps.sh)");
        mLog = (fs::path(mDir.path()) / "log.txt").string();
        mServer.emplace("1280x1024x24", mLog);
        QM_NEED_TOOL(mServer->Up(), "Xvfb gave no display");
        mDisplay = mServer->Name();
        setenv("DISPLAY", mDisplay.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("XDG_DATA_HOME", (fs::path(mDir.path()) / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (fs::path(mDir.path()) / "config").c_str(), 1);
        fs::create_directories(fs::path(mDir.path()) / "data/Quellmarin");
        fs::create_directories(fs::path(mDir.path()) / "config");
    }
    void TearDown() override
    {
        mProgram.Stop();
        mServer.reset();
        for (const char* v : {"DISPLAY", "SDL_VIDEODRIVER", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) unsetenv(v);
    }

    // Starts the program in its window; a script opens the book's card mode, clicks the name
    // field and says so with a screenshot. Answers the window's place on the display.
    bool StartInCardMode()
    {
        const fs::path script = fs::path(mDir.path()) / "script.txt", ready = fs::path(mDir.path()) / "ready.png";
        std::ofstream(script) << "wait 90\nclick 286 306\nwait 60\nclick " << 192 + 130 << " " << 109 + 78 + 28 + 11
                              << "\nwait 10\nscreenshot " << ready.string() << "\n";
        const std::string program = std::string(QM_BINARY_DIR) + "/dist/Quellmarin.app/Contents/MacOS/Quellmarin";
        mProgram.pid = Spawn({program, "--backend=sdl", "--screen=1024x768", "--keep-running", "--script=" + script.string()},
                             mLog);
        if (mProgram.pid <= 0) return false;
        for (int i = 0; i < 1800 && !fs::exists(ready) && ::waitpid(mProgram.pid, nullptr, WNOHANG) == 0; ++i) ::usleep(50000);
        if (!fs::exists(ready)) return false;
        mWindow = Output("xdotool search --sync --name '^Quellmarin$' | head -1");
        if (mWindow.empty()) return false;
        RunTool({"xdotool", "windowfocus", "--sync", mWindow});
        const std::string geometry = Output("xdotool getwindowgeometry --shell " + mWindow);
        const auto value = [&](const std::string& key) {
            const auto at = geometry.find(key + "=");
            return at == std::string::npos ? 0 : std::stoi(geometry.substr(at + key.size() + 1));
        };
        mOriginX = value("X");
        mOriginY = value("Y");
        return true;
    }
    // A real click at a point of the program's screen. (Without --sync: a move onto where the
    // pointer already is would wait for a motion that never comes; the display keeps the order.)
    void Click(int h, int v)
    {
        ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(mOriginX + h), std::to_string(mOriginY + v), "click", "1"}), 0);
        ::usleep(150000);  // the next click is no double click
    }
    void ClickField(int row) { Click(192 + 130, 109 + 78 + 28 * row + 11); }
    void Keys(const std::vector<std::string>& keys)
    {
        std::vector<std::string> args = {"xdotool", "key", "--delay", "40"};
        args.insert(args.end(), keys.begin(), keys.end());
        ASSERT_EQ(RunTool(args), 0);
    }
    void Type(const std::string& text) { ASSERT_EQ(RunTool({"xdotool", "type", "--delay", "40", text}), 0); }
    // Whether a point of the program's screen shows white on the display.
    bool White(int h, int v) const
    {
        // The pixel's line ends "#RRGGBB white" (or sixteen bits a channel).
        const std::string out = Output("import -display " + mDisplay + " -window root -crop 1x1+" + std::to_string(mOriginX + h) +
                                       "+" + std::to_string(mOriginY + v) + " txt:- 2>/dev/null");
        const auto hash = out.rfind('#');
        if (hash == std::string::npos) return false;
        const std::string hex = out.substr(hash + 1, out.find(' ', hash) - hash - 1);
        return hex.size() >= 6 && hex.find_first_not_of("Ff") == std::string::npos;
    }
    // Waits up to ten seconds or so for the point to show white (or anything else).
    bool BecomesWhite(int h, int v, bool white) const
    {
        for (int i = 0; i < 100; ++i) {
            if (White(h, v) == white) return true;
            ::usleep(100000);
        }
        return false;
    }
    // Waits for the program to end; its exit status, or -1 after killing it.
    int Ended()
    {
        int status = 0;
        for (int i = 0; i < 600; ++i) {
            if (::waitpid(mProgram.pid, &status, WNOHANG) == mProgram.pid) {
                mProgram.pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::usleep(100000);
        }
        mProgram.Stop();
        return -1;
    }

    testing_support::TempDir mDir;
    std::string mLog, mDisplay, mWindow;
    int mOriginX = 0, mOriginY = 0;
    std::optional<testing_support::VirtualDisplay> mServer;
    Child mProgram;
};

enum Row { kAddress1 = 4, kAddress2 = 5, kCompany = 6, kDepartment = 7, kTel = 8, kEmail = 9 };
// The 編集 menu's title, and a point inside the menu when it is open (beside カット, no text).
constexpr int kEditTitleH = 168, kEditTitleV = 9, kInMenuH = 250, kInMenuV = 75;

TEST_F(SDLKeyboard, RealKeysCopyPasteCutUndoRedoAndCloseAMenuOpenedByAClick)
{
    ASSERT_TRUE(StartInCardMode()) << "the program did not reach the card mode (log: " << mLog << ")";
    Type("Yamada");
    // Tab to the honorific, typed over; Shift-Tab twice, past the name to the reading.
    Keys({"Tab"});
    Type("dono");
    Keys({"shift+Tab", "shift+Tab"});
    Type("yomi");
    ClickField(kAddress1);
    Type("abc");
    Keys({"ctrl+a", "ctrl+c"});
    ClickField(kAddress2);
    Keys({"ctrl+v"});
    ClickField(kCompany);
    Type("xyz");
    Keys({"ctrl+a", "ctrl+x"});
    ClickField(kDepartment);
    Keys({"ctrl+v"});
    ClickField(kTel);
    Type("123");
    Keys({"ctrl+z", "ctrl+y"});
    ClickField(kEmail);
    Type("m");
    Keys({"ctrl+z"});

    // The menu opened by a click closes on Escape; the typing after it reaches the field.
    ASSERT_FALSE(White(kInMenuH, kInMenuV)) << "white before the menu opened";
    Click(kEditTitleH, kEditTitleV);
    ASSERT_TRUE(BecomesWhite(kInMenuH, kInMenuV, true)) << "the 編集 menu did not open";
    Keys({"Escape"});
    EXPECT_TRUE(BecomesWhite(kInMenuH, kInMenuV, false)) << "Escape left the menu open";
    Type("ok");
    // Open again (after the double-click time): Ctrl+Q closes it and quits; the book is saved.
    ::usleep(600000);
    Click(kEditTitleH, kEditTitleV);
    ASSERT_TRUE(BecomesWhite(kInMenuH, kInMenuV, true)) << "the 編集 menu did not open again";
    Keys({"ctrl+q"});
    ::usleep(500000);
    Keys({"Return"});
    ::usleep(500000);
    Keys({"Return"});
    EXPECT_EQ(Ended(), 0) << "the program did not end (log: " << mLog << ")";

    CAddressDoc doc;
    FSSpec spec;
    ASSERT_EQ(CAddressFile::MakeSpec(spec, testing_support::SJP("Quellmarin 住所録")), noErr);
    CAddressFile::Load(doc, spec);
    ASSERT_EQ(doc.GetDataCount(), 1) << "log: " << mLog;
    SAddressData r;
    doc.GetDataUnSorted(0, r);
    const auto text = [&r](SInt16 f) { return std::string(reinterpret_cast<const char*>(r.Field(f) + 1), r.Field(f)[0]); };
    EXPECT_EQ(text(kAddrName), "Yamada");
    EXPECT_EQ(text(kAddrHonorific), "dono") << "Tab";
    EXPECT_EQ(text(kAddrReading), "yomi") << "Shift+Tab twice";
    EXPECT_EQ(text(kAddrAddress1), "abc");
    EXPECT_EQ(text(kAddrAddress2), "abc") << "Ctrl+A, Ctrl+C, a click, Ctrl+V";
    EXPECT_EQ(text(kAddrCompany), "") << "Ctrl+A, Ctrl+X";
    EXPECT_EQ(text(kAddrDepartment), "xyz");
    EXPECT_EQ(text(kAddrTel), "123") << "Ctrl+Z, Ctrl+Y";
    EXPECT_EQ(text(kAddrEmail), "ok") << "Ctrl+Z, then typed after the menu closed on Escape";
}

}  // namespace
