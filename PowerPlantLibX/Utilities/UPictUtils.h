#pragma once
// Between pictures and offscreen images: drawing a picture into a new image and recording an
// image as a picture. The row length of a pixel map is the platform's GetPixMapRowBytes.

#include "platform/framework/LGWorld.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/Pictures.h"

class CPictInfo;

bool QDHasLongRowBytes();
// A 1-bit picture drawn narrower or lower than its frame.
bool IsShrinkMonochrome(const CPictInfo& inInfo, const Rect& inDest);
// A new image (the caller's) of *inBounds or the picture's frame, with the picture drawn into
// *inDest or the whole image. A 1-bit picture drawn smaller becomes a 32-bit image with grey levels.
LGWorld* PictToGWorld(PicHandle inPict, const Rect* inBounds = nullptr, const Rect* inDest = nullptr);
// A new picture (the caller's) holding the image's pixels at the resolution; null for no image.
PicHandle GWorldToPict(LGWorld* inImage, Fixed inHRes = 72 << 16, Fixed inVRes = 72 << 16, bool inUseBuilder = true);
