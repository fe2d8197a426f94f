#pragma once
// The theme look of frozen table rows, apart so that table code need not see the theme's
// declarations next to the text traits'.

#include "platform/qd/QDTypes.h"

namespace tableheader {

// A list-header button filling the rectangle.
void DrawHeaderButton(const Rect& inRect, bool inActive);
// The colour of header text.
RGBColor HeaderTextColor(bool inActive);

}  // namespace tableheader
