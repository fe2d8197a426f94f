/*
 * Runs the toolbox demo as a separate process on a virtual X display and compares what it prints
 * with the expected text. The test writes an input script, Spawn starts the demo with its output
 * going to a log, and WaitFor limits how long it may run. The log is read only after the process
 * has ended.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

extern char** environ;

namespace {

bool Executable(const std::string& p) { return ::access(p.c_str(), X_OK) == 0; }

// Standard output goes to the file and errors are dropped. The first argument is used as the
// program's path without a search, so the list must not be empty. Answers -1 if the process could
// not be started.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& out)
{
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The caller's settings come first. Inherited display variables are left out, so the child
    // cannot open its window on the desktop of whoever runs the tests.
    std::vector<std::string> fullEnv = env;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("SDL_VIDEODRIVER=", 0) == 0 || s.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        fullEnv.push_back(s);
    }
    // Pointers are taken only once the list is complete, since adding a string could move the
    // others.
    for (auto& e : fullEnv) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Waits up to `seconds` for the child; answers its exit status, or -1 after killing it.
int WaitFor(pid_t pid, int seconds)
{
    // Twenty looks a second, 50 ms apart, so 30 seconds means 600 tries. A child ended by a signal
    // also answers -1.
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(50000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

TEST(Xvfb, ScriptedRunOnTheSDLWindowTakesInputAndQuits)
{
    QM_NEED_TOOL(testing_support::VirtualDisplay::Installed(), "Xvfb is not installed");
    const std::string demo = testing_support::BinaryDir() + "/tests/platform/backend/toolbox-demo";
    ASSERT_TRUE(Executable(demo)) << demo;
    const testing_support::VirtualDisplay server("1024x768x24");
    QM_NEED_TOOL(server.Up(), "Xvfb did not start");
    testing_support::TempDir dir;
    {
        // The inner block closes the stream, so the script is fully written before the demo reads
        // it.
        std::ofstream script(dir / "run.txt");
        // The window's content starts at (40, 60): the button at (60, 80), the check box at (60, 120).
        script << "wait 10\nclick 90 90\ntype \"a\"\nclick 70 128\nscreenshot shot.png\nkey q cmd\n";
    }
    const std::string log = dir / "log.txt";
    pid_t app = Spawn({demo, "--backend=sdl", "--script=" + (dir / "run.txt"), "--screenshot-dir=" + dir.path(),
                       "--keep-running", (dir / "card.qmcd")},
                      {"DISPLAY=" + server.Name(), "SDL_VIDEODRIVER=x11"}, log);
    ASSERT_GT(app, 0);
    const int status = WaitFor(app, 30);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << text;
    // The click at (90, 90) hits the button, 0x61 is the typed 'a', and (70, 128) falls in the
    // check box. Command-Q goes through the menu to Quit.
    EXPECT_EQ(text, "window\nopen 1\nbutton\nkey 61\ncheck 1\nquit\n");
    struct stat st{};
    EXPECT_EQ(::stat((dir / "shot.png").c_str(), &st), 0);
}

}  // namespace
