#include "platform/scan/SourceChooser.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/qd/QuickDraw.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/DialogItemList.h"
#include "platform/toolbox/Dialogs.h"

namespace twain {

namespace {

struct Item {
    DialogItemType type;
    Rect box;
    std::string sjis;
};

Handle ItemList(const std::vector<Item>& items)
{
    dialogs::DialogItemList list;
    for (const Item& it : items) list.Add(it.type, it.box, it.sjis);
    return list.Make();
}

Rect Box(int top, int left, int height, int width)
{
    return Rect{static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(top + height),
                static_cast<SInt16>(left + width)};
}

// The name a source shows: its product name (already Shift-JIS), then its maker.
std::string Label(const TW_IDENTITY& id)
{
    std::string s(reinterpret_cast<const char*>(id.ProductName + 1), std::min<int>(id.ProductName[0], 32));
    if (id.Manufacturer[0]) {
        s += " (";
        s.append(reinterpret_cast<const char*>(id.Manufacturer + 1), std::min<int>(id.Manufacturer[0], 32));
        s += ")";
    }
    return s;
}

void Choose(DialogPtr d, DialogItemIndex first, DialogItemIndex last, DialogItemIndex on)
{
    for (DialogItemIndex i = first; i <= last; ++i) {
        ControlHandle c = nullptr;
        if (GetDialogItemAsControl(d, i, &c) == noErr && c) SetControlValue(c, i == on ? 1 : 0);
    }
}

}  // namespace

int RunSourceChooser(const std::vector<TW_IDENTITY>& sources, int defaultIndex)
{
    if (sources.empty()) return -1;
    const size_t shown = std::min<size_t>(sources.size(), 10);
    const int width = 360, row = 22;
    const int buttonsTop = 40 + static_cast<int>(shown) * row + 14;
    std::vector<Item> items;
    items.push_back({ctrlItem | btnCtrl, Box(buttonsTop, width - 90, 20, 76), cp932::FromUTF8("選択")});
    items.push_back({ctrlItem | btnCtrl, Box(buttonsTop, width - 186, 20, 86), cp932::FromUTF8("キャンセル")});
    items.push_back({statText | itemDisable, Box(12, 16, 18, 300), cp932::FromUTF8("スキャナ")});
    const DialogItemIndex first = static_cast<DialogItemIndex>(items.size() + 1);
    for (size_t i = 0; i < shown; ++i)
        items.push_back({ctrlItem | radCtrl, Box(36 + static_cast<int>(i) * row, 32, 18, width - 48), Label(sources[i])});
    const DialogItemIndex last = static_cast<DialogItemIndex>(first + shown - 1);

    const Rect screen = GetMainScreenBounds();
    const int height = buttonsTop + 34;
    const SInt16 left = static_cast<SInt16>((screen.left + screen.right - width) / 2);
    const SInt16 top = static_cast<SInt16>(std::max<int>(screen.top + 40, (screen.top + screen.bottom - height) / 3));
    const Rect bounds{top, left, static_cast<SInt16>(top + height), static_cast<SInt16>(left + width)};
    Handle list = ItemList(items);
    if (list == nullptr) return -1;
    DialogPtr d = NewDialog(nullptr, &bounds, nullptr, true, movableDBoxProc, kFirstWindowOfClass, false, 0, list);
    if (d == nullptr) return -1;
    SetDialogDefaultItem(d, ok);
    SetDialogCancelItem(d, cancel);
    DialogItemIndex chosen = static_cast<DialogItemIndex>(
        first + std::clamp<int>(defaultIndex, 0, static_cast<int>(shown) - 1));
    Choose(d, first, last, chosen);
    int result = -1;
    for (;;) {
        DialogItemIndex hit = 0;
        ModalDialog(nullptr, &hit);
        if (hit == cancel) break;
        if (hit == ok) {
            result = chosen - first;
            break;
        }
        if (hit >= first && hit <= last) Choose(d, first, last, chosen = hit);
    }
    DisposeDialog(d);
    return result;
}

}  // namespace twain
