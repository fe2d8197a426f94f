#pragma once
// The layout of a view resource ('PPob'): a header, then tagged records, all big-endian.
// docs/view-resources.md describes it with every class's data.

#include <vector>

#include "platform/core/MacTypes.h"
#include "platform/framework/FrameworkTypes.h"

namespace vres {

inline constexpr UInt32 kMagic = 'VRES';
inline constexpr UInt16 kVersion = 1;

enum Tag : UInt32 {
    tag_Object = 'OBJ ',        // UInt32 class ID, UInt32 data length, the data
    tag_BeginSubs = 'BEG ',     // the objects up to the matching tag_EndSubs belong to the last object
    tag_EndSubs = 'END ',
    tag_UserClass = 'USER',     // UInt32 class ID: build the next object as this class if registered
    tag_Stop = 'STOP',          // end of the resource
};

inline constexpr int kMaxDepth = 32;

// One object record and the records nested inside it, as read and checked from the bytes.
struct ObjectRecord {
    ClassIDT classID = 0;
    ClassIDT userClassID = 0;  // 0 when none
    const UInt8* data = nullptr;
    UInt32 dataLength = 0;
    std::vector<ObjectRecord> subObjects;
};

// Parses and checks a whole view resource before anything is built; throws LException
// err_BadViewData when the structure is damaged (lengths, tags, nesting, missing end).
std::vector<ObjectRecord> ParseViewResource(const UInt8* inBytes, UInt32 inLength);

}  // namespace vres
