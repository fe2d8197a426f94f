/*
 * Describes the running program as a process. The serial number that GetCurrentProcess hands out,
 * high 0 and low kCurrentProcess, is the one that GetProcessInformation accepts.
 */
#include "platform/files/Processes.h"

#include "platform/core/PascalString.h"
#include "platform/files/ApplicationFacts.h"
#include "platform/files/FileSystem.h"

OSErr GetCurrentProcess(ProcessSerialNumber* psn)
{
    if (!psn) return paramErr;
    psn->highLongOfPSN = 0;
    psn->lowLongOfPSN = kCurrentProcess;
    return noErr;
}

OSErr GetProcessInformation(const ProcessSerialNumber* psn, ProcessInfoRec* info)
{
    if (!psn || !info) return paramErr;
    if (psn->highLongOfPSN != 0 || psn->lowLongOfPSN != kCurrentProcess) return -600;  // procNotFound
    FSSpec spec;
    // Looked up before info is touched, so a failure here leaves the caller's record unchanged.
    OSErr err = files::FSSpecFromPath(files::ApplicationPath(), &spec);
    if (err) return err;
    info->processNumber = *psn;
    info->processType = 'APPL';
    info->processSignature = files::ApplicationFacts().creator;
    if (info->processName) pstr::Copy(info->processName, spec.name, 31);
    if (info->processAppSpec) *info->processAppSpec = spec;
    return noErr;
}
