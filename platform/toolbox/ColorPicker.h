#pragma once
// The colour picker: a modal dialog in which the user takes a colour from a palette of patches
// or types its red, green and blue (0 to 255); the new colour is shown beside the one it
// started from, and a click on that one goes back to it.

#include <vector>

#include "platform/core/MacTypes.h"
#include "platform/toolbox/Dialogs.h"

// True with outColor set when the user confirms; false, outColor untouched, on Cancel (also
// Escape, or the program being asked to end). `where` is the dialog's top-left corner on the
// screen, or (-1, -1) for the usual place; a null or empty prompt gives "色を選んでください".
Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor);

namespace colorpicker {

// The dialog's items, by number.
enum : DialogItemIndex {
    kPrompt = 3,
    kFirstPatch = 4,
    kPatchColumns = 12,
    kPatchRows = 4,
    kLastPatch = kFirstPatch + kPatchColumns * kPatchRows - 1,
    kRedField = kLastPatch + 2,  // each field follows its label
    kGreenField = kRedField + 2,
    kBlueField = kGreenField + 2,
    kNewSample = kBlueField + 2,
    kOldSample = kNewSample + 2,
};

// The patches, row by row: greys from white to black, then twelve hues light, full and dark.
const std::vector<RGBColor>& Palette();
// An item's rectangle in the dialog, and the item's middle on the screen when the dialog opens
// in the usual place.
Rect ItemRect(DialogItemIndex item);
Point ItemCentre(DialogItemIndex item);

}  // namespace colorpicker
