#pragma once
// What a port hands on as drawing instead of drawing pixels: the printing port makes vector
// pages of it. Everything is in the port's local coordinates, already cut to the port's clip;
// what cannot be told as drawing makes the sink ask for the page's pixels instead.

#include <string>
#include <vector>

#include <pixman.h>

#include "platform/qd/QDTypes.h"

namespace qd {

// One glyph of a run: the font's glyph id, its origin's offset from the run's pen, and the
// characters it stands for.
struct SinkGlyph {
    UInt32 glyph = 0;
    SInt32 x = 0;
    std::u32string text;
};

// Glyphs of one font file at one pixel size, as the port would draw them.
struct SinkGlyphRun {
    std::string fontPath;
    unsigned faceIndex = 0;
    SInt32 pixelSize = 12;
    Point pen{};            // the baseline's start
    double embolden = 0;    // pixels the outlines are widened by, 0 for none
    bool italic = false;
    UInt32 rgb = 0;         // 0x00RRGGBB
    std::vector<SinkGlyph> glyphs;
};

class VectorSink {
public:
    virtual ~VectorSink() = default;
    // Pixel boxes filled in one colour.
    virtual void FillBoxes(GrafPtr port, const pixman_box32_t* boxes, int n, UInt32 rgb) = 0;
    // Glyphs shown through the clip's boxes.
    virtual void Glyphs(GrafPtr port, const SinkGlyphRun& run, const pixman_box32_t* clip, int n) = 0;
    // A 32-bit pixel map's srcRect (in its bounds' coordinates) stretched over dstRect,
    // through the clip's boxes, copied as it is.
    virtual void Bits(GrafPtr port, const BitMap* src, const Rect& srcRect, const Rect& dstRect,
                      const pixman_box32_t* clip, int n) = 0;
    // Something was drawn that only pixels can show.
    virtual void NeedPixels() = 0;
};

}  // namespace qd
