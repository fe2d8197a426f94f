/*
 * Starts executables with posix_spawn and keeps their ids in one process-wide list, so that ended
 * children can be collected later. LaunchApplication turns the file specification into a path and
 * passes it to LaunchProgram, which reaps what has ended, checks the file, spawns it and records
 * the id. Errors come back as negative numbers in the same value as the id.
 */
#include "platform/process/Launch.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/core/MacErrors.h"
#include "platform/files/FileSystem.h"

extern char** environ;

namespace launch {

namespace {

std::vector<pid_t>& Started()
{
    static std::vector<pid_t> pids;
    return pids;
}

}  // namespace

void ReapEndedPrograms()
{
    auto& pids = Started();
    pids.erase(std::remove_if(pids.begin(), pids.end(),
                              [](pid_t pid) {
                                  int status = 0;
                                  // WNOHANG gives 0 while the child still runs, which keeps its id
                                  // listed. The child's id (it ended) or -1 (nothing to wait for)
                                  // removes the entry.
                                  return ::waitpid(pid, &status, WNOHANG) != 0;
                              }),
               pids.end());
}

SInt32 LaunchProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    ReapEndedPrograms();
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return fnfErr;
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), X_OK) != 0) return permErr;

    std::vector<std::string> args;
    args.reserve(arguments.size() + 1);
    args.push_back(path);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into args, so args must not grow or go away before the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int err = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) return err == ENOMEM ? SInt32{memFullErr} : err == EACCES ? SInt32{permErr} : SInt32{ioErr};
    Started().push_back(pid);
    return pid;
}

}  // namespace launch

OSErr LaunchApplication(LaunchPBPtr launchParams)
{
    if (launchParams == nullptr || launchParams->launchBlockID != extendedBlock ||
        launchParams->launchEPBLength < extendedBlockLen || launchParams->launchAppSpec == nullptr)
        return paramErr;
    std::string path;
    if (OSErr err = files::PathFromFSSpec(*launchParams->launchAppSpec, path); err != noErr) return err;
    const SInt32 pid = launch::LaunchProgram(path, {});
    if (pid < 0) return static_cast<OSErr>(pid);
    launchParams->launchProcessSN.highLongOfPSN = 0;
    launchParams->launchProcessSN.lowLongOfPSN = static_cast<UInt32>(pid);
    return noErr;
}
