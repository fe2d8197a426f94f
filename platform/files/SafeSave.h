#pragma once
// Saves that replace a file. Every file the program writes goes through SafeFileWriter: the new
// contents go to a new file in the same folder (unnamed while it is written, then given a name
// nobody can guess), are flushed to the disk and only then renamed over the old one, and the
// folder is flushed after. The new file takes the old one's permission bits; a symbolic link is
// followed, so what it points at is replaced (or made) and the link stays. Until Commit succeeds the old
// file stays exactly as it was, even when the program is killed; an abandoned or failed save
// leaves nothing behind.

#include <functional>
#include <string>
#include <string_view>

#include "platform/files/Files.h"

namespace files {

class SafeFileWriter {
public:
    explicit SafeFileWriter(std::string targetPath);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Creates the new file; with copyExisting it starts as a copy of the target.
    OSErr Open(bool copyExisting = false);
    OSErr Write(const void* data, std::size_t size);  // appends
    OSErr WriteAt(SInt64 offset, const void* data, std::size_t size);
    OSErr ReadAt(SInt64 offset, void* data, std::size_t size, std::size_t& done) const;
    OSErr Truncate(SInt64 length);
    OSErr Size(SInt64& length) const;
    OSErr Sync();
    // Flushes, renames over the target (which keeps its permission bits) and flushes the folder.
    OSErr Commit();
    void Abandon();

    bool IsOpen() const { return mFd >= 0; }
    const std::string& TargetPath() const { return mTarget; }
    void SetTargetPath(std::string path) { mTarget = std::move(path); }

private:
    std::string mTarget;
    std::string mTempPath;
    int mFd = -1;
};

// Replaces the file at path with the given bytes (creating it when missing).
OSErr ReplaceFileContents(const std::string& path, std::string_view bytes);

// Replaces the data fork of a file with what `write` puts into the fork whose refNum it is given
// (an empty fork to start with). The file is created with creator and type when missing and
// deleted again when the save fails; an existing file without recorded ones gets them; the old contents survive any failure of `write` (an error
// answered or an exception thrown).
OSErr FSpReplaceDataFork(const FSSpec* spec, OSType creator, OSType fileType,
                         const std::function<OSErr(SInt16 refNum)>& write);

// Removes the files that saves of this program left in the folder when they were killed between
// naming the new file and renaming it over the old one: only regular files of the user whose
// name carries the mark of a process that has ended. Answers how many were removed.
SInt32 RemoveLeftoverSaves(const std::string& folder);

// Closes a fork and drops every change made through it since it was opened.
OSErr AbandonFork(SInt16 refNum);

}  // namespace files
