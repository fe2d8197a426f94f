#pragma once
// The items of a pop-up's menu. Until the Menu Manager takes menus of its own this keeps them
// here: texts (Shift-JIS), enabled flags and marks; an item whose text starts with "(-" (or is
// "-") is a separator line.

#include <string>
#include <vector>

#include "platform/framework/FrameworkTypes.h"

struct SPopupItem {
    std::string text;  // Shift-JIS bytes
    Boolean enabled = true;
    UInt8 mark = 0;
    Boolean IsSeparator() const { return text == "-" || text.rfind("(-", 0) == 0; }
};

class LMenuController {
public:
    LMenuController() = default;
    virtual ~LMenuController() = default;

    // Reads a 'MENU' resource (standard layout); false when missing or damaged.
    Boolean LoadMenu(ResIDT inMenuID);
    ResIDT GetMenuID() const { return mMenuID; }

    SInt16 CountMenuItems() const { return static_cast<SInt16>(mItems.size()); }
    // 1-based; after 0 inserts at the top, after CountMenuItems() appends.
    virtual void InsertMenuItem(ConstStringPtr inItemText, SInt16 inAfterItem, Boolean inEnabled = true);
    virtual void AppendMenuItem(ConstStringPtr inItemText, Boolean inEnabled = true);
    virtual void DeleteMenuItem(SInt16 inItem);
    virtual void DeleteAllMenuItems();
    virtual void SetMenuItemText(SInt16 inItem, ConstStringPtr inItemText);
    StringPtr GetMenuItemText(SInt16 inItem, Str255 outItemText) const;
    virtual void EnableItem(SInt16 inItem);
    virtual void DisableItem(SInt16 inItem);
    Boolean IsItemEnabled(SInt16 inItem) const;
    void SetItemMark(SInt16 inItem, UInt8 inMark);
    const std::vector<SPopupItem>& GetItems() const { return mItems; }

protected:
    // Called after every change of the items.
    virtual void MenuChanged() {}
    const SPopupItem* Item(SInt16 inItem) const;

    ResIDT mMenuID = 0;
    std::vector<SPopupItem> mItems;
};
