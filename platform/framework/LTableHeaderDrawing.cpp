/*
 * Draws the theme's list-header look for a table's header cells and fetches the text colour that
 * goes with it; inActive picks between the two variants in each.
 */
#include "platform/framework/LTableHeaderDrawing.h"

#include "platform/framework/StSavers.h"
#include "platform/toolbox/Theme.h"

namespace tableheader {

void DrawHeaderButton(const Rect& inRect, bool inActive)
{
    ThemeButtonDrawInfo info;
    info.state = inActive ? kThemeStateActive : kThemeStateInactive;
    info.value = kThemeButtonOff;
    info.adornment = kThemeAdornmentNone;
    // Saves the port's colours and pen, which the theme drawing may change.
    StColorPenState pen;
    DrawThemeButton(&inRect, kThemeListHeaderButton, &info, nullptr, nullptr, nullptr, 0);
}

RGBColor HeaderTextColor(bool inActive)
{
    RGBColor color{};
    GetThemeTextColor(inActive ? kThemeTextColorBevelButtonActive : kThemeTextColorBevelButtonInactive, 32, true,
                      &color);
    return color;
}

}  // namespace tableheader
