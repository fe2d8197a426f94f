/*
 * Wraps one Menu Manager menu, which is made on first need or supplied from outside. Edits check
 * the item number, call the toolbox and then MenuChanged, the hook through which a subclass can
 * follow them. mOwnsMenu decides whether the menu is disposed of when it is replaced or the
 * controller dies.
 */
#include "platform/framework/LMenuController.h"

#include <algorithm>
#include <string_view>

#include "platform/core/PascalString.h"

namespace {
// Menus made in code get IDs of their own, above the program's resource IDs.
MenuID NextMenuID()
{
    static MenuID next = 30000;
    return next < 32000 ? next++ : next;
}
}  // namespace

LMenuController::~LMenuController()
{
    if (mMenuH && mOwnsMenu) DisposeMenu(mMenuH);
}

Boolean LMenuController::LoadMenu(ResIDT inMenuID)
{
    mMenuID = inMenuID;
    MenuHandle menu = ::GetMenu(inMenuID);
    if (menu == nullptr) return false;
    SetMacMenuH(menu, true);
    return true;
}

MenuHandle LMenuController::GetMacMenuH()
{
    // An empty menu is made only when someone asks for it, so mMenuH can still be null in the
    // other methods.
    if (mMenuH == nullptr) {
        const unsigned char empty[1] = {0};
        mMenuH = NewMenu(NextMenuID(), empty);
        mOwnsMenu = true;
    }
    return mMenuH;
}

void LMenuController::SetMacMenuH(MenuHandle inMenuH, Boolean inOwnsMenu)
{
    // Setting the same menu again changes only who owns it; going on would dispose of the menu
    // being set.
    if (inMenuH == mMenuH) {
        mOwnsMenu = inOwnsMenu;
        return;
    }
    if (mMenuH && mOwnsMenu) DisposeMenu(mMenuH);
    mMenuH = inMenuH;
    mOwnsMenu = inOwnsMenu;
    MenuChanged();
}

SInt16 LMenuController::CountMenuItems() const
{
    return mMenuH ? static_cast<SInt16>(::CountMenuItems(mMenuH)) : 0;
}

void LMenuController::InsertMenuItem(ConstStringPtr inItemText, SInt16 inAfterItem, Boolean inEnabled)
{
    MenuHandle menu = GetMacMenuH();
    // Out-of-range positions are pulled in: with 3 items, 9 becomes 3 and appends, and -1 becomes
    // 0 and inserts at the top. GetMacMenuH has to come first so that there is a menu to count.
    const SInt16 after = std::clamp<SInt16>(inAfterItem, 0, CountMenuItems());
    const std::string_view text = pstr::View(inItemText);
    // Only the start is compared, so any text after "(-" is dropped.
    if (text.rfind("(-", 0) == 0) {
        const unsigned char separator[3] = {2, '(', '-'};
        ::InsertMenuItem(menu, separator, after);
    } else {
        ::InsertMenuItemText(menu, inItemText, static_cast<MenuItemIndex>(after));
        // The new item sits one below the item it was inserted after.
        if (!inEnabled) ::DisableMenuItem(menu, static_cast<MenuItemIndex>(after + 1));
    }
    MenuChanged();
}

void LMenuController::AppendMenuItem(ConstStringPtr inItemText, Boolean inEnabled)
{
    InsertMenuItem(inItemText, CountMenuItems(), inEnabled);
}

void LMenuController::DeleteMenuItem(SInt16 inItem)
{
    // A controller without a menu counts 0 items, so this test also keeps a null mMenuH from the
    // toolbox call.
    if (inItem < 1 || inItem > CountMenuItems()) return;
    ::DeleteMenuItem(mMenuH, inItem);
    MenuChanged();
}

void LMenuController::DeleteAllMenuItems()
{
    while (CountMenuItems() > 0) ::DeleteMenuItem(mMenuH, CountMenuItems());
    // Told once for the whole run of deletions, and also when there was nothing to delete.
    MenuChanged();
}

void LMenuController::SetMenuItemText(SInt16 inItem, ConstStringPtr inItemText)
{
    if (inItem < 1 || inItem > CountMenuItems()) return;
    ::SetMenuItemText(mMenuH, inItem, inItemText);
    MenuChanged();
}

StringPtr LMenuController::GetMenuItemText(SInt16 inItem, Str255 outItemText) const
{
    // An item out of range yields an empty string.
    outItemText[0] = 0;
    if (inItem >= 1 && inItem <= CountMenuItems()) ::GetMenuItemText(mMenuH, inItem, outItemText);
    return outItemText;
}

void LMenuController::EnableItem(SInt16 inItem)
{
    if (inItem < 1 || inItem > CountMenuItems()) return;
    ::EnableMenuItem(mMenuH, static_cast<MenuItemIndex>(inItem));
    MenuChanged();
}

void LMenuController::DisableItem(SInt16 inItem)
{
    if (inItem < 1 || inItem > CountMenuItems()) return;
    ::DisableMenuItem(mMenuH, static_cast<MenuItemIndex>(inItem));
    MenuChanged();
}

Boolean LMenuController::IsItemEnabled(SInt16 inItem) const
{
    if (inItem < 1 || inItem > CountMenuItems()) return false;
    // A separator counts as disabled, whatever the Menu Manager says of it.
    return ::IsMenuItemEnabled(mMenuH, static_cast<MenuItemIndex>(inItem)) && !IsSeparatorItem(mMenuH, inItem);
}

void LMenuController::SetItemMark(SInt16 inItem, UInt8 inMark)
{
    if (inItem < 1 || inItem > CountMenuItems()) return;
    ::SetItemMark(mMenuH, inItem, inMark);
    MenuChanged();
}
