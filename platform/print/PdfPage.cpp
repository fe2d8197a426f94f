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

void PdfPage::Glyphs(SInt32 font, double size, const std::vector<PdfGlyph>& glyphs)
{
    if (font < 0 || glyphs.empty()) return;
    mFonts.insert(font);
    // The page is y downwards: each glyph's matrix turns it upright again. Glyph ids are the
    // font's own (the subsets keep them), two bytes each.
    mContent += "BT\n/F" + std::to_string(font) + " " + PdfNumber(size) + " Tf\n";
    for (const PdfGlyph& g : glyphs) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(g.glyph & 0xFFFF));
        mContent += "1 0 0 -1 " + PdfNumber(g.x) + " " + PdfNumber(g.y) + " Tm <" + hex + "> Tj\n";
        mUses.push_back(Use{font, g.glyph, g.text});
    }
    mContent += "ET\n";
}

}  // namespace pm::backend
