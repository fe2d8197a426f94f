/*
 * Converts between pictures and offscreen images. A picture is first drawn at its own size into a
 * temporary image and then copied to the requested rectangle, so scaling happens in the copy and
 * not while the picture is drawn. The reverse direction records a copy of the image onto itself.
 * Returned images and pictures belong to the caller.
 */
#include "PowerPlantLibX/Utilities/UPictUtils.h"

#include "PowerPlantLibX/Headers/UGWorldGuards.h"
#include "PowerPlantLibX/Utilities/CPictBuilder.h"
#include "PowerPlantLibX/Utilities/CPictInfo.h"
#include "platform/core/Gestalt.h"
#include "platform/framework/LException.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

bool QDHasLongRowBytes()
{
    SInt32 features = 0;
    if (Gestalt(gestaltQuickdrawFeatures, &features) != noErr) return false;
    return (features & (1 << gestaltQDHasLongRowBytes)) != 0;
}

// Being smaller in one direction is enough: 600 x 400 drawn into 300 x 400 counts as shrinking.
bool IsShrinkMonochrome(const CPictInfo& inInfo, const Rect& inDest)
{
    if (inInfo.depth != 1) return false;
    const Rect& src = inInfo.sourceRect;
    return (inDest.right - inDest.left) < (src.right - src.left) || (inDest.bottom - inDest.top) < (src.bottom - src.top);
}

namespace {

bool KnownDepth(SInt16 inDepth)
{
    return inDepth == 1 || inDepth == 2 || inDepth == 4 || inDepth == 8 || inDepth == 16 || inDepth == 32;
}

// The picture drawn at its own size into a new image of the depth.
LGWorld* DrawAtOwnSize(PicHandle inPict, const Rect& inFrame, SInt16 inDepth, CTabHandle inTable)
{
    auto* image = new LGWorld(inFrame, inDepth, useTempMem, inDepth > 1 ? inTable : nullptr);
    // Deletes the image if drawing throws. The inner block ends the drawing and colour guards
    // before the image is handed on.
    StDeleter<LGWorld> owner(image);
    {
        CGWorldBuilder drawing(*image);
        StColorState colors;
        StColorState::Normalize();
        Rect frame = inFrame;
        DrawPicture(inPict, &frame);
    }
    return owner.Release();
}

}  // namespace

LGWorld* PictToGWorld(PicHandle inPict, const Rect* inBounds, const Rect* inDest)
{
    CPictInfo info(inPict, 0);
    // A depth that is not a valid pixel depth falls back to 32 bits. Indexed depths from 2 to 8
    // need a second query, which asks for a colour table of up to 256 entries.
    SInt16 depth = KnownDepth(info.depth) ? info.depth : 32;
    if (depth == 2 || depth == 4 || depth == 8) info.GetPictInfo(inPict, returnColorTable, 256, systemMethod, 0);

    const Rect frame = info.sourceRect;
    const Rect bounds = inBounds ? *inBounds : frame;
    const Rect dest = inDest ? *inDest : bounds;

    // A one-bit result could not hold greys, so a shrunken monochrome picture is dithered into a
    // 32-bit image instead of keeping its depth.
    if (IsShrinkMonochrome(info, dest)) {
        StDeleter<LGWorld> mono(DrawAtOwnSize(inPict, frame, 1, nullptr));
        StDeleter<LGWorld> result(new LGWorld(bounds, 32, useTempMem));
        CGWorldBuilder drawing(*result);
        StColorState colors;
        StColorState::Normalize();
        mono->CopyImage(reinterpret_cast<GrafPtr>(result->GetMacGWorld()), dest, ditherCopy);
        return result.Release();
    }
    StDeleter<LGWorld> temp(DrawAtOwnSize(inPict, frame, depth, info.theColorTable));
    StDeleter<LGWorld> result(new LGWorld(bounds, depth, useTempMem, depth > 1 ? info.theColorTable : nullptr));
    CGWorldBuilder drawing(*result);
    StColorState colors;
    // CopyBits tints by the current foreground and background colours, so they are reset before
    // the copy.
    StColorState::Normalize();
    temp->CopyImage(reinterpret_cast<GrafPtr>(result->GetMacGWorld()), dest, srcCopy);
    return result.Release();
}

PicHandle GWorldToPict(LGWorld* inImage, Fixed inHRes, Fixed inVRes, bool inUseBuilder)
{
    if (!inImage) return nullptr;
    Rect bounds;
    inImage->GetBounds(bounds);
    OpenCPicParams params;
    params.srcRect = bounds;
    params.hRes = inHRes;
    params.vRes = inVRes;
    // Version -2 marks the extended picture format, which carries the resolutions set above.
    params.version = -2;

    CGWorldBuilder drawing(*inImage);
    StColorState colors;
    StColorState::Normalize();
    StClipRgnState clip;
    // The clip is set before recording starts, so that the recorded copy is limited to the image
    // bounds and not to an earlier clip.
    ClipRect(&bounds);
    const BitMap* bits = GetPortBitMapForCopyBits(inImage->GetMacGWorld());
    if (inUseBuilder) {
        CPictBuilder builder(1024);
        builder.StartRecording(params);
        // Source and destination are the same pixels, so the image stays unchanged while the copy
        // is recorded.
        CopyBits(bits, bits, &bounds, &bounds, srcCopy, nullptr);
        return builder.StopRecording();
    }
    PicHandle pict = OpenCPicture(&params);
    if (!pict) Throw_(memFullErr);
    CopyBits(bits, bits, &bounds, &bounds, srcCopy, nullptr);
    ClosePicture();
    return pict;
}
