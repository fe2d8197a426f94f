// The system's input method end to end: on a virtual X display with a private D-Bus session,
// the IBus daemon with the Mozc engine converts typed romaji, SDL hands the composition to the
// text services, and the name field shows it inline (underlined) until it is confirmed; the
// reading field fills itself from the kana stage. Each missing piece of that chain is named in
// the skip message.

#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "PowerPlantLibX/Panes/CEditField.h"
#include "PowerPlantLibX/TSMSupport/CTSMEnvironment.h"
#include "PowerPlantLibX/Utilities/JString.h"
#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "app/ApplicationFacts.h"
#include "app/CFuriganaHolder.h"
#include "platform/core/PascalString.h"
#include "platform/backend/sdl/SDLBackend.h"
#include "platform/core/Ticks.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LUndoer.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/TextServices.h"
#include "tests/platform/framework/PaneFixture.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

extern char** environ;

using testing_support::SJ;

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& log = "/dev/null")
{
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

int RunTool(const std::vector<std::string>& args)
{
    const pid_t pid = Spawn(args);
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

void Stop(pid_t& pid)
{
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

// A private display, session bus and IBus daemon with the Mozc engine, as the unprivileged
// user when run as root.
class InputMethodChain : public ::testing::Test {
protected:
    // The conversion server detaches from the engine that starts it: it is found by its home.
    void StopDetached() const
    {
        if (mHome.empty()) return;
        const std::string mark = "HOME=" + mHome.string();
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string pid = entry.path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream env(entry.path() / "environ");
            std::string var;
            while (std::getline(env, var, '\0'))
                if (var == mark) {
                    kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
                    break;
                }
        }
    }

    void SetUp() override { StartChain(); }
    void TearDown() override { StopChain(); }

    void StartChain()
    {
        QM_NEED_TOOL(testing_support::VirtualDisplay::Installed(), "Xvfb is not installed (scripts/deps.sh)");
        for (const char* tool : {"/usr/bin/dbus-daemon", "/usr/bin/ibus-daemon", "/usr/bin/xdotool", "/usr/bin/ibus"})
            QM_NEED_TOOL(Exists(tool), std::string(tool) + " is not installed (scripts/deps.sh)");
        if (!Exists("/usr/lib/ibus-mozc/ibus-engine-mozc")) QM_NEED_TOOL(false, std::string() + "the Mozc engine is not installed");

        mHome = std::filesystem::temp_directory_path() / ("qm-ime-" + std::to_string(getpid()));
        std::filesystem::create_directories(mHome);
        // Mozc's conversion server refuses to run as root: the whole chain runs as nobody then.
        if (geteuid() == 0) {
            const passwd* pw = getpwnam("nobody");
            if (!pw) QM_NEED_TOOL(false, std::string() + "running as root, and there is no user nobody for the Mozc server");
            if (chown(mHome.c_str(), pw->pw_uid, pw->pw_gid) != 0 || setgroups(0, nullptr) != 0 ||
                setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0)
                QM_NEED_TOOL(false, std::string() + "running as root, and root cannot become nobody for the Mozc server");
        }
        std::filesystem::create_directories(mHome / ".config" / "mozc");
        // Mozc starts in kana input, as a Japanese user sets it, not in direct input.
        std::ofstream(mHome / ".config" / "mozc" / "ibus_config.textproto")
            << "engines {\n  name: \"mozc-jp\"\n  longname: \"Mozc\"\n  layout: \"default\"\n"
               "  layout_variant: \"\"\n  layout_option: \"\"\n  rank: 80\n}\nactive_on_launch: True\n";
        mLog = (mHome / "log.txt").string();
        setenv("HOME", mHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (mHome / ".config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (mHome / "cache").c_str(), 1);

        mX.emplace("1280x1024x24", mLog);
        if (!mX->Up()) QM_NEED_TOOL(false, std::string() + "Xvfb gave no display");
        setenv("DISPLAY", mX->Name().c_str(), 1);

        // A private session bus: nothing of the user's desktop is touched.
        const std::string bus = Output("dbus-daemon --session --fork --print-address=1 --print-pid=1");
        const auto nl = bus.find('\n');
        if (nl == std::string::npos) QM_NEED_TOOL(false, std::string() + "dbus-daemon gave no session bus");
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.substr(0, nl).c_str(), 1);
        mBus = static_cast<pid_t>(std::stol(bus.substr(nl + 1)));

        mIBus = Spawn({"ibus-daemon", "--panel=disable", "--replace", "--verbose"}, mLog);
        bool ready = false;
        for (int i = 0; i < 100 && !ready; ++i) {
            usleep(100000);
            ready = RunTool({"ibus", "engine", "mozc-jp"}) == 0 || Output("ibus engine 2>/dev/null") == "mozc-jp";
        }
        if (!ready) QM_NEED_TOOL(false, std::string() + "ibus-daemon does not take the mozc-jp engine");
        mChainUp = true;
    }
    void StopChain()
    {
        Stop(mIBus);
        StopDetached();
        Stop(mBus);
        mX.reset();
        // A failed run keeps the daemons' log for the report.
        if (!mHome.empty() && !HasFailure()) {
            std::error_code ignored;
            std::filesystem::remove_all(mHome, ignored);
        }
    }
    // Gives the window of that name the keyboard and the Mozc engine (the engine is the focused
    // input context's).
    bool FocusWithEngine(const std::string& inTitle, const std::function<void()>& inPump)
    {
        const std::string id = Output("xdotool search --sync --name '" + inTitle + "' | head -1");
        if (id.empty()) return false;
        RunTool({"xdotool", "windowactivate", "--sync", id});
        RunTool({"xdotool", "windowfocus", "--sync", id});
        inPump();
        const bool engine = RunTool({"ibus", "engine", "mozc-jp"}) == 0 || Output("ibus engine 2>/dev/null") == "mozc-jp";
        inPump();
        return engine;
    }

    std::filesystem::path mHome;
    std::string mLog;
    std::optional<testing_support::VirtualDisplay> mX;
    pid_t mBus = 0, mIBus = 0;
    bool mChainUp = false;
};

class RealInputMethod : public InputMethodChain {
protected:
    void SetUp() override
    {
        StartChain();
        if (!mChainUp) return;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_IM_MODULE", "ibus", 1);
        std::string err;
        mWindow = sdl::SDLBackend::Create(Point{240, 320}, "Quellmarin IME", &err);
        if (!mWindow) QM_NEED_TOOL(false, std::string() + "no SDL video on Xvfb: " + err);
        ticks::UseManualClock(1000);
        events::Reset();
        toolbox::SetBackend(mWindow.get());
        textservices::Reset();
        textservices::Install();
        CTSMEnvironment::Initialize(nullptr);
        mTop = std::make_unique<LCommander>();
        mTop->AddAttachment(new LUndoer);
        LCommander::SetTopCommander(mTop.get());
        mName = MakeField('Nam1', 10);
        mReading = MakeField('Read', 40);
        mHolder = std::make_unique<CFuriganaHolder>(&mName->GetTSMTEDoc(), 'FHld', true);
        mHolder->AddListener(&mListener);
        mListener.test = this;
        LCommander::SwitchTarget(mName);
        // The window must have the keyboard for the daemon to see the keys.
        if (!FocusWithEngine("Quellmarin IME", [this] { Pump([] { return false; }, 20); }))
            QM_NEED_TOOL(false, std::string() + "the window's input context does not take the mozc-jp engine");
    }
    void TearDown() override
    {
        mHolder.reset();
        LCommander::SwitchTarget(nullptr);
        mPanes.root.reset();
        mTop.reset();
        LCommander::SetTopCommander(nullptr);
        CTSMEnvironment::Finalize();
        textservices::Reset();
        textservices::Remove();
        toolbox::SetBackend(nullptr);
        mWindow.reset();
        events::Reset();
        ticks::UseRealClock();
        StopChain();
    }

    CEditField* MakeField(PaneIDT id, SInt32 top)
    {
        FieldBytes b;
        b.S32(static_cast<SInt32>(id)).S16(200).S16(22).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(10).S32(top).S32(0).S32(-1);
        b.PStr("").S16(0).S16(255).U8(0x80).U8(0).S32('CChg').S16(-1).U8(0);
        LPane::SetDefaultView(mPanes.root.get());
        LCommander::SetDefaultCommander(mTop.get());
        LDataStream stream(b.b.data(), static_cast<SInt32>(b.b.size()));
        auto* f = new CEditField(&stream);
        LPane::SetDefaultView(nullptr);
        LCommander::SetDefaultCommander(nullptr);
        return f;
    }
    // Takes in what SDL has, as the event loop does, until done() or the turns run out.
    bool Pump(const std::function<bool()>& done, int turns = 100)
    {
        for (int i = 0; i < turns; ++i) {
            EventRecord e;
            while (GetNextEvent(keyDownMask | autoKeyMask, &e))
                if (LCommander* target = LCommander::GetTarget()) target->ProcessKeyPress(e);
            if (done()) return true;
            usleep(30000);
        }
        return done();
    }
    static std::string Text(const CEditField* f)
    {
        TEHandle te = f->GetMacTEH();
        return std::string(*(**te).hText, static_cast<size_t>((**te).teLength));
    }
    // The share of dark pixels on the row where the inline input's underline goes (two below
    // the baseline), over the width of the text.
    double UnderlineShare()
    {
        mName->Draw(nullptr);
        TEHandle te = mName->GetMacTEH();
        const SInt16 left = TEGetPoint(0, te).h, right = TEGetPoint((**te).teLength, te).h;
        if (right - left < 4) return 0;
        TextStyle style;
        SInt16 lineHeight = 0, ascent = 0;
        TEGetStyle(0, &style, &lineHeight, &ascent, te);
        const SInt16 bottom = TEGetPoint(0, te).v;
        const SInt16 row = static_cast<SInt16>(std::min(bottom - lineHeight + ascent + 2, bottom - 2));
        int dark = 0;
        for (SInt16 h = static_cast<SInt16>(left + 1); h < right - 1; ++h) {
            const UInt32 p = mPanes.Pixel(h, row);
            if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) ++dark;
        }
        return static_cast<double>(dark) / (right - left - 2);
    }

    struct ReadingListener : LListener {
        void ListenToMessage(MessageT inMessage, void* ioParam) override
        {
            if (inMessage != 'FHld') return;
            // As the card does: a fresh reading replaces the field's, a later one is added to it.
            auto* holder = static_cast<CFuriganaHolder*>(ioParam);
            Str255 text{}, wide;
            if (!holder->IsFresh()) test->mReading->GetDescriptor(text);
            ConstStringPtr add = holder->GetReading();
            const UInt8 n = static_cast<UInt8>(std::min<int>(add[0], 255 - text[0]));
            std::memcpy(text + 1 + text[0], add + 1, n);
            text[0] = static_cast<UInt8>(text[0] + n);
            HanToZen(text, wide);
            test->mReading->SetDescriptor(wide);
        }
        RealInputMethod* test = nullptr;
    } mListener;

    std::unique_ptr<sdl::SDLBackend> mWindow;
    OffscreenRoot mPanes{300, 120};
    std::unique_ptr<LCommander> mTop;
    CEditField* mName = nullptr;
    CEditField* mReading = nullptr;
    std::unique_ptr<CFuriganaHolder> mHolder;
};

TEST_F(RealInputMethod, RomajiBecomesKanjiInlineAndTheReadingFillsItself)
{
    ASSERT_EQ(RunTool({"xdotool", "type", "--delay", "60", "yamada"}), 0);
    const bool composing =
        Pump([this] { return textservices::IsComposing() && Text(mName) == SJ("やまだ"); });
    ASSERT_TRUE(composing) << "the daemon showed no composition; the field holds \"" << Text(mName)
                           << "\" (log: " << mLog << ")";
    EXPECT_EQ((**mName->GetMacTEH()).inputStart, 0);
    EXPECT_GT(UnderlineShare(), 0.8) << "the composition is not underlined";

    ASSERT_EQ(RunTool({"xdotool", "key", "space"}), 0);
    EXPECT_TRUE(Pump([this] { return textservices::IsComposing() && Text(mName) == SJ("山田"); }))
        << "no conversion to 山田: \"" << Text(mName) << "\"";
    ASSERT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
    EXPECT_TRUE(Pump([this] { return !textservices::IsComposing(); }));
    EXPECT_EQ(Text(mName), SJ("山田"));
    EXPECT_EQ(Text(mReading), SJ("ヤマダ"));
    EXPECT_LT(UnderlineShare(), 0.2) << "the confirmed text is still underlined";
}

// The half-width space the method confirms on its own (Shift+Space) parts the name in the
// reading too.
TEST_F(RealInputMethod, AHalfWidthSpaceBetweenTheNamesReachesTheReading)
{
    const auto convert = [this](const char* romaji, const std::string& kanji) {
        ASSERT_EQ(RunTool({"xdotool", "type", "--delay", "60", romaji}), 0);
        ASSERT_TRUE(Pump([this] { return textservices::IsComposing(); })) << "no composition of " << romaji;
        ASSERT_EQ(RunTool({"xdotool", "key", "space"}), 0);
        ASSERT_TRUE(Pump([this, kanji] { return Text(mName).find(kanji) != std::string::npos; }))
            << "no conversion to " << kanji << ": \"" << Text(mName) << "\"";
        ASSERT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
        ASSERT_TRUE(Pump([this] { return !textservices::IsComposing(); }));
    };
    convert("yamada", SJ("山田"));
    ASSERT_EQ(RunTool({"xdotool", "key", "shift+space"}), 0);
    EXPECT_TRUE(Pump([this] { return Text(mName) == SJ("山田 "); })) << "\"" << Text(mName) << "\"";
    convert("tarou", SJ("太郎"));
    EXPECT_EQ(Text(mName), SJ("山田 太郎"));
    // The card's listener widens the reading: the space is a full-width one there.
    EXPECT_EQ(Text(mReading), SJ("ヤマダ　タロウ"));
}

// The program itself with the SDL back end: the name typed into a new card of the address book
// through the daemon reaches the address file with its reading, read back where the program keeps it.
class RealInputMethodProgram : public InputMethodChain {
protected:
    void SetUp() override
    {
        InstallApplicationFacts();
        InputMethodChain::SetUp();
    }
};

TEST_F(RealInputMethodProgram, ANameTypedInTheCardModeReachesTheAddressFile)
{
    if (!mChainUp) return;
    const std::filesystem::path data = mHome / "data", config = mHome / ".config";
    std::filesystem::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_IM_MODULE", "ibus", 1);
    // The script opens the book's card mode and says so with a screenshot; the keys come through
    // the display, and so do the quit and the answers to its two questions (save the book, quit),
    // so the program keeps running once the script is done. The sanitizer build starts several
    // times slower, so its waits are longer.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kSlow = 4;
#else
    constexpr int kSlow = 1;
#endif
    const std::filesystem::path script = mHome / "script.txt", inCard = mHome / "card-mode.png";
    std::ofstream(script) << "wait " << 90 * kSlow << "\nclick 286 306\nwait " << 60 * kSlow << "\nscreenshot "
                          << inCard.string() << "\n";
    const std::string program = std::string(QM_BINARY_DIR) + "/dist/Quellmarin.app/Contents/MacOS/Quellmarin";
    pid_t app = Spawn({program, "--backend=sdl", "--screen=1024x768", "--keep-running", "--script=" + script.string()},
                      mLog);
    ASSERT_GT(app, 0);
    for (int i = 0; i < 600 && !Exists(inCard.string()) && waitpid(app, nullptr, WNOHANG) == 0; ++i) usleep(50000);
    if (!Exists(inCard.string())) {
        kill(app, SIGTERM);
        waitpid(app, nullptr, 0);
        FAIL() << "the program did not reach the card mode (log: " << mLog << ")";
    }
    ASSERT_TRUE(FocusWithEngine("Quellmarin", [] { usleep(300000); })) << "log: " << mLog;
    ASSERT_EQ(RunTool({"xdotool", "type", "--delay", "80", "yamada"}), 0);
    usleep(500000);
    ASSERT_EQ(RunTool({"xdotool", "key", "space"}), 0);
    usleep(500000);
    ASSERT_EQ(RunTool({"xdotool", "key", "Return"}), 0);
    usleep(500000);
    ASSERT_EQ(RunTool({"xdotool", "key", "ctrl+q", "Return", "Return"}), 0);
    int status = 0;
    for (int i = 0; i < 400 && waitpid(app, &status, WNOHANG) == 0; ++i) usleep(100000);
    if (waitpid(app, &status, WNOHANG) == 0) {
        kill(app, SIGTERM);
        waitpid(app, &status, 0);
        FAIL() << "the program did not end (log: " << mLog << ")";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    CAddressDoc doc;
    Str255 name;
    pstr::Assign(name, SJ("Quellmarin 住所録"));
    FSSpec spec;
    ASSERT_EQ(CAddressFile::MakeSpec(spec, name), noErr);
    CAddressFile::Load(doc, spec);
    ASSERT_EQ(doc.GetDataCount(), 1) << "log: " << mLog;
    SAddressData r;
    doc.GetDataUnSorted(0, r);
    auto text = [&r](SInt16 f) { return std::string(reinterpret_cast<const char*>(r.Field(f) + 1), r.Field(f)[0]); };
    EXPECT_EQ(text(kAddrName), SJ("山田"));
    EXPECT_EQ(text(kAddrReading), SJ("ヤマダ"));
}

}  // namespace
