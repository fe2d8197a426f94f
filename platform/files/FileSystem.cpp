#include "platform/files/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/PascalString.h"
#include "platform/files/FilesInternal.h"
#include "platform/text/CP932.h"

namespace files {
namespace {

// Folder IDs and item references of this run: absolute, normalised paths.
struct PathTable {
    std::vector<std::string> paths;  // index = ID - kFirstID
    std::unordered_map<std::string, SInt32> ids;
    static constexpr SInt32 kFirstID = 16;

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
    if (v && v[0] == '/') return v;
    return HomeFolderPath() + "/" + fallbackUnderHome;
}

// Trims a Shift-JIS name to at most 63 bytes without cutting a double-byte character.
std::string Trim63(const std::string& sjis)
{
    std::size_t end = 0;
    while (end < sjis.size()) {
        std::size_t len = cp932::CharLength(sjis, end);
        if (end + len > 63) break;
        end += len;
    }
    return sjis.substr(0, end);
}

}  // namespace

SInt32 FolderIDForPath(const std::string& absolutePath) { return Table().Issue(absolutePath); }

bool PathForFolderID(SInt32 dirID, std::string& path) { return Table().Lookup(dirID, path); }

std::string DiskNameFromMac(std::string_view macName)
{
    std::string utf8 = cp932::ToUTF8(macName);
    for (char& c : utf8)
        if (c == '/') c = ':';
    return utf8;
}

bool MacNameFromDisk(std::string_view diskName, std::string& macName)
{
    std::string swapped(diskName);
    for (char& c : swapped)
        if (c == ':') c = '/';
    bool exact = cp932::Representable(swapped);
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
    return path.substr(0, slash + 1) + "._" + path.substr(slash + 1);
}

void SetApplicationPath(const std::string& path) { AppPathOverride() = path; }

std::string ApplicationPath()
{
    if (!AppPathOverride().empty()) return AppPathOverride();
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "/";
    return std::string(buf, static_cast<std::size_t>(n));
}

void SetDefaultFolderPath(const std::string& path) { DefaultFolderOverride() = path; }

std::string DefaultFolderPath()
{
    if (!DefaultFolderOverride().empty()) return DefaultFolderOverride();
    return UserDataFolderPath() + "/Quellmarin.app/Contents/MacOS";
}

std::string HomeFolderPath()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    return "/tmp";
}

std::string UserDataFolderPath() { return EnvFolder("XDG_DATA_HOME", ".local/share") + "/Quellmarin"; }

std::string PreferencesFolderPath() { return EnvFolder("XDG_CONFIG_HOME", ".config") + "/Quellmarin"; }

namespace detail {

void RememberAlias(const std::string& folder, const std::string& macName, const std::string& diskName)
{
    Aliases()[{folder, macName}] = diskName;
}

bool LookupAlias(const std::string& folder, const std::string& macName, std::string& diskName)
{
    auto it = Aliases().find({folder, macName});
    if (it == Aliases().end()) return false;
    diskName = it->second;
    return true;
}

void RenamedInTable(const std::string& from, const std::string& to) { Table().Renamed(from, to); }

}  // namespace detail

}  // namespace files
