#pragma once
// The Process Manager subset: the running program and its file. The application's file is the
// executable (in a bundle, <name>.app/Contents/MacOS/<name>); its signature is the creator the
// program installed (ApplicationFacts.h).

#include "platform/files/Files.h"

struct ProcessSerialNumber {
    UInt32 highLongOfPSN = 0;
    UInt32 lowLongOfPSN = 0;
};

enum : UInt32 { kNoProcess = 0, kSystemProcess = 1, kCurrentProcess = 2 };

struct ProcessInfoRec {
    UInt32 processInfoLength = sizeof(ProcessInfoRec);
    StringPtr processName = nullptr;
    ProcessSerialNumber processNumber;
    UInt32 processType = 0;
    OSType processSignature = 0;
    UInt32 processMode = 0;
    Ptr processLocation = nullptr;
    UInt32 processSize = 0;
    UInt32 processFreeMem = 0;
    ProcessSerialNumber processLauncher;
    UInt32 processLaunchDate = 0;
    UInt32 processActiveTime = 0;
    FSSpec* processAppSpec = nullptr;
};

OSErr GetCurrentProcess(ProcessSerialNumber* psn);
// Fills the name (when processName is set) and the application's file (when processAppSpec is set).
OSErr GetProcessInformation(const ProcessSerialNumber* psn, ProcessInfoRec* info);
