/*
 * Supplies the default dictionary names and classifies a path as file, folder or neither, then
 * looks for candidate names below it. The classifier reports through SCFindPathInfo, where the
 * index is a position in the candidate list passed in. The current-directory query stands apart
 * and returns memory that the caller frees.
 */
#include "lantrex/base/EngineConfig.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "lantrex/base/SJisCType.h"

namespace lbase {

namespace {

// The narrow and wide lists keep the same order, and the final null ends the loops that walk them.
const char* const kMainNames[] = {"vrokdb.dic", "lantrex.dic", nullptr};
const char32_t* const kMainNamesWide[] = {U"vrokdb.dic", U"lantrex.dic", nullptr};
const char* const kDicOnlyMainNames[] = {"vrokdb.dic", nullptr};
const char32_t* const kDicOnlyMainNamesWide[] = {U"vrokdb.dic", nullptr};
const char* const kDiffNames[] = {"vroksb.dic", nullptr};
const char32_t* const kDiffNamesWide[] = {U"vroksb.dic", nullptr};

int StatMode(const char* path, mode_t* mode)
{
    struct stat st;
    if (stat(path, &st) != 0) return -1;
    *mode = st.st_mode;
    return 0;
}

}  // namespace

const EngineConfig staticEngineConfig = {0, kMainNames, kMainNamesWide, kDiffNames, kDiffNamesWide};
const EngineConfig defaultDicOnlyEngineConfig = {1, kDicOnlyMainNames, kDicOnlyMainNamesWide, kDiffNames,
                                                 kDiffNamesWide};

const EngineConfig* Global_getEngineConfig() { return &staticEngineConfig; }

int SCFindPath_FindFile(const char* path, const char* const* candidates, SCFindPathInfo* info)
{
    if (!info) return -1;
    *info = SCFindPathInfo{};
    info->index = 0;
    // A null path leaves index at 0; with a path, -1 means that no candidate was found.
    if (!path) return -1;
    info->index = -1;

    const char* last = nullptr;
    // The walk goes letter by letter because the second byte of a Shift-JIS letter can be 0x5C,
    // the code of the backslash. Looking at the last byte alone would take such a letter for a
    // separator.
    for (const char* p = path; *p; p += sjletterlen(p)) last = p;
    if (last && sjletterlen(last) == 1) {
        if (*last == ':') info->endsWithColon = 1;
        if (*last == '/' || *last == '\\') info->endsWithSlash = 1;
    }

    mode_t mode = 0;
    bool exists = StatMode(path, &mode) == 0;
    // An existing folder written as "dic/" gets endsWithSlash but not isFolder; the candidate
    // search below still runs for it.
    if (!info->endsWithSlash && !info->endsWithColon && exists && S_ISDIR(mode)) info->isFolder = 1;
    if (!info->isFolder && exists && S_ISREG(mode)) info->isFile = 1;
    if (!candidates || info->isFile) return 0;

    std::size_t pathLength = std::strlen(path);
    std::size_t longest = 0;
    for (const char* const* c = candidates; *c; ++c) longest = std::max(longest, std::strlen(*c));
    // The 2 extra bytes hold the separator and the terminator: "dic" with "lantrex.dic" needs 3 +
    // 11 + 2 = 16.
    char* joined = static_cast<char*>(std::malloc(pathLength + longest + 2));
    if (!joined) return 0;
    for (std::int32_t i = 0; candidates[i]; ++i) {
        std::memcpy(joined, path, pathLength);
        std::size_t at = pathLength;
        if (!info->endsWithSlash) joined[at++] = '/';
        std::strcpy(joined + at, candidates[i]);
        if (StatMode(joined, &mode) == 0) {
            info->found = 1;
            info->index = i;
            // Here isFile describes a candidate, not the path, so isFolder and isFile can both be
            // 1.
            if (S_ISREG(mode)) info->isFile = 1;
        }
    }
    std::free(joined);
    return 0;
}

char* get_current_dir_name()
{
    for (std::size_t size = 256;; size += 256) {
        char* buffer = static_cast<char*>(std::malloc(size));
        if (!buffer) return nullptr;
        if (getcwd(buffer, size)) return buffer;
        // Saved before free, which may change errno.
        int error = errno;
        std::free(buffer);
        // Only a buffer too small is cured by a larger one.
        if (error != ERANGE) return nullptr;
    }
}

}  // namespace lbase
