/*
 * Turns the port's drawing calls into operations on one PDF page. Fills, glyphs and images first
 * pick up the pixel map's current origin, are mapped to points on the sheet, and set colour and
 * clip only where these differ from what is in force. Single-glyph runs are held back to be joined
 * into columns, so other drawing must flush them first to keep the painting order. Drawing that
 * cannot be expressed sets a flag instead of failing.
 */
#include "platform/print/VectorPage.h"

#include <algorithm>
#include <cmath>

namespace pm::backend {

SInt32 VectorDocument::Font(const std::string& path, PdfGlyphOutlines** outlines)
{
    *outlines = nullptr;
    auto it = mFonts.find(path);
    // A refused font is stored as its negative number too, so the writer is asked once for each
    // path.
    if (it == mFonts.end()) it = mFonts.emplace(path, mWriter.UseFont(path, 0)).first;
    if (it->second >= 0) return it->second;
    auto& drawn = mOutlines[path];
    if (!drawn) drawn = std::make_unique<PdfGlyphOutlines>(path, 0);
    if (drawn->Ready()) *outlines = drawn.get();
    return -1;
}

VectorPage::VectorPage(VectorDocument& document, double left, double top, double scaleX, double scaleY)
    : mDocument(document), mLeft(left), mTop(top), mScaleX(scaleX), mScaleY(scaleY)
{
}

void VectorPage::Follow(GrafPtr port)
{
    // Without a pixel map the origin of the previous call stays in force.
    if (port && port->portPixMap && *port->portPixMap) {
        const Rect& b = (**port->portPixMap).bounds;
        mOrigin = Point{b.top, b.left};
    }
}

void VectorPage::Colour(UInt32 rgb, bool stroke)
{
    UInt32& current = stroke ? mStroke : mFill;
    // Colours are 0xRRGGBB; the start value 0xFFFFFFFF equals none of them, so the first colour is
    // always written. 0xFF8000 becomes 1, 0.502, 0.
    if (current == rgb) return;
    current = rgb;
    const double r = (rgb >> 16 & 0xFF) / 255.0, g = (rgb >> 8 & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    if (stroke) mPage.StrokeColour(r, g, b);
    else mPage.FillColour(r, g, b);
}

void VectorPage::DrawGlyphs(SInt32 font, double size, UInt32 rgb, const PdfTextStyle& style,
                            const std::vector<PdfGlyph>& glyphs)
{
    Colour(rgb, false);
    if (style.bold > 0) Colour(rgb, true);
    mPage.Glyphs(font, size, glyphs, style);
}

void VectorPage::FlushHeld()
{
    if (!mHeld) return;
    Held held = std::move(*mHeld);
    mHeld.reset();
    // A lone glyph is drawn as ordinary text; two or more make a column.
    held.style.vertical = held.glyphs.size() > 1;
    DrawGlyphs(held.font, held.size, held.rgb, held.style, held.glyphs);
}

void VectorPage::EndClip()
{
    // The held glyphs were accepted under the open clip, so they have to be drawn before it is
    // restored away.
    FlushHeld();
    if (!mClipOpen) return;
    mPage.Restore();
    mClipOpen = false;
    mFill = mStroke = 0xFFFFFFFF;  // the colours went with the saved state
}

void VectorPage::UseClip(const pixman_box32_t* clip, int n)
{
    // Kept in pixels: the same clip after the origin moved is another one.
    const auto same = [this](const pixman_box32_t& a, const pixman_box32_t& b) {
        // a is in local coordinates, b in stored pixels: with an origin of h = -10, a local x1 of
        // 0 matches a stored 10.
        return a.x1 - mOrigin.h == b.x1 && a.y1 - mOrigin.v == b.y1 && a.x2 - mOrigin.h == b.x2 &&
               a.y2 - mOrigin.v == b.y2;
    };
    if (mClipOpen && mClip.size() == static_cast<size_t>(n) && std::equal(clip, clip + n, mClip.begin(), same))
        return;
    // Clipping in PDF can only narrow the current clip, so the old one is dropped by restoring the
    // saved state before the new one is set.
    EndClip();
    mClip.clear();
    for (int i = 0; i < n; ++i)
        mClip.push_back(pixman_box32_t{clip[i].x1 - mOrigin.h, clip[i].y1 - mOrigin.v, clip[i].x2 - mOrigin.h,
                                       clip[i].y2 - mOrigin.v});
    mPage.Save();
    for (const pixman_box32_t& b : mClip)
        mPage.Rect(mLeft + b.x1 * mScaleX, mTop + b.y1 * mScaleY, (b.x2 - b.x1) * mScaleX, (b.y2 - b.y1) * mScaleY);
    mPage.Clip();
    mClipOpen = true;
}

void VectorPage::FillBoxes(GrafPtr port, const pixman_box32_t* boxes, int n, UInt32 rgb)
{
    if (n <= 0) return;
    Follow(port);
    // The boxes are cut to their own clip already, which need not be the open one.
    EndClip();
    // Only after EndClip, which may forget the current colours; set earlier, the colour could be
    // lost with the restored state.
    Colour(rgb, false);
    for (int i = 0; i < n; ++i) {
        const pixman_box32_t& b = boxes[i];
        mPage.Rect(X(b.x1), Y(b.y1), (b.x2 - b.x1) * mScaleX, (b.y2 - b.y1) * mScaleY);
    }
    mPage.Fill();
}

void VectorPage::Glyphs(GrafPtr port, const qd::SinkGlyphRun& run, const pixman_box32_t* clip, int n)
{
    if (n <= 0 || run.glyphs.empty()) return;
    Follow(port);
    PdfGlyphOutlines* outlines = nullptr;
    const SInt32 font = mDocument.Font(run.fontPath, &outlines);
    if (font < 0 && outlines == nullptr) {
        mNeedPixels = true;
        return;
    }
    std::vector<PdfGlyph> glyphs;
    glyphs.reserve(run.glyphs.size());
    for (const qd::SinkGlyph& g : run.glyphs) glyphs.push_back(PdfGlyph{g.glyph, X(run.pen.h + g.x), Y(run.pen.v), g.text});
    // A different clip flushes the held column here, so one column never spans two clips.
    UseClip(clip, n);
    // With a vertical scale of 0.24, 50 pixels become 12 points.
    const double size = run.pixelSize * mScaleY;
    if (font < 0) {
        FlushHeld();
        Colour(run.rgb, false);
        if (run.italic || run.embolden > 0 || !outlines->Draw(mPage, size, glyphs)) mNeedPixels = true;  // plain only
        return;
    }
    PdfTextStyle style;
    style.skew = run.italic ? 0x3800 / 65536.0 : 0;
    style.bold = run.embolden * mScaleX;
    if (glyphs.size() == 1) {
        // The next character of a column: about where the last one was across, below it (a space or
        // two between).
        if (mHeld && mHeld->font == font && mHeld->size == size && mHeld->rgb == run.rgb &&
            mHeld->style.skew == style.skew && mHeld->style.bold == style.bold) {
            const PdfGlyph& last = mHeld->glyphs.back();
            const double down = glyphs[0].y - last.y;
            // At size 10 the glyph joins when it is at most 6 points to either side and more than
            // 0, up to 35, points below the last. One on the same line has down = 0 and starts
            // afresh.
            if (std::abs(glyphs[0].x - last.x) <= 0.6 * size && down > 0 && down <= 3.5 * size) {
                mHeld->glyphs.push_back(std::move(glyphs[0]));
                return;
            }
        }
        FlushHeld();
        // The positions are already points on the sheet, so a later move of the origin does not
        // shift what is held.
        mHeld = Held{font, size, run.rgb, style, std::move(glyphs)};
        return;
    }
    FlushHeld();
    DrawGlyphs(font, size, run.rgb, style, glyphs);
}

void VectorPage::Bits(GrafPtr port, const BitMap* src, const Rect& srcRect, const Rect& dstRect, const pixman_box32_t* clip,
                      int n)
{
    if (n <= 0) return;
    Follow(port);
    // UseClip flushes nothing when the clip is unchanged, so without this the earlier text would
    // land on top of the image.
    FlushHeld();
    const SInt32 image = mDocument.Writer().AddImage(src, srcRect);
    if (image < 0) {
        mNeedPixels = true;
        return;
    }
    UseClip(clip, n);
    mPage.Image(image, X(dstRect.left), Y(dstRect.top), (dstRect.right - dstRect.left) * mScaleX,
                (dstRect.bottom - dstRect.top) * mScaleY);
}

const PdfPage& VectorPage::Page()
{
    // Draws a column still held and balances the last save with its restore; the page's contents
    // are incomplete until then.
    EndClip();
    return mPage;
}

}  // namespace pm::backend
