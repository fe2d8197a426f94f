#pragma once
// The printing port's drawing as a vector page: fills as paths in their colours, text as glyphs
// of the embedded fonts, the pictures of bands as images, each through its clip. Whatever only
// pixels can show marks the page, which is then drawn again as one image.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/PdfGlyphOutlines.h"
#include "platform/print/PdfPage.h"
#include "platform/print/PrintBackend.h"
#include "platform/qd/VectorSink.h"

namespace pm::backend {

// What the pages of one document share: the writer and its fonts.
class VectorDocument {
public:
    explicit VectorDocument(PdfWriter& writer) : mWriter(writer) {}
    PdfWriter& Writer() { return mWriter; }
    // The writer's number of the font, or -1 with the outlines to draw it by (null when the
    // file does not open as a font).
    SInt32 Font(const std::string& path, PdfGlyphOutlines** outlines);

private:
    PdfWriter& mWriter;
    std::map<std::string, SInt32> mFonts;
    std::map<std::string, std::unique_ptr<PdfGlyphOutlines>> mOutlines;
};

class VectorPage final : public qd::VectorSink {
public:
    // The port's pixel (px, py) lies at (left + px * scaleX, top + py * scaleY) points on the
    // sheet; local coordinates become pixels through the port's pixel map's bounds of the moment.
    VectorPage(VectorDocument& document, double left, double top, double scaleX, double scaleY);

    void FillBoxes(GrafPtr port, const pixman_box32_t* boxes, int n, UInt32 rgb) override;
    void Glyphs(GrafPtr port, const qd::SinkGlyphRun& run, const pixman_box32_t* clip, int n) override;
    void Bits(GrafPtr port, const BitMap* src, const Rect& srcRect, const Rect& dstRect, const pixman_box32_t* clip,
              int n) override;
    void NeedPixels() override { mNeedPixels = true; }

    bool NeedsPixels() const { return mNeedPixels; }
    // The finished page (the last clip closed).
    const PdfPage& Page();

private:
    double X(SInt32 x) const { return mLeft + (x - mOrigin.h) * mScaleX; }
    double Y(SInt32 y) const { return mTop + (y - mOrigin.v) * mScaleY; }
    void Follow(GrafPtr port);
    void Colour(UInt32 rgb, bool stroke);
    void UseClip(const pixman_box32_t* clip, int n);
    void EndClip();
    void DrawGlyphs(SInt32 font, double size, UInt32 rgb, const PdfTextStyle& style, const std::vector<PdfGlyph>& glyphs);
    void FlushHeld();

    // Vertical writing draws a character at a time, each below the last: such runs are held and
    // drawn as one column, so that a reader takes the column as one line of text.
    struct Held {
        SInt32 font = 0;
        double size = 0;
        UInt32 rgb = 0;
        PdfTextStyle style;
        std::vector<PdfGlyph> glyphs;
    };
    std::optional<Held> mHeld;

    VectorDocument& mDocument;
    PdfPage mPage;
    Point mOrigin{};  // the pixel map's bounds' top-left
    double mLeft, mTop, mScaleX, mScaleY;
    bool mNeedPixels = false;
    bool mClipOpen = false;
    std::vector<pixman_box32_t> mClip;
    UInt32 mFill = 0xFFFFFFFF, mStroke = 0xFFFFFFFF;  // above any RGB: not set yet
};

}  // namespace pm::backend
