#pragma once
// Drawing an offscreen image with one colour left out: a 1-bit mask of the pixels that differ
// from a key colour (set bits opaque), and the drawing that uses it.

#include "platform/framework/LGWorld.h"
#include "platform/qd/QuickDraw.h"

class CMaskPicture {
public:
    // A new mask (the caller's) with the image's bounds moved to (0, 0). With inCheckApplicable,
    // an image that cannot hold the key colour gets an all-black mask.
    static LGWorld* MakeMaskFromColor(LGWorld& inImage, const RGBColor& inKey, bool inCheckApplicable,
                                      bool inUseTempMem);
};

// Whether the key colour survives unchanged in the image (its top-left pixel is tried and put back).
bool CanColorApply(LGWorld& inImage, const RGBColor& inKey);
// The index the current device gives the key when the table holds it exactly, else -1.
SInt32 ColorToIndex(CTabHandle inTable, const RGBColor& inKey);
// Draws the image into inDest of the current port, leaving out the pixels of the key colour.
void TransparentImage(Rect& inDest, LGWorld& inImage, const RGBColor& inKey);
