#include "tests/support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

extern char** environ;

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// A loaded machine (eight test binaries, sanitizers) starts a server in well under this.
constexpr auto kStartTimeout = std::chrono::seconds(30);
constexpr auto kStopTimeout = std::chrono::seconds(5);

std::string XvfbProgram()
{
    for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (::access(p, X_OK) == 0) return p;
    return {};
}

// The display number the server writes on the pipe once it takes connections; empty when it
// ends or stays silent.
std::string ReadDisplayNumber(int fd)
{
    const auto deadline = Clock::now() + kStartTimeout;
    std::string number;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return {};
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready != 1) return {};
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) return {};  // the server ended before it named a display
        if (c == '\n') return number;
        number += c;
    }
}

}  // namespace

bool VirtualDisplay::Installed() { return !XvfbProgram().empty(); }

VirtualDisplay::VirtualDisplay(const std::string& screen, const std::string& log)
{
    const std::string program = XvfbProgram();
    if (program.empty()) return;
    // Close-on-exec keeps the pipe out of every other child; the server gets it as fd 3.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    posix_spawn_file_actions_adddup2(&fa, pipeFds[1], 3);
    std::vector<std::string> args = {program, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&mServer, program.c_str(), &fa, nullptr, argv.data(), environ) != 0) mServer = -1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(pipeFds[1]);
    if (mServer > 0) {
        const std::string number = ReadDisplayNumber(pipeFds[0]);
        if (!number.empty()) mName = ":" + number;
    }
    ::close(pipeFds[0]);
}

VirtualDisplay::~VirtualDisplay()
{
    if (mServer <= 0) return;
    // Asked to end, the server removes its socket and lock; one that hangs is killed.
    ::kill(mServer, SIGTERM);
    const auto deadline = Clock::now() + kStopTimeout;
    while (Clock::now() < deadline) {
        const pid_t done = ::waitpid(mServer, nullptr, WNOHANG);
        if (done == mServer || (done < 0 && errno != EINTR)) return;
        ::usleep(10000);
    }
    ::kill(mServer, SIGKILL);
    ::waitpid(mServer, nullptr, 0);
}

}  // namespace testing_support
