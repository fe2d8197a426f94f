/*
 * Turns a run of glyphs into one filled path on a PdfPage. Draw has the font feed each glyph's
 * contours to a Placed sink, which scales and moves them into page points, and a single fill then
 * paints the whole run.
 */
#include "platform/print/PdfGlyphOutlines.h"

#include "platform/qd/FontFile.h"

namespace pm::backend {

struct PdfGlyphOutlines::Impl {
    explicit Impl(const std::string& path, unsigned index) : font(path, index) {}
    qd::FontFile font;
};

namespace {

// Outlines in ems, y upwards, placed at a glyph's origin on the y-downwards page.
class Placed : public qd::FontFile::OutlineSink {
public:
    Placed(PdfPage& page, double x, double y, double size) : mPage(page), mX(x), mY(y), mSize(size) {}
    void MoveTo(double x, double y) override { mPage.MoveTo(X(x), Y(y)); }
    void LineTo(double x, double y) override { mPage.LineTo(X(x), Y(y)); }
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override
    {
        mPage.CurveTo(X(x1), Y(y1), X(x2), Y(y2), X(x3), Y(y3));
    }

private:
    double X(double x) const { return mX + x * mSize; }
    // Subtracting flips the outline upright: at size 10 with the origin at y 100, a point 0.7 em
    // up lands at 93.
    double Y(double y) const { return mY - y * mSize; }
    PdfPage& mPage;
    double mX, mY, mSize;
};

}  // namespace

PdfGlyphOutlines::PdfGlyphOutlines(const std::string& path, unsigned index)
    : mImpl(std::make_unique<Impl>(path, index))
{
}

// Defined here because unique_ptr can only delete Impl where it is a complete type.
PdfGlyphOutlines::~PdfGlyphOutlines() = default;

bool PdfGlyphOutlines::Ready() const { return mImpl->font.Ready(); }

bool PdfGlyphOutlines::Draw(PdfPage& page, double size, const std::vector<PdfGlyph>& glyphs)
{
    if (!Ready()) return false;
    bool any = false;
    for (const PdfGlyph& g : glyphs) {
        Placed placed(page, g.x, g.y, size);
        // Outline stands before the || so that it still runs once any is true; swapped, every
        // glyph after the first drawn would be skipped.
        any = mImpl->font.Outline(g.glyph, placed) || any;
    }
    // TrueType outlines fill by the non-zero rule.
    if (any) page.Fill(false);
    return true;
}

}  // namespace pm::backend
