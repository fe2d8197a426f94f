/*
 * Draws a site into an offscreen image and saves it as a JPEG or PICT file. Both savers work on a
 * print copy, pass it to MakeObjectImage and write the encoded result through ReplaceFile.
 * MakeObjectImage hangs the site under a temporary root view for the drawing and puts it back
 * afterwards. The root also switches the bit depth shared by all panes to 32 while it lives.
 */
#include "design/PictureExport.h"

#include <memory>

#include "PowerPlantLibX/Headers/UGWorldGuards.h"
#include "PowerPlantLibX/Utilities/CJPEGImage.h"
#include "PowerPlantLibX/Utilities/UPictUtils.h"
#include "design/CGrafPortViewForBugFix.h"
#include "card/CSiteView.h"
#include "platform/core/MacMemory.h"
#include "platform/files/SafeSave.h"
#include "platform/framework/LException.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

// The old depth is saved in the initializer list, before the body overwrites it; the destructor
// puts it back, also when drawing throws.
CGrafPortViewForBugFix::CGrafPortViewForBugFix(GrafPtr inPort, SDimension16 inSize)
    : LGrafPortView(inPort, inSize), mSavedBitDepth(LPane::GetBitDepth())
{
    LPane::SetBitDepth(32);
}

CGrafPortViewForBugFix::~CGrafPortViewForBugFix() { LPane::SetBitDepth(mSavedBitDepth); }

namespace {

// The print copy of a site, owned.
std::unique_ptr<CSiteView> PrintCopy(CSiteView& inSite)
{
    std::unique_ptr<CSiteView> copy(inSite.getPrintView());
    if (!copy) Throw_(err_AssertFailed);
    return copy;
}

// Writes the bytes as the file's whole data fork through the safe save.
void ReplaceFile(const FSSpec& inFile, OSType inType, const void* inBytes, SInt32 inCount, const void* inHeader = nullptr,
                 SInt32 inHeaderCount = 0)
{
    ThrowIfOSErr_(files::FSpReplaceDataFork(&inFile, 'ogle', inType, [&](SInt16 refNum) -> OSErr {
        if (inHeaderCount > 0) {
            // FSWrite takes the count by pointer and stores the bytes written there, so it gets a
            // local copy.
            SInt32 n = inHeaderCount;
            if (OSErr err = FSWrite(refNum, &n, inHeader)) return err;
        }
        SInt32 n = inCount;
        return FSWrite(refNum, &n, inBytes);
    }));
}

}  // namespace

LGWorld* MakeObjectImage(CSiteView& inSite, SInt32 inDepth)
{
    Rect frame;
    inSite.CalcLocalFrameRect(frame);
    const SInt16 w = static_cast<SInt16>(frame.right - frame.left), h = static_cast<SInt16>(frame.bottom - frame.top);
    // The frame may start anywhere in local coordinates; the image starts at 0, 0.
    const Rect bounds{0, 0, h, w};
    auto image = std::make_unique<LGWorld>(bounds, static_cast<SInt16>(inDepth), useTempMem);
    CGWorldBuilder drawing(*image);
    {
        StColorState colors;
        // Normal colours make the erase white; the saver restores the earlier ones at the end of
        // the block.
        StColorState::Normalize();
        EraseRect(&bounds);
    }
    LView* oldSuper = inSite.GetSuperView();
    {
        // The root lives only in this block, so the site must be back under its old superview
        // before the block ends, on the normal path and on a throw alike.
        CGrafPortViewForBugFix root(reinterpret_cast<GrafPtr>(image->GetMacGWorld()), SDimension16{w, h});
        inSite.PutInside(&root);
        inSite.PlaceInSuperImageAt(0, 0, false);
        try {
            // The returned object keeps the site in printing mode until the try block is left.
            auto printing = inSite.ChangePrinting(true);
            inSite.Draw(nullptr);
            StColorState::Normalize();
        } catch (...) {
            inSite.PutInside(oldSuper);
            throw;
        }
        inSite.PutInside(oldSuper);
    }
    // Until this release the image is freed by any exception.
    return image.release();
}

void SaveSiteToJpeg(CSiteView& inSite, const FSSpec& inFile)
{
    std::unique_ptr<CSiteView> copy = PrintCopy(inSite);
    Rect frame;
    copy->CalcLocalFrameRect(frame);
    // The fraction is dropped: a frame 283 points wide gives 1179 pixels.
    const SInt16 w = static_cast<SInt16>((frame.right - frame.left) * kJpegExportScale);
    const SInt16 h = static_cast<SInt16>((frame.bottom - frame.top) * kJpegExportScale);
    copy->adjustSizeTo(Point{h, w}, false);
    std::unique_ptr<LGWorld> image(MakeObjectImage(*copy, 32));
    CJPEGImage jpeg(true);
    {
        CPixelLocker lock(*image);
        PixMapHandle pm = lock;
        (**pm).hRes = 300 << 16;
        (**pm).vRes = 300 << 16;
        Rect bounds;
        image->GetBounds(bounds);
        jpeg.ConvertFromPixMap(pm, bounds, codecNormalQuality, bestCompressionCodec);
    }
    Handle data = jpeg.GetData();
    ReplaceFile(inFile, 'JPEG', *data, static_cast<SInt32>(GetHandleSize(data)));
}

void SaveSiteToPict(CSiteView& inSite, const FSSpec& inFile)
{
    std::unique_ptr<CSiteView> copy = PrintCopy(inSite);
    // Drawn without rescaling: one point is one pixel, which matches the 72 dpi passed below.
    std::unique_ptr<LGWorld> image(MakeObjectImage(*copy, 32));
    PicHandle pict = GWorldToPict(image.get(), 72 << 16, 72 << 16, true);
    if (!pict) Throw_(memFullErr);
    // Owns the picture from here, so it is also released when the write throws.
    StHandleBlock owner(reinterpret_cast<Handle>(pict));
    // A PICT file begins with 512 bytes ahead of the picture data, and readers skip them.
    static const UInt8 kHeader[512] = {};
    ReplaceFile(inFile, 'PICT', *pict, static_cast<SInt32>(GetHandleSize(reinterpret_cast<Handle>(pict))), kHeader,
                sizeof kHeader);
}
