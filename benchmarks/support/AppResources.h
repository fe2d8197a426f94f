#pragma once
// The application's two resource files opened as the program opens them, for benchmarks that
// build its views. QM_APP_RESOURCES and QM_MAIN_RESOURCES come from the benchmark's target.

#include "platform/files/FileSystem.h"
#include "platform/resources/Resources.h"

namespace bench_support {

inline void OpenAppResources()
{
    FSRef ref;
    Boolean folder = false;
    FSPathMakeRef(reinterpret_cast<const UInt8*>(QM_APP_RESOURCES), &ref, &folder);
    HFSUniStr255 dataFork;
    FSGetDataForkName(&dataFork);
    ResFileRefNum appFile = kResFileNotOpened;
    FSOpenResourceFile(&ref, dataFork.length, dataFork.unicode, fsRdPerm, &appFile);
    FSSpec spec;
    files::FSSpecFromPath(QM_MAIN_RESOURCES, &spec);
    UseResFile(FSpOpenResFile(&spec, fsRdPerm));
}

}  // namespace bench_support
