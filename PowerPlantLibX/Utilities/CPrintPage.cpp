#include "PowerPlantLibX/Utilities/CPrintPage.h"

#include "PowerPlantLibX/Headers/UGWorldGuards.h"
#include "PowerPlantLibX/Utilities/UPictUtils.h"
#include "platform/core/MacErrors.h"
#include <exception>
#include <new>

#include "platform/framework/LException.h"
#include "platform/framework/UPrinting.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"

namespace {

SInt32 CeilDiv(SInt32 a, SInt32 b) { return (a + b - 1) / b; }

}  // namespace

SInt32 CPrintPage::CalcRowBytes(SInt32 inWidth, SInt16 inDepth)
{
    if (inDepth >= 8) return inWidth * (inDepth / 8);
    if (inDepth <= 0) return 0;
    const SInt32 perByte = 8 / inDepth;
    return inWidth / perByte + (inWidth % perByte != 0 ? 1 : 0);
}

CPrintPage::CPrintPage(LView& inView, const Rect& inPageRect, bool inBanded, SInt16 inDepth, bool inDrawAsPicture)
    : mView(inView), mPageRect(inPageRect), mBanded(inBanded), mDepth(inDepth), mDrawAsPicture(inDrawAsPicture)
{
    if (EmptyRect(&mPageRect)) mBanded = false;
    if (!mBanded) return;

    const SInt32 pageWidth = mPageRect.right - mPageRect.left;
    const SInt32 pageHeight = mPageRect.bottom - mPageRect.top;
    SInt32 bandWidth = pageWidth;
    if (CalcRowBytes(pageWidth, mDepth) > kMaxRowBytes) bandWidth = kWideBandWidth;
    mBandWidth = static_cast<SInt16>(bandWidth);
    mColumnCount = static_cast<SInt16>(CeilDiv(pageWidth, bandWidth));
    const SInt32 limit = kMaxBandPixels / bandWidth;
    SInt32 bandHeight = pageHeight;
    if (limit > 0 && pageHeight >= limit) bandHeight = limit;
    mBandHeight = static_cast<SInt16>(bandHeight);
    mRowCount = static_cast<SInt16>(CeilDiv(pageHeight, bandHeight));
    mBandTop = mPageRect.top;
    mBandLeft = mPageRect.left;
    MakeBandImage();
}

void CPrintPage::MakeBandImage()
{
    const SInt32 pageHeight = mPageRect.bottom - mPageRect.top;
    while (mBandHeight > 0) {
        Rect bounds{0, 0, mBandHeight, mBandWidth};
        InsetRect(&bounds, -kBandMargin, -kBandMargin);
        try {
            mBandImage.Adopt(new LGWorld(bounds, mDepth, useTempMem));
            return;
        } catch (...) {
            // A smaller band may still fit.
        }
        mBandHeight = static_cast<SInt16>(mBandHeight / 2);
        if (mBandHeight > 0) mRowCount = static_cast<SInt16>(CeilDiv(pageHeight, mBandHeight));
    }
    Throw_(memFullErr);
}

CPrintPage::~CPrintPage()
{
    // Unwinding: the page has failed already, the open band goes with it.
    if (std::uncaught_exceptions() > mUncaught) {
        EndDrawing();
        mBandOpen = false;
        return;
    }
    try {
        ClosePage();
    } catch (const LException& e) {
        UPrinting::NotePageFailure(e.GetErrorCode());
    } catch (const std::bad_alloc&) {
        UPrinting::NotePageFailure(memFullErr);
    } catch (...) {
        UPrinting::NotePageFailure(kPMGeneralError);
    }
}

void CPrintPage::ClosePage()
{
    EndDrawing();
    CloseBand();
}

Rect CPrintPage::BandRect() const
{
    Rect band{0, 0, mBandHeight, mBandWidth};
    InsetRect(&band, -kBandMargin, -kBandMargin);
    OffsetRect(&band, mBandLeft, mBandTop);
    return band;
}

bool CPrintPage::OpenBand(CRegion& outRegion)
{
    SetEmptyRgn(outRegion);
    if (mBandOpen || mBandRow >= mRowCount) return false;
    if (!mBanded) {
        if (mPageReturned) return false;
        RectRgn(outRegion, &mPageRect);
        if (EmptyRgn(outRegion)) return false;
        mPageReturned = true;
        mBandOpen = true;
        return true;
    }
    if (mBandImage.Get() == nullptr) Throw_(err_NilPointer);
    Rect band = BandRect();
    Rect visible{};
    SectRect(&band, &mPageRect, &visible);
    RectRgn(outRegion, &visible);
    if (EmptyRgn(outRegion)) return false;

    mBandOpen = true;
    mBandImage->MoveBounds(band.left, band.top);
    mBandImage->BeginDrawing();
    {
        StColorState colors;
        StColorState::Normalize();
        ClipRect(&band);
        EraseRect(&band);
    }
    mBandImage->EndDrawing();
    return true;
}

void CPrintPage::BeginDrawing()
{
    if (mBandImage.Get() == nullptr || mDrawing || !mBandOpen) return;
    mBandImage->BeginDrawing();
    StColorState::Normalize();
    mDrawing = true;
}

void CPrintPage::EndDrawing()
{
    if (!mDrawing) return;
    mDrawing = false;
    StColorState::Normalize();
    mBandImage->EndDrawing();
}

bool CPrintPage::IsWhiteImage(LGWorld& inImage)
{
    if (inImage.GetPixelDepth() != 32) return false;
    CPixelLocker lock(inImage);
    PixMapHandle pm = inImage.GetPixMap();
    const auto* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
    const SInt32 rowBytes = GetPixRowBytes(pm);
    Rect bounds;
    inImage.GetBounds(bounds);
    const SInt32 width = bounds.right - bounds.left;
    const SInt32 height = bounds.bottom - bounds.top;
    if (base == nullptr) return false;
    for (SInt32 y = 0; y < height; ++y) {
        const UInt8* p = base + static_cast<size_t>(y) * static_cast<size_t>(rowBytes);
        // Pixels are alpha, red, green, blue; the alpha byte is not looked at.
        for (SInt32 x = 0; x < width; ++x, p += 4)
            if ((p[1] & p[2] & p[3]) != 0xFF) return false;
    }
    return true;
}

void CPrintPage::CloseBand()
{
    if (!mBandOpen) return;
    mBandOpen = false;
    EndDrawing();
    LGWorld* image = mBandImage.Get();
    if (image == nullptr) return;
    if (IsWhiteImage(*image)) {
        ++mSkippedBands;
        return;
    }
    const Rect band = BandRect();
    if (mDrawAsPicture) {
        PicHandle pict = GWorldToPict(image);
        OSErr err = memFullErr;
        if (pict != nullptr) {
            StColorState colors;
            StColorState::Normalize();
            StClipRgnState clip;
            ClipRect(&band);
            err = qd::DrawPictureChecked(pict, &band);
            KillPicture(pict);
        }
        ThrowIfOSErr_(err);
    } else {
        CPixelLocker lock(*image);
        StColorState colors;
        StColorState::Normalize();
        GrafPtr port = nullptr;
        GetPort(&port);
        // A band that does not reach the printer fails the page rather than leaving a hole.
        if (port == nullptr) Throw_(err_NilPointer);
        StRegion mask;
        RectRgn(mask, &band);
        image->CopyImage(port, band, srcCopy, mask);
        ThrowIfOSErr_(QDError());
    }
    ++mSentBands;
}

bool CPrintPage::NextBand()
{
    mBandLeft = static_cast<SInt16>(mBandLeft + mBandWidth);
    ++mBandColumn;
    if (mBandColumn >= mColumnCount) {
        mBandLeft = mPageRect.left;
        mBandTop = static_cast<SInt16>(mBandTop + mBandHeight);
        mBandColumn = 0;
        ++mBandRow;
    }
    return mBandRow < mRowCount;
}
