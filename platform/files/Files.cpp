/*
 * Serves classic Mac file calls from a POSIX tree. Volume, folder ID and name become an absolute
 * path through FolderPath and ResolveIn or PathFromFSSpec, and FillSpec turns results back into
 * folder IDs. Open forks sit in one table keyed by reference number: a data fork being written
 * goes to a shadow that replaces the file on commit, while a resource fork is held in memory and
 * saved into the AppleDouble companion. Both reach the disk only in FSFlushFork or FSClose.
 * Catalog calls combine stat, the companion and a cached listing of one folder.
 */
#include "platform/files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/PascalString.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/ApplicationFacts.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FilesInternal.h"
#include "platform/files/SafeSave.h"
#include "platform/text/CP932.h"

namespace {

using files::detail::ErrnoToOSErr;

// The one volume's name. Full Mac paths start with it, as in "Root:folder:file", and the match is
// exact, including case.
constexpr char kVolumeName[] = "Root";
// 66 years with 17 leap days are 24107 days, times 86400 seconds.
constexpr UInt32 kMacEpochOffset = 2082844800u;  // seconds from 1904 to 1970

// --- Paths ---

std::string ParentOf(const std::string& path)
{
    // An empty result means "above the root"; callers test for it to give the root its special
    // parent ID.
    if (path == "/" || path.empty()) return std::string();
    auto slash = path.rfind('/');
    // For "/a" the general case would cut to an empty string, which stands for no parent, so the
    // root is answered here.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Gives an empty string for "/", so callers name the root themselves with kVolumeName.
std::string LeafOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The root already ends in a slash; without the special case its items would read "//name" and no
// longer match the same path built elsewhere.
std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Absolute path without ".", ".." and doubled slashes; empty when not absolute.
std::string Normalise(const std::string& path)
{
    // Works on the text alone: "/a//b/../c" becomes "/a/c" without asking the disk, so a symbolic
    // link before ".." is dropped by name and not followed.
    if (path.empty() || path[0] != '/') return std::string();
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        i = j;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // At the root there is nothing to drop, so "/../x" gives "/x", as POSIX resolves it.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

// Follows symbolic links, so IsFolder and Exists describe what a link leads to, and a link to
// nothing counts as absent. Code that cares about the entry itself calls lstat.
bool StatPath(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

bool IsFolder(const std::string& path)
{
    struct stat st{};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st{};
    return StatPath(path, st);
}

// The accepted volume numbers all lead to the same tree. FolderPath tells only 0 apart from the
// rest, and only for folder ID 0.
bool ValidVolume(SInt16 vRefNum)
{
    return vRefNum == 0 || vRefNum == kQMVolumeRefNum || vRefNum == kOnSystemDisk ||
           vRefNum == kOnAppropriateDisk || vRefNum == kUserDomain;
}

// Makes missing parents first. The recursion stops at a folder that exists or at the root, whose
// parent is empty; EEXIST counts as success because another process may make the folder between
// the check and mkdir.
bool EnsureFolder(const std::string& path)
{
    if (IsFolder(path)) return true;
    std::string parent = ParentOf(path);
    if (!parent.empty() && !EnsureFolder(parent)) return false;
    return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

// The folder a (volume, folder ID) pair names. dirID 0 is the default folder on volume 0 and
// the root otherwise.
OSErr FolderPath(SInt16 vRefNum, SInt32 dirID, std::string& path)
{
    // Callers must look at the path as well as the result: for fsRtParID this answers noErr with
    // an empty path, since no POSIX folder lies above the root.
    if (!ValidVolume(vRefNum)) return nsvErr;
    if (dirID == 0) {
        if (vRefNum == 0) {
            path = files::DefaultFolderPath();
            // The user's data folder is made on first use.
            EnsureFolder(files::UserDataFolderPath());
        } else {
            path = "/";
        }
        return noErr;
    }
    if (dirID == fsRtParID) {
        path.clear();  // above the root: holds only the volume
        return noErr;
    }
    return files::PathForFolderID(dirID, path) ? noErr : dirNFErr;
}

// Refuses names that would change meaning on disk: "." and ".." would walk the tree, a NUL would
// cut the C path short, and ':' separates folders on the Mac side. A '/' is allowed because the
// disk form stores it as ':'.
bool ValidMacName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('\0') == std::string_view::npos && name.find(':') == std::string_view::npos;
}

// The disk name of a Mac name in a folder: the direct conversion, or the disk name this run gave
// that Mac name when it had no exact form.
std::string DiskNameIn(const std::string& folder, const std::string& macName)
{
    // An item that exists under the direct conversion wins; the alias is asked only when there is
    // none. With neither, the direct form is returned, and that is the name a new file gets.
    std::string disk = files::DiskNameFromMac(macName);
    if (!Exists(Join(folder, disk))) {
        std::string alias;
        if (files::detail::LookupAlias(folder, macName, alias)) return alias;
    }
    return disk;
}

// The way back from DiskNameIn. The answer of MacNameFromDisk can be ignored because the name is
// filled even when inexact; the round trip below decides whether an alias is needed to find the
// item again.
std::string MacNameOf(const std::string& folder, const std::string& diskName)
{
    std::string mac;
    files::MacNameFromDisk(diskName, mac);
    // Whenever the Mac name does not lead straight back, remember where it leads.
    if (files::DiskNameFromMac(mac) != diskName) files::detail::RememberAlias(folder, mac, diskName);
    return mac;
}

// What a walk ends on, ready for FillSpec. The item itself may not exist; callers check that.
struct Resolved {
    std::string folder;  // empty for the root itself
    std::string path;    // the item
    std::string macName;
};

// Resolves an item of the folder `base` by the name or partial path `name`.
OSErr ResolveIn(const std::string& base, std::string_view name, Resolved& out)
{
    // Accepts three forms: "name" in the base, ":a:b" below the base, and "Root:a:b" from the
    // root. An empty part between colons climbs one folder. "::::name" loses its first colon and
    // splits into "", "", "", "name", so from "/d/x/y/z" it climbs three times and ends at
    // "/d/name".
    std::string current = base;
    std::vector<std::string> parts;
    if (!name.empty()) {
        std::string_view rest;
        if (name.front() == ':') {
            // The first colon only marks a partial path and climbs nothing, so ":" alone names the
            // base itself and "::" its parent.
            rest = name.substr(1);
        } else if (name.find(':') != std::string_view::npos) {
            auto colon = name.find(':');
            std::string vol(name.substr(0, colon));
            if (vol != kVolumeName) return nsvErr;
            // A full path starts over at the root and ignores the base folder.
            current = "/";
            rest = name.substr(colon + 1);
        } else {
            rest = name;
        }
        if (!rest.empty()) {
            std::size_t i = 0;
            for (;;) {
                std::size_t j = rest.find(':', i);
                if (j == std::string_view::npos) {
                    parts.emplace_back(rest.substr(i));
                    break;
                }
                parts.emplace_back(rest.substr(i, j - i));
                i = j + 1;
                // Stopping here keeps ":a:" as the single part "a". One more empty part would be
                // read as a climb and lead back out of the folder just named.
                if (i == rest.size()) break;  // a trailing colon names a folder
            }
        }
    }
    if (current.empty()) return dirNFErr;  // only the root lies above... nothing to walk from
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string& part = parts[k];
        bool last = k + 1 == parts.size();
        if (part.empty()) {
            // Climbing past the root is an error here, unlike in Normalise, where ".." stays at
            // the root.
            if (current == "/") return dirNFErr;
            current = ParentOf(current);
            continue;
        }
        if (!ValidMacName(part)) return bdNamErr;
        if (!IsFolder(current)) return dirNFErr;
        std::string next = Join(current, DiskNameIn(current, part));
        // The last part may name something not there yet, so it is returned without a look at the
        // disk; the parts before it must be folders that can be entered.
        if (last) {
            // The name must fit the 63 bytes that a specification holds.
            if (part.size() > 63) return bdNamErr;
            out.folder = current;
            out.path = next;
            out.macName = part;
            return noErr;
        }
        if (!IsFolder(next)) return dirNFErr;
        current = next;
    }
    // The result is a folder reached by the path (or the base itself).
    if (current == "/") {
        // The empty folder makes FillSpec write fsRtParID, the parent ID that PathFromFSSpec turns
        // back into "/".
        out.folder.clear();
        out.path = "/";
        out.macName = kVolumeName;
        return noErr;
    }
    // Reached when the name was empty or its last step was a climb. The item is then a folder, and
    // its name is taken from the path because the caller's text did not give it.
    if (!IsFolder(current)) return dirNFErr;
    out.folder = ParentOf(current);
    out.path = current;
    out.macName = MacNameOf(out.folder, LeafOf(current));
    return noErr;
}

// Writes the one real volume number whichever accepted number the caller used, so two
// specifications of the same item agree. Asking for the parent's folder ID issues one if it had
// none.
void FillSpec(const Resolved& r, FSSpec* spec)
{
    spec->vRefNum = kQMVolumeRefNum;
    spec->parID = r.folder.empty() ? fsRtParID : files::FolderIDForPath(r.folder);
    pstr::Assign(spec->name, r.macName, 63);
}

// Puts the null check in front of PathFromFSSpec, for the calls below that take a specification by
// pointer.
OSErr SpecPath(const FSSpec* spec, std::string& path)
{
    if (!spec) return paramErr;
    return files::PathFromFSSpec(*spec, path);
}

// --- Open forks ---

constexpr std::size_t kReadWindow = 16384;

// One open fork in one of three forms: a resource fork lives in bytes, a data fork for writing in
// shadow, and a data fork for reading behind fd. Functions test resource first, then shadow, and
// take the rest as fd. The path follows renames through NoteRenamed.
struct Fork {
    std::string path;
    bool resource = false;
    bool writable = false;
    // Where the next read or write starts, in bytes from the start of the fork. SetFPos and SetEOF
    // hold it within the fork's size.
    SInt64 mark = 0;
    int fd = -1;                                   // a data fork opened for reading
    std::unique_ptr<files::SafeFileWriter> shadow;  // a data fork opened for writing
    // Keeps the first error and is not cleared by later writes that succeed: a shadow with a gap
    // in it must not replace the file.
    OSErr failed = noErr;                          // a failed write keeps the old file
    // For data forks only: set by a write of at least one byte or a change of length. The matching
    // flag for resource forks is dirty.
    bool modified = false;                         // nothing written: the file stays untouched
    std::string bytes;                             // a resource fork
    bool dirty = false;
    // A data fork opened for reading: its size (the descriptor keeps the file it opened, which
    // later saves replace rather than change) and a window of it for small reads.
    SInt64 size = 0;
    std::string window;
    // The window holds the bytes from windowStart up to windowStart plus its size; an empty window
    // covers nothing and forces a fill.
    SInt64 windowStart = 0;

    // Closes the descriptor wherever the fork dies, including the early returns of OpenFork before
    // it enters the table.
    ~Fork()
    {
        if (fd >= 0) ::close(fd);
    }
};

// Built on first use. The forks are held by pointer, so what FindFork returns stays valid while
// others open and close, until that fork itself is erased.
std::map<SInt16, std::unique_ptr<Fork>>& Forks()
{
    static std::map<SInt16, std::unique_ptr<Fork>> f;
    return f;
}

Fork* FindFork(SInt16 refNum)
{
    auto it = Forks().find(refNum);
    return it == Forks().end() ? nullptr : it->second.get();
}

// Hands out 100 to 32000 in turn and wraps, so a number just closed is not reused at once. The
// range has 31901 numbers, so 32000 tries meet each of them before giving up with 0, which is
// never a valid number.
SInt16 NextRefNum()
{
    static SInt16 next = 100;
    for (int tries = 0; tries < 32000; ++tries) {
        SInt16 r = next;
        next = static_cast<SInt16>(next >= 32000 ? 100 : next + 1);
        if (!FindFork(r)) return r;
    }
    return 0;
}

// Each fork may have one writer at a time. The data and resource forks of a file count separately,
// and readers do not stand in the way.
bool OpenForWriting(const std::string& path, bool resource)
{
    for (const auto& [ref, f] : Forks())
        if (f->path == path && f->resource == resource && f->writable) return true;
    return false;
}

// A fork being read answers the size taken when it was opened; the two writable forms answer their
// current, unsaved size.
OSErr ForkSize(const Fork& f, SInt64& size)
{
    if (f.resource) {
        size = static_cast<SInt64>(f.bytes.size());
        return noErr;
    }
    if (f.shadow) return f.shadow->Size(size);
    size = f.size;
    return noErr;
}

// Reads the companion before writing so that its other content, such as the Finder info, survives.
// If the reading fails nothing is written.
OSErr WriteResourceFork(const std::string& path, const std::string& bytes)
{
    appledouble::Companion c;
    std::string companion = files::CompanionPath(path);
    if (OSErr err = appledouble::Read(companion, c)) return err;
    c.SetResourceFork(bytes);
    return appledouble::Write(companion, c);
}

// fsCurPerm counts as a wish to write here; OpenFork then drops to reading where the other write
// permissions would fail.
bool WantsWrite(SInt8 permission)
{
    return permission == fsWrPerm || permission == fsRdWrPerm || permission == fsRdWrShPerm ||
           permission == fsCurPerm;
}

// Chooses the form of the fork from its kind and the access it gets. An exact write permission
// fails with an error when it can't be met, while fsCurPerm falls back to reading at each of the
// three places where writing can be refused. The number stays 0 unless the open succeeds.
OSErr OpenFork(const FSSpec* spec, SInt8 permission, SInt16* refNum, bool resource)
{
    if (!refNum) return paramErr;
    *refNum = 0;
    std::string path;
    if (OSErr err = SpecPath(spec, path)) return err;
    struct stat st{};
    if (!StatPath(path, st)) return fnfErr;
    if (S_ISDIR(st.st_mode)) return notAFileErr;
    if (permission < fsCurPerm || permission > fsRdWrShPerm) return paramErr;

    auto fork = std::make_unique<Fork>();
    fork->path = path;
    fork->resource = resource;
    bool write = WantsWrite(permission);
    // A second writer would start from the same old contents, and the last one to commit would
    // wipe out the work of the other.
    if (write && OpenForWriting(path, resource)) {
        if (permission != fsCurPerm) return opWrErr;
        write = false;
    }
    // The check has to be made here: a save replaces the file by a rename, for which POSIX asks
    // write access to the folder and not to the file, so a read-only file would be overwritten.
    if (write && ::access(path.c_str(), W_OK) != 0) {
        if (permission != fsCurPerm) return permErr;
        write = false;
    }
    if (resource) {
        appledouble::Companion c;
        if (OSErr err = appledouble::Read(files::CompanionPath(path), c)) return err;
        // The fork gets its own copy. Changes made through another open fork reach it only after
        // they are saved and this fork is opened again.
        fork->bytes = c.ResourceFork();
        fork->writable = write;
    } else if (write) {
        fork->shadow = std::make_unique<files::SafeFileWriter>(path);
        OSErr err = fork->shadow->Open(true);
        if (err) {
            if (permission != fsCurPerm) return err;
            fork->shadow.reset();
            write = false;
        }
        fork->writable = write;
    }
    // Tests the access obtained, not the one asked for, so a data fork that fell back from writing
    // also gets its descriptor.
    if (!resource && !fork->writable) {
        fork->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fork->fd < 0) return ErrnoToOSErr(errno);
        // The size comes from the open descriptor, since a save may have put another file under
        // the path after the first stat.
        struct stat opened{};
        if (::fstat(fork->fd, &opened) != 0) return ioErr;
        fork->size = opened.st_size;
    }
    // The number is taken last, so any failure above leaves the table as it was.
    SInt16 r = NextRefNum();
    if (!r) return tmfoErr;
    Forks()[r] = std::move(fork);
    *refNum = r;
    return noErr;
}

// --- Catalog ---

struct Listing {
    std::string folder;
    struct timespec mtime{};
    std::vector<std::string> names;
};

// Items of a folder in a stable order, without companions and our own save files.
OSErr ListFolder(const std::string& folder, const std::vector<std::string>*& names)
{
    // Keeps the last folder listed. A caller that steps through a folder by index asks for the
    // same list each time and would otherwise read it again for each item. The names pointer
    // handed out refers to this cache, so it is good only until a call for another folder refills
    // it.
    static Listing cache;
    struct stat st{};
    if (!StatPath(folder, st) || !S_ISDIR(st.st_mode)) return dirNFErr;
    // The folder's modification time changes when entries are added, removed or renamed, so an
    // equal time means the list still holds.
    if (cache.folder == folder && cache.mtime.tv_sec == st.st_mtim.tv_sec && cache.mtime.tv_nsec == st.st_mtim.tv_nsec) {
        names = &cache.names;
        return noErr;
    }
    DIR* d = ::opendir(folder.c_str());
    if (!d) return ErrnoToOSErr(errno);
    std::vector<std::string> list;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        // Left out so that an index or a count shows the user's files alone.
        if (n.rfind("._", 0) == 0 || n.rfind(".qm-save-", 0) == 0) continue;
        list.push_back(std::move(n));
    }
    ::closedir(d);
    // readdir promises no order; sorting makes index n mean the same item while the folder is
    // unchanged.
    std::sort(list.begin(), list.end());
    cache.folder = folder;
    // This is the time from before the reading. If the folder changes meanwhile, the next call
    // sees a different time and reads again.
    cache.mtime = st.st_mtim;
    cache.names = std::move(list);
    names = &cache.names;
    return noErr;
}

// Moves Unix time to the 1904 epoch without any time zone shift: 0 becomes 2082844800. Dates
// before 1904 give 0, and those too late for 32 bits give the largest value instead of wrapping
// round.
UInt32 MacDate(time_t t)
{
    SInt64 v = static_cast<SInt64>(t) + kMacEpochOffset;
    if (v < 0) return 0;
    if (v > 0xFFFFFFFFll) return 0xFFFFFFFFu;
    return static_cast<UInt32>(v);
}

// For sizes, which are not negative, so only the upper end is held: a file of 3 GB reports
// 2147483647.
SInt32 Clamp32(SInt64 v) { return v > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<SInt32>(v); }

// Type of a file without Finder info, from its extension: the program's own documents first.
OSType TypeFromExtension(const std::string& diskName)
{
    auto dot = diskName.rfind('.');
    // A leading dot marks a hidden file and not an extension, so ".png" has no type while "a.PNG"
    // is lowered to "png" and matches.
    if (dot == std::string::npos || dot == 0) return 0;
    std::string ext = diskName.substr(dot + 1);
    // tolower is undefined for negative values other than EOF, which the bytes of a UTF-8 name can
    // be as plain char; hence the cast.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (const OSType own = files::DocumentTypeForExtension(ext)) return own;
    static const std::pair<const char*, OSType> kTypes[] = {
        {"jpg", 'JPEG'}, {"jpeg", 'JPEG'}, {"png", 'PNGf'}, {"gif", 'GIFf'}, {"tif", 'TIFF'},
        {"tiff", 'TIFF'}, {"pct", 'PICT'}, {"pict", 'PICT'}, {"txt", 'TEXT'}, {"csv", 'TEXT'},
        {"bmp", 'BMPf'},
    };
    for (const auto& [e, t] : kTypes)
        if (ext == e) return t;
    return 0;
}

OSErr ReadFinderInfo(const std::string& path, FInfo& info, FXInfo* extended, SInt64* rsrcSize)
{
    // Answers noErr whatever state the companion is in: a missing or unreadable one leaves blank
    // info with a type guessed from the extension, so a file copied in from elsewhere can still be
    // opened.
    info = FInfo();
    if (extended) *extended = FXInfo();
    appledouble::Companion c;
    OSErr err = appledouble::Read(files::CompanionPath(path), c);
    if (rsrcSize) *rsrcSize = err ? 0 : static_cast<SInt64>(c.ResourceFork().size());
    if (err || !c.GetFinderInfo(info, extended)) info.fdType = TypeFromExtension(LeafOf(path));
    // The POSIX custom of hiding dot names is passed on as the Finder's flag, on top of the
    // recorded flags.
    if (LeafOf(path).rfind('.', 0) == 0) info.fdFlags |= kIsInvisible;
    return noErr;
}

// Fills the block for a file or a folder, as the disk tells. The block is also the caller's input,
// so the volume and folder ID sent in are overwritten; a caller that walks by index must set the
// folder ID again before the next call.
OSErr FillCatInfo(CInfoPBPtr pb, const std::string& path, const std::string& folder, const std::string& macName)
{
    struct stat st{};
    if (!StatPath(path, st)) return fnfErr;
    if (pb->hFileInfo.ioNamePtr) pstr::Assign(pb->hFileInfo.ioNamePtr, macName, 63);
    pb->hFileInfo.ioVRefNum = kQMVolumeRefNum;
    SInt32 parent = folder.empty() ? fsRtParID : files::FolderIDForPath(folder);
    if (S_ISDIR(st.st_mode)) {
        DirInfo& d = pb->dirInfo;
        d.ioFlAttrib = kioFlAttribDirMask;
        d.ioDrUsrWds = DInfo();
        if (LeafOf(path).rfind('.', 0) == 0) d.ioDrUsrWds.frFlags = kIsInvisible;
        d.ioDrDirID = files::FolderIDForPath(path);
        const std::vector<std::string>* names = nullptr;
        // Counting lists this folder, which refills the cache in ListFolder; a names pointer from
        // before this call must not be used after it. The count stops at 65535, and a folder that
        // can't be read counts as 0.
        d.ioDrNmFls = ListFolder(path, names) ? 0 : static_cast<UInt16>(std::min<std::size_t>(names->size(), 0xFFFF));
        // The status change time fills the creation date, which stat does not offer.
        d.ioDrCrDat = MacDate(st.st_ctime);
        d.ioDrMdDat = MacDate(st.st_mtime);
        d.ioDrBkDat = 0;
        d.ioDrFndrInfo = DXInfo();
        d.ioDrParID = parent;
    } else {
        HFileInfo& f = pb->hFileInfo;
        f.ioFlAttrib = files::detail::IsOpen(path) ? kioFlAttribFileOpenMask : 0;
        SInt64 rsrc = 0;
        ReadFinderInfo(path, f.ioFlFndrInfo, &f.ioFlXFndrInfo, &rsrc);
        // Files get IDs from the same table as folders; an FSRef stores the same number.
        f.ioDirID = files::FolderIDForPath(path);
        f.ioFlStBlk = 0;
        f.ioFlLgLen = Clamp32(st.st_size);
        // st_blocks counts units of 512 bytes whatever the file system's own block size, so 8
        // blocks are 4096 bytes.
        f.ioFlPyLen = Clamp32(static_cast<SInt64>(st.st_blocks) * 512);
        f.ioFlRStBlk = 0;
        f.ioFlRLgLen = Clamp32(rsrc);
        f.ioFlRPyLen = Clamp32(rsrc);
        f.ioFlCrDat = MacDate(st.st_ctime);
        f.ioFlMdDat = MacDate(st.st_mtime);
        f.ioFlBkDat = 0;
        f.ioFlParID = parent;
        f.ioFlClpSiz = 0;
    }
    return noErr;
}

// Swaps two directory entries: atomically where the file system can, else through a third name.
bool ExchangeEntries(const std::string& a, const std::string& b)
{
    // With the exchange flag both names exist at every moment, which the three renames below can't
    // offer.
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
    // Only errors that mean the exchange is not supported lead to the slower way; others, such as
    // missing permission, are final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // The prefix keeps the entry out of ListFolder while it exists. Cutting the leaf to 100 bytes
    // holds the name at 118 at most, below the usual limit of 255.
    std::string middle = ParentOf(a) + "/.qm-save-exchange-" + LeafOf(a).substr(0, 100);
    if (::rename(a.c_str(), middle.c_str()) != 0) return false;
    if (::rename(b.c_str(), a.c_str()) != 0) {
        // The caller turns errno into its result, and the rename that undoes the first step may
        // change it.
        int err = errno;
        ::rename(middle.c_str(), a.c_str());
        errno = err;
        return false;
    }
    if (::rename(middle.c_str(), b.c_str()) != 0) {
        // By now the name a holds the file of b, and the middle name holds that of a. The undo
        // must move b's file home first to free the name a.
        int err = errno;
        ::rename(a.c_str(), b.c_str());
        ::rename(middle.c_str(), a.c_str());
        errno = err;
        return false;
    }
    return true;
}

}  // namespace

// Both structures share the storage of one parameter block. The input folder ID is read through
// the file form, and a caller looks at the attributes before knowing which form it got, so these
// fields must lie at the same offsets.
static_assert(offsetof(HFileInfo, ioFlAttrib) == offsetof(DirInfo, ioFlAttrib));
static_assert(offsetof(HFileInfo, ioDirID) == offsetof(DirInfo, ioDrDirID));
static_assert(offsetof(HFileInfo, ioFlParID) == offsetof(DirInfo, ioDrParID));

namespace files {

OSErr PathFromFSSpec(const FSSpec& spec, std::string& path)
{
    std::string name(pstr::View(spec.name));
    // The volume is the only item above the root, and the specification FillSpec writes for "/"
    // comes back through here.
    if (spec.parID == fsRtParID && ValidVolume(spec.vRefNum)) {
        if (name != kVolumeName) return nsvErr;
        path = "/";
        return noErr;
    }
    std::string folder;
    if (OSErr err = FolderPath(spec.vRefNum, spec.parID, folder)) return err;
    if (folder.empty()) return dirNFErr;
    // An empty name stands for the folder itself. Calls that create items must refuse it, as
    // FSpCreate does.
    if (name.empty()) {
        path = folder;
        return noErr;
    }
    // A specification holds one plain name, so a colon is an error here; partial paths are for
    // FSMakeFSSpec.
    if (!ValidMacName(name)) return bdNamErr;
    path = Join(folder, DiskNameIn(folder, name));
    return noErr;
}

OSErr FSSpecFromPath(const std::string& rawPath, FSSpec* spec)
{
    if (!spec) return paramErr;
    std::string path = Normalise(rawPath);
    if (path.empty()) return bdNamErr;
    Resolved r;
    if (path == "/") {
        r.path = "/";
        r.macName = kVolumeName;
    } else {
        r.folder = ParentOf(path);
        r.path = path;
        // Done before the folder is checked, so a name without an exact Mac form is remembered
        // even when the file is still to be made.
        r.macName = MacNameOf(r.folder, LeafOf(path));
        if (!IsFolder(r.folder)) {
            FillSpec(r, spec);
            return dirNFErr;
        }
    }
    FillSpec(r, spec);
    return Exists(path) ? noErr : fnfErr;
}

namespace detail {

// Must run after each rename. Open forks save by path when they close, and without this they would
// write to the old name.
void NoteRenamed(const std::string& from, const std::string& to)
{
    for (auto& [ref, f] : Forks()) {
        if (f->path == from) {
            f->path = to;
            // The shadow keeps its own target path, and Commit would otherwise bring the old name
            // back.
            if (f->shadow) f->shadow->SetTargetPath(to);
        } else if (f->path.size() > from.size() && f->path.compare(0, from.size(), from) == 0 && f->path[from.size()] == '/') {
            f->path = to + f->path.substr(from.size());
            if (f->shadow) f->shadow->SetTargetPath(f->path);
        }
    }
    RenamedInTable(from, to);
}

bool IsOpen(const std::string& path)
{
    for (const auto& [ref, f] : Forks())
        if (f->path == path) return true;
    return false;
}

}  // namespace detail

bool ForkIsWritable(SInt16 refNum)
{
    Fork* f = FindFork(refNum);
    return f && f->writable;
}

// Closes without saving: the shadow is dropped, or the resource bytes vanish with the fork. What
// an earlier flush put in place stays.
OSErr AbandonFork(SInt16 refNum)
{
    auto it = Forks().find(refNum);
    if (it == Forks().end()) return rfNumErr;
    if (it->second->shadow) it->second->shadow->Abandon();
    Forks().erase(it);
    return noErr;
}

}  // namespace files

// Fills the specification for fnfErr as well as noErr, so a caller can go on to create the item
// from it. With other errors it is left untouched.
OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec)
{
    if (!spec) return paramErr;
    std::string base;
    if (OSErr err = FolderPath(vRefNum, dirID, base)) return err;
    std::string name(pstr::View(fileName));
    Resolved r;
    if (base.empty()) {
        // Above the root there is only the volume.
        if (name != kVolumeName && name != std::string(kVolumeName) + ":") return fnfErr;
        r.path = "/";
        r.macName = kVolumeName;
    } else if (OSErr err = ResolveIn(base, name, r)) {
        return err;
    }
    // When the item's folder is missing, the answer is dirNFErr and not fnfErr, since a create
    // there could not work.
    if (!r.folder.empty() && !IsFolder(r.folder)) return dirNFErr;
    FillSpec(r, spec);
    return Exists(r.path) ? noErr : fnfErr;
}

OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum)
{
    return OpenFork(spec, permission, refNum, false);
}

OSErr FSpOpenRF(const FSSpec* spec, SInt8 permission, SInt16* refNum)
{
    return OpenFork(spec, permission, refNum, true);
}

// The number is given up before the saving starts, so it is gone even when this returns an error,
// and the caller can't retry the close.
OSErr FSClose(SInt16 refNum)
{
    auto it = Forks().find(refNum);
    if (it == Forks().end()) return rfNumErr;
    std::unique_ptr<Fork> f = std::move(it->second);
    Forks().erase(it);
    if (f->resource) {
        if (f->writable && f->dirty) return WriteResourceFork(f->path, f->bytes);
        return noErr;
    }
    if (f->shadow) {
        // After a failed write the shadow is incomplete, so it is dropped and the file under the
        // path stays. The error comes back here for callers that looked only at the close.
        if (f->failed) {
            f->shadow->Abandon();
            return f->failed;
        }
        // Opening for writing and changing nothing must not replace the file or its date.
        if (!f->modified) {
            f->shadow->Abandon();
            return noErr;
        }
        return f->shadow->Commit();
    }
    return noErr;
}

// The count goes in as bytes wanted and comes out as bytes read, and the mark moves by the latter.
// With 10 bytes left and 16 asked for, the caller gets the 10, a count of 10 and eofErr. Asking
// for 0 bytes at the end is noErr.
OSErr FSRead(SInt16 refNum, SInt32* count, void* buffPtr)
{
    Fork* f = FindFork(refNum);
    if (!f) return rfNumErr;
    if (!count || *count < 0 || (*count > 0 && !buffPtr)) return paramErr;
    std::size_t want = static_cast<std::size_t>(*count);
    std::size_t done = 0;
    if (f->resource) {
        // std::string::copy throws for a start beyond the end; with the mark at the end nothing is
        // copied and the read ends as eofErr.
        if (f->mark < static_cast<SInt64>(f->bytes.size()))
            done = f->bytes.copy(static_cast<char*>(buffPtr), want, static_cast<std::size_t>(f->mark));
    } else if (f->shadow) {
        if (OSErr err = f->shadow->ReadAt(f->mark, buffPtr, want, done)) {
            *count = 0;
            return err;
        }
    } else if (want <= kReadWindow / 4 && f->mark < f->size) {
        // Small reads come from a window of the file.
        if (f->mark < f->windowStart || f->mark + static_cast<SInt64>(want) > f->windowStart + static_cast<SInt64>(f->window.size())) {
            // The window is filled from the mark onwards, so a run of small reads costs one system
            // call for many. Requests up to 4096 bytes, a quarter of the window, come this way.
            f->window.resize(kReadWindow);
            std::size_t got = 0;
            while (got < kReadWindow) {
                ssize_t n = ::pread(f->fd, f->window.data() + got, kReadWindow - got, f->mark + static_cast<SInt64>(got));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    // A window filled halfway must not serve later reads; empty, it is filled
                    // again.
                    f->window.clear();
                    *count = 0;
                    return ioErr;
                }
                if (n == 0) break;
                got += static_cast<std::size_t>(n);
            }
            // Cut to what was read. The padding left by the first resize would otherwise pass for
            // file contents beyond the end.
            f->window.resize(got);
            f->windowStart = f->mark;
        }
        std::size_t at = static_cast<std::size_t>(f->mark - f->windowStart);
        done = f->window.copy(static_cast<char*>(buffPtr), want, at);
    } else {
        char* p = static_cast<char*>(buffPtr);
        // Large reads go straight to the caller's buffer, in a loop because pread may return fewer
        // bytes than asked. Small reads at the end of the file also land here, where pread gives 0
        // and the result is eofErr.
        while (done < want) {
            ssize_t n = ::pread(f->fd, p + done, want - done, f->mark + static_cast<SInt64>(done));
            if (n < 0 && errno == EINTR) continue;
            // The bytes that arrived before the error are reported and passed over, so the count
            // and the mark agree with the buffer.
            if (n < 0) {
                *count = static_cast<SInt32>(done);
                f->mark += static_cast<SInt64>(done);
                return ioErr;
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    f->mark += static_cast<SInt64>(done);
    *count = static_cast<SInt32>(done);
    return done < want ? eofErr : noErr;
}

// Writes at the mark into the shadow or the memory copy; the file itself changes only on a flush
// or close. On failure the count is 0 and the mark stays.
OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffPtr)
{
    Fork* f = FindFork(refNum);
    if (!f) return rfNumErr;
    if (!count || *count < 0 || (*count > 0 && !buffPtr)) return paramErr;
    if (!f->writable) {
        *count = 0;
        return wrPermErr;
    }
    std::size_t n = static_cast<std::size_t>(*count);
    // Keeps positions within the signed 32 bits of GetFPos and SetFPos. From a mark of 0x7FFFFFF0,
    // 15 bytes still fit and 16 are refused.
    if (f->mark + static_cast<SInt64>(n) > 0x7FFFFFFF) {
        *count = 0;
        return dskFulErr;
    }
    if (f->resource) {
        // Resource bytes go to memory here and touch no disk, so a test's failure has to be asked
        // for explicitly.
        if (files::detail::InjectedWriteFailure()) {
            *count = 0;
            return dskFulErr;
        }
        std::size_t at = static_cast<std::size_t>(f->mark);
        // Grows the fork first so that the replace below overwrites exactly n bytes within it;
        // what lies after them is kept.
        if (f->bytes.size() < at + n) f->bytes.resize(at + n, '\0');
        f->bytes.replace(at, n, static_cast<const char*>(buffPtr), n);
        f->dirty = true;
    } else {
        OSErr err = f->shadow->WriteAt(f->mark, buffPtr, n);
        if (err) {
            if (!f->failed) f->failed = err;
            *count = 0;
            return err;
        }
        if (n > 0) f->modified = true;
    }
    f->mark += static_cast<SInt64>(n);
    return noErr;
}

// A fork too large for 32 bits reports the largest value that fits; FSGetForkSize gives the exact
// size.
OSErr GetEOF(SInt16 refNum, SInt32* logEOF)
{
    Fork* f = FindFork(refNum);
    if (!f) return rfNumErr;
    if (!logEOF) return paramErr;
    SInt64 size = 0;
    OSErr err = ForkSize(*f, size);
    *logEOF = Clamp32(size);
    return err;
}

OSErr FSGetForkSize(SInt16 refNum, SInt64* forkSize)
{
    Fork* f = FindFork(refNum);
    if (!f) return rfNumErr;
    if (!forkSize) return paramErr;
    return ForkSize(*f, *forkSize);
}

// Cuts the fork or extends it, zero-filled in a resource fork. As with FSWrite, the file changes
// only on a flush or close, and a failure sticks to the fork.
OSErr SetEOF(SInt16 refNum, SInt32 logEOF)
{
    Fork* f = FindFork(refNum);
    if (!f) return rfNumErr;
    if (logEOF < 0) return paramErr;
    if (!f->writable) return wrPermErr;
    if (f->resource) {
        f->bytes.resize(static_cast<std::size_t>(logEOF), '\0');
        f->dirty = true;
    } else {
        SInt64 size = 0;
        f->shadow->Size(size);
        // Setting the length it already has is no change, so closing afterwards leaves the file
        // alone.
        if (size != logEOF) {
            if (OSErr err = f->shadow->Truncate(logEOF)) {
                if (!f->failed) f->failed = err;
                return err;
            }
            f->modified = true;
        }
    }
    // With the mark at 100, a new length of 40 pulls it back to 40; extending the fork does not
    // move it.
    if (f->mark > logEOF) f->mark = logEOF;
    return noErr;
}

OSErr GetFPos(SInt16 refNum, SInt32* filePos)
{
    Fork* f = FindFork(refNum);
    if (!f) return rfNumErr;
    if (!filePos) return paramErr;
    *filePos = Clamp32(f->mark);
    return noErr;
}

// Only the low two bits of the mode choose the base. In a fork of 100 bytes, -20 from the end sets
// the mark to 80, and 150 from the start parks it at 100 with eofErr. A position before the start
// is posErr and leaves the mark where it was.
OSErr SetFPos(SInt16 refNum, UInt16 posMode, SInt32 posOff)
{
    Fork* f = FindFork(refNum);
    if (!f) return rfNumErr;
    SInt64 size = 0;
    if (OSErr err = ForkSize(*f, size)) return err;
    // 64 bits, so that adding the offset to the size or the mark can't overflow.
    SInt64 pos;
    switch (posMode & 3) {
    case fsAtMark: return noErr;
    case fsFromStart: pos = posOff; break;
    case fsFromLEOF: pos = size + posOff; break;
    default: pos = f->mark + posOff; break;
    }
    if (pos < 0) return posErr;
    if (pos > size) {
        f->mark = size;
        return eofErr;
    }
    f->mark = pos;
    return noErr;
}

OSErr FSFlushFork(SInt16 refNum)
{
    Fork* f = FindFork(refNum);
    if (!f) return rfNumErr;
    if (f->resource) {
        if (!f->writable || !f->dirty) return noErr;
        OSErr err = WriteResourceFork(f->path, f->bytes);
        // Cleared only on success, so that after a failure FSClose tries to save once more.
        if (!err) f->dirty = false;
        return err;
    }
    if (!f->shadow) return noErr;
    if (f->failed) return f->failed;
    if (!f->modified) return noErr;
    // Flushing puts what was written in place now and goes on with a fresh copy, so that a flush
    // is as durable as a close.
    OSErr err = f->shadow->Commit();
    // The commit used the shadow up, so later writes need a new one that starts from the contents
    // just saved.
    if (!err) err = f->shadow->Open(true);
    // If either step fails there is no shadow to go on with; the error stays for later flushes and
    // for the close to return.
    if (err) f->failed = err;
    f->modified = false;
    return err;
}

// Makes an empty file, and a companion when a type or creator is given. With both 0 no companion
// is written, and FSpGetFInfo answers from the extension.
OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode /*scriptTag*/)
{
    std::string path;
    if (OSErr err = SpecPath(spec, path)) return err;
    // SpecPath turns an empty name into the folder itself, which is no name for a new file.
    if (pstr::Length(spec->name) == 0) return bdNamErr;
    if (!IsFolder(ParentOf(path))) return dirNFErr;
    // A symbolic link to a file not there yet names the file to make, where the link leads; the
    // link stays, and the companion stays beside the name the file is known by.
    std::string made = path;
    struct stat link{};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && !Exists(path)) {
        made = files::detail::FollowLinks(path);
        if (!IsFolder(ParentOf(made))) return dirNFErr;
    }
    // O_EXCL checks and creates in one step, so an existing file is never taken over. It also
    // refuses a symbolic link as the last part of the path, which is why the link was followed
    // beforehand.
    int fd = ::open(made.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return ErrnoToOSErr(errno);
    ::close(fd);
    // A companion left from an earlier file of that name belongs to no one now.
    std::string companion = files::CompanionPath(path);
    ::unlink(companion.c_str());
    if (creator || fileType) {
        appledouble::Companion c;
        FInfo info;
        info.fdType = fileType;
        info.fdCreator = creator;
        c.SetFinderInfo(info);
        // The file was made a moment ago and is empty, so it is removed again: the caller gets
        // both file and type, or neither.
        if (OSErr err = appledouble::Write(companion, c)) {
            ::unlink(made.c_str());
            return err;
        }
    }
    return noErr;
}

OSErr FSpDirCreate(const FSSpec* spec, ScriptCode /*scriptTag*/, SInt32* createdDirID)
{
    std::string path;
    if (OSErr err = SpecPath(spec, path)) return err;
    if (pstr::Length(spec->name) == 0) return bdNamErr;
    if (!IsFolder(ParentOf(path))) return dirNFErr;
    if (::mkdir(path.c_str(), 0777) != 0) return ErrnoToOSErr(errno);
    if (createdDirID) *createdDirID = files::FolderIDForPath(path);
    return noErr;
}

// Removes the entry itself, so a symbolic link goes and what it leads to stays. A folder must be
// empty, and companions count even though ListFolder hides them.
OSErr FSpDelete(const FSSpec* spec)
{
    std::string path;
    if (OSErr err = SpecPath(spec, path)) return err;
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return fnfErr;
    if (S_ISDIR(st.st_mode)) {
        if (path == "/") return fBsyErr;
        if (::rmdir(path.c_str()) != 0) return ErrnoToOSErr(errno);
        return noErr;
    }
    // A fork open for writing would bring the file back when it commits.
    if (files::detail::IsOpen(path)) return fBsyErr;
    if (::unlink(path.c_str()) != 0) return ErrnoToOSErr(errno);
    ::unlink(files::CompanionPath(path).c_str());
    return noErr;
}

// Renames within the same folder, with the companion following the file. Open forks and the path
// table are told last, once both renames have worked.
OSErr FSpRename(const FSSpec* spec, ConstStr255Param newName)
{
    std::string path;
    if (OSErr err = SpecPath(spec, path)) return err;
    std::string name(pstr::View(newName));
    if (!ValidMacName(name) || name.size() > 63) return bdNamErr;
    if (!Exists(path)) return fnfErr;
    if (path == "/") return bdNamErr;
    std::string target = Join(ParentOf(path), files::DiskNameFromMac(name));
    if (target == path) return noErr;
    struct stat a{}, b{};
    if (::lstat(target.c_str(), &b) == 0) {
        // A change of case only, on a file system that folds case, is the same item.
        if (::lstat(path.c_str(), &a) != 0 || a.st_ino != b.st_ino || a.st_dev != b.st_dev) return dupFNErr;
    }
    // Asked before the rename, because the old path is gone afterwards.
    bool folder = IsFolder(path);
    if (::rename(path.c_str(), target.c_str()) != 0) return ErrnoToOSErr(errno);
    if (!folder) {
        std::string from = files::CompanionPath(path), to = files::CompanionPath(target);
        // If the companion can't follow, the file goes back to its old name; apart, it would lose
        // its type and resource fork.
        if (Exists(from) && ::rename(from.c_str(), to.c_str()) != 0) {
            OSErr err = ErrnoToOSErr(errno);
            ::rename(target.c_str(), path.c_str());
            return err;
        }
    }
    files::detail::NoteRenamed(path, target);
    return noErr;
}

// Swaps the contents of two files under their names. Companions belong to names and stay where
// they are, so the resource forks inside them are swapped separately.
OSErr FSpExchangeFiles(const FSSpec* source, const FSSpec* dest)
{
    std::string a, b;
    if (OSErr err = SpecPath(source, a)) return err;
    if (OSErr err = SpecPath(dest, b)) return err;
    struct stat sa{}, sb{};
    if (!StatPath(a, sa) || !StatPath(b, sb)) return fnfErr;
    if (S_ISDIR(sa.st_mode) || S_ISDIR(sb.st_mode)) return notAFileErr;
    if (a == b) return noErr;
    // An open fork is tied to its path and may commit there later, which would overwrite the
    // contents just swapped in.
    if (files::detail::IsOpen(a) || files::detail::IsOpen(b)) return fBsyErr;
    // Resource forks go with the contents; each file keeps its name and Finder info.
    appledouble::Companion ca, cb;
    bool ea = false, eb = false;
    // Both companions are read before anything moves, so a damaged one stops the exchange with
    // both files untouched.
    if (OSErr err = appledouble::Read(files::CompanionPath(a), ca, &ea)) return err;
    if (OSErr err = appledouble::Read(files::CompanionPath(b), cb, &eb)) return err;
    if (!ExchangeEntries(a, b)) return ErrnoToOSErr(errno);
    std::string forkA = ca.ResourceFork(), forkB = cb.ResourceFork();
    // Equal forks, such as two empty ones, need no new companions.
    if (forkA != forkB) {
        ca.SetResourceFork(forkB);
        cb.SetResourceFork(forkA);
        OSErr err = appledouble::Write(files::CompanionPath(a), ca);
        if (!err) err = appledouble::Write(files::CompanionPath(b), cb);
        if (err) {
            // Put the data forks back so that each file stays whole.
            ExchangeEntries(a, b);
            ca.SetResourceFork(forkA);
            if (ea) appledouble::Write(files::CompanionPath(a), ca);
            return err;
        }
    }
    return noErr;
}

// A missing or damaged companion is no error here: ReadFinderInfo falls back to the extension.
// HasFinderInfo tells whether the type was recorded.
OSErr FSpGetFInfo(const FSSpec* spec, FInfo* fndrInfo)
{
    if (!fndrInfo) return paramErr;
    std::string path;
    if (OSErr err = SpecPath(spec, path)) return err;
    struct stat st{};
    if (!StatPath(path, st)) return fnfErr;
    if (S_ISDIR(st.st_mode)) return notAFileErr;
    return ReadFinderInfo(path, *fndrInfo, nullptr, nullptr);
}

OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* fndrInfo)
{
    if (!fndrInfo) return paramErr;
    std::string path;
    if (OSErr err = SpecPath(spec, path)) return err;
    struct stat st{};
    if (!StatPath(path, st)) return fnfErr;
    if (S_ISDIR(st.st_mode)) return notAFileErr;
    appledouble::Companion c;
    std::string companion = files::CompanionPath(path);
    // Read first so that the resource fork in the companion is kept; on an error the companion is
    // not overwritten.
    if (OSErr err = appledouble::Read(companion, c)) return err;
    c.SetFinderInfo(*fndrInfo);
    return appledouble::Write(companion, c);
}

namespace files {

// A companion that can't be read counts as having nothing recorded, and a type guessed from the
// extension does not count either.
bool HasFinderInfo(const FSSpec& spec)
{
    std::string path;
    if (SpecPath(&spec, path) != noErr) return false;
    appledouble::Companion c;
    FInfo info;
    return appledouble::Read(files::CompanionPath(path), c) == noErr && c.GetFinderInfo(info);
}

OSErr RestoreFinderInfo(const FSSpec& spec, OSType creator, OSType fileType)
{
    std::string path;
    if (OSErr err = SpecPath(&spec, path)) return err;
    struct stat st{};
    if (!StatPath(path, st)) return fnfErr;
    if (S_ISDIR(st.st_mode)) return notAFileErr;
    appledouble::Companion c;
    const std::string companion = files::CompanionPath(path);
    // A damaged companion is left for its own readers to report.
    if (OSErr err = appledouble::Read(companion, c)) return err;
    FInfo info;
    // Recorded info wins, so calling this again, or with other values, changes nothing.
    if (c.GetFinderInfo(info)) return noErr;
    info = FInfo();
    info.fdType = fileType;
    info.fdCreator = creator;
    c.SetFinderInfo(info);
    return appledouble::Write(companion, c);
}

}  // namespace files

// The index selects the item: above 0 the n-th item of the folder, 0 the item that ioNamePtr
// names, below 0 the folder itself. The result is returned and also stored in ioResult, which is
// why the exits go through done.
OSErr PBGetCatInfoSync(CInfoPBPtr pb)
{
    if (!pb) return paramErr;
    HFileInfo& h = pb->hFileInfo;
    auto done = [&](OSErr err) {
        h.ioResult = err;
        return err;
    };
    std::string folder;
    if (OSErr err = FolderPath(h.ioVRefNum, h.ioDirID, folder)) return done(err);
    if (folder.empty()) return done(fnfErr);
    if (h.ioFDirIndex > 0) {
        const std::vector<std::string>* names = nullptr;
        if (OSErr err = ListFolder(folder, names)) return done(err);
        std::size_t index = static_cast<std::size_t>(h.ioFDirIndex);
        // Indexes start at 1, and fnfErr ends a walk: in a folder of three items, index 4 gives
        // it.
        if (index > names->size()) return done(fnfErr);
        // A copy, because FillCatInfo may list the item as a folder and refill the cache that
        // names points into.
        std::string disk = (*names)[index - 1];
        std::string mac = MacNameOf(folder, disk);
        return done(FillCatInfo(pb, Join(folder, disk), folder, mac));
    }
    Resolved r;
    // The empty name used for a negative index makes ResolveIn stop at the folder itself.
    std::string name = h.ioFDirIndex == 0 ? std::string(pstr::View(h.ioNamePtr)) : std::string();
    if (OSErr err = ResolveIn(folder, name, r)) return done(err);
    return done(FillCatInfo(pb, r.path, r.folder, r.macName));
}

OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef)
{
    if (!newRef) return paramErr;
    std::string path;
    if (OSErr err = SpecPath(source, path)) return err;
    if (!Exists(path)) return fnfErr;
    *newRef = FSRef();
    // The reference holds nothing but the path's ID from the table, so it has meaning only in this
    // run. Files are registered there like folders.
    newRef->hidden = static_cast<UInt32>(files::FolderIDForPath(path));
    return noErr;
}

OSErr FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize)
{
    if (!ref || !path) return paramErr;
    std::string p;
    if (!files::PathForFolderID(static_cast<SInt32>(ref->hidden), p)) return fnfErr;
    // The limit includes the closing NUL: "/a/b" needs 5 bytes. Nothing is copied when the path
    // does not fit.
    if (p.size() + 1 > maxPathSize) return pathTooLongErr;
    std::memcpy(path, p.c_str(), p.size() + 1);
    return noErr;
}

OSErr FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory)
{
    if (!path || !ref) return paramErr;
    // An empty result means the path was not absolute.
    std::string p = Normalise(reinterpret_cast<const char*>(path));
    if (p.empty()) return paramErr;
    struct stat st{};
    if (!StatPath(p, st)) return fnfErr;
    *ref = FSRef();
    ref->hidden = static_cast<UInt32>(files::FolderIDForPath(p));
    if (isDirectory) *isDirectory = S_ISDIR(st.st_mode) ? 1 : 0;
    return noErr;
}

// Each output may be null and is then skipped. The basic fields are filled whatever whichInfo asks
// for; only the Finder info and resource size depend on it, since they cost a read of the
// companion.
OSErr FSGetCatalogInfo(const FSRef* ref, UInt32 whichInfo, FSCatalogInfo* catalogInfo, HFSUniStr255* outName,
                       FSSpec* fsSpec, FSRef* parentRef)
{
    if (!ref) return paramErr;
    std::string path;
    if (!files::PathForFolderID(static_cast<SInt32>(ref->hidden), path)) return fnfErr;
    struct stat st{};
    if (!StatPath(path, st)) return fnfErr;
    std::string parent = ParentOf(path);
    if (catalogInfo) {
        *catalogInfo = FSCatalogInfo();
        catalogInfo->volume = kQMVolumeRefNum;
        catalogInfo->nodeFlags = S_ISDIR(st.st_mode) ? kFSNodeIsDirectoryMask : 0;
        catalogInfo->parentDirID = static_cast<UInt32>(parent.empty() ? fsRtParID : files::FolderIDForPath(parent));
        catalogInfo->nodeID = ref->hidden;
        if (!S_ISDIR(st.st_mode)) {
            catalogInfo->dataLogicalSize = static_cast<UInt64>(st.st_size);
            if (whichInfo & (kFSCatInfoFinderInfo | kFSCatInfoRsrcSizes)) {
                FInfo info;
                SInt64 rsrc = 0;
                ReadFinderInfo(path, info, nullptr, &rsrc);
                UInt8 raw[appledouble::kFinderInfoSize];
                appledouble::EncodeFinderInfo(info, nullptr, raw);
                // The first 16 bytes of the encoded form are the basic Finder info; the extended
                // half after them is not copied.
                std::memcpy(catalogInfo->finderInfo, raw, 16);
                catalogInfo->rsrcLogicalSize = static_cast<UInt64>(rsrc);
            }
        }
    }
    if (outName) {
        *outName = HFSUniStr255();
        std::string leaf = path == "/" ? std::string(kVolumeName) : LeafOf(path);
        // On disk ':' stands for the '/' of a Mac name, so it is turned back. The name is not cut
        // to 63 bytes as in a specification.
        for (char& c : leaf)
            if (c == ':') c = '/';
        // UTF-8 to UTF-16.
        std::size_t i = 0;
        while (i < leaf.size() && outName->length < 255) {
            UInt8 b = static_cast<UInt8>(leaf[i]);
            char32_t cp = b;
            std::size_t len = 1;
            // The lead byte gives the length and the top bits, and each following byte adds six:
            // C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
            if (b >= 0xF0) { cp = b & 0x07; len = 4; }
            else if (b >= 0xE0) { cp = b & 0x0F; len = 3; }
            else if (b >= 0xC0) { cp = b & 0x1F; len = 2; }
            for (std::size_t k = 1; k < len && i + k < leaf.size(); ++k) cp = (cp << 6) | (static_cast<UInt8>(leaf[i + k]) & 0x3F);
            i += len;
            if (cp >= 0x10000) {
                // A pair goes in whole or not at all; with 254 units used, one half would not be a
                // character.
                if (outName->length + 2 > 255) break;
                cp -= 0x10000;
                // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
                outName->unicode[outName->length++] = static_cast<UniChar>(0xD800 + (cp >> 10));
                outName->unicode[outName->length++] = static_cast<UniChar>(0xDC00 + (cp & 0x3FF));
            } else {
                outName->unicode[outName->length++] = static_cast<UniChar>(cp);
            }
        }
    }
    if (fsSpec) files::FSSpecFromPath(path, fsSpec);
    if (parentRef) {
        *parentRef = FSRef();
        // The root has no parent, so its reference stays blank.
        if (!parent.empty()) parentRef->hidden = static_cast<UInt32>(files::FolderIDForPath(parent));
    }
    return noErr;
}
