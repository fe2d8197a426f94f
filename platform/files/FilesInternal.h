#pragma once
// Shared by the File Manager's own sources only.

#include <string>

#include "platform/core/MacTypes.h"

namespace files::detail {

// Counts one write; true when an injected failure hits it.
bool InjectedWriteFailure();
// errno of a failed write or sync as an OSErr.
OSErr ErrnoToOSErr(int err);
// Where a symbolic link leads, also to a file not there yet; the path itself when it is no link.
std::string FollowLinks(std::string path);
// Lets open forks and the folder table follow a rename of a file or folder.
void NoteRenamed(const std::string& from, const std::string& to);
// Whether the file has a fork open (either kind).
bool IsOpen(const std::string& path);
// Disk names without an exact Mac form, as this run named them.
void RememberAlias(const std::string& folder, const std::string& macName, const std::string& diskName);
bool LookupAlias(const std::string& folder, const std::string& macName, std::string& diskName);
void RenamedInTable(const std::string& from, const std::string& to);

}  // namespace files::detail
