#include "platform/files/Folders.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/ApplicationFacts.h"
#include "platform/files/FileSystem.h"

namespace {

bool IsFolder(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::string& path, mode_t mode)
{
    if (IsFolder(path)) return true;
    auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), 0777)) return false;
    return ::mkdir(path.c_str(), mode) == 0 || (errno == EEXIST && IsFolder(path));
}

// The run's temporary-items folder, removed with everything in it when the program ends.
std::string& TemporaryFolder()
{
    static std::string path;
    return path;
}

void RemoveTemporaryFolder()
{
    std::error_code ec;
    if (!TemporaryFolder().empty()) std::filesystem::remove_all(TemporaryFolder(), ec);
}

std::string TemporaryBase()
{
    const char* base = std::getenv("TMPDIR");
    return base && base[0] == '/' ? base : "/tmp";
}

// "<name>-UID-": the start of the name of every run's folder of this user.
std::string TemporaryPrefix() { return files::ApplicationFacts().name + "-" + std::to_string(::getuid()) + "-"; }

OSErr TemporaryItems(bool create, std::string& path)
{
    std::string& tmp = TemporaryFolder();
    if (!tmp.empty() && IsFolder(tmp)) {
        path = tmp;
        return noErr;
    }
    if (!create) return fnfErr;
    // The process number in the name lets a later run tell a folder left by a killed run.
    std::string tmpl = TemporaryBase() + "/" + TemporaryPrefix() + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(tmpl.data())) return ioErr;  // mkdtemp makes it 0700
    bool first = tmp.empty();
    tmp = tmpl;
    if (first) std::atexit(RemoveTemporaryFolder);
    path = tmp;
    return noErr;
}

// The folder xdg-user-dirs names for XDG_<key>_DIR in $XDG_CONFIG_HOME/user-dirs.dirs: a line
// XDG_<key>_DIR="$HOME/path" or XDG_<key>_DIR="/path", backslash escaping the next character.
// Empty when the file does not name it.
std::string UserDirsEntry(const std::string& key)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file = (config && config[0] == '/' ? std::string(config) : files::HomeFolderPath() + "/.config") +
                             "/user-dirs.dirs";
    std::ifstream in(file);
    const std::string name = "XDG_" + key + "_DIR";
    std::string line, found;
    while (std::getline(in, line)) {
        std::size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line.compare(i, name.size(), name) != 0) continue;
        i = line.find_first_not_of(" \t", i + name.size());
        if (i == std::string::npos || line[i] != '=') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line[i] != '"') continue;
        ++i;
        std::string path;
        if (line.compare(i, 5, "$HOME") == 0) {
            i += 5;
            if (i < line.size() && line[i] != '/' && line[i] != '"') continue;
            path = files::HomeFolderPath();
        } else if (i >= line.size() || line[i] != '/') {
            continue;
        }
        bool closed = false;
        for (; i < line.size(); ++i) {
            if (line[i] == '"') {
                closed = true;
                break;
            }
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            path += line[i];
        }
        // The last line that names the folder counts, as for the shell that sources the file.
        if (closed) found = path;
    }
    while (found.size() > 1 && found.back() == '/') found.pop_back();
    return found;
}

// A user's folder: the environment's XDG_<key>_DIR when it is an existing folder, else the one
// user-dirs.dirs names, else ~/<fallback>. Empty when none exists; outMissing is then the
// folder to make.
std::string UserFolder(const std::string& key, const char* fallback, std::string* outMissing)
{
    std::vector<std::string> candidates;
    const char* env = std::getenv(("XDG_" + key + "_DIR").c_str());
    if (env && env[0] == '/') candidates.push_back(env);
    const std::string entry = UserDirsEntry(key);
    if (!entry.empty()) candidates.push_back(entry);
    candidates.push_back(files::HomeFolderPath() + "/" + fallback);
    for (const std::string& c : candidates)
        if (IsFolder(c)) return c;
    if (outMissing) *outMissing = candidates.front();
    return {};
}

std::string DesktopFolder()
{
    const std::string desk = UserFolder("DESKTOP", "Desktop", nullptr);
    return desk.empty() ? files::HomeFolderPath() : desk;
}

OSErr Locate(OSType folderType, bool create, std::string& path)
{
    switch (folderType) {
    case kTemporaryFolderType:
    case kTemporaryItemsInUserDomainFolderType: return TemporaryItems(create, path);
    case kPreferencesFolderType: path = files::PreferencesFolderPath(); break;
    case kApplicationSupportFolderType: path = files::UserDataFolderPath(); break;
    case kDesktopFolderType:
    case kUserDesktopFolderType: path = DesktopFolder(); break;
    case kDocumentsFolderType:
    case kPictureDocumentsFolderType: {
        std::string missing;
        path = folderType == kDocumentsFolderType ? UserFolder("DOCUMENTS", "Documents", &missing)
                                                  : UserFolder("PICTURES", "Pictures", &missing);
        if (path.empty()) {
            if (!create) return fnfErr;
            path = missing;
            return MakeFolders(path, 0777) ? noErr : ioErr;
        }
        return noErr;
    }
    default: return fnfErr;
    }
    if (IsFolder(path)) return noErr;
    if (!create) return fnfErr;
    return MakeFolders(path, 0700) ? noErr : ioErr;
}

}  // namespace

OSErr FindFolder(SInt16 /*vRefNum*/, OSType folderType, Boolean createFolder, SInt16* foundVRefNum, SInt32* foundDirID)
{
    std::string path;
    if (OSErr err = Locate(folderType, createFolder != 0, path)) return err;
    if (foundVRefNum) *foundVRefNum = kQMVolumeRefNum;
    if (foundDirID) *foundDirID = files::FolderIDForPath(path);
    return noErr;
}

OSErr FSFindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef)
{
    if (!foundRef) return paramErr;
    std::string path;
    if (OSErr err = Locate(folderType, createFolder != 0, path)) return err;
    (void)vRefNum;
    return FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), foundRef, nullptr);
}

namespace files {

SInt32 RemoveStaleTemporaryFolders()
{
    const std::string base = TemporaryBase();
    const std::string prefix = TemporaryPrefix();
    DIR* dir = ::opendir(base.c_str());
    if (!dir) return 0;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // PID-XXXXXX: digits, a dash and the six characters mkdtemp chose.
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        if (dash == std::string::npos || dash == 0 || dash > 10 || rest.size() != dash + 7) continue;
        if (rest.find_first_not_of("0123456789") != dash) continue;
        const long pid = std::strtol(rest.c_str(), nullptr, 10);
        if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
        struct stat st{};
        const std::string path = base + "/" + name;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
        // A process that still runs (or that we may not signal) keeps its folder.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        stale.push_back(path);
    }
    ::closedir(dir);
    SInt32 removed = 0;
    for (const auto& path : stale) {
        std::error_code ec;
        // remove_all does not follow links out of the folder.
        std::filesystem::remove_all(path, ec);
        if (!ec) ++removed;
    }
    return removed;
}

}  // namespace files
