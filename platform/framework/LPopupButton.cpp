#include "platform/framework/LPopupButton.h"

#include <algorithm>

#include "platform/core/PascalString.h"
#include "platform/framework/LGWorld.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

LPopupButton::LPopupButton(LStream* inStream) : LControlPane(inStream)
{
    ResIDT menuID = 0;
    *inStream >> menuID >> mTitleWidth;
    mMenuID = menuID;
}

LPopupButton::LPopupButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ResIDT inMenuID, SInt16 inTitleWidth)
    : LControlPane(inPaneInfo, inValueMessage, 1, 1, 0, 0, nullptr), mTitleWidth(inTitleWidth)
{
    mMenuID = inMenuID;
    if (inMenuID != 0) LoadMenu(inMenuID);
}

void LPopupButton::FinishCreateSelf()
{
    if (mMenuID != 0 && mItems.empty()) LoadMenu(mMenuID);
    MenuChanged();
    // The value the resource gives, now that the items are there; no message for it.
    mValue = std::clamp(mInitialValue, mMinValue, mMaxValue);
}

void LPopupButton::MenuChanged()
{
    mMinValue = mItems.empty() ? 0 : 1;
    mMaxValue = CountMenuItems();
    mValue = std::clamp(mValue, mMinValue, mMaxValue);
    Refresh();
}

void LPopupButton::ChooseItem(SInt16 inItem)
{
    if (!IsItemEnabled(inItem)) return;
    if (inItem == mValue) BroadcastValueMessage();  // choosing the same item still tells
    else SetValue(inItem);
}

Boolean LPopupButton::TrackHotSpot(SInt16, Point, SInt16)
{
    Rect frame;
    CalcLocalFrameRect(frame);
    frame.left = static_cast<SInt16>(frame.left + mTitleWidth);
    mPushed = true;
    if (FocusExposed()) Draw(nullptr);
    FocusDraw();
    const SInt16 chosen = framework::TrackPopupItems(mItems, frame, static_cast<SInt16>(mValue), mTextTraitsID);
    mPushed = false;
    Refresh();
    if (chosen > 0) ChooseItem(chosen);
    return chosen > 0;
}

void LPopupButton::DrawSelf()
{
    StTextState saveText;
    StColorPenState savePen;
    ApplyTextTraits();
    Rect frame;
    CalcLocalFrameRect(frame);
    Str255 itemText{};
    GetMenuItemText(static_cast<SInt16>(mValue), itemText);
    ucontrol::DrawPopup(frame, mTitle, mTitleWidth, itemText, CurrentLook());
}

LStdPopupMenu::LStdPopupMenu(LStream* inStream) : LPopupButton(inStream) {}

namespace framework {

SInt16 TrackPopupItems(const std::vector<SPopupItem>& inItems, const Rect& inAnchor, SInt16 inCurrentItem,
                       ResIDT inTextTraitsID)
{
    if (inItems.empty()) return 0;
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port == nullptr) return 0;
    StTextState saveText;
    StColorPenState savePen;
    UTextTraits::SetPortTextTraits(inTextTraitsID);
    FontInfo info;
    GetFontInfo(&info);
    const SInt16 lineHeight = static_cast<SInt16>(info.ascent + info.descent + info.leading + 4);
    SInt16 width = static_cast<SInt16>(inAnchor.right - inAnchor.left);
    for (const SPopupItem& item : inItems)
        width = std::max<SInt16>(width, static_cast<SInt16>(qd::MeasureText(item.text.data(), static_cast<SInt32>(item.text.size())) + 30));
    // The current item sits over the button.
    const SInt16 index = static_cast<SInt16>(std::clamp<SInt16>(inCurrentItem, 1, static_cast<SInt16>(inItems.size())) - 1);
    SInt16 top = static_cast<SInt16>(inAnchor.top - index * lineHeight);
    Rect portRect;
    GetPortBounds(port, &portRect);
    top = std::max(top, portRect.top);
    Rect box{top, inAnchor.left, static_cast<SInt16>(top + lineHeight * static_cast<SInt16>(inItems.size()) + 2),
             static_cast<SInt16>(inAnchor.left + width)};

    // Keep what the list covers, to put it back afterwards.
    LGWorld saved(box, 32);
    const BitMap* portBits = GetPortBitMapForCopyBits(port);
    CopyBits(portBits, GetPortBitMapForCopyBits(saved.GetMacGWorld()), &box, &box, 0, nullptr);

    auto drawList = [&](SInt16 hilite) {
        const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF}, black{0, 0, 0}, sel{0x3333, 0x6666, 0xCCCC}, dim{0x9999, 0x9999, 0x9999};
        RGBForeColor(&white);
        PaintRect(&box);
        RGBForeColor(&black);
        FrameRect(&box);
        for (size_t i = 0; i < inItems.size(); ++i) {
            const SInt16 y = static_cast<SInt16>(box.top + 1 + static_cast<SInt16>(i) * lineHeight);
            const Rect line{y, static_cast<SInt16>(box.left + 1), static_cast<SInt16>(y + lineHeight), static_cast<SInt16>(box.right - 1)};
            const SPopupItem& item = inItems[i];
            if (item.IsSeparator()) {
                RGBForeColor(&dim);
                MoveTo(line.left, static_cast<SInt16>(y + lineHeight / 2));
                LineTo(static_cast<SInt16>(line.right - 1), static_cast<SInt16>(y + lineHeight / 2));
                continue;
            }
            const bool on = static_cast<SInt16>(i + 1) == hilite;
            if (on) {
                RGBForeColor(&sel);
                PaintRect(&line);
            }
            RGBForeColor(on ? &white : (item.enabled ? &black : &dim));
            MoveTo(static_cast<SInt16>(line.left + 16), static_cast<SInt16>(y + 2 + info.ascent));
            DrawText(item.text.data(), 0, static_cast<SInt16>(item.text.size()));
        }
    };
    auto itemAt = [&](Point pt) -> SInt16 {
        if (pt.h < box.left || pt.h >= box.right || pt.v <= box.top || pt.v >= box.bottom - 1) return 0;
        const SInt16 i = static_cast<SInt16>((pt.v - box.top - 1) / lineHeight + 1);
        if (i < 1 || i > static_cast<SInt16>(inItems.size())) return 0;
        const SPopupItem& item = inItems[static_cast<size_t>(i - 1)];
        return item.enabled && !item.IsSeparator() ? i : 0;
    };

    SInt16 hilite = 0;
    drawList(hilite);
    Point pt{};
    while (StillDown()) {
        GetMouse(&pt);
        const SInt16 now = itemAt(pt);
        if (now != hilite) {
            hilite = now;
            drawList(hilite);
        }
    }
    GetMouse(&pt);
    const SInt16 chosen = itemAt(pt);
    CopyBits(GetPortBitMapForCopyBits(saved.GetMacGWorld()), portBits, &box, &box, 0, nullptr);
    return chosen;
}

}  // namespace framework
