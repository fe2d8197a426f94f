/*
 * Reads one face of a font file, through HarfBuzz for permissions, name, metrics and subsets and
 * through FreeType for outlines. The constructor opens the HarfBuzz side and leaves the font
 * pointer null on failure; Ready reports this, and the other methods test it first. FreeType is
 * opened from the stored path by the first Outline call and kept for later ones, so Outline
 * changes shared state although it is const. Its callbacks scale font units to ems and feed the
 * caller's sink.
 */
#include "platform/qd/FontFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>

namespace qd {

struct FontFile::Impl {
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    std::string path;
    unsigned index = 0;
    mutable FT_Library library = nullptr;  // opened for the first outline
    mutable FT_Face ftFace = nullptr;
    ~Impl()
    {
        // The face must go before its library, because closing the library frees the faces it
        // still holds. The HarfBuzz calls accept null, so an Impl that was only partly opened can
        // be destroyed as well.
        if (ftFace) FT_Done_Face(ftFace);
        if (library) FT_Done_FreeType(library);
        hb_font_destroy(font);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
};

FontFile::FontFile(const std::string& path, unsigned index) : mImpl(std::make_unique<Impl>())
{
    mImpl->path = path;
    mImpl->index = index;
    mImpl->blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (mImpl->blob == nullptr || index >= hb_face_count(mImpl->blob)) return;
    mImpl->face = hb_face_create(mImpl->blob, index);
    // HarfBuzz returns an empty face, not null, for data it cannot use, so the glyph count is what
    // tells a usable face.
    if (hb_face_get_glyph_count(mImpl->face) == 0) {
        hb_face_destroy(mImpl->face);
        mImpl->face = nullptr;
        return;
    }
    mImpl->font = hb_font_create(mImpl->face);
}

FontFile::~FontFile() = default;

bool FontFile::Ready() const { return mImpl->font != nullptr; }

bool FontFile::Embeddable() const
{
    if (!Ready()) return false;
    hb_blob_t* os2 = hb_face_reference_table(mImpl->face, HB_TAG('O', 'S', '/', '2'));
    unsigned size = 0;
    const char* d = hb_blob_get_data(os2, &size);
    bool ok = true;
    // fsType is a big-endian value at bytes 8 and 9, so ten bytes are needed. A missing table
    // yields an empty blob, which leaves the answer true.
    if (size >= 10) {
        const unsigned fsType = (static_cast<unsigned char>(d[8]) << 8) | static_cast<unsigned char>(d[9]);
        // The low four bits must equal 2 exactly to refuse: 0x0002 fails, 0x0006 passes since it
        // grants another permission too, and 0x0200 fails by the second test.
        ok = (fsType & 0x000F) != 0x0002 && (fsType & 0x0200) == 0;
    }
    hb_blob_destroy(os2);
    return ok;
}

std::string FontFile::PostScriptName() const
{
    std::string name;
    if (Ready()) {
        char buf[128] = {};
        unsigned size = sizeof buf;
        // The buffer bounds the name at 127 bytes and a terminator; longer names are cut.
        hb_ot_name_get_utf8(mImpl->face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, buf);
        for (const char* c = buf; *c; ++c)
            if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '-')
                name += *c;
    }
    return name.empty() ? std::string("Font") : name;
}

namespace {

// With 2048 units to the em an ascender of 1536 becomes 750. The lower limit of 1 prevents a
// division by zero.
double PerMille(hb_face_t* face) { return 1000.0 / std::max(1u, hb_face_get_upem(face)); }

}  // namespace

double FontFile::Ascent() const
{
    if (!Ready()) return 0;
    hb_font_extents_t e{};
    hb_font_get_h_extents(mImpl->font, &e);
    return e.ascender * PerMille(mImpl->face);
}

double FontFile::Descent() const
{
    if (!Ready()) return 0;
    hb_font_extents_t e{};
    hb_font_get_h_extents(mImpl->font, &e);
    return e.descender * PerMille(mImpl->face);
}

double FontFile::Advance(UInt32 glyph) const
{
    if (!Ready()) return 0;
    return hb_font_get_glyph_h_advance(mImpl->font, glyph) * PerMille(mImpl->face);
}

std::string FontFile::Subset(const std::vector<UInt32>& glyphs) const
{
    if (!Ready()) return {};
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input == nullptr) return {};
    hb_set_t* set = hb_subset_input_glyph_set(input);
    for (UInt32 g : glyphs) hb_set_add(set, g);
    // Pages name glyphs by their ids in the whole font.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_face_t* subset = hb_subset_or_fail(mImpl->face, input);
    hb_subset_input_destroy(input);
    if (subset == nullptr) return {};
    hb_blob_t* blob = hb_face_reference_blob(subset);
    unsigned size = 0;
    const char* data = hb_blob_get_data(blob, &size);
    // The bytes are copied out here because data belongs to the blob released next.
    std::string bytes(data ? data : "", data ? size : 0);
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return bytes;
}

namespace {

// State handed through FreeType's user pointer. Its curve callbacks do not pass the starting
// point, so every callback has to store its end point here for a quadratic curve that may follow.
struct Placing {
    FontFile::OutlineSink* sink;
    double scale;
    double lastX = 0, lastY = 0;  // font units, for the quadratic curves
};

int MoveTo(const FT_Vector* to, void* user)
{
    auto* p = static_cast<Placing*>(user);
    p->sink->MoveTo(to->x * p->scale, to->y * p->scale);
    p->lastX = to->x;
    p->lastY = to->y;
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    auto* p = static_cast<Placing*>(user);
    p->sink->LineTo(to->x * p->scale, to->y * p->scale);
    p->lastX = to->x;
    p->lastY = to->y;
    return 0;
}

// The cubic's control points lie two thirds of the way from each end to the quadratic's one: from
// 0 through 300 to 600 they are 200 and 400.
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user)
{
    auto* p = static_cast<Placing*>(user);
    // The quadratic curve as the cubic it is.
    const double c1x = p->lastX + 2.0 / 3 * (c->x - p->lastX), c1y = p->lastY + 2.0 / 3 * (c->y - p->lastY);
    const double c2x = to->x + 2.0 / 3 * (c->x - to->x), c2y = to->y + 2.0 / 3 * (c->y - to->y);
    p->sink->CurveTo(c1x * p->scale, c1y * p->scale, c2x * p->scale, c2y * p->scale, to->x * p->scale,
                     to->y * p->scale);
    p->lastX = to->x;
    p->lastY = to->y;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* p = static_cast<Placing*>(user);
    p->sink->CurveTo(c1->x * p->scale, c1->y * p->scale, c2->x * p->scale, c2->y * p->scale, to->x * p->scale,
                     to->y * p->scale);
    p->lastX = to->x;
    p->lastY = to->y;
    return 0;
}

}  // namespace

bool FontFile::Outline(UInt32 glyph, OutlineSink& sink) const
{
    if (!Ready()) return false;
    Impl& d = *mImpl;
    // A failed library start is tried again on the next call. A face that fails to open is not, as
    // the library pointer stays set.
    if (d.library == nullptr) {
        if (FT_Init_FreeType(&d.library) != 0) {
            d.library = nullptr;
            return false;
        }
        if (FT_New_Face(d.library, d.path.c_str(), static_cast<FT_Long>(d.index), &d.ftFace) != 0) d.ftFace = nullptr;
    }
    if (d.ftFace == nullptr) return false;
    // FT_LOAD_NO_SCALE keeps the coordinates in font units, which the scale in Placing relies on.
    if (FT_Load_Glyph(d.ftFace, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
    // A glyph without contours, such as a space, also ends here with false.
    if (d.ftFace->glyph->format != FT_GLYPH_FORMAT_OUTLINE || d.ftFace->glyph->outline.n_contours <= 0) return false;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    Placing placing{&sink, 1.0 / std::max<FT_UShort>(1, d.ftFace->units_per_EM)};
    return FT_Outline_Decompose(&d.ftFace->glyph->outline, &funcs, &placing) == 0;
}

}  // namespace qd
