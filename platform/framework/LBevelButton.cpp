/*
 * Runs a button in one of two ways, depending on whether a menu handle is present. Without a menu,
 * a click goes through the base class's tracking and HotSpotResult acts by behaviour. With a menu,
 * TrackHotSpot pops it up and ChooseItem turns the choice into the value. The value, its range and
 * the check marks in the menu have to agree, so code that changes one of them brings the others
 * into line.
 */
#include "platform/framework/LBevelButton.h"

#include <algorithm>

#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

namespace {
constexpr UInt8 kCheckMark = 0x12;
constexpr SInt16 kArrowRoom = 14;  // at the right of a menu button, for its arrow
}  // namespace

LBevelButton::LBevelButton(LStream* inStream) : LControlPane(inStream)
{
    ResIDT menuID = 0;
    *inStream >> mBevelSize >> mBehavior >> mGraphicType >> mGraphicID >> menuID;
    mMenuID = menuID;
    // Toggle and sticky buttons use 1 as their down value, so the range has to reach it.
    if (mBehavior != behavior_Push && mMaxValue < 1) mMaxValue = 1;
}

void LBevelButton::FinishCreateSelf()
{
    if (mMenuID != 0 && mMenuH == nullptr) LoadMenu(mMenuID);
    if (HasMenu()) {
        MenuChanged();
        // The item the resource gives, now that the items are there; no message for it.
        mValue = std::clamp(mInitialValue, mMinValue, mMaxValue);
        markCurrent();
    }
}

void LBevelButton::MenuChanged()
{
    if (!HasMenu()) return;
    // The range follows the menu, with 0 for no current item. If item 5 is current and the menu
    // shrinks to 3 items, the value becomes 3.
    mMinValue = 0;
    mMaxValue = CountMenuItems();
    mValue = std::clamp(mValue, mMinValue, mMaxValue);
    markCurrent();
    Refresh();
}

// Clears the mark of each item but the current one. Items count from 1, so a value of 0 leaves the
// whole menu unmarked.
void LBevelButton::markCurrent()
{
    // Straight to the Menu Manager: the controller's wrapper would call MenuChanged again.
    for (SInt16 i = 1; i <= CountMenuItems(); ++i) ::SetItemMark(mMenuH, i, i == mValue ? kCheckMark : 0);
}

void LBevelButton::SetValue(SInt32 inValue)
{
    LControlPane::SetValue(inValue);
    // The marks are made from mValue, so they come after the base class has set it.
    if (HasMenu()) markCurrent();
}

void LBevelButton::SetCurrentMenuItem(SInt16 inItem)
{
    if (!HasMenu()) return;
    // Written straight to mValue rather than through SetValue, which keeps this change silent.
    mValue = std::clamp<SInt32>(inItem, mMinValue, mMaxValue);
    markCurrent();
    Refresh();
}

void LBevelButton::ChooseItem(SInt16 inItem)
{
    // Titles of disabled items and numbers outside the menu are ignored, so 0 cannot be chosen
    // here to clear the current item.
    if (!HasMenu() || inItem < 1 || inItem > CountMenuItems() || !IsItemEnabled(inItem)) return;
    if (inItem == mValue) BroadcastValueMessage();  // the same item again still tells
    else SetValue(inItem);
}

Boolean LBevelButton::TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16 inModifiers)
{
    if (!HasMenu()) return LControlPane::TrackHotSpot(inHotSpot, inPoint, inModifiers);
    Rect frame;
    CalcLocalFrameRect(frame);
    mPushed = true;
    // Drawn at once, since the menu call below holds control until the mouse is done and the
    // button should look pressed meanwhile.
    if (FocusExposed()) Draw(nullptr);
    Point bottomLeft{frame.bottom, frame.left};
    LocalToPortPoint(bottomLeft);
    PortToGlobalPoint(bottomLeft);
    Point topLeft{frame.top, frame.left};
    LocalToPortPoint(topLeft);
    PortToGlobalPoint(topLeft);
    // The button's frame in global coordinates, as top, left, bottom, right. A frame 20 high and
    // 80 wide with its corner at v 100, h 50 gives 100, 50, 120, 130, and the menu starts at v
    // 121.
    const Rect anchor{topLeft.v, topLeft.h, bottomLeft.v,
                      static_cast<SInt16>(topLeft.h + frame.right - frame.left)};
    MenuHandle menu = GetMacMenuH();
    // The Menu Manager tracks a pop-up menu only while it is in the menu list, so it is inserted
    // for the call and taken out again afterwards.
    InsertMenu(menu, kInsertHierarchicalMenu);
    // The menu drops below the button, its first item at the button's bottom-left corner.
    const SInt32 result = menus::PopUpMenuSelectFrom(menu, static_cast<SInt16>(bottomLeft.v + 1), bottomLeft.h, 1, anchor);
    DeleteMenu(::GetMenuID(menu));
    // The low word is the item number and the high word the menu ID: 0x00800003 means item 3. An
    // item of 0 means that nothing was chosen.
    const SInt16 chosen = static_cast<SInt16>(result & 0xFFFF);
    mPushed = false;
    Refresh();
    if (chosen > 0) ChooseItem(chosen);
    return false;  // the choice has been told
}

void LBevelButton::HotSpotResult(SInt16)
{
    switch (mBehavior) {
    case behavior_Toggle: SetValue(mValue == 0 ? 1 : 0); break;
    case behavior_Sticky:
        // Once down, the button stays down, and a further click neither changes the value nor
        // sends a message from here.
        if (mValue == 0) SetValue(1);
        break;
    default: BroadcastValueMessage(); break;
    }
}

void LBevelButton::SimulateHotSpotClick(SInt16 inHotSpot)
{
    // A menu button has nothing to do without its menu.
    if (!HasMenu()) LControlPane::SimulateHotSpotClick(inHotSpot);
}

void LBevelButton::DrawSelf()
{
    StTextState saveText;
    StColorPenState savePen;
    ApplyTextTraits();
    Rect frame;
    CalcLocalFrameRect(frame);
    // A menu button looks down only while its menu is open; its value is an item number, not an on
    // state.
    ucontrol::DrawBevel(frame, CurrentLook(), HasMenu() ? mPushed : mValue != 0);
    RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    Rect titleBox = frame;
    if (HasMenu()) {
        titleBox.right = static_cast<SInt16>(titleBox.right - kArrowRoom);
        // A small downward arrow says that a menu opens.
        const SInt16 cx = static_cast<SInt16>(frame.right - kArrowRoom / 2 - 1);
        const SInt16 cy = static_cast<SInt16>((frame.top + frame.bottom) / 2 - 2);
        if (!IsEnabled()) {
            const RGBColor grey{0x9090, 0x9090, 0x9090};
            RGBForeColor(&grey);
        }
        // Four rows, each a pixel shorter at both ends: from cx - 3 to cx + 3 at the top down to
        // the single point cx.
        for (SInt16 i = 0; i < 4; ++i) {
            MoveTo(static_cast<SInt16>(cx - 3 + i), static_cast<SInt16>(cy + i));
            LineTo(static_cast<SInt16>(cx + 3 - i), static_cast<SInt16>(cy + i));
        }
        RGBForeColor(&black);
    }
    ucontrol::DrawTitle(titleBox, mTitle, teCenter, !IsEnabled());
}
