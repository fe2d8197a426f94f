#pragma once
// The resource-file format: a 256-byte header area, the resource data (each a 32-bit length and
// its bytes) and the map (type list, reference lists, names), all big-endian. Shared by the
// Resource Manager and the resource compiler.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"

namespace resfile {

// Resource attributes.
enum : UInt8 {
    resSysHeap = 64,
    resPurgeable = 32,
    resLocked = 16,
    resProtected = 8,
    resPreload = 4,
    resChanged = 2,
};

// Map attributes.
enum : UInt16 {
    mapReadOnly = 128,
    mapCompact = 64,
    mapChanged = 32,
};

struct Resource {
    ResType type = 0;
    SInt16 id = 0;
    bool hasName = false;
    std::string name;  // Shift-JIS, at most 255 bytes
    UInt8 attributes = 0;
    std::string data;
};

struct Map {
    UInt16 attributes = 0;
    std::string reserved;  // the 240 bytes after the header, kept as read
    std::vector<Resource> resources;  // grouped by type on writing, in order of first appearance
};

// An empty fork gives eofErr; anything inconsistent mapReadErr.
OSErr Parse(std::string_view fork, Map& out);
// mFulErr when the map or the data outgrow what the format's offsets can reach.
OSErr Serialize(const Map& map, std::string& out);

}  // namespace resfile
