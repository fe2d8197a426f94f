#pragma once
// Dialogs the platform lays out in code (page setup, print, the scanner choice): items made from
// texts, the dialog movable and modal, centred on the main screen a third of the way down and
// kept whole on it, OK its default item and Cancel its cancel item, disposed of at the end of
// the scope.

#include <string>
#include <string_view>

#include "platform/toolbox/DialogItemList.h"
#include "platform/toolbox/Dialogs.h"

namespace dialogs {

// The rectangle of an item from its top-left corner and size.
Rect ItemBox(int top, int left, int height, int width);

// Where a built dialog of that size opens: its content's top-left corner on the screen.
Point DefaultOrigin(SInt16 width, SInt16 height);

// Items numbered from 1 in the order added.
class BuiltItems {
public:
    DialogItemIndex Add(DialogItemType type, Rect box, const std::string& utf8);
    DialogItemIndex AddShiftJIS(DialogItemType type, Rect box, std::string_view sjis);
    Handle Make() const { return mList.Make(); }

private:
    DialogItemList mList;
};

class StBuiltDialog {
public:
    StBuiltDialog(const BuiltItems& items, const std::string& utf8Title, SInt16 width, SInt16 height);
    ~StBuiltDialog();
    StBuiltDialog(const StBuiltDialog&) = delete;
    StBuiltDialog& operator=(const StBuiltDialog&) = delete;
    // Null when the dialog could not be made.
    DialogPtr get() const { return mDialog; }

    void SetValue(DialogItemIndex item, SInt16 value);
    SInt16 Value(DialogItemIndex item) const;
    // One radio button of first..last on.
    void Choose(DialogItemIndex first, DialogItemIndex last, DialogItemIndex on);
    std::string Text(DialogItemIndex item) const;  // UTF-8
    void SetText(DialogItemIndex item, const std::string& utf8);

private:
    DialogPtr mDialog = nullptr;
};

}  // namespace dialogs
