#pragma once
// The program's main resource file opened and the framework's classes registered, once a process,
// for benchmarks that build its views in code. QM_MAIN_RESOURCES comes from the benchmark's target.

#include "platform/files/FileSystem.h"
#include "platform/framework/UFrameworkClasses.h"
#include "platform/resources/Resources.h"

namespace bench_print {

inline bool OpenMainResourcesOnce()
{
    static const bool sOpen = [] {
        FSSpec spec;
        files::FSSpecFromPath(QM_MAIN_RESOURCES, &spec);
        UseResFile(FSpOpenResFile(&spec, fsRdPerm));
        RegisterFrameworkClasses();
        return true;
    }();
    return sOpen;
}

}  // namespace bench_print
