// Nothing typed is lost on the way out of a screen. Each editing screen (a changed card, a new
// card typed but not added, a changed sender, a moved addressee field, a changed design with a
// file and one without) is left in every way the program offers (mode commands, buttons, the
// view menu, import, quit, closing the window, SIGTERM and SIGHUP sent to the running program,
// also while a question is open) and each question answered Yes, No and Cancel. The program is
// driven from its start menu by event scripts; afterwards the address file, the preferences and
// the card file must hold exactly what the answers said, and after Cancel the screen must be as
// it was with its change still marked (a later quit asks again and saves it).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "address/CAddressDoc.h"
#include "address/SAddressData.h"
#include "platform/backend/headless/PNGFile.h"
#include "platform/core/MacMemory.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LHandleStream.h"
#include "platform/resources/Resources.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::SJ;
using testing_support::SJP;
using testing_support::TempDir;
using testing_support::WriteAll;

enum class Screen { Card, NewCard, Sender, Layout, Design, NewDesign };
enum class Way {
    ListKey, CardKey, LayoutKey, ListPrintKey, SenderKey,  // the 住所録 menu, Cmd-4 to Cmd-8
    StartKey, BookKey, DesignKey,                          // the 表示 menu, Cmd-1 to Cmd-3
    ListButton, SenderButton, MenuButton,                  // the screen's buttons
    Import, Quit, Close,                                   // 読み込み…, Cmd-Q, the window closed
    Term, Hup, TermAsking,                                 // signals; the last while a question is open
};
enum class Answer { None, Yes, No, Cancel, NoThenStay };  // NoThenStay: No, then Cancel to the quit

struct Row {
    Screen screen;
    Way way;
    Answer answer;
};

bool IsSignal(Way w) { return w == Way::Term || w == Way::Hup || w == Way::TermAsking; }
bool Asks(Screen s) { return s != Screen::Layout && s != Screen::NewDesign; }

// The ways out of each screen.
std::vector<Way> WaysOutOf(Screen s)
{
    switch (s) {
    case Screen::Card:
    case Screen::NewCard:
        return {Way::ListKey, Way::LayoutKey, Way::ListPrintKey, Way::SenderKey, Way::StartKey, Way::DesignKey,
                Way::ListButton, Way::SenderButton, Way::MenuButton, Way::Import, Way::Quit, Way::Close,
                Way::Term, Way::Hup, Way::TermAsking};
    case Screen::Sender:
        return {Way::ListKey, Way::CardKey, Way::LayoutKey, Way::ListPrintKey, Way::StartKey, Way::DesignKey,
                Way::MenuButton, Way::Quit, Way::Close, Way::Term, Way::Hup, Way::TermAsking};
    case Screen::Layout:
        return {Way::ListKey, Way::CardKey, Way::ListPrintKey, Way::SenderKey, Way::StartKey, Way::DesignKey,
                Way::ListButton, Way::MenuButton, Way::Quit, Way::Close, Way::Term, Way::Hup};
    case Screen::Design:
        return {Way::StartKey, Way::BookKey, Way::DesignKey, Way::MenuButton, Way::Quit, Way::Close, Way::Term,
                Way::Hup, Way::TermAsking};
    case Screen::NewDesign: return {Way::Term, Way::Hup};
    }
    return {};
}

std::vector<Row> Matrix(Screen s)
{
    std::vector<Row> rows;
    for (Way w : WaysOutOf(s)) {
        if (IsSignal(w) || !Asks(s)) {
            rows.push_back({s, w, Answer::None});
            continue;
        }
        for (Answer a : {Answer::Yes, Answer::No, Answer::Cancel}) rows.push_back({s, w, a});
        if (w == Way::Quit || w == Way::Close) rows.push_back({s, w, Answer::NoThenStay});
    }
    return rows;
}

std::string Name(const Row& r)
{
    static const char* const kWays[] = {"ListKey", "CardKey", "LayoutKey", "ListPrintKey", "SenderKey", "StartKey",
                                        "BookKey", "DesignKey", "ListButton", "SenderButton", "MenuButton", "Import",
                                        "Quit", "Close", "SIGTERM", "SIGHUP", "SIGTERMwhileAsking"};
    static const char* const kAnswers[] = {"", " Yes", " No", " Cancel", " NoThenCancelTheQuit"};
    return std::string(kWays[static_cast<int>(r.way)]) + kAnswers[static_cast<int>(r.answer)];
}

// ---- the scripts: places on the 1024 x 768 screen

const std::string kYes = "click 651 315\nwait 4\n", kNo = "click 551 315\nwait 4\n",
                  kCancel = "click 451 315\nwait 4\n";  // the Yes/No/Cancel question
const std::string kConfirmQuit = "key return\nwait 4\n";

std::string AddText(const std::string& text)
{
    return "click 761 238\nwait 4\nclick 411 224\ntype \"" + text + "\"\nclick 721 517\nwait 4\n";
}

// From the start menu to the screen with its change; the selection of all three records is made
// in the list first, and where the way leads to a mode that shows it, that mode is seen once
// straight from the list.
std::string Setup(const Row& r)
{
    std::string s = "wait 80\n";
    if (r.screen == Screen::Design || r.screen == Screen::NewDesign) {
        s += "key 3 cmd\nwait 4\nclick 311 352\nwait 4\n" + AddText("AAA");
        if (r.screen == Screen::Design) s += "key s cmd\nwait 4\ntype \"d.qmcd\"\nkey return\nwait 4\n" + AddText("BBB");
        return s;
    }
    s += "click 286 306\nwait 4\nkey 4 cmd\nwait 4\nclick 400 241\nwait 3\nclick 400 269 shift\nwait 3\n";
    if ((r.way == Way::LayoutKey || r.way == Way::ListPrintKey) && r.screen != Screen::Layout)
        s += std::string(r.way == Way::LayoutKey ? "key 6" : "key 7") + " cmd\nwait 30\nscreenshot direct.png\nkey 4 cmd\nwait 4\n";
    switch (r.screen) {
    case Screen::Card: return s + "key 5 cmd\nwait 4\nkey end\ntype \"X\"\nwait 5\n";
    case Screen::NewCard: return s + "key 5 cmd\nwait 4\nkey return\nwait 4\ntype \"山田\"\nwait 5\n";
    case Screen::Sender: return s + "key 8 cmd\nwait 4\ntype \"差出\"\nwait 5\n";
    case Screen::Layout: return s + "key 6 cmd\nwait 4\ndrag 340 330 300 300 steps 6\nwait 4\n";
    default: return s;
    }
}

std::string WayOut(const Row& r)
{
    const bool design = r.screen == Screen::Design || r.screen == Screen::NewDesign;
    switch (r.way) {
    case Way::ListKey: return "key 4 cmd\nwait 12\n";
    case Way::CardKey: return "key 5 cmd\nwait 12\n";
    case Way::LayoutKey: return "key 6 cmd\nwait 12\n";
    case Way::ListPrintKey: return "key 7 cmd\nwait 12\n";
    case Way::SenderKey: return "key 8 cmd\nwait 12\n";
    case Way::StartKey: return "key 1 cmd\nwait 12\n";
    case Way::BookKey: return "key 2 cmd\nwait 12\n";
    case Way::DesignKey: return "key 3 cmd\nwait 12\n";
    case Way::ListButton: return r.screen == Screen::Layout ? "click 596 520\nwait 12\n" : "click 661 518\nwait 12\n";
    case Way::SenderButton: return "click 777 518\nwait 12\n";
    case Way::MenuButton: return design ? "click 761 524\nwait 12\n" : "click 793 140\nwait 12\n";
    case Way::Import: return "click 717 477\nwait 12\n";
    case Way::Quit: return "key q cmd\nwait 12\n";
    case Way::Close: return "quit\nwait 12\n";
    case Way::Term:
    case Way::Hup: return "";
    case Way::TermAsking:
        // The card's question how to save it (次へ, or Return on the new card); elsewhere the
        // screen's question when the program is quit.
        if (r.screen == Screen::Card) return "click 394 518\nwait 12\n";
        if (r.screen == Screen::NewCard) return "key return\nwait 12\n";
        return "key q cmd\nwait 12\n";
    }
    return "";
}

std::string Script(const Row& r)
{
    std::string s = Setup(r);
    const bool stays = r.answer == Answer::Cancel || r.answer == Answer::NoThenStay;
    if (stays) s += "wait 30\nscreenshot before.png\n";
    s += WayOut(r);
    if (IsSignal(r.way)) return s + "screenshot ready.png\n";
    switch (r.answer) {
    case Answer::Yes: s += kYes; break;
    case Answer::No: s += kNo; break;
    case Answer::Cancel: s += kCancel; break;
    case Answer::NoThenStay: s += kNo + "key escape\nwait 4\n"; break;
    case Answer::None: break;
    }
    if (stays)
        // Still there and still changed: quitting asks again, and Yes saves it.
        return s + "wait 30\nscreenshot after.png\nkey q cmd\nwait 4\n" + kYes + kConfirmQuit;
    if (r.way == Way::Quit || r.way == Way::Close) return s + kConfirmQuit;
    if (r.way == Way::Import)
        // The file's two columns paired with the name and address 1, then 読み込む.
        s += "key down\nkey return\nwait 4\nclick 300 187\nwait 2\nclick 650 205\nwait 2\nclick 501 247\nwait 2\n"
             "click 300 187\nwait 2\nclick 650 295\nwait 2\nclick 501 247\nwait 2\nclick 743 509\nwait 4\n";
    if (r.way == Way::LayoutKey || r.way == Way::ListPrintKey) s += "wait 30\nscreenshot arrived.png\n";
    return s + "key q cmd\nwait 4\n" + kConfirmQuit;
}

// ---- the program

// The installed program linked into a folder of its own, without the sample pictures, so that the
// file chooser of the import starts on the user's desktop.
class Install {
public:
    Install()
    {
        for (const auto& e : fs::recursive_directory_iterator(QM_BUNDLE_DIR)) {
            const fs::path to = mDir.path() / fs::path("Quellmarin.app") / fs::relative(e.path(), QM_BUNDLE_DIR);
            if (e.is_directory()) fs::create_directories(to);
            else Link(e.path(), to);
        }
        for (const char* f : {"Quellmarin Resources", "._Quellmarin Resources"})
            Link(fs::path(QM_DIST_DIR) / f, mDir.path() / fs::path(f));
    }
    std::string Program() const { return mDir / "Quellmarin.app/Contents/MacOS/Quellmarin"; }

private:
    static void Link(const fs::path& from, const fs::path& to)
    {
        std::error_code ec;
        fs::create_hard_link(from, to, ec);
        if (ec) fs::copy_file(from, to, ec);
        EXPECT_FALSE(ec) << to << ": " << ec.message();
    }
    TempDir mDir;
};

const Install& TheInstall()
{
    static const Install install;
    return install;
}

SAddressData Named(const std::string& inName)
{
    SAddressData r;
    r.SetField(kAddrName, SJP(inName));
    r.SetField(kAddrHonorific, SJP("様"));
    r.SetField(kAddrJointHonorific, SJP("様"));
    return r;
}

const char* const kBook[] = {"相川", "青木", "石川"};

std::string BookBytes()
{
    CAddressDoc doc;
    for (const char* name : kBook) doc.AddData(Named(name));
    LHandleStream out;
    doc.SaveToStream(out);
    return std::string(*out.GetDataHandle(), static_cast<std::size_t>(out.GetLength()));
}

// The screenshots a run got to, and every thread's stack when a debugger is there to read them.
std::string DiagnoseShots(const std::string& inFolder)
{
    std::string out = "screenshots taken:";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(inFolder, ec)) out += " " + e.path().filename().string();
    return out + "\n";
}

std::string Stacks(pid_t inPid)
{
    if (::access("/usr/bin/gdb", X_OK) != 0) return "(no gdb for the stacks)\n";
    const std::string command = "/usr/bin/gdb -p " + std::to_string(inPid) +
                                " -batch -nx -ex 'set pagination off' -ex 'thread apply all bt 25' 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            if (buf[0] != '[' && std::strncmp(buf, "Using host", 10) != 0) out += buf;
        ::pclose(p);
    }
    if (out.size() > 12000) out.resize(12000);
    return out;
}

// One run of the program on a script: its own home with the three-record book, the import file
// on the desktop, or a photo there for a design; a signal is sent once the script has reached
// its end.
struct Session {
    Row row;
    std::string script;
    int signal = 0;
    bool photo = false;
    TempDir dir;
    int status = -1;  // -1: it had to be killed
    std::string err;
    std::string hang;  // what the program was doing when it had to be killed

    // A new run of the same row, in a home of its own.
    std::unique_ptr<Session> Again() const
    {
        auto run = std::make_unique<Session>();
        run->row = row;
        run->script = script;
        run->signal = signal;
        run->photo = photo;
        return run;
    }

    std::string Home() const { return dir / "home"; }
    std::string Shot(const std::string& name) const { return dir / ("shots/" + name); }
    std::string AddressFile() const { return Home() + "/data/Quellmarin/Quellmarin " + "住所録"; }
    std::string Preferences() const { return Home() + "/config/Quellmarin/Quellmarin " + "環境設定"; }

    void Play(const std::string& inBook)
    {
        for (const char* d : {"home/data/Quellmarin", "home/config", "home/Desktop", "home/Documents", "shots", "tmp"})
            fs::create_directories(dir / d);
        WriteAll(AddressFile(), inBook);
        if (photo)
            WriteAll(Home() + "/Desktop/photo.jpg", ReadAll(std::string(QM_DIST_DIR) + "/サンプル画像/富士山/初日の出.JPG"));
        else
            WriteAll(Home() + "/Desktop/import.csv", SJ("輸入太郎,東京都千代田区\r\n"));
        const std::string file = dir / "script.txt";
        WriteAll(file, script);

        std::vector<std::string> env = {"HOME=" + Home(), "TMPDIR=" + (dir / "tmp"), "XDG_DATA_HOME=" + Home() + "/data",
                                        "XDG_CONFIG_HOME=" + Home() + "/config", "XDG_DESKTOP_DIR=" + Home() + "/Desktop",
                                        "XDG_DOCUMENTS_DIR=" + Home() + "/Documents", "ASAN_OPTIONS=detect_leaks=0"};
        for (char** e = environ; *e; ++e) {
            const std::string s = *e;
            bool mine = s.rfind("DISPLAY=", 0) == 0;
            for (const auto& m : env) mine |= s.compare(0, s.find('=') + 1, m, 0, m.find('=') + 1) == 0;
            if (!mine) env.push_back(s);
        }
        std::vector<std::string> args = {TheInstall().Program(), "--script=" + file,
                                         "--screenshot-dir=" + (dir / "shots"), "--keep-running"};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        if (spawned != 0) return;
        if (signal != 0) {
            for (int i = 0; i < 6000 && !(fs::exists(Shot("ready.png")) && fs::file_size(Shot("ready.png")) > 0); ++i)
                ::usleep(50000);
            ::kill(pid, signal);
        }
        // A run that waits for an answer the script never gives is a failure, not a hang. The
        // limit is generous: eight runs at once under the sanitizers on a loaded machine are slow.
        for (int i = 0; i < 300 * 50; ++i) {
            int st = 0;
            if (::waitpid(pid, &st, WNOHANG) == pid) {
                status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                break;
            }
            ::usleep(20000);
        }
        if (status == -1) {
            hang = DiagnoseShots(dir / "shots") + Stacks(pid);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        err = ReadAll(dir / "err.txt");
    }
};

// ---- what the files hold

std::vector<std::string> BookNames(const std::string& inPath)
{
    std::string bytes = ReadAll(inPath);
    CAddressDoc doc;
    doc.SetRecordLimit(999);
    LDataStream in(bytes.data(), static_cast<SInt32>(bytes.size()));
    doc.LoadFromStream(in);
    std::vector<std::string> names;
    for (SInt32 i = 0; i < doc.GetRecordCount(); ++i) {
        SAddressData r;
        doc.GetDataUnSorted(i, r);
        names.emplace_back(reinterpret_cast<const char*>(r.Field(kAddrName) + 1), r.Field(kAddrName)[0]);
    }
    return names;
}

// A resource of a file's resource fork, or nothing when the file or the resource is missing.
std::optional<std::string> Resource(const std::string& inPath, ResType inType, ResID inID)
{
    FSSpec spec;
    if (!fs::exists(inPath) || files::FSSpecFromPath(inPath, &spec) != noErr) return std::nullopt;
    const ResFileRefNum ref = FSpOpenResFile(&spec, fsRdPerm);
    if (ref == kResFileNotOpened) return std::nullopt;
    std::optional<std::string> out;
    if (Handle h = Get1Resource(inType, inID)) out = std::string(*h, static_cast<std::size_t>(GetHandleSize(h)));
    CloseResFile(ref);
    return out;
}

std::string SenderName(const Session& inRun)
{
    const auto record = Resource(inRun.Preferences(), 'Sndr', 1001);
    if (!record || record->size() < 768 + 256) return "";
    return record->substr(769, static_cast<UInt8>((*record)[768]));
}

struct Picture {
    std::vector<UInt8> px;
    SInt32 w = 0, h = 0;
    UInt32 At(int x, int y) const
    {
        const UInt8* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        return (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | p[3];
    }
};

std::optional<Picture> Load(const std::string& inPath)
{
    Picture p;
    if (!headless::ReadPNG(inPath, &p.px, &p.w, &p.h) || p.w < 1024 || p.h < 768) return std::nullopt;
    return p;
}

int Differences(const Picture& a, const Picture& b, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
}

int Ink(const Picture& p, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const UInt32 c = p.At(x, y);
            n += ((c >> 16) & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && (c & 0xFF) < 0x80;
        }
    return n;
}

void Check(const Session& r)
{
    const Row& row = r.row;
    const bool saved = row.answer != Answer::No;  // Cancel rows save with the later quit
    const bool imported = row.way == Way::Import && (row.answer == Answer::Yes || row.answer == Answer::No);
    EXPECT_EQ(r.status, 0) << r.err;
    if (IsSignal(row.way)) {
        EXPECT_EQ(r.err.find("could not be left"), std::string::npos) << r.err;
    }

    // The address file: the three records, the card's change, the new card, the import.
    std::vector<std::string> want = {SJ("相川"), SJ("青木"), SJ("石川")};
    if (row.screen == Screen::Card && saved) want[0] = SJ("相川X");
    if (row.screen == Screen::NewCard && saved) want.push_back(SJ("山田"));
    if (imported) want.push_back(SJ("輸入太郎"));
    EXPECT_EQ(BookNames(r.AddressFile()), want);

    // The preferences: sender 1 as typed, or as it was (empty).
    EXPECT_EQ(SenderName(r), row.screen == Screen::Sender && saved ? SJ("差出") : "");

    // The addressee layout of vertical writing is written only when a field was moved.
    const auto layout = Resource(r.AddressFile(), 'LYOT', 128);
    EXPECT_EQ(layout && !layout->empty(), row.screen == Screen::Layout);

    // The card file named when it was first saved (proposed in the documents folder), with or
    // without the second text.
    if (row.screen == Screen::Design) {
        const std::string card = ReadAll(r.Home() + "/Documents/d.qmcd");
        EXPECT_NE(card.find("AAA"), std::string::npos);
        EXPECT_EQ(card.find("BBB") != std::string::npos, saved);
    }
    // A design that has no file yet gets one in the documents folder, named on stderr.
    if (row.screen == Screen::NewDesign) {
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(r.Home() + "/Documents"))
            if (e.is_regular_file() && e.path().filename().string().rfind("._", 0) != 0) files.push_back(e.path());
        ASSERT_EQ(files.size(), 1u);
        EXPECT_NE(ReadAll(files[0]).find("AAA"), std::string::npos);
        EXPECT_NE(r.err.find(files[0].string()), std::string::npos) << r.err;
    }

    // After Cancel the screen is as it was (a caret may have blinked).
    if (row.answer == Answer::Cancel || row.answer == Answer::NoThenStay) {
        const auto before = Load(r.Shot("before.png")), after = Load(r.Shot("after.png"));
        ASSERT_TRUE(before && after);
        EXPECT_LE(Differences(*before, *after, 192, 88, 832, 549), 40);
    }
    // A mode that shows the selected records shows them after the switch as it did before.
    if ((row.way == Way::LayoutKey || row.way == Way::ListPrintKey) && (row.answer == Answer::Yes || row.answer == Answer::No)) {
        const auto direct = Load(r.Shot("direct.png")), arrived = Load(r.Shot("arrived.png"));
        ASSERT_TRUE(direct && arrived);
        const int l = row.way == Way::LayoutKey ? 222 : 600, t = row.way == Way::LayoutKey ? 183 : 195;
        const int ri = row.way == Way::LayoutKey ? 458 : 800, b = row.way == Way::LayoutKey ? 533 : 490;
        EXPECT_GE(Ink(*arrived, l, t, ri, b) * 10, Ink(*direct, l, t, ri, b) * 9);
    }
}

class Leaving : public ::testing::TestWithParam<Screen> {};

// The runs mostly wait on the script's clock: several at once.
void PlayAll(std::vector<std::unique_ptr<Session>>& ioRuns)
{
    const std::string book = BookBytes();
    TheInstall();
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
        workers.emplace_back([&] {
            for (std::size_t k; (k = next++) < ioRuns.size();) ioRuns[k]->Play(book);
        });
    for (auto& w : workers) w.join();
}

TEST_P(Leaving, EveryWayOutSavesOrAsksAndCancelLeavesEverythingAsItWas)
{
    std::vector<std::unique_ptr<Session>> runs;
    for (const Row& row : Matrix(GetParam())) {
        runs.push_back(std::make_unique<Session>());
        runs.back()->row = row;
        runs.back()->script = Script(row);
        if (IsSignal(row.way)) runs.back()->signal = row.way == Way::Hup ? SIGHUP : SIGTERM;
    }
    PlayAll(runs);
    // A run that hangs is told with what it was doing and played once more: very rarely, on a
    // loaded machine under the sanitizers, a run stops there; twice in a row is a fault.
    std::vector<std::unique_ptr<Session>> again;
    std::vector<std::size_t> replaced;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        if (runs[k]->status != -1) continue;
        std::printf("[ HUNG     ] %s, played again\n%s%s\n", Name(runs[k]->row).c_str(), runs[k]->err.c_str(),
                    runs[k]->hang.c_str());
        std::fflush(stdout);
        again.push_back(runs[k]->Again());
        replaced.push_back(k);
    }
    if (!again.empty()) {
        PlayAll(again);
        for (std::size_t i = 0; i < again.size(); ++i) {
            if (again[i]->status == -1) ADD_FAILURE() << Name(again[i]->row) << " hung twice:\n" << again[i]->hang;
            runs[replaced[i]] = std::move(again[i]);
        }
    }
    for (const auto& r : runs) {
        SCOPED_TRACE(Name(r->row));
        Check(*r);
    }
}

std::string ScreenName(const ::testing::TestParamInfo<Screen>& inInfo)
{
    static const char* const kNames[] = {"ChangedCard", "NewCardNotAdded", "ChangedSender", "MovedAddresseeField",
                                         "ChangedDesign", "DesignWithoutFile"};
    return kNames[static_cast<int>(inInfo.param)];
}

INSTANTIATE_TEST_SUITE_P(Screens, Leaving,
                         ::testing::Values(Screen::Card, Screen::NewCard, Screen::Sender, Screen::Layout, Screen::Design,
                                           Screen::NewDesign),
                         ScreenName);

// ---- changes made through a dialog over the design, and the card's number field

const std::string kNewDesign = "wait 80\nkey 3 cmd\nwait 12\nclick 311 352\nwait 12\n";
// A new text on a portrait card stands at the middle, below the picture's place.
const std::string kOpenTextDialog = "click 473 300 count 2\nwait 12\n";
// The design before the dialog, after it, undone and done again, each once the card is drawn
// again; then the program quit without saving it.
const std::string kBefore = "wait 30\nscreenshot before.png\n";
const std::string kUndoRedo = "wait 30\nscreenshot changed.png\nkey z cmd\nwait 30\nscreenshot undone.png\nkey y cmd\n"
                              "wait 30\nscreenshot redone.png\nkey q cmd\nwait 12\n" + kNo + kConfirmQuit;
const std::string kOpenBook = "wait 80\nclick 286 306\nwait 12\n";
const std::string kTypeThreeInNo = "click 329 518\nwait 4\nkey backspace\ntype \"3\"\nwait 4\n";
const std::string kDeleteAndQuit = "click 557 518\nwait 12\nkey return\nwait 12\nkey q cmd\nwait 12\n" + kConfirmQuit;

struct Edit {
    const char* name;
    std::string script;
    std::vector<const char*> book;  // empty: a design, whose saved files are compared
};

TEST(LeavingEdits, ADialogsChangeIsUndoneAndRedoneOnTheDesignAndTheNumberFieldNamesTheCardDeleted)
{
    const Edit edits[] = {
        {"text dialog: bold", kNewDesign + AddText("AAA") + kBefore + kOpenTextDialog +
                                  "click 661 225\nwait 4\nclick 721 517\nwait 12\n" + kUndoRedo, {}},
        {"colour picker", kNewDesign + AddText("AAA") + kBefore + kOpenTextDialog +
                              "click 701 314\nwait 12\nclick 358 270\nwait 4\nclick 635 405\nwait 12\n"
                              "click 721 517\nwait 12\n" + kUndoRedo, {}},
        {"crop dialog", kNewDesign + "click 762 266\nwait 12\nkey down\nkey return\nwait 12\n" + kBefore +
                            "click 441 225 count 2\nwait 12\ndrag 596 470 500 400 shift steps 10\nwait 6\n"
                            "click 783 543\nwait 12\n" + kUndoRedo, {}},
        {"sender layout dialog", kOpenBook + "key 8 cmd\nwait 12\ntype \"差出\"\nclick 769 518\nwait 12\n" +
                                     "key 3 cmd\nwait 12\nclick 311 352\nwait 12\n" + kBefore +
                                     "click 761 202\nwait 12\nclick 611 331\nwait 12\n" + kUndoRedo, {}},
        {"No. and Tab", kOpenBook + kTypeThreeInNo + "key tab\nwait 6\n" + kDeleteAndQuit, {"相川", "青木"}},
        {"No. and a click into another field", kOpenBook + kTypeThreeInNo + "click 434 225\nwait 6\n" + kDeleteAndQuit,
         {"相川", "青木"}},
        {"No. typed, then 削除 at once", kOpenBook + kTypeThreeInNo + kDeleteAndQuit, {"青木", "石川"}},
    };
    std::vector<std::unique_ptr<Session>> runs;
    for (const Edit& e : edits) {
        runs.push_back(std::make_unique<Session>());
        runs.back()->script = e.script;
        runs.back()->photo = e.book.empty();
    }
    PlayAll(runs);
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        const Edit& e = edits[i];
        const Session& r = *runs[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(r.status, 0) << r.err;
        if (!e.book.empty()) {
            std::vector<std::string> want;
            for (const char* name : e.book) want.push_back(SJ(name));
            EXPECT_EQ(BookNames(r.AddressFile()), want);
            continue;
        }
        // Undo gives back the card as it was before the dialog, redo the dialog's change.
        const auto before = Load(r.Shot("before.png")), changed = Load(r.Shot("changed.png")),
                   undone = Load(r.Shot("undone.png")), redone = Load(r.Shot("redone.png"));
        ASSERT_TRUE(before && changed && undone && redone);
        EXPECT_GT(Differences(*before, *changed, 280, 114, 605, 534), 20);
        EXPECT_EQ(Differences(*before, *undone, 280, 114, 605, 534), 0);
        EXPECT_EQ(Differences(*changed, *redone, 280, 114, 605, 534), 0);
    }
}

}  // namespace
