#pragma once
// The Menu Manager: menus from 'MENU' resources (or built in code), the menu bar along the top of
// the screen, MenuSelect and pop-up menus tracked with the mouse, MenuKey for Command (Ctrl)
// shortcuts, enabling, marks, styles and command IDs, and hiding and showing the menu bar.
//
// 'MENU' resource layout (big-endian): SInt16 menu ID, SInt16 width (0), SInt16 height (0),
// SInt16 definition ID (0), SInt16 filler, UInt32 enable flags (bit 0 the menu, bit n item n),
// Pascal-string title, then per item a Pascal-string text (Shift-JIS; "-" alone is a separator),
// UInt8 icon, UInt8 key equivalent, UInt8 mark, UInt8 style; a zero byte ends the list.
// 'xmnu' of the same ID, when there is one: UInt16 count, then per entry UInt16 item number,
// UInt8 modifiers (kMenuShiftModifier ...), UInt8 0; entries for items the menu lacks are ignored.
// 'MBAR': SInt16 count, then that many SInt16 menu IDs.

#include "platform/core/MacTypes.h"
#include "platform/qd/QDTypes.h"
#include "platform/toolbox/Events.h"

struct OpaqueMenuRef;
using MenuRef = OpaqueMenuRef*;
using MenuHandle = OpaqueMenuRef*;
using MenuID = SInt16;
using MenuItemIndex = UInt16;
using MenuCommand = UInt32;
using MenuBarHandle = Handle;

enum : UInt8 { noMark = 0, checkMark = 0x12, diamondMark = 0x13 };
enum : SInt16 { hMenuCmd = 0x1B, kInsertHierarchicalMenu = -1 };

MenuHandle NewMenu(MenuID menuID, ConstStr255Param menuTitle);
// A menu from its 'MENU' resource; null when missing or malformed.
MenuHandle GetMenu(SInt16 resourceID);
void DisposeMenu(MenuHandle menu);
MenuID GetMenuID(MenuHandle menu);
void SetMenuID(MenuHandle menu, MenuID id);
void SetMenuTitle(MenuHandle menu, ConstStr255Param title);
void GetMenuTitle(MenuHandle menu, Str255 title);
void CalcMenuSize(MenuHandle menu);
SInt16 GetMenuWidth(MenuHandle menu);
SInt16 GetMenuHeight(MenuHandle menu);

// Items. AppendMenu and InsertMenuItem read the metacharacters ; ^ ! < / ( and "(-" for a
// separator; the Text forms take the text as it stands.
void AppendMenu(MenuHandle menu, ConstStr255Param data);
void InsertMenuItem(MenuHandle menu, ConstStr255Param itemString, SInt16 afterItem);
OSStatus AppendMenuItemText(MenuHandle menu, ConstStr255Param text);
OSStatus InsertMenuItemText(MenuHandle menu, ConstStr255Param text, MenuItemIndex afterItem);
void DeleteMenuItem(MenuHandle menu, SInt16 item);
UInt16 CountMenuItems(MenuHandle menu);
inline UInt16 CountMItems(MenuHandle menu) { return CountMenuItems(menu); }
void SetMenuItemText(MenuHandle menu, SInt16 item, ConstStr255Param itemString);
void GetMenuItemText(MenuHandle menu, SInt16 item, Str255 itemString);
void EnableMenuItem(MenuHandle menu, MenuItemIndex item);  // item 0: the whole menu
void DisableMenuItem(MenuHandle menu, MenuItemIndex item);
inline void EnableItem(MenuHandle m, SInt16 i) { EnableMenuItem(m, static_cast<MenuItemIndex>(i)); }
inline void DisableItem(MenuHandle m, SInt16 i) { DisableMenuItem(m, static_cast<MenuItemIndex>(i)); }
Boolean IsMenuItemEnabled(MenuHandle menu, MenuItemIndex item);
void CheckMenuItem(MenuHandle menu, SInt16 item, Boolean checked);
inline void CheckItem(MenuHandle m, SInt16 i, Boolean c) { CheckMenuItem(m, i, c); }
void SetItemMark(MenuHandle menu, SInt16 item, CharParameter markChar);
void GetItemMark(MenuHandle menu, SInt16 item, CharParameter* markChar);
void SetItemCmd(MenuHandle menu, SInt16 item, CharParameter cmdChar);
void GetItemCmd(MenuHandle menu, SInt16 item, CharParameter* cmdChar);
void SetItemStyle(MenuHandle menu, SInt16 item, StyleParameter chStyle);
void GetItemStyle(MenuHandle menu, SInt16 item, Style* chStyle);
OSStatus SetMenuItemCommandID(MenuHandle menu, SInt16 item, MenuCommand commandID);
OSStatus GetMenuItemCommandID(MenuHandle menu, SInt16 item, MenuCommand* commandID);
// The keys an item's shortcut needs besides Command; a key event chooses it only with exactly
// these held (Caps Lock aside).
enum : UInt8 {
    kMenuNoModifiers = 0,
    kMenuShiftModifier = 1 << 0,
    kMenuOptionModifier = 1 << 1,
    kMenuControlModifier = 1 << 2,  // the system key (Control is the Command key here)
};
OSStatus SetMenuItemModifiers(MenuHandle menu, SInt16 item, UInt8 modifiers);
OSStatus GetMenuItemModifiers(MenuHandle menu, SInt16 item, UInt8* modifiers);
OSStatus SetMenuItemRefCon(MenuHandle menu, SInt16 item, URefCon refCon);
OSStatus GetMenuItemRefCon(MenuHandle menu, SInt16 item, URefCon* refCon);
Boolean IsSeparatorItem(MenuHandle menu, SInt16 item);

// The menu bar.
void InsertMenu(MenuHandle menu, MenuID beforeID);  // 0: at the end; -1: a pop-up or submenu
void DeleteMenu(MenuID menuID);
MenuHandle GetMenuHandle(MenuID menuID);
inline MenuHandle GetMHandle(MenuID id) { return GetMenuHandle(id); }
void ClearMenuBar();
void DrawMenuBar();
void InvalMenuBar();
void HiliteMenu(MenuID menuID);  // 0: none
void FlashMenuBar(MenuID menuID);
// The menus an 'MBAR' resource lists, read and inserted; answers the list handle (not kept).
MenuBarHandle GetNewMBar(SInt16 menuBarID);
void SetMenuBar(MenuBarHandle list);
MenuBarHandle GetMenuBar();

void HideMenuBar();
void ShowMenuBar();
Boolean IsMenuBarVisible();
SInt16 GetMBarHeight();

// Choosing. The answers are menu ID << 16 | item, 0 for nothing.
SInt32 MenuSelect(Point startPt);
// MenuKey chooses among the items whose shortcut is Command alone.
SInt32 MenuKey(CharParameter ch);
// The item whose key and modifiers match a key-down event with Command held; 0 otherwise.
UInt32 MenuEvent(const EventRecord* inEvent);
SInt32 PopUpMenuSelect(MenuHandle menu, SInt16 top, SInt16 left, SInt16 popUpItem);

namespace menus {
// PopUpMenuSelect for a control that opens its menu: released on `anchor` (global), the menu
// stays open until the next click, which chooses the item under it or, outside the menu,
// nothing; Escape closes it too. An empty anchor behaves as PopUpMenuSelect.
SInt32 PopUpMenuSelectFrom(MenuHandle menu, SInt16 top, SInt16 left, SInt16 popUpItem, const Rect& anchor);
// The menu bar's rectangle on the screen (empty while hidden).
Rect MenuBarRect();
// Forgets every menu, for tests.
void Reset();
}  // namespace menus
