#pragma once
// The view data of a site pane (pane and view records), for tests and benchmarks that build
// sites in code.

#include <string>

#include "platform/core/Endian.h"
#include "platform/core/MacTypes.h"

namespace testing_support {

inline std::string SiteData(UInt32 inPaneID, SInt16 inWidth, SInt16 inHeight)
{
    std::string b(55, '\0');
    auto* p = reinterpret_cast<UInt8*>(b.data());
    endian::WriteBE32(p + 0, inPaneID);
    endian::WriteBE16(p + 4, static_cast<UInt16>(inWidth));
    endian::WriteBE16(p + 6, static_cast<UInt16>(inHeight));
    p[8] = 1;
    p[9] = 1;
    endian::WriteBE32(p + 26, 0xFFFFFFFF);
    endian::WriteBE32(p + 30, static_cast<UInt32>(inWidth));
    endian::WriteBE32(p + 34, static_cast<UInt32>(inHeight));
    endian::WriteBE32(p + 46, 1);
    endian::WriteBE32(p + 50, 1);
    return b;
}

}  // namespace testing_support
