#include "platform/files/SafeSave.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/files/FileSystem.h"
#include "platform/files/FilesInternal.h"

namespace filetest {
namespace {
SInt32 gFailAfter = 0;
std::string gFailCommitPath;
OSErr gFailCommitErr = noErr;
}
void FailWriteAfter(SInt32 n) { gFailAfter = n; }
bool WriteFailurePending() { return gFailAfter > 0 || !gFailCommitPath.empty(); }
void FailCommitOf(const std::string& path, OSErr err)
{
    gFailCommitPath = path;
    gFailCommitErr = err;
}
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

// Replace what a symbolic link points at, not the link, even when that is not there yet.
std::string FollowLinks(std::string path)
{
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
        path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
    }
    return path;
}

// The failure a test asked for at the commit that replaces target, once.
OSErr InjectedCommitFailure(const std::string& target)
{
    if (filetest::gFailCommitPath.empty() || FollowLinks(filetest::gFailCommitPath) != target) return noErr;
    filetest::gFailCommitPath.clear();
    return filetest::gFailCommitErr;
}

// A name beside the target nobody can guess in advance; dot-named, so never taken for a
// document or a "._" companion.
std::string UnguessableNameBeside(const std::string& target)
{
    unsigned char bytes[9];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(std::rand());
    }
    std::string name = FolderOf(target) + "/.qm-save-" + NameOf(target).substr(0, 100) + ".";
    char hex[3];
    for (unsigned char b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        name += hex;
    }
    return name;
}

// Gives the unnamed file of fd a name, so that it can be renamed over the target.
int LinkUnnamed(int fd, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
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
    mTarget = FollowLinks(mTarget);
    // The new file has no name until it is complete, so a save that is killed half-way leaves
    // nothing behind. It is named through /proc at the commit; where there is no /proc, or the
    // file system cannot make unnamed files, it is named at once.
    static const bool canName = ::access("/proc/self/fd", F_OK) == 0;
    int fd = canName ? ::open(FolderOf(mTarget).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1;
    if (!canName) errno = EOPNOTSUPP;
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int tries = 0; fd < 0 && tries < 10; ++tries) {
            std::string name = UnguessableNameBeside(mTarget);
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
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(mFd, 0666 & ~mask);
    }
    return noErr;
}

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

OSErr SafeFileWriter::Commit()
{
    if (mFd < 0) return fnOpnErr;
    OSErr err = Sync();
    if (!err && detail::InjectedWriteFailure()) err = dskFulErr;
    if (!err) err = InjectedCommitFailure(mTarget);
    for (int tries = 0; !err && mTempPath.empty() && tries < 10; ++tries) {
        std::string name = UnguessableNameBeside(mTarget);
        int linkErr = LinkUnnamed(mFd, name);
        if (linkErr == 0) mTempPath = name;
        else if (linkErr != EEXIST) err = detail::ErrnoToOSErr(linkErr);
    }
    if (!err && mTempPath.empty()) err = dupFNErr;
    if (::close(mFd) != 0 && !err) err = detail::ErrnoToOSErr(errno);
    mFd = -1;
    if (!err && ::rename(mTempPath.c_str(), mTarget.c_str()) != 0) err = detail::ErrnoToOSErr(errno);
    if (err) {
        if (!mTempPath.empty()) ::unlink(mTempPath.c_str());
        mTempPath.clear();
        return err;
    }
    mTempPath.clear();
    int dir = ::open(FolderOf(mTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return noErr;
}

void SafeFileWriter::Abandon()
{
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
    if (!mTempPath.empty()) ::unlink(mTempPath.c_str());
    mTempPath.clear();
}

OSErr ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    SafeFileWriter w(path);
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
        if (err) AbandonFork(ref);
        else err = FSClose(ref);
    } else if (ref) {
        AbandonFork(ref);
    }
    if (err && created) FSpDelete(spec);
    return err;
}

}  // namespace files
