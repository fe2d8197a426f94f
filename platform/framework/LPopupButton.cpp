/*
 * Shows a menu's current item as a button and lets the user pick another from a pop-up.
 * TrackHotSpot runs the menu and hands the pick to ChooseItem, which changes the value or
 * broadcasts it again; DrawSelf shows the text of the item the value names. MenuChanged ties the
 * value range to the item count, so FinishCreateSelf loads the menu before it applies the initial
 * value.
 */
#include "platform/framework/LPopupButton.h"

#include <algorithm>

#include "platform/core/PascalString.h"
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
    if (mMenuID != 0 && mMenuH == nullptr) LoadMenu(mMenuID);
    MenuChanged();
    // The value the resource gives, now that the items are there; no message for it.
    mValue = std::clamp(mInitialValue, mMinValue, mMaxValue);
}

void LPopupButton::MenuChanged()
{
    // Five items give a range of 1 to 5, so a value of 7 becomes 5; an empty menu gives 0 to 0.
    mMinValue = CountMenuItems() == 0 ? 0 : 1;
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
    // Drawn pushed at once, because PopUpMenuSelect keeps control until the menu closes.
    if (FocusExposed()) Draw(nullptr);
    Point topLeft{frame.top, frame.left};
    LocalToPortPoint(topLeft);
    PortToGlobalPoint(topLeft);
    MenuHandle menu = GetMacMenuH();
    // PopUpMenuSelect needs the menu in the menu list, so it is inserted just for the call.
    InsertMenu(menu, kInsertHierarchicalMenu);
    const SInt32 result = PopUpMenuSelect(menu, topLeft.v, topLeft.h, static_cast<SInt16>(mValue));
    DeleteMenu(::GetMenuID(menu));
    // The low word is the item, the high word the menu ID: 0x00800003 picks item 3, and 0 means
    // nothing was chosen.
    const SInt16 chosen = static_cast<SInt16>(result & 0xFFFF);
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

