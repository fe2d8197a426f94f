/*
 * Runs a modal dialog that lists scanners as radio buttons and gives back the index of the picked
 * one. RunSourceChooser builds the items, opens the dialog and loops over ModalDialog, moving the
 * mark with each click on a scanner until OK or Cancel ends it. An empty list, a dialog that can't
 * be made and Cancel give -1.
 */
#include "platform/scan/SourceChooser.h"

#include <algorithm>
#include <string>

#include "platform/toolbox/BuiltDialog.h"
#include "platform/toolbox/Dialogs.h"

namespace twain {

namespace {

using dialogs::ItemBox;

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

}  // namespace

int RunSourceChooser(const std::vector<TW_IDENTITY>& sources, int defaultIndex)
{
    if (sources.empty()) return -1;
    // Ten rows at most; sources past the tenth are not offered. With three, the buttons sit at 40
    // + 3 * 22 + 14 = 120.
    const size_t shown = std::min<size_t>(sources.size(), 10);
    const int width = 360, row = 22;
    const int buttonsTop = 40 + static_cast<int>(shown) * row + 14;
    dialogs::BuiltItems items;
    // The buttons go in first because ok and cancel are item numbers 1 and 2.
    items.Add(ctrlItem | btnCtrl, ItemBox(buttonsTop, width - 90, 20, 76), "選択");
    items.Add(ctrlItem | btnCtrl, ItemBox(buttonsTop, width - 186, 20, 86), "キャンセル");
    items.Add(statText | itemDisable, ItemBox(12, 16, 18, 300), "スキャナ");
    DialogItemIndex first = 0;
    for (size_t i = 0; i < shown; ++i) {
        const DialogItemIndex item = items.AddShiftJIS(
            ctrlItem | radCtrl, ItemBox(36 + static_cast<int>(i) * row, 32, 18, width - 48), Label(sources[i]));
        if (i == 0) first = item;
    }
    const DialogItemIndex last = static_cast<DialogItemIndex>(first + shown - 1);

    dialogs::StBuiltDialog d(items, "", width, static_cast<SInt16>(buttonsTop + 34));
    if (d.get() == nullptr) return -1;
    // A default outside the shown rows is pulled to the nearest one, so a row is marked from the
    // start.
    DialogItemIndex chosen = static_cast<DialogItemIndex>(
        first + std::clamp<int>(defaultIndex, 0, static_cast<int>(shown) - 1));
    d.Choose(first, last, chosen);
    int result = -1;
    for (;;) {
        DialogItemIndex hit = 0;
        ModalDialog(nullptr, &hit);
        if (hit == cancel) break;
        if (hit == ok) {
            result = chosen - first;
            break;
        }
        if (hit >= first && hit <= last) d.Choose(first, last, chosen = hit);
    }
    return result;
}

}  // namespace twain
