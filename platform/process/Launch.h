#pragma once
// Starting another program: LaunchApplication with the extended launch block, and the same
// with arguments. The program is started directly (posix_spawn), never through a shell, and
// runs on its own; this program always continues.

#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/files/Processes.h"

enum : UInt16 { extendedBlock = 0x4C43 /* 'LC' */, extendedBlockLen = 32 };
enum : UInt16 {
    launchContinue = 0x4000,
    launchNoFileFlags = 0x0800,
    launchUseMinimum = 0x0400,
    launchDontSwitch = 0x0200,
    launchInhibitDaemon = 0x0080,
};

struct AppParameters;
using AppParametersPtr = AppParameters*;

struct LaunchParamBlockRec {
    UInt32 reserved1 = 0;
    UInt16 reserved2 = 0;
    UInt16 launchBlockID = extendedBlock;
    UInt32 launchEPBLength = extendedBlockLen;
    UInt16 launchFileFlags = 0;
    UInt16 launchControlFlags = launchContinue | launchNoFileFlags;
    FSSpec* launchAppSpec = nullptr;
    ProcessSerialNumber launchProcessSN;  // out: the new process (its id in lowLongOfPSN)
    UInt32 launchPreferredSize = 0;
    UInt32 launchMinimumSize = 0;
    UInt32 launchAvailableSize = 0;
    AppParametersPtr launchAppParameters = nullptr;
};
using LaunchPBPtr = LaunchParamBlockRec*;

// fnfErr when the program is missing, permErr when it is not an executable file, paramErr for
// a block that is not the extended one, memFullErr (or the system's error) when it cannot start.
OSErr LaunchApplication(LaunchPBPtr launchParams);

namespace launch {

// Starts the program at path with the arguments (argv[0] is the path); the process id, or a
// negative error as LaunchApplication gives them.
SInt32 LaunchProgram(const std::string& path, const std::vector<std::string>& arguments);
// Collects the programs started here that have ended (they are waited for, never killed).
void ReapEndedPrograms();

}  // namespace launch
