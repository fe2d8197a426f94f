#pragma once
// One printed page of a view rendered through an offscreen image in bands: strips from top to
// bottom, split into columns when a row of the page would be too long for one image. Bands that
// stay white are never sent to the printer, and the band image stays small whatever the page.
// A band still open when the page goes is sent then; should that fail, the print job's page
// fails (UPrinting::NotePageFailure), as a destructor cannot throw.
//
//   CPrintPage page(view, pageRect, true, 32, false);
//   do {
//       CRegion region;
//       if (page.OpenBand(region)) {
//           page.BeginDrawing();  ...draw in page coordinates...  page.EndDrawing();
//           page.CloseBand();
//       }
//   } while (page.NextBand());

#include <exception>

#include "PowerPlantLibX/Utilities/CRegion.h"
#include "platform/framework/LGWorld.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QDTypes.h"

class LView;

class CPrintPage {
public:
    enum : SInt32 {
        kMaxRowBytes = 16382,   // the longest row an offscreen image may have
        kWideBandWidth = 2048,  // the band width of pages whose row would be longer
        kMaxBandPixels = 0x80000,
        kBandMargin = 2
    };

    CPrintPage(LView& inView, const Rect& inPageRect, bool inBanded, SInt16 inDepth, bool inDrawAsPicture);
    virtual ~CPrintPage();
    CPrintPage(const CPrintPage&) = delete;
    CPrintPage& operator=(const CPrintPage&) = delete;

    // Prepares the next band; outRegion is what may be drawn in it (page coordinates). False
    // when there is nothing to draw.
    bool OpenBand(CRegion& outRegion);
    void BeginDrawing();
    void EndDrawing();
    // Sends the band to the current port unless it stayed white.
    void CloseBand();
    bool NextBand();
    void ClosePage();

    static SInt32 CalcRowBytes(SInt32 inWidth, SInt16 inDepth);

    LView& GetView() const { return mView; }
    bool IsBanded() const { return mBanded; }
    SInt16 GetRowCount() const { return mRowCount; }
    SInt16 GetColumnCount() const { return mColumnCount; }
    SInt16 GetBandWidth() const { return mBandWidth; }
    SInt16 GetBandHeight() const { return mBandHeight; }
    LGWorld* GetBandImage() const { return mBandImage.Get(); }
    // Bands sent to the printer and bands skipped as white, for the page so far.
    SInt32 GetSentBands() const { return mSentBands; }
    SInt32 GetSkippedBands() const { return mSkippedBands; }

    // Whether every pixel of a 32-bit image is white in red, green and blue.
    static bool IsWhiteImage(LGWorld& inImage);

private:
    void MakeBandImage();
    Rect BandRect() const;

    LView& mView;
    Rect mPageRect;
    bool mBanded;
    SInt16 mDepth;
    SInt16 mBandRow = 0;
    SInt16 mBandColumn = 0;
    SInt16 mRowCount = 1;
    SInt16 mColumnCount = 1;
    SInt16 mBandWidth = 0;
    SInt16 mBandHeight = 0;
    SInt16 mBandTop = 0;
    SInt16 mBandLeft = 0;
    StDeleter<LGWorld> mBandImage;
    bool mBandOpen = false;
    bool mDrawing = false;
    bool mDrawAsPicture;
    bool mPageReturned = false;
    SInt32 mSentBands = 0;
    SInt32 mSkippedBands = 0;
    int mUncaught = std::uncaught_exceptions();
};
