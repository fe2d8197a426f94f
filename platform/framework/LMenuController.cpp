#include "platform/framework/LMenuController.h"

#include <algorithm>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/resources/Resources.h"

Boolean LMenuController::LoadMenu(ResIDT inMenuID)
{
    mMenuID = inMenuID;
    Handle h = GetResource('MENU', inMenuID);
    if (h == nullptr) return false;
    // menu ID, width, height, definition ID, filler (2 bytes each), enable flags (4), title,
    // then items (text, icon, key, mark, style) up to a zero length byte.
    const Size size = GetHandleSize(h);
    const UInt8* p = reinterpret_cast<const UInt8*>(*h);
    std::vector<SPopupItem> items;
    bool ok = size >= 15;
    Size pos = 14;
    UInt32 enableFlags = ok ? endian::ReadBE32(p + 10) : 0;
    if (ok) {
        pos += 1 + p[14];
        ok = pos <= size;
    }
    while (ok && pos < size && p[pos] != 0) {
        const UInt8 length = p[pos];
        if (pos + 1 + length + 4 > size) {
            ok = false;
            break;
        }
        SPopupItem item;
        item.text.assign(reinterpret_cast<const char*>(p + pos + 1), length);
        item.mark = p[pos + 1 + length + 2];
        const size_t index = items.size() + 1;
        item.enabled = index >= 32 || ((enableFlags >> index) & 1) != 0;
        items.push_back(std::move(item));
        pos += 1 + length + 4;
    }
    ReleaseResource(h);
    if (!ok) return false;
    mItems = std::move(items);
    MenuChanged();
    return true;
}

const SPopupItem* LMenuController::Item(SInt16 inItem) const
{
    if (inItem < 1 || inItem > CountMenuItems()) return nullptr;
    return &mItems[static_cast<size_t>(inItem - 1)];
}

void LMenuController::InsertMenuItem(ConstStringPtr inItemText, SInt16 inAfterItem, Boolean inEnabled)
{
    SPopupItem item{std::string(pstr::View(inItemText)), inEnabled, 0};
    const SInt16 after = std::clamp<SInt16>(inAfterItem, 0, CountMenuItems());
    mItems.insert(mItems.begin() + after, std::move(item));
    MenuChanged();
}

void LMenuController::AppendMenuItem(ConstStringPtr inItemText, Boolean inEnabled)
{
    InsertMenuItem(inItemText, CountMenuItems(), inEnabled);
}

void LMenuController::DeleteMenuItem(SInt16 inItem)
{
    if (Item(inItem) == nullptr) return;
    mItems.erase(mItems.begin() + (inItem - 1));
    MenuChanged();
}

void LMenuController::DeleteAllMenuItems()
{
    mItems.clear();
    MenuChanged();
}

void LMenuController::SetMenuItemText(SInt16 inItem, ConstStringPtr inItemText)
{
    if (Item(inItem) == nullptr) return;
    mItems[static_cast<size_t>(inItem - 1)].text = std::string(pstr::View(inItemText));
    MenuChanged();
}

StringPtr LMenuController::GetMenuItemText(SInt16 inItem, Str255 outItemText) const
{
    outItemText[0] = 0;
    if (const SPopupItem* item = Item(inItem)) pstr::Assign(outItemText, item->text);
    return outItemText;
}

void LMenuController::EnableItem(SInt16 inItem)
{
    if (Item(inItem)) mItems[static_cast<size_t>(inItem - 1)].enabled = true;
    MenuChanged();
}

void LMenuController::DisableItem(SInt16 inItem)
{
    if (Item(inItem)) mItems[static_cast<size_t>(inItem - 1)].enabled = false;
    MenuChanged();
}

Boolean LMenuController::IsItemEnabled(SInt16 inItem) const
{
    const SPopupItem* item = Item(inItem);
    return item && item->enabled && !item->IsSeparator();
}

void LMenuController::SetItemMark(SInt16 inItem, UInt8 inMark)
{
    if (Item(inItem)) mItems[static_cast<size_t>(inItem - 1)].mark = inMark;
    MenuChanged();
}
