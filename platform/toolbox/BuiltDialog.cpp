/*
 * Builds a dialog from items listed in code and wraps it for one scope. Callers fill a BuiltItems
 * first, since the constructor turns it into the item list handle that NewDialog takes; later
 * calls address items by the index Add returned. Text is UTF-8 for callers and is converted to
 * CP932 Pascal strings for the toolbox, and back on reading.
 */
#include "platform/toolbox/BuiltDialog.h"

#include <algorithm>
#include <cstring>

#include "platform/qd/QuickDraw.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Windows.h"

namespace dialogs {

Rect ItemBox(int top, int left, int height, int width)
{
    return Rect{static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(top + height),
                static_cast<SInt16>(left + width)};
}

DialogItemIndex BuiltItems::Add(DialogItemType type, Rect box, const std::string& utf8)
{
    return mList.Add(type, box, cp932::FromUTF8(utf8, true));
}

DialogItemIndex BuiltItems::AddShiftJIS(DialogItemType type, Rect box, std::string_view sjis)
{
    return mList.Add(type, box, sjis);
}

Point DefaultOrigin(SInt16 width, SInt16 height)
{
    const Rect screen = GetMainScreenBounds();
    const SInt16 left = static_cast<SInt16>((screen.left + screen.right - width) / 2);
    // On a 640 by 480 screen at the origin, a 300 by 200 dialog gets left 170 and top 93; one 400
    // high would get 26, so the 40 minimum applies.
    const SInt16 top = static_cast<SInt16>(std::max<int>(screen.top + 40, (screen.top + screen.bottom - height) / 3));
    return Point{top, left};
}

StBuiltDialog::StBuiltDialog(const BuiltItems& items, const std::string& utf8Title, SInt16 width, SInt16 height)
{
    const Point origin = DefaultOrigin(width, height);
    const SInt16 left = origin.h, top = origin.v;
    const Rect bounds{top, left, static_cast<SInt16>(top + height), static_cast<SInt16>(left + width)};
    Handle list = items.Make();
    // A Str255 has one length byte and 255 text bytes, so the cut keeps both the length and the
    // copy in range.
    const std::string title = cp932::FromUTF8(utf8Title, true).substr(0, 255);
    Str255 t{};
    t[0] = static_cast<UInt8>(title.size());
    std::memcpy(t + 1, title.data(), title.size());
    if (list) mDialog = NewDialog(nullptr, &bounds, t, true, movableDBoxProc, kFirstWindowOfClass, false, 0, list);
    if (mDialog) {
        // Kept whole on a small screen.
        ConstrainWindowToScreen(GetDialogWindow(mDialog), kWindowStructureRgn, kWindowConstrainMoveRegardlessOfFit,
                                nullptr, nullptr);
        SetDialogDefaultItem(mDialog, ok);
        SetDialogCancelItem(mDialog, cancel);
    }
}

StBuiltDialog::~StBuiltDialog()
{
    if (mDialog) DisposeDialog(mDialog);
}

void StBuiltDialog::SetValue(DialogItemIndex item, SInt16 value)
{
    ControlHandle c = nullptr;
    if (GetDialogItemAsControl(mDialog, item, &c) == noErr && c) SetControlValue(c, value);
}

SInt16 StBuiltDialog::Value(DialogItemIndex item) const
{
    ControlHandle c = nullptr;
    // An item without a control reads as 0, the same as a button that is off.
    return GetDialogItemAsControl(mDialog, item, &c) == noErr && c ? GetControlValue(c) : 0;
}

void StBuiltDialog::Choose(DialogItemIndex first, DialogItemIndex last, DialogItemIndex on)
{
    // Choose(3, 5, 4) sets items 3 and 5 to 0 and item 4 to 1.
    for (DialogItemIndex i = first; i <= last; ++i) SetValue(i, i == on ? 1 : 0);
}

std::string StBuiltDialog::Text(DialogItemIndex item) const
{
    Str255 t{};
    GetDialogItemText(mDialog, item, t);
    return cp932::ToUTF8(std::string_view(reinterpret_cast<const char*>(t + 1), t[0]));
}

void StBuiltDialog::SetText(DialogItemIndex item, const std::string& utf8)
{
    const std::string sjis = cp932::FromUTF8(utf8, true).substr(0, 255);
    Str255 t{};
    t[0] = static_cast<UInt8>(sjis.size());
    std::memcpy(t + 1, sjis.data(), sjis.size());
    SetDialogItemText(mDialog, item, t);
}

}  // namespace dialogs
