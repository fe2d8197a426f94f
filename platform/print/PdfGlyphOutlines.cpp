#include "platform/print/PdfGlyphOutlines.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace pm::backend {

struct PdfGlyphOutlines::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Impl()
    {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Outline points are in font units, y upwards, from the glyph's origin.
struct Placing {
    PdfPage* page;
    double x, y, scale;
    double lastX = 0, lastY = 0;  // in font units, for the quadratic curves
    double X(const FT_Vector* v) const { return x + v->x * scale; }
    double Y(const FT_Vector* v) const { return y - v->y * scale; }
};

int MoveTo(const FT_Vector* to, void* user)
{
    auto* p = static_cast<Placing*>(user);
    p->page->MoveTo(p->X(to), p->Y(to));
    p->lastX = to->x;
    p->lastY = to->y;
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    auto* p = static_cast<Placing*>(user);
    p->page->LineTo(p->X(to), p->Y(to));
    p->lastX = to->x;
    p->lastY = to->y;
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* p = static_cast<Placing*>(user);
    // The quadratic curve as the cubic it is.
    const double c1x = p->lastX + 2.0 / 3 * (control->x - p->lastX), c1y = p->lastY + 2.0 / 3 * (control->y - p->lastY);
    const double c2x = to->x + 2.0 / 3 * (control->x - to->x), c2y = to->y + 2.0 / 3 * (control->y - to->y);
    p->page->CurveTo(p->x + c1x * p->scale, p->y - c1y * p->scale, p->x + c2x * p->scale, p->y - c2y * p->scale,
                     p->X(to), p->Y(to));
    p->lastX = to->x;
    p->lastY = to->y;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* p = static_cast<Placing*>(user);
    p->page->CurveTo(p->X(c1), p->Y(c1), p->X(c2), p->Y(c2), p->X(to), p->Y(to));
    p->lastX = to->x;
    p->lastY = to->y;
    return 0;
}

}  // namespace

PdfGlyphOutlines::PdfGlyphOutlines(const std::string& path, unsigned index) : mImpl(std::make_unique<Impl>())
{
    if (FT_Init_FreeType(&mImpl->library) != 0) {
        mImpl->library = nullptr;
        return;
    }
    if (FT_New_Face(mImpl->library, path.c_str(), static_cast<FT_Long>(index), &mImpl->face) != 0)
        mImpl->face = nullptr;
}

PdfGlyphOutlines::~PdfGlyphOutlines() = default;

bool PdfGlyphOutlines::Ready() const { return mImpl->face != nullptr; }

bool PdfGlyphOutlines::Draw(PdfPage& page, double size, const std::vector<PdfGlyph>& glyphs)
{
    if (!Ready()) return false;
    FT_Face face = mImpl->face;
    const double scale = size / std::max<FT_UShort>(1, face->units_per_EM);
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    bool any = false;
    for (const PdfGlyph& g : glyphs) {
        if (FT_Load_Glyph(face, g.glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_contours <= 0) continue;
        Placing placing{&page, g.x, g.y, scale};
        if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &placing) != 0) continue;
        page.ClosePath();
        any = true;
    }
    // TrueType outlines fill by the non-zero rule.
    if (any) page.Fill(false);
    return true;
}

}  // namespace pm::backend
