#pragma once
// AppleDouble version 2 companions ("._name"): the resource fork (entry 2) and Finder info
// (entry 9) of a file on a file system without forks, in the layout that Mac OS X writes.
// Entries this system does not use are kept as they were when a companion is rewritten.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/Files.h"

namespace appledouble {

inline constexpr UInt32 kMagic = 0x00051607;
inline constexpr UInt32 kVersion2 = 0x00020000;

enum : UInt32 {
    kDataForkEntry = 1,
    kResourceForkEntry = 2,
    kRealNameEntry = 3,
    kCommentEntry = 4,
    kFileDatesEntry = 8,
    kFinderInfoEntry = 9,
};

inline constexpr std::size_t kFinderInfoSize = 32;

struct Entry {
    UInt32 id = 0;
    std::string bytes;
};

struct Companion {
    std::string filler = std::string("Mac OS X        ", 16);
    std::vector<Entry> entries;

    Entry* Find(UInt32 id);
    const Entry* Find(UInt32 id) const;
    bool HasResourceFork() const;
    std::string ResourceFork() const;
    void SetResourceFork(std::string bytes);
    // The first 32 bytes of entry 9; false when there is none.
    bool GetFinderInfo(FInfo& info, FXInfo* extended = nullptr) const;
    void SetFinderInfo(const FInfo& info, const FXInfo* extended = nullptr);
};

// Damaged companions (bad magic, entries outside the file) answer ioErr.
OSErr Parse(std::string_view bytes, Companion& out);
// Finder info first, other entries next, the resource fork last (where it can grow).
std::string Serialize(const Companion& companion);

// Reads the companion at path; a missing file gives an empty companion and exists = false.
OSErr Read(const std::string& path, Companion& out, bool* exists = nullptr);
// Writes it safely (beside, flush, rename).
OSErr Write(const std::string& path, const Companion& companion);

void EncodeFinderInfo(const FInfo& info, const FXInfo* extended, UInt8 out[kFinderInfoSize]);
void DecodeFinderInfo(const UInt8 in[kFinderInfoSize], FInfo& info, FXInfo* extended);

}  // namespace appledouble
