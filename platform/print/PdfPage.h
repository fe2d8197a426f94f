#pragma once
// The drawing of one vector page, in points from the sheet's top-left with y downwards, as PDF
// content: filled and stroked paths in RGB, clipping, and runs of glyphs of the fonts a
// PdfWriter embeds. Built first, then handed to PdfWriter::AddPage.

#include <set>
#include <string>
#include <vector>

#include "platform/core/MacTypes.h"

namespace pm::backend {

// One glyph of a run: its id in the font, where its origin lies on the baseline, and the
// characters it stands for (for search and copy; empty when it stands for none of its own).
struct PdfGlyph {
    UInt32 glyph = 0;
    double x = 0, y = 0;
    std::u32string text;
};

// How a run of glyphs is drawn beyond its font: slanted (x moves by skew times the height), and
// widened sideways by bold points of stroke, as synthesised faces are.
struct PdfTextStyle {
    double skew = 0;
    double bold = 0;
    bool vertical = false;  // a column: each glyph at its place, read top to bottom
};

class PdfPage {
public:
    // Colours from 0 to 1.
    void FillColour(double r, double g, double b);
    void StrokeColour(double r, double g, double b);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void ClosePath();
    void Rect(double x, double y, double w, double h);
    void Fill(bool evenOdd = false);
    void Stroke(double width);
    // Later drawing only shows inside the current path (which is used up).
    void Clip(bool evenOdd = false);
    void Save();
    void Restore();
    // Glyphs of a font of the writer (PdfWriter::UseFont) at size points, in the fill colour.
    // A bold run strokes in the stroke colour too.
    void Glyphs(SInt32 font, double size, const std::vector<PdfGlyph>& glyphs, const PdfTextStyle& style = {});

    // An image of the writer (PdfWriter::AddImage) stretched over the rectangle, upright.
    void Image(SInt32 image, double x, double y, double w, double h);

    const std::string& Content() const { return mContent; }
    const std::set<SInt32>& Images() const { return mImages; }
    const std::set<SInt32>& Fonts() const { return mFonts; }
    const std::set<SInt32>& VerticalFonts() const { return mVerticalFonts; }
    // Every glyph of each font drawn, with its characters, for the writer's subsets.
    struct Use {
        SInt32 font;
        UInt32 glyph;
        std::u32string text;
        bool vertical = false;
    };
    const std::vector<Use>& Uses() const { return mUses; }

private:
    void Point(double x, double y);
    std::string mContent;
    std::set<SInt32> mFonts;
    std::set<SInt32> mVerticalFonts;
    std::set<SInt32> mImages;
    std::vector<Use> mUses;
};

// A number as PDF writes it: fixed, at most six decimals, no exponent, no locale.
std::string PdfNumber(double v);

}  // namespace pm::backend
