// The Font Manager over fontconfig, and text drawing from FreeType glyphs, with HarfBuzz for
// vertical forms.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/MacMemory.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QDInternal.h"
#include "platform/qd/VectorSink.h"
#include "platform/text/CP932.h"
#include "platform/text/Script.h"

using namespace qd::detail;

namespace {

constexpr const char* kGothicFamily = "IPAexGothic";
constexpr const char* kMinchoFamily = "IPAexMincho";
const std::string kGothicName = "IPAex\x83\x53\x83\x56\x83\x62\x83\x4E";  // IPAexゴシック
const std::string kMinchoName = "IPAex\x96\xBE\x92\xA9";                  // IPAex明朝

// Characters with a vertical form, in the order of their private codes.
constexpr UInt16 kVerticalFormLead = 0x85;
constexpr UInt8 kVerticalFormFirstTrail = 0x40;
constexpr UInt16 kVerticalTable[] = {
    0x8141, 0x8142, 0x8150, 0x8151, 0x815B, 0x815C, 0x815D, 0x8160, 0x8161, 0x8162, 0x8163, 0x8164, 0x8169, 0x816A,
    0x816B, 0x816C, 0x816D, 0x816E, 0x816F, 0x8170, 0x8171, 0x8172, 0x8173, 0x8174, 0x8175, 0x8176, 0x8177, 0x8178,
    0x8179, 0x817A, 0x8181, 0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x8340,
    0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396,
};

// Columns [x0, x1) of a glyph row with ink: all fully covered, or all partly.
struct Span {
    UInt16 x0 = 0, x1 = 0;
    bool solid = false;
};

struct Glyph {
    SInt32 left = 0, top = 0, width = 0, height = 0;  // bitmap placement from the pen, y up
    SInt32 advance = 0;
    std::vector<UInt8> coverage;
    // The inked spans, row y's at spans[rowStart[y]] up to spans[rowStart[y + 1]]: blending
    // walks these and never looks at the empty parts of the cell.
    std::vector<Span> spans;
    std::vector<UInt32> rowStart;
};

void FindSpans(Glyph& g)
{
    g.rowStart.assign(static_cast<size_t>(g.height) + 1, 0);
    for (SInt32 y = 0; y < g.height; ++y) {
        const UInt8* row = g.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
        SInt32 x = 0;
        while (x < g.width) {
            while (x < g.width && row[x] == 0) ++x;
            if (x == g.width) break;
            const SInt32 start = x;
            const bool solid = row[x] == 255;
            if (solid)
                while (x < g.width && row[x] == 255) ++x;
            else
                while (x < g.width && row[x] != 0 && row[x] != 255) ++x;
            g.spans.push_back({static_cast<UInt16>(start), static_cast<UInt16>(x), solid});
        }
        g.rowStart[static_cast<size_t>(y) + 1] = static_cast<UInt32>(g.spans.size());
    }
}

struct FontFile {
    std::string path;
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
    SInt32 size = 0;
    std::unordered_map<UInt32, UInt32> vertical;  // code point -> vertical glyph
    std::unordered_map<UInt64, Glyph> glyphs;
    std::unordered_map<UInt64, SInt32> advances;  // of glyphs laid out but not drawn as pixels
    size_t cachedBytes = 0;
    // Called between runs only: a run holds pointers into the cache.
    void Trim()
    {
        if (glyphs.size() > 20000 || cachedBytes > (64u << 20)) {
            glyphs.clear();
            cachedBytes = 0;
        }
        if (advances.size() > 100000) advances.clear();
    }
    ~FontFile()
    {
        if (hb) hb_font_destroy(hb);
        if (face) FT_Done_Face(face);
    }
};

struct Family {
    std::string name;      // as callers know it (Shift-JIS)
    std::string fcFamily;  // the installed family drawn with
    bool real = false;
    std::string path;      // resolved lazily
};

FT_Library gFreeType = nullptr;
std::map<std::string, std::unique_ptr<FontFile>> gFiles;
std::map<SInt16, Family> gFamilies;
std::map<std::string, SInt16> gFamilyByName;
SInt16 gNextFamily = 1024;
bool gMeasureInstalled = false;

// Fontconfig keeps its configuration until FcFini; release it at exit so leak checkers stay quiet.
bool FontconfigReady()
{
    static const bool ready = [] {
        if (!FcInit()) return false;
        std::atexit([] { FcFini(); });
        return true;
    }();
    return ready;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

std::string Lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The installed family whose name is exactly this one, or empty.
std::string InstalledFamily(const std::string& utf8)
{
    if (utf8.empty() || !FontconfigReady()) return {};
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    std::string found;
    if (match) {
        FcChar8* fam = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
            if (Lower(reinterpret_cast<const char*>(fam)) == Lower(utf8)) {
                FcChar8* first = nullptr;
                if (FcPatternGetString(match, FC_FAMILY, 0, &first) == FcResultMatch) found = reinterpret_cast<const char*>(first);
                break;
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return found;
}

std::string FontPathFor(const std::string& family)
{
    if (!FontconfigReady()) return {};
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // One face per real file, whatever link fontconfig names it by.
            std::error_code ec;
            auto real = std::filesystem::canonical(reinterpret_cast<const char*>(file), ec);
            path = ec ? std::string(reinterpret_cast<const char*>(file)) : real.string();
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
}

// Which installed family a Mac family name draws with.
Family Classify(const std::string& sjisName)
{
    Family f;
    f.name = sjisName;
    std::string utf8 = cp932::ToUTF8(sjisName);
    std::string low = Lower(utf8);
    if (sjisName == kMinchoName || Contains(utf8, "明朝") || Contains(low, "mincho") || Contains(utf8, "リュウミン") ||
        Contains(low, "ryumin")) {
        f.fcFamily = kMinchoFamily;
        f.real = true;
        return f;
    }
    if (sjisName == kGothicName || Contains(utf8, "ゴシック") || Contains(low, "gothic") || Contains(utf8, "角ゴ") ||
        Contains(utf8, "丸ゴ") || Contains(low, "osaka")) {
        f.fcFamily = kGothicFamily;
        f.real = true;
        return f;
    }
    std::string installed = InstalledFamily(utf8);
    f.fcFamily = installed.empty() ? kGothicFamily : installed;
    f.real = !installed.empty();
    return f;
}

void InitFamilies()
{
    if (!gFamilies.empty()) return;
    Family gothic{kGothicName, kGothicFamily, true, {}};
    Family mincho{kMinchoName, kMinchoFamily, true, {}};
    gFamilies[systemFont] = gothic;
    gFamilies[applicationFont] = gothic;
    gFamilies[kFontIDJapaneseGothic] = gothic;
    gFamilies[kFontIDJapaneseMincho] = mincho;
    gFamilyByName[kGothicName] = kFontIDJapaneseGothic;
    gFamilyByName[kMinchoName] = kFontIDJapaneseMincho;
    gFamilyByName[kGothicFamily] = kFontIDJapaneseGothic;
    gFamilyByName[kMinchoFamily] = kFontIDJapaneseMincho;
}

Family& FamilyFor(SInt16 number)
{
    InitFamilies();
    auto it = gFamilies.find(number);
    if (it == gFamilies.end()) it = gFamilies.find(systemFont);
    return it->second;
}

FontFile* OpenFile(const std::string& path)
{
    if (path.empty()) return nullptr;
    auto it = gFiles.find(path);
    if (it != gFiles.end()) return it->second.get();
    if (!gFreeType && FT_Init_FreeType(&gFreeType) != 0) return nullptr;
    auto file = std::make_unique<FontFile>();
    file->path = path;
    if (FT_New_Face(gFreeType, path.c_str(), 0, &file->face) != 0) {
        file->face = nullptr;
        return nullptr;
    }
    file->hb = hb_ft_font_create_referenced(file->face);
    FontFile* raw = file.get();
    gFiles[path] = std::move(file);
    return raw;
}

FontFile* FileFor(SInt16 number)
{
    Family& fam = FamilyFor(number);
    if (fam.path.empty()) fam.path = FontPathFor(fam.fcFamily);
    return OpenFile(fam.path);
}

// The file of the Japanese font that fontconfig would draw a character with, or null.
FontFile* FontconfigFileHolding(char32_t cp)
{
    if (!FontconfigReady()) return nullptr;
    FcPattern* pat = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, static_cast<FcChar32>(cp));
    FcPatternAddCharSet(pat, FC_CHARSET, chars);
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FontFile* found = nullptr;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            std::error_code ec;
            auto real = std::filesystem::canonical(reinterpret_cast<const char*>(file), ec);
            found = OpenFile(ec ? std::string(reinterpret_cast<const char*>(file)) : real.string());
        }
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(chars);
    FcPatternDestroy(pat);
    return found && FT_Get_Char_Index(found->face, cp) != 0 ? found : nullptr;
}

// The file a character is drawn from: the run's own font where it has the character, else
// the Japanese gothic, else what fontconfig offers, as desktop programs fall back per glyph.
FontFile* FileHolding(FontFile* primary, char32_t cp)
{
    if (cp < 0x20 || FT_Get_Char_Index(primary->face, cp) != 0) return primary;
    static std::unordered_map<char32_t, FontFile*> fallbacks;
    auto it = fallbacks.find(cp);
    if (it == fallbacks.end()) {
        FontFile* gothic = FileFor(kFontIDJapaneseGothic);
        FontFile* f = gothic && FT_Get_Char_Index(gothic->face, cp) != 0 ? gothic : FontconfigFileHolding(cp);
        if (fallbacks.size() > 20000) fallbacks.clear();
        it = fallbacks.emplace(cp, f).first;
    }
    return it->second ? it->second : primary;
}

SInt32 PixelSize(SInt16 txSize) { return txSize <= 0 ? 12 : std::min<SInt32>(txSize, 2000); }

bool SetSize(FontFile* f, SInt32 px)
{
    if (f->size == px) return true;
    if (FT_Set_Pixel_Sizes(f->face, 0, static_cast<FT_UInt>(px)) != 0) return false;
    f->size = px;
    return true;
}

UInt32 VerticalGlyph(FontFile* f, UInt32 cp)
{
    auto it = f->vertical.find(cp);
    if (it != f->vertical.end()) return it->second;
    UInt32 gid = FT_Get_Char_Index(f->face, cp);
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf32(buf, &cp, 1, 0, 1);
    hb_buffer_guess_segment_properties(buf);
    hb_buffer_set_direction(buf, HB_DIRECTION_TTB);
    hb_feature_t feats[2];
    hb_feature_from_string("vert", -1, &feats[0]);
    hb_feature_from_string("vrt2", -1, &feats[1]);
    hb_shape(f->hb, buf, feats, 2);
    unsigned int n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    if (n == 1 && info[0].codepoint != 0) gid = info[0].codepoint;
    hb_buffer_destroy(buf);
    f->vertical[cp] = gid;
    return gid;
}

// How much a synthesised bold thickens each stroke, in 26.6 pixels: a fixed part of the em, so
// that bold looks as bold at print resolution as on screen.
FT_Pos BoldStrength(SInt32 px) { return std::max<FT_Pos>(64, static_cast<FT_Pos>(px) * 64 / 24); }

const Glyph* GlyphFor(FontFile* f, SInt32 px, UInt32 gid, bool italic, bool emboldened = false)
{
    UInt64 key = (UInt64(px) << 34) | (UInt64(emboldened) << 33) | (UInt64(italic) << 32) | gid;
    auto it = f->glyphs.find(key);
    if (it != f->glyphs.end()) return &it->second;
    Glyph g;
    // The fonts' own instructions lose mincho's hairline horizontals at screen sizes; the
    // auto-hinter keeps every stroke.
    if (SetSize(f, px) && FT_Load_Glyph(f->face, gid, FT_LOAD_NO_BITMAP | FT_LOAD_FORCE_AUTOHINT) == 0) {
        FT_GlyphSlot slot = f->face->glyph;
        g.advance = static_cast<SInt32>((slot->linearHoriAdvance + 0x8000) >> 16);
        if (emboldened && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_EmboldenXY(&slot->outline, BoldStrength(px), 0);
        if (italic && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<SInt32>(bm.width);
            g.height = static_cast<SInt32>(bm.rows);
            g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
            for (SInt32 y = 0; y < g.height; ++y)
                std::memcpy(g.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width),
                            bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch, static_cast<size_t>(g.width));
            if (g.width <= 0xFFFF) FindSpans(g);
        }
    }
    f->cachedBytes += g.coverage.size() + g.spans.size() * sizeof(Span) + g.rowStart.size() * sizeof(UInt32) + sizeof(Glyph);
    return &f->glyphs.emplace(key, std::move(g)).first->second;
}

// Extra advance per character that a face adds at a pixel size.
// The advance alone, for text that goes to a vector sink: rendering every glyph's pixels at a
// printer's size would cost time and, at 1200 dpi, megabytes the page never uses.
SInt32 AdvanceFor(FontFile* f, SInt32 px, UInt32 gid)
{
    const UInt64 key = (UInt64(px) << 34) | gid;  // as GlyphFor's plain glyph: the faces keep the advance
    if (auto it = f->glyphs.find(key); it != f->glyphs.end()) return it->second.advance;
    if (auto it = f->advances.find(key); it != f->advances.end()) return it->second;
    FT_Fixed advance = 0;
    // The unhinted advance, as the drawn glyph's linearHoriAdvance.
    if (!SetSize(f, px) || FT_Get_Advance(f->face, gid, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING, &advance) != 0)
        advance = 0;
    const SInt32 value = static_cast<SInt32>((advance + 0x8000) >> 16);
    f->advances.emplace(key, value);
    return value;
}

SInt32 FaceExtra(Style face, SInt32 px)
{
    SInt32 extra = 0;
    if (face & bold) extra += static_cast<SInt32>((BoldStrength(px) + 32) >> 6);
    if (face & outline) extra += 1;
    if (face & shadow) extra += 2;
    if (face & condense) extra -= 1;
    if (face & extend) extra += 1;
    return extra;
}

struct PlacedChar {
    const Glyph* glyph = nullptr;
    SInt32 x = 0;  // pen offset of this character
    FontFile* file = nullptr;
    UInt32 gid = 0;
    char32_t cp = 0;  // the character it stands for (a vertical form's base character)
};

struct TextState {
    FontFile* file = nullptr;
    SInt32 px = 12;
    Style face = 0;
    Fixed spExtra = 0;
};

TextState StateOf(GrafPtr port)
{
    TextState s;
    if (!port) return s;
    s.file = FileFor(port->txFont);
    s.px = PixelSize(port->txSize);
    s.face = port->txFace;
    s.spExtra = port->spExtra;
    return s;
}

// Lays out Shift-JIS bytes; answers the total width. Without pixels the characters get no
// glyph images, only their places.
SInt32 Layout(const TextState& st, const char* bytes, SInt32 length, std::vector<PlacedChar>* out, bool pixels = true)
{
    if (!st.file || !bytes || length <= 0) return 0;
    for (auto& [path, file] : gFiles) file->Trim();
    std::string_view text(bytes, static_cast<size_t>(length));
    SInt32 pen = 0;
    const SInt32 extra = FaceExtra(st.face, st.px);
    const bool isItalic = (st.face & italic) != 0;
    const bool isBold = (st.face & bold) != 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t len = 1;
        UInt8 b0 = static_cast<UInt8>(text[i]);
        UInt32 gid = 0;
        char32_t cp = 0;
        FontFile* file = st.file;
        if (cp932::IsLeadByte(b0) && i + 1 < text.size()) {
            UInt16 code = static_cast<UInt16>((b0 << 8) | static_cast<UInt8>(text[i + 1]));
            if (const UInt16 baseCode = qd::VerticalFormBase(code)) {
                const char base[2] = {static_cast<char>(baseCode >> 8), static_cast<char>(baseCode & 0xFF)};
                cp = cp932::DecodeChar(std::string_view(base, 2), 0);
                file = FileHolding(st.file, cp);
                gid = VerticalGlyph(file, cp);
                len = 2;
            }
        }
        if (!gid) {
            cp = cp932::DecodeChar(text, i, &len);
            if (len == 0) len = 1;
            file = FileHolding(st.file, cp);
            gid = FT_Get_Char_Index(file->face, cp);
        }
        const Glyph* g = pixels ? GlyphFor(file, st.px, gid, isItalic, isBold) : nullptr;
        if (out) out->push_back({g, pen, file, gid, cp});
        SInt32 adv = (g ? g->advance : AdvanceFor(file, st.px, gid)) + extra;
        if (len == 1 && b0 == ' ' && st.spExtra) adv += (st.spExtra + 0x8000) >> 16;
        pen += std::max<SInt32>(adv, 0);
        i += len;
    }
    return pen;
}

void Metrics(const TextState& st, FontInfo* info)
{
    *info = FontInfo{};
    if (!st.file || !SetSize(st.file, st.px)) return;
    const FT_Size_Metrics& m = st.file->face->size->metrics;
    SInt32 asc = static_cast<SInt32>((m.ascender + 32) >> 6);
    SInt32 desc = static_cast<SInt32>((-m.descender + 32) >> 6);
    SInt32 height = static_cast<SInt32>((m.height + 32) >> 6);
    info->ascent = static_cast<SInt16>(asc);
    info->descent = static_cast<SInt16>(desc);
    info->leading = static_cast<SInt16>(std::max<SInt32>(0, height - asc - desc));
    // A Japanese font's widest character is its full-width cell: take the ideographic space's
    // advance where the font has one (some fonts carry a few wider symbols).
    SInt32 widest = static_cast<SInt32>((m.max_advance + 32) >> 6);
    if (UInt32 gid = FT_Get_Char_Index(st.file->face, 0x3000)) widest = GlyphFor(st.file, st.px, gid, false)->advance;
    info->widMax = static_cast<SInt16>(widest + std::max<SInt32>(0, FaceExtra(st.face, st.px)));
}

// Ink o over d at coverage a, each 0..255: (o * a + d * (255 - a)) / 255 rounded. t / 255 is
// taken without the multiply a division compiles to, which slows the 32-bit loops (exact for
// every t below 65153, so for all of these).
inline UInt32 Blend(UInt32 o, UInt32 d, UInt32 a)
{
    const UInt32 t = o * a + d * (255 - a) + 127;
    return (t + 1 + (t >> 8)) >> 8;
}

// 32-bit pixels: the colour bytes take the ink, the x byte is kept.
inline void SetPixel32(UInt8* px, UInt8 r, UInt8 g, UInt8 b)
{
    px[1] = r;
    px[2] = g;
    px[3] = b;
}

inline void BlendPixel32(UInt8* px, UInt8 r, UInt8 g, UInt8 b, UInt32 a)
{
    px[1] = static_cast<UInt8>(Blend(r, px[1], a));
    px[2] = static_cast<UInt8>(Blend(g, px[2], a));
    px[3] = static_cast<UInt8>(Blend(b, px[3], a));
}

// The part of a run that is composed, in pen coordinates: [minX, maxX) x [minY, maxY).
struct RunArea {
    SInt32 minX = 0, minY = 0, maxX = 0, maxY = 0;
    SInt32 Width() const { return maxX - minX; }
    SInt32 Height() const { return maxY - minY; }
};

// All the run's ink, with room for the synthesised faces, cut to the part the clip lets through
// (long or huge runs stay cheap). False when nothing is left.
bool FindRunArea(const TextState& st, const std::vector<PlacedChar>& chars, SInt32 width, const FontInfo& fi,
                 const pixman_box32_t& clip, Point pen, RunArea& out)
{
    const SInt32 pad = 3 + (st.face & italic ? st.px / 4 : 0);
    RunArea a{0, -fi.ascent, width, fi.descent + 2};
    for (const PlacedChar& c : chars) {
        a.minX = std::min(a.minX, c.x + c.glyph->left);
        a.maxX = std::max(a.maxX, c.x + c.glyph->left + c.glyph->width);
        a.minY = std::min(a.minY, -c.glyph->top);
        a.maxY = std::max(a.maxY, -c.glyph->top + c.glyph->height);
    }
    out.minX = std::max(a.minX - pad, clip.x1 - pen.h - pad);
    out.maxX = std::min(a.maxX + pad, clip.x2 - pen.h + pad);
    out.minY = std::max(a.minY - pad, clip.y1 - pen.v - pad);
    out.maxY = std::min(a.maxY + pad, clip.y2 - pen.v + pad);
    return out.minX < out.maxX && out.minY < out.maxY;
}

// Plain glyphs that do not overlap go straight from their spans into 32-bit pixels: the run's
// coverage would hold each glyph's own values, so nothing needs composing.
bool CanDrawSpans(const Surface& s, bool xorMode, Style face, const std::vector<PlacedChar>& chars)
{
    if (s.depth != 32 || xorMode || (face & (outline | shadow | underline))) return false;
    SInt32 inkedRight = std::numeric_limits<SInt32>::min();
    for (const PlacedChar& c : chars) {
        const Glyph& g = *c.glyph;
        if (g.width <= 0 || g.height <= 0) continue;
        if (g.rowStart.size() != static_cast<size_t>(g.height) + 1 || c.x + g.left < inkedRight) return false;
        inkedRight = c.x + g.left + g.width;
    }
    return true;
}

// The run's coverage over the area, row by row: the glyphs' own (the larger where they overlap),
// then the synthesised faces.
std::vector<UInt8> ComposeCoverage(const std::vector<PlacedChar>& chars, const RunArea& area, Style face, SInt32 width)
{
    const SInt32 minX = area.minX, minY = area.minY, maxX = area.maxX, maxY = area.maxY, cw = area.Width();
    std::vector<UInt8> cov(static_cast<size_t>(cw) * static_cast<size_t>(area.Height()), 0);
    auto at = [&](SInt32 x, SInt32 y) -> UInt8& { return cov[static_cast<size_t>(y - minY) * static_cast<size_t>(cw) + static_cast<size_t>(x - minX)]; };
    for (const PlacedChar& c : chars) {
        const Glyph& g = *c.glyph;
        if (c.x + g.left >= maxX || c.x + g.left + g.width <= minX) continue;
        // The glyph's rows and columns that fall inside the area.
        const SInt32 x0 = std::max<SInt32>(0, minX - (c.x + g.left)), x1 = std::min<SInt32>(g.width, maxX - (c.x + g.left));
        const SInt32 y0 = std::max<SInt32>(0, minY + g.top), y1 = std::min<SInt32>(g.height, maxY + g.top);
        for (SInt32 y = y0; y < y1; ++y) {
            const UInt8* src = g.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
            UInt8* dst = &at(c.x + g.left, y - g.top);
            for (SInt32 x = x0; x < x1; ++x)
                if (src[x] > dst[x]) dst[x] = src[x];
        }
    }
    if (face & (outline | shadow)) {
        const std::vector<UInt8> body = cov;
        auto bodyAt = [&](SInt32 x, SInt32 y) -> UInt8 {
            if (x < minX || y < minY || x >= maxX || y >= maxY) return 0;
            return body[static_cast<size_t>(y - minY) * static_cast<size_t>(cw) + static_cast<size_t>(x - minX)];
        };
        const SInt32 reach = (face & shadow) ? 2 : 1;
        for (SInt32 y = minY; y < maxY; ++y)
            for (SInt32 x = minX; x < maxX; ++x) {
                UInt8 grown = 0;
                for (SInt32 dy = -1; dy <= reach; ++dy)
                    for (SInt32 dx = -1; dx <= reach; ++dx) {
                        if ((dx > 1 || dy > 1) && !(face & shadow)) continue;
                        grown = std::max(grown, bodyAt(x - dx, y - dy));
                    }
                UInt8 inside = bodyAt(x, y);
                at(x, y) = grown > inside ? static_cast<UInt8>(grown - inside) : 0;
            }
    }
    if (face & underline) {
        if (1 >= minY && 1 < maxY)
            for (SInt32 x = std::max<SInt32>(0, minX); x < width && x < maxX; ++x) at(x, 1) = 255;
    }
    return cov;
}

// The colour text is drawn in for a transfer mode.
UInt32 InkFor(GrafPtr port, SInt16 mode)
{
    const UInt32 fg = PackRGB(port->rgbFgColor), bg = PackRGB(port->rgbBkColor);
    if (mode == srcBic || mode == notSrcBic) return bg;
    if (mode != grayishTextOr) return fg;
    return (((fg >> 16 & 0xFF) + (bg >> 16 & 0xFF)) / 2 << 16) | (((fg >> 8 & 0xFF) + (bg >> 8 & 0xFF)) / 2 << 8) |
           (((fg & 0xFF) + (bg & 0xFF)) / 2);
}

// Each glyph's spans straight into 32-bit pixels, within the boxes.
void DrawSpans32(const Surface& s, const std::vector<PlacedChar>& chars, Point pen, const pixman_box32_t* boxes, int n,
                 UInt32 ink)
{
    const UInt8 ir = static_cast<UInt8>(ink >> 16), ig = static_cast<UInt8>(ink >> 8), ib = static_cast<UInt8>(ink);
    for (const PlacedChar& c : chars) {
        const Glyph& g = *c.glyph;
        const SInt32 gx = pen.h + c.x + g.left, gy = pen.v - g.top;  // the bitmap's top left
        for (int bi = 0; bi < n; ++bi) {
            const pixman_box32_t& b = boxes[bi];
            const SInt32 y0 = std::max(b.y1, gy) - gy, y1 = std::min(b.y2, gy + g.height) - gy;
            const SInt32 cx0 = b.x1 - gx, cx1 = b.x2 - gx;
            if (y0 >= y1 || cx0 >= g.width || cx1 <= 0) continue;
            // The pixels a few rows on are fetched ahead: at print sizes the rows lie far apart
            // in memory and each one would otherwise wait for its own.
            // (Written out in the loops: a helper doing only this is dropped as pure.)
            constexpr SInt32 kAhead = 8;
            const size_t fetchFrom = static_cast<size_t>(gx + std::max<SInt32>(0, cx0) - s.bounds.left) * 4;
            const size_t fetchTo = static_cast<size_t>(gx + std::min<SInt32>(g.width, cx1) - s.bounds.left) * 4;
            for (SInt32 y = y0; y < std::min(y1, y0 + kAhead); ++y) {
                const UInt8* row = s.base + static_cast<size_t>(gy + y - s.bounds.top) * static_cast<size_t>(s.rowBytes);
                for (size_t o = fetchFrom; o < fetchTo; o += 64) __builtin_prefetch(row + o, 1);
                __builtin_prefetch(row + fetchTo - 1, 1);
            }
            for (SInt32 y = y0; y < y1; ++y) {
                if (y + kAhead < y1) {
                    const UInt8* ahead = s.base + static_cast<size_t>(gy + y + kAhead - s.bounds.top) * static_cast<size_t>(s.rowBytes);
                    for (size_t o = fetchFrom; o < fetchTo; o += 64) __builtin_prefetch(ahead + o, 1);
                    __builtin_prefetch(ahead + fetchTo - 1, 1);
                }
                const UInt8* cover = g.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
                UInt8* row = s.base + static_cast<size_t>(gy + y - s.bounds.top) * static_cast<size_t>(s.rowBytes);
                for (UInt32 k = g.rowStart[static_cast<size_t>(y)]; k < g.rowStart[static_cast<size_t>(y) + 1]; ++k) {
                    const Span& sp = g.spans[k];
                    const SInt32 x0 = std::max<SInt32>(sp.x0, cx0), x1 = std::min<SInt32>(sp.x1, cx1);
                    if (x0 >= x1) continue;
                    UInt8* px = row + static_cast<size_t>(gx + x0 - s.bounds.left) * 4;
                    if (sp.solid) {
                        for (SInt32 x = x0; x < x1; ++x, px += 4) SetPixel32(px, ir, ig, ib);
                        continue;
                    }
                    for (SInt32 x = x0; x < x1; ++x, px += 4) BlendPixel32(px, ir, ig, ib, cover[x]);
                }
            }
        }
    }
}

// The run's coverage into 32-bit pixels, within the boxes.
void BlendCoverage32(const Surface& s, const std::vector<UInt8>& cov, const RunArea& area, Point pen,
                     const pixman_box32_t* boxes, int n, UInt32 ink)
{
    const UInt8 ir = static_cast<UInt8>(ink >> 16), ig = static_cast<UInt8>(ink >> 8), ib = static_cast<UInt8>(ink);
    const size_t cw = static_cast<size_t>(area.Width());
    for (int bi = 0; bi < n; ++bi)
        for (SInt32 y = boxes[bi].y1; y < boxes[bi].y2; ++y) {
            const UInt8* a = cov.data() + static_cast<size_t>(y - pen.v - area.minY) * cw +
                             static_cast<size_t>(boxes[bi].x1 - pen.h - area.minX);
            UInt8* px = s.base + static_cast<size_t>(y - s.bounds.top) * static_cast<size_t>(s.rowBytes) +
                        static_cast<size_t>(boxes[bi].x1 - s.bounds.left) * 4;
            for (SInt32 x = boxes[bi].x1; x < boxes[bi].x2; ++x, ++a, px += 4) {
                const UInt32 c = *a;
                if (!c) continue;
                if (c == 255) SetPixel32(px, ir, ig, ib);
                else BlendPixel32(px, ir, ig, ib, c);
            }
        }
}

// The run's coverage into pixels of any depth, or XOR'd where it covers at least half a pixel.
// Out of line: inlined into DrawText, this loop measured slower.
[[gnu::noinline]] void BlendCoverage(const Surface& s, const std::vector<UInt8>& cov, const RunArea& area, Point pen,
                                     const pixman_box32_t* boxes, int n, UInt32 ink, bool xorMode)
{
    const UInt32 inv = s.InvertMask(), ir = ink >> 16 & 0xFF, ig = ink >> 8 & 0xFF, ib = ink & 0xFF;
    // Where the coverage and the pixels start, in locals: the out-of-line pixel calls would
    // otherwise force rereading them for every pixel.
    const SInt32 left = pen.h + area.minX, top = pen.v + area.minY, originX = s.bounds.left, originY = s.bounds.top;
    const size_t cw = static_cast<size_t>(area.Width());
    const UInt8* const values = cov.data();
    for (int bi = 0; bi < n; ++bi)
        for (SInt32 y = boxes[bi].y1; y < boxes[bi].y2; ++y)
            for (SInt32 x = boxes[bi].x1; x < boxes[bi].x2; ++x) {
                const UInt32 a = values[static_cast<size_t>(y - top) * cw + static_cast<size_t>(x - left)];
                if (!a) continue;
                const SInt32 px = x - originX, py = y - originY;
                const UInt32 raw = s.Get(px, py);
                if (xorMode) {
                    if (a >= 128) s.Set(px, py, raw ^ inv);
                    continue;
                }
                UInt32 out = ink;
                if (a < 255) {
                    const UInt32 d = s.ToRGB(raw);
                    out = Blend(ir, d >> 16 & 0xFF, a) << 16 | Blend(ig, d >> 8 & 0xFF, a) << 8 | Blend(ib, d & 0xFF, a);
                }
                UInt32 v = s.FromRGB(out);
                if (s.depth == 32) v = (raw & 0xFF000000u) | (v & 0xFFFFFF);
                s.Set(px, py, v);
            }
}

// The run handed to the port's vector sink as glyphs, one run a font file; what only pixels
// can show (inverting, the outlined, shadowed and underlined faces) asks for pixels.
void SinkRun(GrafPtr port, const TextState& st, const std::vector<PlacedChar>& chars, SInt32 width, Point pen,
             const FontInfo& fi, const Region32& visible)
{
    // Text wholly outside the clip draws nothing, whatever its mode (the cell around the
    // glyphs, with room for the synthesised faces).
    const SInt32 pad = 3 + st.px / 4 + static_cast<SInt32>(BoldStrength(st.px) >> 6);
    Region32 cell(pen.h - pad, pen.v - fi.ascent - pad, pen.h + width + pad, pen.v + fi.descent + fi.leading + pad);
    cell.Intersect(visible);
    if (cell.Empty()) return;
    const SInt16 mode = port->txMode;
    if (mode == srcXor || mode == patXor || mode == notSrcXor || (st.face & (outline | shadow | underline))) {
        port->vectorSink->NeedPixels();
        return;
    }
    if (mode == srcCopy) {
        Region32 box(pen.h, pen.v - fi.ascent, pen.h + width, pen.v + fi.descent + fi.leading);
        FillRegion(port, box, *GetWhitePat(), patCopy);
    }
    int n = 0;
    const pixman_box32_t* clip = visible.Boxes(&n);
    qd::SinkGlyphRun run;
    run.pixelSize = st.px;
    run.pen = pen;
    run.italic = (st.face & italic) != 0;
    run.embolden = (st.face & bold) ? BoldStrength(st.px) / 64.0 : 0;
    run.rgb = InkFor(port, mode);
    for (size_t i = 0; i < chars.size();) {
        FontFile* file = chars[i].file;
        run.fontPath = file ? file->path : std::string();
        run.glyphs.clear();
        for (; i < chars.size() && chars[i].file == file; ++i) {
            const PlacedChar& c = chars[i];
            if (c.gid == 0 && c.cp < 0x20) continue;  // controls draw nothing
            qd::SinkGlyph g;
            g.glyph = c.gid;
            g.x = c.x;
            if (c.cp >= 0x20) g.text.push_back(c.cp);
            run.glyphs.push_back(std::move(g));
        }
        if (!run.fontPath.empty() && !run.glyphs.empty()) port->vectorSink->Glyphs(port, run, clip, n);
    }
}

// The laid-out run at the pen, through the clip, in the port's transfer mode.
void PaintRun(GrafPtr port, const TextState& st, const std::vector<PlacedChar>& chars, SInt32 width, Point pen)
{
    FontInfo fi;
    Metrics(st, &fi);
    Region32 visible = DrawingClip(port);
    if (port->vectorSink) {
        if (!visible.Empty()) SinkRun(port, st, chars, width, pen, fi, visible);
        return;
    }
    RunArea area;
    if (visible.Empty() || !FindRunArea(st, chars, width, fi, visible.Extents(), pen, area)) return;
    const Surface s = SurfaceOf(reinterpret_cast<BitMap*>(*port->portPixMap));
    if (!s.valid) return;
    const SInt16 mode = port->txMode;
    const bool xorMode = mode == srcXor || mode == patXor || mode == notSrcXor;
    const bool spans = CanDrawSpans(s, xorMode, st.face, chars);
    const std::vector<UInt8> cov = spans ? std::vector<UInt8>() : ComposeCoverage(chars, area, st.face, width);

    Region32 shown(pen.h + area.minX, pen.v + area.minY, pen.h + area.maxX, pen.v + area.maxY);
    shown.Intersect(visible);
    if (mode == srcCopy) {
        Region32 box(pen.h, pen.v - fi.ascent, pen.h + width, pen.v + fi.descent + fi.leading);
        FillRegion(port, box, *GetWhitePat(), patCopy);
    }
    const UInt32 ink = InkFor(port, mode);
    int n = 0;
    const pixman_box32_t* boxes = shown.Boxes(&n);
    if (spans) DrawSpans32(s, chars, pen, boxes, n, ink);
    else if (s.depth == 32 && !xorMode) BlendCoverage32(s, cov, area, pen, boxes, n, ink);
    else BlendCoverage(s, cov, area, pen, boxes, n, ink, xorMode);
}

void DrawRun(GrafPtr port, const char* bytes, SInt32 length)
{
    // A negative size draws nothing (0 is the default size).
    if (port->txSize < 0) return;
    TextState st = StateOf(port);
    std::vector<PlacedChar> chars;
    const SInt32 width = Layout(st, bytes, length, &chars, port->vectorSink == nullptr);
    const Point pen = port->pnLoc;
    if (port->picSave) PictRecordText(port, pen, bytes, length);
    if (port->pnVis >= 0 && (port->vectorSink || (port->portPixMap && *port->portPixMap)) && !chars.empty())
        PaintRun(port, st, chars, width, pen);
    port->pnLoc.h = static_cast<SInt16>(port->pnLoc.h + width);
}

}  // namespace

namespace qd {

SInt32 MeasureText(const char* bytes, SInt32 length)
{
    GrafPtr port = CurrentPort();
    TextState st;
    if (port && port->txSize < 0) return 0;
    if (port) st = StateOf(port);
    else st.file = FileFor(systemFont);
    // Measuring needs the advances only: a print's pages measured at 1200 dpi would otherwise
    // render every glyph at that size.
    return Layout(st, bytes, length, nullptr, false);
}

std::string FontFilePath(SInt16 family)
{
    FontFile* f = FileFor(family);
    return f ? f->path : std::string();
}

bool HaveJapaneseGlyphs()
{
    FontFile* f = FileFor(systemFont);
    if (!f || !f->face) return false;
    // あ, ア and 漢: a font for Japanese has all three.
    for (UInt32 cp : {0x3042u, 0x30A2u, 0x6F22u})
        if (FT_Get_Char_Index(f->face, cp) == 0) return false;
    return true;
}

UInt16 VerticalFormCode(UInt16 code)
{
    const auto* it = std::find(std::begin(kVerticalTable), std::end(kVerticalTable), code);
    if (it == std::end(kVerticalTable)) return 0;
    return static_cast<UInt16>(kVerticalFormLead << 8 | (kVerticalFormFirstTrail + (it - std::begin(kVerticalTable))));
}

UInt16 VerticalFormBase(UInt16 code)
{
    if (code >> 8 != kVerticalFormLead) return 0;
    const UInt8 trail = static_cast<UInt8>(code & 0xFF);
    if (trail < kVerticalFormFirstTrail || trail - kVerticalFormFirstTrail >= static_cast<int>(std::size(kVerticalTable))) return 0;
    return kVerticalTable[trail - kVerticalFormFirstTrail];
}

void InstallTextMeasure()
{
    if (gMeasureInstalled) return;
    gMeasureInstalled = true;
    script::SetTextMeasure([](const char* text, SInt32 length) { return MeasureText(text, length); });
}

}  // namespace qd

void GetInstalledFontFamilies(std::vector<std::string>& outNames)
{
    outNames.clear();
    if (!FontconfigReady()) return;
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_LANG, nullptr);
    FcFontSet* set = FcFontList(nullptr, pat, os);
    std::map<std::string, bool> families;  // Shift-JIS name -> covers Japanese
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
        // The family's Japanese name where it has one (IPAex明朝 rather than IPAexMincho).
        FcChar8* fam = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) != FcResultMatch) continue;
        FcChar8* lang = nullptr;
        for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILYLANG, k, &lang) == FcResultMatch; ++k)
            if (std::strcmp(reinterpret_cast<const char*>(lang), "ja") == 0) {
                FcChar8* named = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FAMILY, k, &named) == FcResultMatch) fam = named;
                break;
            }
        const std::string utf8(reinterpret_cast<const char*>(fam));
        const std::string sjis = cp932::FromUTF8(utf8);
        if (sjis.empty() || sjis.size() > 255 || cp932::ToUTF8(sjis) != utf8) continue;
        FcLangSet* langs = nullptr;
        const bool ja = FcPatternGetLangSet(set->fonts[i], FC_LANG, 0, &langs) == FcResultMatch &&
                        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
        families[sjis] = families[sjis] || ja;
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    for (bool wantJapanese : {true, false})
        for (const auto& [name, ja] : families)
            if (ja == wantJapanese) outNames.push_back(name);
}

void GetFNum(ConstStr255Param name, SInt16* familyID)
{
    if (!familyID) return;
    *familyID = 0;
    if (!name || name[0] == 0) return;
    InitFamilies();
    std::string key(reinterpret_cast<const char*>(name + 1), name[0]);
    auto it = gFamilyByName.find(key);
    if (it != gFamilyByName.end()) {
        *familyID = it->second;
        return;
    }
    if (gNextFamily >= 16000) return;
    SInt16 number = gNextFamily++;
    gFamilies[number] = Classify(key);
    gFamilyByName[key] = number;
    *familyID = number;
}

void GetFontName(SInt16 familyID, Str255 name)
{
    if (!name) return;
    InitFamilies();
    auto it = gFamilies.find(familyID);
    name[0] = 0;
    if (it == gFamilies.end()) return;
    size_t n = std::min<size_t>(it->second.name.size(), 255);
    name[0] = static_cast<UInt8>(n);
    std::memcpy(name + 1, it->second.name.data(), n);
}

FMFontFamily FMGetFontFamilyFromName(ConstStr255Param name)
{
    SInt16 id = 0;
    GetFNum(name, &id);
    return id ? id : -1;
}

namespace qd {
bool FamilyExists(SInt16 family)
{
    InitFamilies();
    return gFamilies.count(family) != 0;
}
}  // namespace qd

OSStatus FMGetFontFamilyName(FMFontFamily family, Str255 name)
{
    InitFamilies();
    if (!gFamilies.count(family)) return -10003;  // kFMInvalidFontFamilyErr
    GetFontName(family, name);
    return noErr;
}

OSStatus FMGetFontFromFontFamilyInstance(FMFontFamily family, FMFontStyle, FMFont* font, FMFontStyle* intrinsic)
{
    InitFamilies();
    if (!gFamilies.count(family)) return -10003;
    if (font) *font = static_cast<FMFont>(family);
    if (intrinsic) *intrinsic = 0;
    return noErr;
}

Boolean RealFont(SInt16 fontNum, SInt16)
{
    InitFamilies();
    auto it = gFamilies.find(fontNum);
    return it != gFamilies.end() && it->second.real && FileFor(fontNum) != nullptr;
}

SInt16 GetSysFont() { return systemFont; }
SInt16 GetAppFont() { return applicationFont; }
SInt16 GetDefFontSize() { return 12; }
Handle GetFontFamilyResource(FMFontFamily) { return nullptr; }

void TextFont(SInt16 font)
{
    if (GrafPtr p = CurrentPort()) p->txFont = font;
}
void TextFace(StyleParameter face)
{
    if (GrafPtr p = CurrentPort()) p->txFace = static_cast<Style>(face);
}
void TextMode(SInt16 mode)
{
    if (GrafPtr p = CurrentPort()) p->txMode = mode;
}
void TextSize(SInt16 size)
{
    if (GrafPtr p = CurrentPort()) p->txSize = size;
}
void SpaceExtra(Fixed extra)
{
    if (GrafPtr p = CurrentPort()) p->spExtra = extra;
}
void CharExtra(Fixed extra)
{
    if (GrafPtr p = CurrentPort()) p->chExtra = extra;
}

void GetFontInfo(FontInfo* info)
{
    if (!info) return;
    GrafPtr port = CurrentPort();
    TextState st;
    if (port) st = StateOf(port);
    else st.file = FileFor(systemFont);
    Metrics(st, info);
}

void DrawText(const void* textBuf, SInt16 firstByte, SInt16 byteCount)
{
    GrafPtr port = CurrentPort();
    if (!port || !textBuf || byteCount <= 0 || firstByte < 0) return;
    DrawRun(port, static_cast<const char*>(textBuf) + firstByte, byteCount);
}

void DrawChars(const void* textBuf, SInt16 firstByte, SInt16 byteCount) { DrawText(textBuf, firstByte, byteCount); }

void DrawChar(CharParameter ch)
{
    char c = static_cast<char>(ch);
    DrawText(&c, 0, 1);
}

void DrawString(ConstStr255Param s)
{
    if (s) DrawText(s + 1, 0, s[0]);
}

SInt16 TextWidth(const void* textBuf, SInt16 firstByte, SInt16 byteCount)
{
    if (!textBuf || byteCount <= 0 || firstByte < 0) return 0;
    return static_cast<SInt16>(std::min<SInt32>(qd::MeasureText(static_cast<const char*>(textBuf) + firstByte, byteCount), 32767));
}

SInt16 StringWidth(ConstStr255Param s) { return s ? TextWidth(s + 1, 0, s[0]) : 0; }

SInt16 CharWidth(CharParameter ch)
{
    char c = static_cast<char>(ch);
    return TextWidth(&c, 0, 1);
}

namespace {
// Character boundaries of Shift-JIS bytes, including the end.
std::vector<SInt32> Boundaries(const char* text, SInt32 length)
{
    std::vector<SInt32> b{0};
    SInt32 i = 0;
    while (i < length) {
        i += (cp932::IsLeadByte(static_cast<UInt8>(text[i])) && i + 1 < length) ? 2 : 1;
        b.push_back(i);
    }
    return b;
}
}  // namespace

SInt16 TruncText(SInt16 width, Ptr textPtr, SInt16* length, TruncCode truncWhere)
{
    if (!textPtr || !length || *length < 0) return smTruncErr;
    const SInt32 n = *length;
    if (qd::MeasureText(textPtr, n) <= width) return smNotTruncated;
    static const char kEllipsis[2] = {static_cast<char>(0x81), static_cast<char>(0x63)};  // …
    const SInt32 ew = qd::MeasureText(kEllipsis, 2);
    std::vector<SInt32> b = Boundaries(textPtr, n);
    std::string out;
    if (truncWhere == truncMiddle) {
        // Grow head and tail in turn while they fit.
        size_t head = 0, tail = b.size() - 1;  // keep [0, b[head]) and [b[tail], n)
        bool grew = true;
        while (grew) {
            grew = false;
            for (int side = 0; side < 2; ++side) {
                size_t h2 = head + (side == 0), t2 = tail - (side == 1);
                if (h2 > t2) continue;
                SInt32 keep = b[h2] + (n - b[t2]);
                if (keep + 2 > n) continue;
                SInt32 w = qd::MeasureText(textPtr, b[h2]) + ew + qd::MeasureText(textPtr + b[t2], n - b[t2]);
                if (w <= width) {
                    head = h2;
                    tail = t2;
                    grew = true;
                }
            }
        }
        out.assign(textPtr, static_cast<size_t>(b[head]));
        out.append(kEllipsis, 2);
        out.append(textPtr + b[tail], static_cast<size_t>(n - b[tail]));
    } else {
        size_t keep = 0;
        for (size_t i = 1; i < b.size(); ++i) {
            if (b[i] + 2 > n || qd::MeasureText(textPtr, b[i]) + ew > width) break;
            keep = i;
        }
        out.assign(textPtr, static_cast<size_t>(b[keep]));
        out.append(kEllipsis, 2);
    }
    if (static_cast<SInt32>(out.size()) > n || qd::MeasureText(out.data(), static_cast<SInt32>(out.size())) > width) {
        // No room for the ellipsis: keep what fits without one.
        size_t keep = 0;
        for (size_t i = 1; i < b.size() && qd::MeasureText(textPtr, b[i]) <= width; ++i) keep = i;
        *length = static_cast<SInt16>(b[keep]);
        return smTruncated;
    }
    std::memcpy(textPtr, out.data(), out.size());
    *length = static_cast<SInt16>(out.size());
    return smTruncated;
}

SInt16 TruncString(SInt16 width, Str255 theString, TruncCode truncWhere)
{
    if (!theString) return smTruncErr;
    SInt16 len = theString[0];
    SInt16 r = TruncText(width, reinterpret_cast<Ptr>(theString + 1), &len, truncWhere);
    if (r == smTruncated) theString[0] = static_cast<UInt8>(len);
    return r;
}
