/*
 * Loads a picture by its ID from the 'PICT' resources.
 */
#include "platform/qd/Pictures.h"
#include "platform/resources/Resources.h"

PicHandle GetPicture(SInt16 pictureID) { return reinterpret_cast<PicHandle>(GetResource('PICT', pictureID)); }
