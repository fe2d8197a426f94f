// lantrex-mkdict --area AREA.CSV [--corporate CORPORATE.CSV] [--telephone PREFIXES.TXT] [--romaji ROMAJI.CSV]
//                --out FOLDER
// Builds "Lantrex.dic" and "Zedrowin.dic" from the public postal-code lists.

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/lantrex-mkdict/MkDict.h"

// Gathers the options into path strings and hands them to mkdict::Run. Exits with 2 on bad usage,
// otherwise with Run's result; unset optional lists are passed as empty paths.
int main(int argc, char** argv)
{
    std::string area, corporate, telephone, romaji, out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it; false when the option
        // is the last argument.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = (a == "--area" && value(area)) || (a == "--corporate" && value(corporate)) ||
                  (a == "--telephone" && value(telephone)) || (a == "--romaji" && value(romaji)) ||
                  (a == "--out" && value(out));
        if (!ok) {
            std::fprintf(stderr, "unknown or incomplete option: %s\n", a.c_str());
            // Emptying area makes the check below print the usage text and return 2, even when
            // --area was given earlier.
            area.clear();
            break;
        }
    }
    if (area.empty() || out.empty()) {
        std::fprintf(stderr, "usage: lantrex-mkdict --area AREA.CSV [--corporate CORPORATE.CSV] [--telephone PREFIXES.TXT] "
                             "[--romaji ROMAJI.CSV] --out FOLDER\n");
        return 2;
    }
    std::string log, summary;
    int rc = mkdict::Run(area, corporate, out, log, telephone, romaji, &summary);
    std::fputs(log.c_str(), stderr);
    std::fputs(summary.c_str(), stdout);
    return rc;
}
