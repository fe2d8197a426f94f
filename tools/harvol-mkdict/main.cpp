// harvol-mkdict LIST.CSV --out FOLDER [--version M.NN] [--stamp YYYYMMDD]
// Builds the conversion dictionary "harvol.dic" in FOLDER from a UTF-8 list of former and
// current names (the format is described in HarvolDicWriter.h and docs/harvol.md).

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/harvol-mkdict/HarvolDicWriter.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: harvol-mkdict LIST.CSV --out FOLDER [--version M.NN] [--stamp YYYYMMDD]\n");
    // Exit code 2 stands for a faulty command line, 1 for a list or file that fails.
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string list, out;
    harvol_mkdict::Options options;
    std::string error;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option in last place has no value; it fails this test, is no list name because of its
        // dash, and so ends in the usage text, as does a second list name.
        if ((arg == "--out" || arg == "--version" || arg == "--stamp") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--out") {
                out = value;
            } else if (arg == "--version") {
                if (!harvol_mkdict::ParseVersion(value, options, error)) {
                    std::fprintf(stderr, "harvol-mkdict: %s\n", error.c_str());
                    return 2;
                }
            } else if (!harvol_mkdict::ParseStamp(value, options, error)) {
                std::fprintf(stderr, "harvol-mkdict: %s\n", error.c_str());
                return 2;
            }
        } else if (list.empty() && !arg.empty() && arg[0] != '-') {
            list = arg;
        } else {
            return Usage();
        }
    }
    if (list.empty() || out.empty()) return Usage();

    // Binary mode hands the bytes on unchanged; ParseList removes carriage returns itself.
    std::ifstream in(list, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "harvol-mkdict: cannot read %s\n", list.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<harvol_mkdict::Entry> entries;
    std::string bytes;
    // The steps run left to right and stop at the first failure, so the error string belongs to
    // that step. An existing dictionary is not touched until the whole list has been parsed and
    // the new bytes are built.
    if (!harvol_mkdict::ParseList(text.str(), entries, error) ||
        !harvol_mkdict::BuildDictionary(entries, options, bytes, error) ||
        !harvol_mkdict::WriteDictionary(out, bytes, error)) {
        std::fprintf(stderr, "harvol-mkdict: %s: %s\n", list.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
