/*
 * Replaces files by building the new contents beside the target and renaming them over it, and
 * clears up after saves that were cut short. A SafeFileWriter has to be opened before it is
 * written; Commit puts the new file in place, while Abandon, also run by the destructor, drops it.
 * mFd tells whether a save is under way, and mTempPath whether the new file has a name yet. Such
 * names carry a mark of the writing process, which RemoveLeftoverSaves reads back to find files
 * whose writer has ended. The filetest settings are shared by all writers and make chosen steps
 * fail.
 */
#include "platform/files/SafeSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/files/FilesInternal.h"

namespace filetest {
namespace {
// Counted down by InjectedWriteFailure, which WriteAll and Commit call; zero or less means off.
// Set to 3, it lets two writes pass and fails the third call, then rests at 0.
SInt32 gFailAfter = 0;
std::string gFailCommitPath;
OSErr gFailCommitErr = noErr;
// Commit runs this once the new file is flushed, named and closed, while the target still has its
// old contents.
std::function<void()> gBeforeRename;
}
void FailWriteAfter(SInt32 n) { gFailAfter = n; }
bool WriteFailurePending() { return gFailAfter > 0 || !gFailCommitPath.empty(); }
void FailCommitOf(const std::string& path, OSErr err)
{
    gFailCommitPath = path;
    gFailCommitErr = err;
}
void BeforeRename(std::function<void()> hook) { gBeforeRename = std::move(hook); }
}  // namespace filetest

namespace files::detail {

bool InjectedWriteFailure()
{
    if (filetest::gFailAfter <= 0) return false;
    return --filetest::gFailAfter == 0;
}

OSErr ErrnoToOSErr(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT: return dskFulErr;
    case EACCES:
    case EPERM: return permErr;
    case EROFS: return wPrErr;
    case ENOENT: return fnfErr;
    case EEXIST: return dupFNErr;
    case ENOTDIR: return dirNFErr;
    case EBUSY:
    case ENOTEMPTY: return fBsyErr;
    case ENAMETOOLONG: return bdNamErr;
    case ENOMEM: return memFullErr;
    default: return ioErr;
    }
}

std::string FollowLinks(std::string path)
{
    // realpath resolves the links of the whole path but needs the file to exist. When it fails,
    // the loop below follows the last component by hand, so a link to a file not yet made leads to
    // where that file belongs.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        path = real;
        std::free(real);
        return path;
    }
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        char to[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), to, sizeof to - 1);
        if (n <= 0) break;
        std::string next(to, static_cast<std::size_t>(n));
        if (next.front() == '/') {
            path = next;
            continue;
        }
        const auto slash = path.rfind('/');
        // A relative target counts from the link's own folder: "/a/link" holding "b/c" gives
        // "/a/b/c", "/link" holding "b" gives "/b", and a bare "link" holding "b" gives "./b".
        path = (slash == std::string::npos ? std::string(".") : slash == 0 ? std::string() : path.substr(0, slash)) +
               "/" + next;
    }
    return path;
}

}  // namespace files::detail

namespace files {
namespace {

std::string FolderOf(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The failure a test asked for at the commit that replaces target, once.
OSErr InjectedCommitFailure(const std::string& target)
{
    if (filetest::gFailCommitPath.empty() || detail::FollowLinks(filetest::gFailCommitPath) != target) return noErr;
    filetest::gFailCommitPath.clear();
    return filetest::gFailCommitErr;
}

constexpr char kSavePrefix[] = ".qm-save-";
constexpr std::size_t kRandomDigits = 18;
constexpr std::size_t kBootDigits = 16;

// This boot of the machine, as the first hex digits of its boot id.
const std::string& BootMark()
{
    // Worked out once, as the boot id stays the same while the process runs. Dashes are skipped,
    // so the 16 digits are the id's first three groups (8 + 4 + 4); a shorter id gives an empty
    // mark.
    static const std::string mark = [] {
        std::ifstream in("/proc/sys/kernel/random/boot_id");
        std::string id, digits;
        std::getline(in, id);
        for (char c : id) {
            if (std::isxdigit(static_cast<unsigned char>(c)))
                digits += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (digits.size() == kBootDigits) return digits;
        }
        return std::string();
    }();
    return mark;
}

// The process numbers' namespace: numbers are compared only inside the same one.
std::string PidNamespaceMark()
{
    char link[64];
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    if (n <= 0) return {};
    std::string digits;
    for (ssize_t i = 0; i < n; ++i)
        if (std::isdigit(static_cast<unsigned char>(link[i]))) digits += link[i];
    return digits;
}

// When a process started, in clock ticks since the boot; -1 when there is no such process, -2
// when it cannot be told.
long long StartTimeOf(long pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // These two errors prove that the process is gone. Any other leaves the question open, and -2
    // makes IsDeadSave keep the file.
    if (fd < 0) return errno == ENOENT || errno == ESRCH ? -1 : -2;
    char buf[1024];
    ssize_t n = 0;
    do n = ::read(fd, buf, sizeof buf - 1);
    while (n < 0 && errno == EINTR);
    const int readErr = errno;
    ::close(fd);
    // A process that ended after the open reads as nothing.
    if (n <= 0) return n < 0 && readErr == ESRCH ? -1 : -2;
    const std::string stat(buf, static_cast<std::size_t>(n));
    // The process name may itself hold spaces and ")", so fields are counted from the last ")".
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -2;
    // After the name: the state is field 3, the start time field 22.
    std::size_t at = close + 1;
    // at starts on the space before field 3 and moves one space on in each of the 19 rounds,
    // ending on the space before field 22.
    for (int field = 3; field < 22; ++field) {
        at = stat.find(' ', at + 1);
        if (at == std::string::npos) return -2;
    }
    char* end = nullptr;
    const long long start = std::strtoll(stat.c_str() + at + 1, &end, 10);
    return end == stat.c_str() + at + 1 ? -2 : start;
}

// What names the process that writes a save: its number, when it started, its number space
// and the machine's boot, "PID-START-NS-BOOT"; empty where /proc cannot tell.
std::string ProcessMark()
{
    // Kept per process number, so a child made by fork builds its own mark instead of using its
    // parent's.
    static long markedPid = 0;
    static std::string mark;
    const long pid = static_cast<long>(::getpid());
    if (pid == markedPid) return mark;
    markedPid = pid;
    mark.clear();
    const long long start = StartTimeOf(pid);
    const std::string ns = PidNamespaceMark(), &boot = BootMark();
    if (start >= 0 && !ns.empty() && boot.size() == kBootDigits)
        mark = std::to_string(pid) + "-" + std::to_string(start) + "-" + ns + "-" + boot;
    return mark;
}

// A name beside the target nobody can guess in advance, carrying the mark of the process that
// writes it so that a later run can tell a leftover of a killed save; dot-named, so never taken
// for a document or a "._" companion.
std::string UnguessableNameBeside(const std::string& target)
{
    unsigned char bytes[kRandomDigits / 2];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(std::rand());
    }
    // The new file shares the target's folder because rename cannot cross file systems. The
    // target's name is cut at 100 bytes to leave room for the mark and digits within the usual
    // 255-byte limit.
    std::string name = FolderOf(target) + "/" + kSavePrefix + NameOf(target).substr(0, 100) + ".";
    const std::string mark = ProcessMark();
    if (!mark.empty()) name += mark + ".";
    char hex[3];
    for (unsigned char b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        name += hex;
    }
    return name;
}

bool IsDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

bool IsLowerHex(std::string_view s)
{
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    return !s.empty();
}

// Whether a folder entry is a save of this program whose writer is certainly gone: the name is
// ".qm-save-NAME.PID-START-NS-BOOT.RANDOM" and its process ended (another boot, or no process of
// that number and start in the same number space). Names without a mark are never taken.
bool IsDeadSave(const std::string& name)
{
    if (name.compare(0, sizeof kSavePrefix - 1, kSavePrefix) != 0) return false;
    const auto lastDot = name.rfind('.');
    if (lastDot == std::string::npos || name.size() - lastDot - 1 != kRandomDigits) return false;
    if (!IsLowerHex(std::string_view(name).substr(lastDot + 1))) return false;
    // The name is taken apart from the right, so dots in NAME do no harm:
    // ".qm-save-a.txt.12-34-56-BOOT.RANDOM" gives the mark "12-34-56-BOOT". Without a mark,
    // ".qm-save-a.txt.RANDOM" gives "txt", which fails the four-part test below. lastDot cannot be
    // the leading dot here, as the rest of the prefix is not hex.
    const auto markDot = name.rfind('.', lastDot - 1);
    if (markDot == std::string::npos || markDot < sizeof kSavePrefix - 1) return false;
    const std::string mark = name.substr(markDot + 1, lastDot - markDot - 1);
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const auto dash = mark.find('-', at);
        parts.push_back(mark.substr(at, dash == std::string::npos ? std::string::npos : dash - at));
        if (dash == std::string::npos) break;
        at = dash + 1;
    }
    // The length limits keep the later conversions in range: 9 digits fit a 32-bit long, 18 digits
    // a 64-bit long long.
    if (parts.size() != 4 || !IsDigits(parts[0]) || !IsDigits(parts[1]) || !IsDigits(parts[2]) || parts[3].size() != kBootDigits || !IsLowerHex(parts[3]) ||
        parts[0].size() > 9 || parts[1].size() > 18)
        return false;
    const std::string& boot = BootMark();
    if (boot.size() != kBootDigits) return false;
    // No process outlives the boot it started in.
    if (parts[3] != boot) return true;
    const std::string ns = PidNamespaceMark();
    if (ns.empty() || parts[2] != ns) return false;
    const long pid = std::strtol(parts[0].c_str(), nullptr, 10);
    if (pid <= 0) return false;
    const long long start = StartTimeOf(pid);
    if (start == -2) return false;
    // A live process with this number but another start time was given the number later, so the
    // writer has gone.
    return start == -1 || start != std::strtoll(parts[1].c_str(), nullptr, 10);
}

// Gives the unnamed file of fd a name, so that it can be renamed over the target.
int LinkUnnamed(int fd, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // Following the /proc link reaches the open file itself. EEXIST is answered without trying the
    // second form, which would meet the same name; Commit then picks a new one.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return errno;
}

OSErr WriteAll(int fd, SInt64 offset, const void* data, std::size_t size)
{
    if (detail::InjectedWriteFailure()) return dskFulErr;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // pwrite may take less than asked: if 4 of 10 bytes at offset 100 go out, the next round
        // sends 6 at 104.
        ssize_t n = ::pwrite(fd, p, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return detail::ErrnoToOSErr(errno);
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return noErr;
}

}  // namespace

SafeFileWriter::SafeFileWriter(std::string targetPath) : mTarget(std::move(targetPath)) {}

SafeFileWriter::~SafeFileWriter() { Abandon(); }

OSErr SafeFileWriter::Open(bool copyExisting)
{
    Abandon();
    // Resolved before FolderOf is used, so the new file is made in the folder of the real file,
    // and the rename replaces that file and not the link.
    mTarget = detail::FollowLinks(mTarget);
    // The new file has no name until it is complete, so a save that is killed half-way leaves
    // nothing behind. It is named through /proc at the commit; where there is no /proc, or the
    // file system cannot make unnamed files, it is named at once.
    static const bool canName = ::access("/proc/self/fd", F_OK) == 0;
    int fd = canName ? ::open(FolderOf(mTarget).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1;
    if (!canName) errno = EOPNOTSUPP;
    // These codes mean that unnamed files cannot be had here; a kernel that does not know
    // O_TMPFILE answers EISDIR. Others, such as EACCES or ENOSPC, are reported as they are.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int tries = 0; fd < 0 && tries < 10; ++tries) {
            std::string name = UnguessableNameBeside(mTarget);
            // O_EXCL refuses a name that is already taken, even by a link, so an existing file is
            // not opened by mistake; EEXIST leads to another name.
            fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
            if (fd >= 0) mTempPath = name;
            else if (errno != EEXIST) break;
        }
    }
    if (fd < 0) return detail::ErrnoToOSErr(errno);
    mFd = fd;
    struct stat st{};
    if (::stat(mTarget.c_str(), &st) == 0) {
        ::fchmod(mFd, st.st_mode & 07777);
        if (copyExisting) {
            int in = ::open(mTarget.c_str(), O_RDONLY | O_CLOEXEC);
            if (in < 0) {
                OSErr err = detail::ErrnoToOSErr(errno);
                Abandon();
                return err;
            }
            char buf[65536];
            SInt64 at = 0;
            for (;;) {
                ssize_t n = ::read(in, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    // The error is taken before close, which may change errno.
                    OSErr err = n < 0 ? detail::ErrnoToOSErr(errno) : OSErr(noErr);
                    ::close(in);
                    if (err) {
                        Abandon();
                        return err;
                    }
                    break;
                }
                // Copying is not a write of the caller's; no injected failure here.
                const char* p = buf;
                std::size_t left = static_cast<std::size_t>(n);
                while (left > 0) {
                    ssize_t w = ::pwrite(mFd, p, left, at);
                    if (w < 0 && errno == EINTR) continue;
                    if (w < 0) {
                        OSErr err = detail::ErrnoToOSErr(errno);
                        ::close(in);
                        Abandon();
                        return err;
                    }
                    p += w;
                    left -= static_cast<std::size_t>(w);
                    at += w;
                }
            }
        }
    } else {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0666 & ~022 = 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(mFd, 0666 & ~mask);
    }
    return noErr;
}

// The end is asked for at each call, so the data goes after whatever WriteAt or Truncate left.
OSErr SafeFileWriter::Write(const void* data, std::size_t size)
{
    SInt64 end = 0;
    if (OSErr err = Size(end)) return err;
    return WriteAt(end, data, size);
}

OSErr SafeFileWriter::WriteAt(SInt64 offset, const void* data, std::size_t size)
{
    if (mFd < 0) return fnOpnErr;
    return WriteAll(mFd, offset, data, size);
}

// Reaching the end of the file is no error: noErr comes back with done below size. After a read
// error, done counts the bytes that did arrive.
OSErr SafeFileWriter::ReadAt(SInt64 offset, void* data, std::size_t size, std::size_t& done) const
{
    done = 0;
    if (mFd < 0) return fnOpnErr;
    char* p = static_cast<char*>(data);
    while (done < size) {
        ssize_t n = ::pread(mFd, p + done, size - done, offset + static_cast<SInt64>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ioErr;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return noErr;
}

OSErr SafeFileWriter::Truncate(SInt64 length)
{
    if (mFd < 0) return fnOpnErr;
    if (::ftruncate(mFd, length) != 0) return detail::ErrnoToOSErr(errno);
    return noErr;
}

OSErr SafeFileWriter::Size(SInt64& length) const
{
    length = 0;
    if (mFd < 0) return fnOpnErr;
    struct stat st{};
    if (::fstat(mFd, &st) != 0) return ioErr;
    length = st.st_size;
    return noErr;
}

OSErr SafeFileWriter::Sync()
{
    if (mFd < 0) return fnOpnErr;
    if (::fsync(mFd) != 0) return detail::ErrnoToOSErr(errno);
    return noErr;
}

// Past the first test the file is closed whatever happens, so after a failure the caller must Open
// again and write everything anew.
OSErr SafeFileWriter::Commit()
{
    if (mFd < 0) return fnOpnErr;
    // The contents must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    OSErr err = Sync();
    if (!err && detail::InjectedWriteFailure()) err = dskFulErr;
    if (!err) err = InjectedCommitFailure(mTarget);
    // Skipped when Open already made a named file. It must come before the close, because an
    // unnamed file vanishes with its last descriptor.
    for (int tries = 0; !err && mTempPath.empty() && tries < 10; ++tries) {
        std::string name = UnguessableNameBeside(mTarget);
        int linkErr = LinkUnnamed(mFd, name);
        if (linkErr == 0) mTempPath = name;
        else if (linkErr != EEXIST) err = detail::ErrnoToOSErr(linkErr);
    }
    if (!err && mTempPath.empty()) err = dupFNErr;
    // Some file systems report a failed write only at close, so an error here also stops the
    // rename.
    if (::close(mFd) != 0 && !err) err = detail::ErrnoToOSErr(errno);
    mFd = -1;
    if (!err && filetest::gBeforeRename) filetest::gBeforeRename();
    if (!err && ::rename(mTempPath.c_str(), mTarget.c_str()) != 0) err = detail::ErrnoToOSErr(errno);
    if (err) {
        if (!mTempPath.empty()) ::unlink(mTempPath.c_str());
        mTempPath.clear();
        return err;
    }
    // The temporary name is gone after the rename; forgetting it keeps a later Abandon from
    // unlinking anything there.
    mTempPath.clear();
    int dir = ::open(FolderOf(mTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return noErr;
}

// May be called at any time, even twice or after Commit, since both fields are reset. Closing is
// enough to drop an unnamed file; a named one must be unlinked too.
void SafeFileWriter::Abandon()
{
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
    if (!mTempPath.empty()) ::unlink(mTempPath.c_str());
    mTempPath.clear();
}

SInt32 RemoveLeftoverSaves(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    // Paths are gathered first and removed after closedir, so the folder is not changed while it
    // is being read.
    std::vector<std::string> dead;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsDeadSave(name)) continue;
        const std::string path = folder + "/" + name;
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) continue;
        dead.push_back(path);
    }
    ::closedir(dir);
    SInt32 removed = 0;
    for (const std::string& path : dead)
        if (::unlink(path.c_str()) == 0) ++removed;
    return removed;
}

OSErr ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    SafeFileWriter w(path);
    // The early returns need no clean-up, as w's destructor abandons the save. Empty bytes write
    // nothing, and Commit then leaves an empty file.
    if (OSErr err = w.Open()) return err;
    if (OSErr err = w.WriteAt(0, bytes.data(), bytes.size())) return err;
    return w.Commit();
}

OSErr FSpReplaceDataFork(const FSSpec* spec, OSType creator, OSType fileType,
                         const std::function<OSErr(SInt16 refNum)>& write)
{
    if (!spec) return paramErr;
    bool created = false;
    OSErr err = FSpCreate(spec, creator, fileType, smSystemScript);
    // Remembered so that a failed save deletes only a file made by this call; dupFNErr means that
    // it was there before.
    if (err == noErr) created = true;
    else if (err != dupFNErr) return err;
    SInt16 ref = 0;
    err = FSpOpenDF(spec, fsWrPerm, &ref);
    if (!err) err = SetEOF(ref, 0);
    if (!err) {
        try {
            err = write(ref);
        } catch (...) {
            AbandonFork(ref);
            if (created) FSpDelete(spec);
            throw;
        }
        // An error from FSClose counts as a failed save too, so a file created above is then
        // deleted.
        if (err) AbandonFork(ref);
        else err = FSClose(ref);
    } else if (ref) {
        AbandonFork(ref);
    }
    if (err && created) FSpDelete(spec);
    // A file that came without its companion gets its type and creator back; the contents are
    // saved whether or not that can be written.
    if (!err && !created) RestoreFinderInfo(*spec, creator, fileType);
    return err;
}

}  // namespace files
