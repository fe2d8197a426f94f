#pragma once
// What a picture holds: its frame, resolution, depth, colours, counts of drawing operations,
// and the codec of a compressed image inside it. The record owns the handles it was given.

#include "platform/qd/Pictures.h"

class CPictInfo : public PictInfo {
public:
    CPictInfo();
    // An empty record filled from the picture; failures are thrown as their codes.
    CPictInfo(PicHandle inPict, SInt16 inVerb, SInt16 inColorsRequested = 0, SInt16 inColorPickMethod = systemMethod,
              SInt16 inVersion = 0);
    ~CPictInfo();
    CPictInfo(const CPictInfo&) = delete;
    CPictInfo& operator=(const CPictInfo&) = delete;

    void GetPictInfo(PicHandle inPict, SInt16 inVerb, SInt16 inColorsRequested = 0,
                     SInt16 inColorPickMethod = systemMethod, SInt16 inVersion = 0);
    // -1 everything; otherwise the flags of the verb: 2 palette, 1 colour table, 4 comments,
    // 8 fonts.
    void DisposePictInfo(SInt16 inWhich = -1);

    // A picture whose frame is not empty; null is not one. A failure to read it is thrown.
    static bool IsValidPicture(PicHandle inPict);

    OSType codec = 0;
};
