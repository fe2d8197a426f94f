#pragma once
// The menu behind a pop-up: a Menu Manager menu, loaded from a 'MENU' resource or made empty.
// Callers may change it through the Menu Manager (GetMacMenuH) and then call SetMenuMinMax;
// the wrappers here do both. An item "(-" is a separator line.

#include "platform/framework/FrameworkTypes.h"
#include "platform/toolbox/Menus.h"

class LMenuController {
public:
    LMenuController() = default;
    LMenuController(const LMenuController&) = delete;
    LMenuController& operator=(const LMenuController&) = delete;
    virtual ~LMenuController();

    // Loads 'MENU' inMenuID; false (and an empty menu) when it is missing.
    Boolean LoadMenu(ResIDT inMenuID);
    MenuHandle GetMacMenuH();
    // Uses inMenuH from now on; the controller disposes of it when it owns it.
    void SetMacMenuH(MenuHandle inMenuH, Boolean inOwnsMenu = true);
    ResIDT GetMenuID() const { return mMenuID; }

    SInt16 CountMenuItems() const;
    // 1-based; after 0 inserts at the top, after CountMenuItems() appends. The text is taken
    // as it is, except that "(-" makes a separator.
    virtual void InsertMenuItem(ConstStringPtr inItemText, SInt16 inAfterItem, Boolean inEnabled = true);
    void AppendMenuItem(ConstStringPtr inItemText, Boolean inEnabled = true);
    virtual void DeleteMenuItem(SInt16 inItem);
    void DeleteAllMenuItems();
    virtual void SetMenuItemText(SInt16 inItem, ConstStringPtr inItemText);
    StringPtr GetMenuItemText(SInt16 inItem, Str255 outItemText) const;
    virtual void EnableItem(SInt16 inItem);
    virtual void DisableItem(SInt16 inItem);
    Boolean IsItemEnabled(SInt16 inItem) const;
    void SetItemMark(SInt16 inItem, UInt8 inMark);

    // The range follows the item count after the menu changed behind the controller's back.
    virtual void SetMenuMinMax() { MenuChanged(); }

protected:
    virtual void MenuChanged() {}

    ResIDT mMenuID = 0;
    MenuHandle mMenuH = nullptr;
    Boolean mOwnsMenu = false;
};
