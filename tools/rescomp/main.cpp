// rescomp: compiles resource sources into a resource file, or prints a resource file as source.
//
//   rescomp [--fork data|resource] [--type T] [--creator C] -o OUTPUT SOURCE...
//   rescomp --dump FILE [--fork data|resource]
//
// --fork resource (the default) puts the resources in the output's resource fork, its
// AppleDouble companion "._OUTPUT", leaving its data fork as it is (empty when new); --fork data
// writes a resource file in the data fork. --dump reads the resource fork when the file has one
// and the data fork otherwise, unless --fork says which.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "tools/rescomp/Rescomp.h"
#include "platform/core/Endian.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SafeSave.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: rescomp [--fork data|resource] [--type T] [--creator C] -o OUTPUT SOURCE...\n"
                 "       rescomp --dump FILE [--fork data|resource]\n");
    return 2;
}

bool ReadWhole(const std::string& path, std::string& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

OSType Code(const std::string& s)
{
    char b[4] = {' ', ' ', ' ', ' '};
    std::memcpy(b, s.data(), std::min<std::size_t>(s.size(), 4));
    return endian::ReadBE32(b);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string fork = "", output, dump, type = "rsrc", creator = "QM05";
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (a == "-o") {
            if (!value(output)) return Usage();
        } else if (a == "--fork") {
            if (!value(fork) || (fork != "data" && fork != "resource")) return Usage();
        } else if (a == "--dump") {
            if (!value(dump)) return Usage();
        } else if (a == "--type") {
            if (!value(type)) return Usage();
        } else if (a == "--creator") {
            if (!value(creator)) return Usage();
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            sources.push_back(a);
        }
    }

    if (!dump.empty()) {
        std::string bytes;
        appledouble::Companion c;
        bool hasCompanion = false;
        appledouble::Read(files::CompanionPath(dump), c, &hasCompanion);
        if (fork == "resource" || (fork.empty() && c.HasResourceFork())) {
            bytes = c.ResourceFork();
        } else if (!ReadWhole(dump, bytes)) {
            std::fprintf(stderr, "rescomp: cannot read %s\n", dump.c_str());
            return 1;
        }
        resfile::Map map;
        if (OSErr err = resfile::Parse(bytes, map)) {
            std::fprintf(stderr, "rescomp: %s is not a resource file (error %d)\n", dump.c_str(), err);
            return 1;
        }
        std::cout << rescomp::Dump(map);
        return 0;
    }

    if (output.empty() || sources.empty()) return Usage();
    resfile::Map map;
    try {
        for (const auto& s : sources) rescomp::CompileFile(s, map);
    } catch (const rescomp::CompileError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::string bytes;
    if (OSErr err = resfile::Serialize(map, bytes)) {
        std::fprintf(stderr, "rescomp: the resources do not fit one resource file (error %d)\n", err);
        return 1;
    }
    OSErr err = noErr;
    if (fork == "data") {
        err = files::ReplaceFileContents(output, bytes);
    } else {
        std::string existing;
        if (!ReadWhole(output, existing)) err = files::ReplaceFileContents(output, "");
        appledouble::Companion c;
        std::string companion = files::CompanionPath(output);
        if (!err) err = appledouble::Read(companion, c);
        if (err == ioErr) {
            c = appledouble::Companion();  // a damaged companion of an earlier build
            err = noErr;
        }
        if (!err) {
            FInfo info;
            c.GetFinderInfo(info);
            info.fdType = Code(type);
            info.fdCreator = Code(creator);
            c.SetFinderInfo(info);
            c.SetResourceFork(bytes);
            err = appledouble::Write(companion, c);
        }
    }
    if (err) {
        std::fprintf(stderr, "rescomp: cannot write %s (error %d)\n", output.c_str(), err);
        return 1;
    }
    return 0;
}
