#pragma once
// The default dictionary names looked for inside a folder, the file/folder classifier, the
// current-directory query and the Shift-JIS byte offset to letter count converter.

#include <cstdint>

namespace lbase {

struct EngineConfig {
    std::uint32_t dicOnly;
    const char* const* mainNames;          // null-terminated
    const char32_t* const* mainNamesWide;
    const char* const* diffNames;
    const char32_t* const* diffNamesWide;
};

extern const EngineConfig staticEngineConfig;
extern const EngineConfig defaultDicOnlyEngineConfig;

const EngineConfig* Global_getEngineConfig();

struct SCFindPathInfo {
    std::int32_t isFile = 0;
    std::int32_t isFolder = 0;
    std::int32_t found = 0;
    std::int32_t endsWithSlash = 0;
    std::int32_t endsWithColon = 0;
    std::int32_t index = -1;
};

// 0, or -1 when info or path is null. When several candidates exist the last one wins the index.
int SCFindPath_FindFile(const char* path, const char* const* candidates, SCFindPathInfo* info);

// A malloc'ed copy of the current directory's path, or null. Call it qualified: the C library
// has a function of the same name.
char* get_current_dir_name();

// Letters that begin before byte offset n.
std::uint32_t SJISPosToUnicodePos(const char* text, std::uint32_t n);

}  // namespace lbase
