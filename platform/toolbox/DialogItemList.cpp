/*
 * Collects items and writes them as one block of big-endian list bytes, the layout that the dialog
 * code parses.
 */
#include "platform/toolbox/DialogItemList.h"

#include <cstring>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"

namespace dialogs {

DialogItemIndex DialogItemList::Add(DialogItemType type, Rect box, std::string_view sjis)
{
    mItems.push_back({type, box, std::string(sjis.substr(0, 255))});
    return static_cast<DialogItemIndex>(mItems.size());
}

Handle DialogItemList::Make() const
{
    std::string b(2, '\0');
    // The count is stored less one; an empty list wraps to 0xFFFF, which reads back as -1.
    endian::WriteBE16(&b[0], static_cast<UInt16>(mItems.size() - 1));
    for (const Item& it : mItems) {
        // Four zero bytes, eight of box, type and length; a 5-byte text pads the record to 20.
        std::string rec(14, '\0');
        auto* p = reinterpret_cast<UInt8*>(&rec[4]);
        endian::WriteBE16(p, static_cast<UInt16>(it.box.top));
        endian::WriteBE16(p + 2, static_cast<UInt16>(it.box.left));
        endian::WriteBE16(p + 4, static_cast<UInt16>(it.box.bottom));
        endian::WriteBE16(p + 6, static_cast<UInt16>(it.box.right));
        p[8] = static_cast<UInt8>(it.type);
        p[9] = static_cast<UInt8>(it.text.size());
        rec += it.text;
        if (it.text.size() & 1) rec += '\0';
        b += rec;
    }
    Handle h = NewHandle(static_cast<Size>(b.size()));
    if (h) std::memcpy(*h, b.data(), b.size());
    return h;
}

}  // namespace dialogs
