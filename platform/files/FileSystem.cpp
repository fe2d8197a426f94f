/*
 * Maps between folder IDs and paths and between Mac and disk file names, and works out the
 * standard folders of the program. A process-wide table issues folder IDs and follows renames, so
 * an ID outlives a change of path. Mac names are Shift-JIS of at most 63 bytes and disk names are
 * UTF-8; where the conversion cannot be undone, MacNameFromDisk says so, and the alias map can
 * hold the real disk name by folder and Mac name.
 */
#include "platform/files/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/PascalString.h"
#include "platform/files/ApplicationFacts.h"
#include "platform/files/FilesInternal.h"
#include "platform/text/CP932.h"

namespace files {
namespace {

// Folder IDs and item references of this run: absolute, normalised paths.
struct PathTable {
    // Paths are only added or changed in place, never removed, since an ID is computed from the
    // position.
    std::vector<std::string> paths;  // index = ID - kFirstID
    std::unordered_map<std::string, SInt32> ids;
    static constexpr SInt32 kFirstID = 16;

    // Answers the ID already given to a path or issues the next: 16 for the first, 17 for the
    // second. The root has its own fixed ID and is not stored. Paths are compared as text, so two
    // spellings of one folder would get two IDs.
    SInt32 Issue(const std::string& path)
    {
        if (path == "/") return fsRtDirID;
        auto it = ids.find(path);
        if (it != ids.end()) return it->second;
        SInt32 id = kFirstID + static_cast<SInt32>(paths.size());
        paths.push_back(path);
        ids.emplace(path, id);
        return id;
    }
    bool Lookup(SInt32 id, std::string& path) const
    {
        if (id == fsRtDirID) {
            path = "/";
            return true;
        }
        if (id < kFirstID || id - kFirstID >= static_cast<SInt32>(paths.size())) return false;
        path = paths[static_cast<std::size_t>(id - kFirstID)];
        return true;
    }
    // Rewrites the renamed path and the paths below it while their IDs stay the same. The test for
    // '/' keeps siblings out: renaming /a/b changes /a/b/c but not /a/bc.
    void Renamed(const std::string& from, const std::string& to)
    {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            std::string& p = paths[i];
            if (p == from || (p.size() > from.size() && p.compare(0, from.size(), from) == 0 && p[from.size()] == '/')) {
                ids.erase(p);
                p = to + p.substr(from.size());
                ids[p] = kFirstID + static_cast<SInt32>(i);
            }
        }
    }
};

PathTable& Table()
{
    static PathTable t;
    return t;
}

// Disk names with no exact Mac form, by folder path and the Mac name this run gave them.
std::map<std::pair<std::string, std::string>, std::string>& Aliases()
{
    static std::map<std::pair<std::string, std::string>, std::string> a;
    return a;
}

std::string& AppPathOverride()
{
    static std::string s;
    return s;
}

std::string& DefaultFolderOverride()
{
    static std::string s;
    return s;
}

std::string EnvFolder(const char* var, const char* fallbackUnderHome)
{
    const char* v = std::getenv(var);
    // Only an absolute path is taken from the environment; an unset, empty or relative value falls
    // back to the home folder.
    if (v && v[0] == '/') return v;
    return HomeFolderPath() + "/" + fallbackUnderHome;
}

// Trims a Shift-JIS name to at most 63 bytes without cutting a double-byte character.
std::string Trim63(const std::string& sjis) { return sjis.substr(0, cp932::FitLength(sjis, 63)); }

// Names from a Mac often arrive decomposed (a kana followed by a combining sound mark); Shift-JIS
// has only the composed letters.
char32_t ComposeKana(char32_t base, char32_t mark)
{
    if (mark == 0x3099) {
        // Here plain letters have odd codes and the voiced form comes next, so 0x304B becomes
        // 0x304C.
        if ((base >= 0x304B && base <= 0x3062 && base % 2 == 1) || (base >= 0x30AB && base <= 0x30C2 && base % 2 == 1))
            return base + 1;  // か to ぢ, カ to ヂ
        // The small letter at 0x3063 shifts the pattern, so plain letters have even codes from
        // here on.
        if ((base >= 0x3064 && base <= 0x3068 && base != 0x3065 && base != 0x3067) ||
            (base >= 0x30C4 && base <= 0x30C8 && base != 0x30C5 && base != 0x30C7))
            return base + 1;  // つ て と
        // These letters come in threes, plain, voiced and half-voiced: 0x306F, 0x3070, 0x3071.
        // That is why the other mark adds 2.
        if ((base >= 0x306F && base <= 0x307B && (base - 0x306F) % 3 == 0) ||
            (base >= 0x30CF && base <= 0x30DB && (base - 0x30CF) % 3 == 0))
            return base + 1;  // は to ほ
        switch (base) {
        case 0x3046: return 0x3094;
        case 0x309D: return 0x309E;
        case 0x30A6: return 0x30F4;
        case 0x30EF: return 0x30F7;
        case 0x30F0: return 0x30F8;
        case 0x30F1: return 0x30F9;
        case 0x30F2: return 0x30FA;
        case 0x30FD: return 0x30FE;
        default: return 0;
        }
    }
    if (mark == 0x309A) {
        if ((base >= 0x306F && base <= 0x307B && (base - 0x306F) % 3 == 0) ||
            (base >= 0x30CF && base <= 0x30DB && (base - 0x30CF) % 3 == 0))
            return base + 2;  // ぱ to ぽ
    }
    return 0;
}

void AppendUTF8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Holds each character back until the next is known, so that a following sound mark can be merged
// into it. Whatever does not combine is copied with its original bytes, malformed input included.
std::string ComposeKanaMarks(std::string_view utf8)
{
    // The two marks are E3 82 99 and E3 82 9A in UTF-8, so text without E3 82 holds neither.
    if (utf8.find("\xE3\x82") == std::string_view::npos) return std::string(utf8);
    std::string out;
    char32_t pending = 0;
    bool havePending = false;
    std::string pendingBytes;
    std::size_t i = 0;
    auto flush = [&] {
        if (havePending) out += pendingBytes;
        havePending = false;
    };
    while (i < utf8.size()) {
        UInt8 b = static_cast<UInt8>(utf8[i]);
        std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
        // A sequence cut off by the end of the text is taken byte by byte, which keeps substr and
        // the loop below inside the string.
        if (i + len > utf8.size()) len = 1;
        // The mask strips the length bits of the lead byte; for three bytes 0xFF >> 4 leaves 0x0F.
        char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<UInt8>(utf8[i + k]) & 0x3F);
        std::string_view bytes = utf8.substr(i, len);
        i += len;
        if (havePending && (c == 0x3099 || c == 0x309A)) {
            if (char32_t composed = ComposeKana(pending, c)) {
                havePending = false;
                AppendUTF8(out, composed);
                continue;
            }
        }
        flush();
        pending = c;
        pendingBytes.assign(bytes);
        havePending = true;
    }
    flush();
    return out;
}

}  // namespace

SInt32 FolderIDForPath(const std::string& absolutePath) { return Table().Issue(absolutePath); }

bool PathForFolderID(SInt32 dirID, std::string& path) { return Table().Lookup(dirID, path); }

std::string DiskNameFromMac(std::string_view macName)
{
    std::string utf8 = cp932::ToUTF8(macName);
    // '/' is legal in a Mac name but separates folders on disk, and ':' is the reverse, so the two
    // trade places.
    for (char& c : utf8)
        if (c == '/') c = ':';
    return utf8;
}

bool MacNameFromDisk(std::string_view diskName, std::string& macName)
{
    std::string swapped = ComposeKanaMarks(diskName);
    for (char& c : swapped)
        if (c == ':') c = '/';
    // Composing turns two characters of 3 bytes each into one of 3, so a changed size means that
    // DiskNameFromMac could not give the disk name back.
    bool exact = swapped.size() == diskName.size() && cp932::Representable(swapped);
    std::string sjis = cp932::FromUTF8(swapped);
    if (sjis.size() > 63) {
        sjis = Trim63(sjis);
        exact = false;
    }
    macName = sjis;
    return exact;
}

std::string CompanionPath(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return "._" + path;
    // The prefix goes on the last part only: /a/b gives /a/._b.
    return path.substr(0, slash + 1) + "._" + path.substr(slash + 1);
}

void SetApplicationPath(const std::string& path) { AppPathOverride() = path; }

std::string ApplicationPath()
{
    // An empty override counts as none, so setting an empty path brings back the link lookup.
    if (!AppPathOverride().empty()) return AppPathOverride();
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "/";
    // readlink adds no terminator, so the length comes from its result.
    return std::string(buf, static_cast<std::size_t>(n));
}

void SetDefaultFolderPath(const std::string& path) { DefaultFolderOverride() = path; }

std::string DefaultFolderPath()
{
    if (!DefaultFolderOverride().empty()) return DefaultFolderOverride();
    // The name appears twice, since the data folder already ends in it: for "App" the path ends in
    // /App/App.app/Contents/MacOS.
    return UserDataFolderPath() + "/" + ApplicationFacts().name + ".app/Contents/MacOS";
}

std::string HomeFolderPath()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    return "/tmp";
}

std::string UserDataFolderPath() { return EnvFolder("XDG_DATA_HOME", ".local/share") + "/" + ApplicationFacts().name; }

std::string PreferencesFolderPath()
{
    return EnvFolder("XDG_CONFIG_HOME", ".config") + "/" + ApplicationFacts().name;
}

namespace detail {

void RememberAlias(const std::string& folder, const std::string& macName, const std::string& diskName)
{
    // A second alias for the same folder and Mac name replaces the first.
    Aliases()[{folder, macName}] = diskName;
}

bool LookupAlias(const std::string& folder, const std::string& macName, std::string& diskName)
{
    auto it = Aliases().find({folder, macName});
    // diskName is left as it was when there is no alias.
    if (it == Aliases().end()) return false;
    diskName = it->second;
    return true;
}

void RenamedInTable(const std::string& from, const std::string& to) { Table().Renamed(from, to); }

}  // namespace detail

}  // namespace files
