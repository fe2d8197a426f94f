#include "platform/print/PdfPage.h"

#include <charconv>
#include <cstdio>

namespace pm::backend {

std::string PdfNumber(double v)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    if (ec != std::errc{}) return "0";
    std::string s(buf, end);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

void PdfPage::Point(double x, double y)
{
    mContent += PdfNumber(x);
    mContent += ' ';
    mContent += PdfNumber(y);
    mContent += ' ';
}

void PdfPage::FillColour(double r, double g, double b)
{
    Point(r, g);
    mContent += PdfNumber(b) + " rg\n";
}

void PdfPage::StrokeColour(double r, double g, double b)
{
    Point(r, g);
    mContent += PdfNumber(b) + " RG\n";
}

void PdfPage::MoveTo(double x, double y)
{
    Point(x, y);
    mContent += "m\n";
}

void PdfPage::LineTo(double x, double y)
{
    Point(x, y);
    mContent += "l\n";
}

void PdfPage::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    Point(x1, y1);
    Point(x2, y2);
    Point(x3, y3);
    mContent += "c\n";
}

void PdfPage::ClosePath() { mContent += "h\n"; }

void PdfPage::Rect(double x, double y, double w, double h)
{
    Point(x, y);
    Point(w, h);
    mContent += "re\n";
}

void PdfPage::Fill(bool evenOdd) { mContent += evenOdd ? "f*\n" : "f\n"; }

void PdfPage::Stroke(double width) { mContent += PdfNumber(width) + " w S\n"; }

void PdfPage::Clip(bool evenOdd) { mContent += evenOdd ? "W* n\n" : "W n\n"; }

void PdfPage::Save() { mContent += "q\n"; }

void PdfPage::Restore() { mContent += "Q\n"; }

void PdfPage::Image(SInt32 image, double x, double y, double w, double h)
{
    if (image < 0 || w <= 0 || h <= 0) return;
    mImages.insert(image);
    // The image's first row is its top: on the y-downwards page it is turned upright again.
    mContent += "q\n" + PdfNumber(w) + " 0 0 " + PdfNumber(-h) + " " + PdfNumber(x) + " " + PdfNumber(y + h) +
                " cm\n/Im" + std::to_string(image) + " Do\nQ\n";
}

void PdfPage::Glyphs(SInt32 font, double size, const std::vector<PdfGlyph>& glyphs, const PdfTextStyle& style)
{
    if (font < 0 || glyphs.empty()) return;
    (style.vertical ? mVerticalFonts : mFonts).insert(font);
    // A bold run is stroked under a matrix squeezing y a thousandfold, which the glyphs' own
    // matrices undo: the stroke widens them sideways only, as the screen's emboldening does.
    const bool bold = style.bold > 0;
    const double squeeze = bold ? 1000 : 1;
    if (bold) mContent += "q\n1 0 0 0.001 0 0 cm\n1 j " + PdfNumber(style.bold) + " w\n";
    // The page is y downwards: each glyph's matrix turns it upright again. Glyph ids are the
    // font's own (the subsets keep them), two bytes each.
    mContent += std::string("BT\n/") + (style.vertical ? "V" : "F") + std::to_string(font) + " " + PdfNumber(size) + " Tf\n";
    if (bold) mContent += "2 Tr\n";
    const std::string matrix = "1 0 " + PdfNumber(style.skew) + " " + PdfNumber(-squeeze) + " ";
    for (const PdfGlyph& g : glyphs) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(g.glyph & 0xFFFF));
        mContent += matrix + PdfNumber(g.x) + " " + PdfNumber(g.y * squeeze) + " Tm <" + hex + "> Tj\n";
        mUses.push_back(Use{font, g.glyph, g.text, style.vertical});
    }
    mContent += "ET\n";
    if (bold) mContent += "Q\n";
}

}  // namespace pm::backend
