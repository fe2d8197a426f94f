#pragma once
// A dialog's item list ('DITL' bytes) made in memory, for dialogs the platform lays out itself.

#include <string>
#include <string_view>
#include <vector>

#include "platform/toolbox/Dialogs.h"

namespace dialogs {

class DialogItemList {
public:
    // Items are numbered from 1 in the order added; text is Shift-JIS, cut to 255 bytes.
    DialogItemIndex Add(DialogItemType type, Rect box, std::string_view sjis);
    // A new handle holding the list (null when memory is short).
    Handle Make() const;
    bool empty() const { return mItems.empty(); }

private:
    struct Item {
        DialogItemType type;
        Rect box;
        std::string text;
    };
    std::vector<Item> mItems;
};

}  // namespace dialogs
