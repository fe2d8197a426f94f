// Pixel access in the original layouts, colour tables and nearest-colour lookup.

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/resources/Resources.h"
#include "platform/qd/QDInternal.h"

namespace qd::detail {

namespace {
// Reads and writes pixels of 1 to 32 bits, converts them to and from 24-bit RGB, and builds the
// colour tables and pixel maps that hold them. SurfaceOf turns a bitmap into a checked Surface;
// Get and Set then move raw values, and ToRGB and FromRGB translate them. Indexed colours go
// through NearestIndex, whose answers are cached by the table's ctSeed. Tables from NewColorTable
// take a fresh seed from this counter, and CTabChanged must follow an edit of a table's colours,
// or lookups keep using answers for the old ones.
SInt32 gNextSeed = 1024;

// Lookup state for one table seed, tried from cheapest to dearest: recent answers, exact matches,
// then the 15-bit cells.
struct InverseTable {
    // Recent answers, direct-mapped: drawing asks for the same few colours over and over.
    std::array<UInt32, 4096> recentKey{};
    std::array<UInt8, 4096> recentIndex{};
    std::unordered_map<UInt32, UInt8> exact;
    std::vector<UInt16> nearest;  // by 15-bit colour; 0xFFFF until worked out
};
// Keyed by seed, not by handle, so copies of a table that keep its seed share one entry.
std::unordered_map<SInt32, std::unique_ptr<InverseTable>> gInverse;

// Widens 5 bits to 8 by repeating the top bits at the bottom, so the ends stay exact: 31 gives 248
// | 7 = 255, and 0 stays 0.
UInt32 Expand5(UInt32 c) { return (c << 3) | (c >> 2); }

// Weighted squared distance, with green counting most and blue least. The largest result is 255 *
// 255 * 9 = 585225, so neither the signed sums nor the result can overflow.
UInt32 Distance(UInt32 a, UInt32 b)
{
    SInt32 dr = SInt32((a >> 16) & 0xFF) - SInt32((b >> 16) & 0xFF);
    SInt32 dg = SInt32((a >> 8) & 0xFF) - SInt32((b >> 8) & 0xFF);
    SInt32 db = SInt32(a & 0xFF) - SInt32(b & 0xFF);
    return static_cast<UInt32>(dr * dr * 3 + dg * dg * 4 + db * db * 2);
}

// Finds or builds the lookup state for the table's current seed. The reference holds only until a
// later call empties the cache, so use it at once and don't store it. The caller must have checked
// the handle.
InverseTable& InverseFor(CTabHandle ctab)
{
    SInt32 seed = (**ctab).ctSeed;
    auto it = gInverse.find(seed);
    if (it != gInverse.end()) return *it->second;
    // Bounds the memory used by seeds that are no longer in use; a dropped table is simply rebuilt
    // on its next lookup.
    if (gInverse.size() > 64) gInverse.clear();
    auto inv = std::make_unique<InverseTable>();
    SInt32 n = (**ctab).ctSize + 1;
    // Runs backwards so that when a colour appears twice the lowest index is written last and
    // wins.
    for (SInt32 i = n - 1; i >= 0; --i) inv->exact[PackRGB((**ctab).ctTable[i].rgb)] = static_cast<UInt8>(i);
    InverseTable& ref = *inv;
    gInverse[seed] = std::move(inv);
    return ref;
}
UInt32 NearestByTable(InverseTable& inv, CTabHandle ctab, UInt32 rgb);
}  // namespace

// Returns the index of the entry that matches rgb, or of a near one when no entry is equal. A null
// table gives 0. Bits above the low 24 are ignored.
UInt32 NearestIndex(CTabHandle ctab, UInt32 rgb)
{
    if (!ctab || !*ctab) return 0;
    InverseTable& inv = InverseFor(ctab);
    rgb &= 0xFFFFFF;
    // The product wraps at 32 bits and its top 12 bits remain, giving a slot from 0 to 4095, the
    // size of the recent arrays.
    const size_t slot = (rgb * 2654435761u) >> 20;
    // Keys are stored plus one because 0 marks an unused slot; otherwise black would seem to be
    // cached from the start.
    if (inv.recentKey[slot] == rgb + 1) return inv.recentIndex[slot];
    UInt32 index;
    auto e = inv.exact.find(rgb);
    if (e != inv.exact.end()) {
        index = e->second;
    } else {
        index = NearestByTable(inv, ctab, rgb);
    }
    inv.recentKey[slot] = rgb + 1;
    inv.recentIndex[slot] = static_cast<UInt8>(index);
    return index;
}

namespace {
// Nearest colour by 15-bit cell, each cell worked out the first time it is asked for.
UInt32 NearestByTable(InverseTable& inv, CTabHandle ctab, UInt32 rgb)
{
    if (inv.nearest.empty()) inv.nearest.assign(32768, 0xFFFF);
    // Keeps the top 5 bits of each channel: 0x123456 gives 2, 6 and 10, so the key is 2048 + 192 +
    // 10 = 2250.
    const UInt32 key = (((rgb >> 19) & 31) << 10) | (((rgb >> 11) & 31) << 5) | ((rgb >> 3) & 31);
    if (inv.nearest[key] != 0xFFFF) return inv.nearest[key];
    const SInt32 n = std::min<SInt32>((**ctab).ctSize + 1, 256);
    // The search uses the cell's own colour, not the caller's, so the answer doesn't depend on
    // which colour of the cell came first. Cell 2250 expands to 0x103152.
    const UInt32 q = (Expand5((key >> 10) & 31) << 16) | (Expand5((key >> 5) & 31) << 8) | Expand5(key & 31);
    UInt32 best = 0, bestD = 0xFFFFFFFF;
    for (SInt32 i = 0; i < n; ++i) {
        UInt32 d = Distance(q, PackRGB((**ctab).ctTable[i].rgb));
        // Strictly less, so the lowest index wins a tie.
        if (d < bestD) {
            bestD = d;
            best = static_cast<UInt32>(i);
        }
    }
    inv.nearest[key] = static_cast<UInt16>(best);
    return best;
}
}  // namespace

// Returns the raw pixel value, not a colour. Coordinates count from the surface's top left corner
// and aren't checked here, so callers must clip first. Within a byte the leftmost pixel has the
// highest bits: at depth 4, x = 5 reads the low half of byte 2.
UInt32 Surface::Get(SInt32 x, SInt32 y) const
{
    const UInt8* row = base + static_cast<size_t>(y) * static_cast<size_t>(rowBytes);
    switch (depth) {
    case 32: return endian::ReadBE32(row + x * 4);
    case 16: return endian::ReadBE16(row + x * 2);
    case 8: return row[x];
    case 4: return (row[x >> 1] >> ((1 - (x & 1)) * 4)) & 0xF;
    case 2: return (row[x >> 2] >> ((3 - (x & 3)) * 2)) & 0x3;
    default: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

// Takes the same coordinates as Get, also unchecked. Below 8 bits it rewrites only the pixel's own
// bits, so neighbours in the same byte survive, and extra high bits of v are dropped.
void Surface::Set(SInt32 x, SInt32 y, UInt32 v) const
{
    UInt8* row = base + static_cast<size_t>(y) * static_cast<size_t>(rowBytes);
    switch (depth) {
    case 32: endian::WriteBE32(row + x * 4, v); break;
    case 16: endian::WriteBE16(row + x * 2, static_cast<UInt16>(v)); break;
    case 8: row[x] = static_cast<UInt8>(v); break;
    case 4: {
        int sh = (1 - (x & 1)) * 4;
        row[x >> 1] = static_cast<UInt8>((row[x >> 1] & ~(0xF << sh)) | ((v & 0xF) << sh));
        break;
    }
    case 2: {
        int sh = (3 - (x & 3)) * 2;
        row[x >> 2] = static_cast<UInt8>((row[x >> 2] & ~(0x3 << sh)) | ((v & 0x3) << sh));
        break;
    }
    default: {
        int sh = 7 - (x & 7);
        row[x >> 3] = static_cast<UInt8>((row[x >> 3] & ~(1 << sh)) | ((v & 1) << sh));
        break;
    }
    }
}

UInt32 Surface::ToRGB(UInt32 raw) const
{
    switch (depth) {
    case 32: return raw & 0xFFFFFF;
    case 16: return (Expand5((raw >> 10) & 31) << 16) | (Expand5((raw >> 5) & 31) << 8) | Expand5(raw & 31);
    default:
        // An index past the end of the table falls through to the fixed rules below: black, except
        // that a 1-bit 0 is white.
        if (ctab && *ctab && static_cast<SInt32>(raw) <= (**ctab).ctSize) return PackRGB((**ctab).ctTable[raw].rgb);
        if (depth == 1) return raw ? 0 : 0xFFFFFF;
        return 0;
    }
}

UInt32 Surface::FromRGB(UInt32 rgb) const
{
    switch (depth) {
    // The top byte is always set to 0xFF, while ToRGB drops it, so raw 32-bit values should be
    // compared by their low 24 bits.
    case 32: return 0xFF000000u | (rgb & 0xFFFFFF);
    case 16: return (((rgb >> 19) & 31) << 10) | (((rgb >> 11) & 31) << 5) | ((rgb >> 3) & 31);
    default:
        // The mask keeps the index within the bits that one pixel holds.
        if (ctab && *ctab) return NearestIndex(ctab, rgb) & ((1u << depth) - 1);
        if (depth == 1) {
            // The weights add up to 100, hence the limit of 128 * 100. Grey 0x7F gives 12700 and
            // becomes 1, black; grey 0x80 gives 12800 and becomes 0, white.
            UInt32 lum = ((rgb >> 16) & 0xFF) * 30 + ((rgb >> 8) & 0xFF) * 59 + (rgb & 0xFF) * 11;
            return lum < 128 * 100 ? 1 : 0;
        }
        return 0;
    }
}

// The bits of a raw pixel that carry colour. The top byte at 32 bits and the top bit at 16 are
// left out; indexed depths use every bit, such as 15 at depth 4.
UInt32 Surface::InvertMask() const
{
    switch (depth) {
    case 32: return 0x00FFFFFF;
    case 16: return 0x7FFF;
    default: return (1u << depth) - 1;
    }
}

// Describes a bitmap's pixels without copying them. Early returns leave valid unset, so callers
// must test it before touching pixels.
Surface SurfaceOf(const BitMap* bm)
{
    Surface s;
    if (!bm || !bm->baseAddr) return s;
    s.base = reinterpret_cast<UInt8*>(bm->baseAddr);
    s.bounds = bm->bounds;
    if (qd::IsPixMap(bm)) {
        const auto* pm = reinterpret_cast<const PixMap*>(bm);
        s.depth = pm->pixelSize;
        s.ctab = pm->pmTable;
        s.rowBytes = qd::RowBytesOf(bm);
    } else {
        s.depth = 1;
        s.rowBytes = bm->rowBytes & 0x7FFF;
    }
    if (s.depth != 1 && s.depth != 2 && s.depth != 4 && s.depth != 8 && s.depth != 16 && s.depth != 32) return s;
    if (s.Width() <= 0 || s.Height() <= 0) return s;
    // A row must hold the full width: 10 pixels at depth 4 need 40 bits, so 5 bytes pass and 4
    // don't. The 64-bit products keep large sizes from overflowing.
    if (static_cast<SInt64>(s.rowBytes) * 8 < static_cast<SInt64>(s.Width()) * s.depth) return s;
    s.valid = true;
    return s;
}

}  // namespace qd::detail

using namespace qd::detail;

namespace qd {

SInt32 RowBytesOf(const BitMap* bm)
{
    if (!bm) return 0;
    if (IsPixMap(bm)) {
        const auto* pm = reinterpret_cast<const PixMap*>(bm);
        // The long field comes first because the 16-bit one can't hold a wide row;
        // NewPixMapWithPixels leaves its size bits 0 in that case.
        return pm->rowBytesLong > 0 ? pm->rowBytesLong : (bm->rowBytes & kRowBytesMask);
    }
    return bm->rowBytes & 0x7FFF;
}

// Takes h and v in the bitmap's own bounds coordinates. An unusable bitmap or a point outside
// gives 0, which can't be told from a black pixel.
UInt32 GetPixelRGB(const BitMap* bm, SInt32 h, SInt32 v)
{
    Surface s = SurfaceOf(bm);
    if (!s.valid) return 0;
    SInt32 x = h - s.bounds.left, y = v - s.bounds.top;
    if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height()) return 0;
    return s.ToRGB(s.Get(x, y));
}

// Returns a new handle that the caller frees with DisposeCTable, or null for an empty list or when
// memory runs out.
CTabHandle NewColorTable(const std::vector<RGBColor>& colors)
{
    if (colors.empty()) return nullptr;
    // An 8-byte header and 8 bytes per entry, so 256 colours take 2056 bytes. ctSize holds the
    // count minus one, which is why loops over a table add 1.
    Size bytes = static_cast<Size>(8 + 8 * colors.size());
    Handle h = NewHandleClear(std::max<Size>(bytes, sizeof(ColorTable)));
    if (!h) return nullptr;
    auto ct = reinterpret_cast<CTabHandle>(h);
    (**ct).ctSeed = ++gNextSeed;
    (**ct).ctFlags = 0;
    (**ct).ctSize = static_cast<SInt16>(colors.size() - 1);
    for (size_t i = 0; i < colors.size(); ++i) {
        (**ct).ctTable[i].value = static_cast<SInt16>(i);
        (**ct).ctTable[i].rgb = colors[i];
    }
    return ct;
}

CTabHandle NewStandardColorTable(SInt16 depth)
{
    auto c8 = [](UInt32 rgb) { return UnpackRGB(rgb); };
    std::vector<RGBColor> colors;
    switch (depth) {
    case 1: colors = {c8(0xFFFFFF), c8(0x000000)}; break;
    case 2: colors = {c8(0xFFFFFF), c8(0xACACAC), c8(0x555555), c8(0x000000)}; break;
    case 4:
        for (UInt32 v : {0xFFFFFFu, 0xFCF305u, 0xFF6402u, 0xDD0806u, 0xF20884u, 0x4600A5u, 0x0000D4u, 0x02ABEAu,
                         0x1FB714u, 0x006411u, 0x562C05u, 0x90713Au, 0xC0C0C0u, 0x808080u, 0x404040u, 0x000000u})
            colors.push_back(c8(v));
        break;
    case 8: {
        // A 6 by 6 by 6 cube from white down, with blue changing fastest: index 7 is 0xFFCCCC. It
        // stops before entry 215, black, which goes last at 255.
        for (UInt32 i = 0; i < 215; ++i) {
            UInt32 r = 0xFF - 0x33 * (i / 36), g = 0xFF - 0x33 * ((i / 6) % 6), b = 0xFF - 0x33 * (i % 6);
            colors.push_back(c8((r << 16) | (g << 8) | b));
        }
        // The multiples of 0x11 that the cube's steps of 0x33 miss. Four ramps of ten follow the
        // 215 cube colours, and black makes 256.
        const UInt32 ramp[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
        for (UInt32 v : ramp) colors.push_back(c8(v << 16));
        for (UInt32 v : ramp) colors.push_back(c8(v << 8));
        for (UInt32 v : ramp) colors.push_back(c8(v));
        for (UInt32 v : ramp) colors.push_back(c8((v << 16) | (v << 8) | v));
        colors.push_back(c8(0));
        break;
    }
    default: return nullptr;
    }
    return NewColorTable(colors);
}

// Makes a pixel map that owns its pixels and colour table, filled with white; free it with
// DisposePixMapWithPixels. Depth 24 is stored as 32. Other unsupported depths and sizes above
// 0x7FFFFFFF bytes give null.
PixMapHandle NewPixMapWithPixels(SInt16 depth, const Rect& bounds, CTabHandle ctab)
{
    if (depth == 24) depth = 32;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16 && depth != 32) return nullptr;
    SInt32 w = std::max(0, bounds.right - bounds.left), hgt = std::max(0, bounds.bottom - bounds.top);
    // Rows are padded to 4 bytes.
    SInt64 rb64 = ((static_cast<SInt64>(w) * depth + 31) / 32) * 4;
    // With at least one row counted below, empty bounds still get a 4-byte block.
    if (rb64 == 0) rb64 = 4;
    SInt64 total = rb64 * std::max<SInt32>(hgt, 1);
    if (total > 0x7FFFFFFF) return nullptr;
    Handle h = NewHandleClear(sizeof(PixMap));
    if (!h) return nullptr;
    auto pm = reinterpret_cast<PixMapHandle>(h);
    new (*h) PixMap;
    Ptr pixels = NewPtr(static_cast<Size>(total));
    if (!pixels) {
        DisposeHandle(h);
        return nullptr;
    }
    PixMap& p = **pm;
    p.baseAddr = pixels;
    p.rowBytesLong = static_cast<SInt32>(rb64);
    p.rowBytes = static_cast<SInt16>(kPixMapFlag | (rb64 <= kRowBytesMask ? rb64 : 0));
    p.bounds = bounds;
    p.pixelSize = depth;
    if (depth >= 16) {
        p.pixelType = RGBDirect;
        p.cmpCount = 3;
        p.cmpSize = depth == 32 ? 8 : 5;
        p.pixelFormat = depth == 32 ? k32ARGBPixelFormat : k16BE555PixelFormat;
        p.pmTable = nullptr;
    } else {
        p.pixelType = 0;
        p.cmpCount = 1;
        p.cmpSize = depth;
        p.pixelFormat = static_cast<OSType>(depth);
        if (ctab && *ctab) {
            // The caller keeps its own table. The copy takes over the original's seed, so both
            // share cached lookups.
            Handle copy = reinterpret_cast<Handle>(ctab);
            if (HandToHand(&copy) == noErr) {
                p.pmTable = reinterpret_cast<CTabHandle>(copy);
                (**p.pmTable).ctSeed = (**ctab).ctSeed;
            }
        } else {
            p.pmTable = NewStandardColorTable(depth);
        }
    }
    // White: index 0 in the standard tables, all ones for direct pixels.
    Surface s = SurfaceOf(reinterpret_cast<BitMap*>(*pm));
    UInt32 white = s.FromRGB(0xFFFFFF);
    if (depth == 32) {
        for (SInt64 i = 0; i < total; i += 4) endian::WriteBE32(pixels + i, white);
    } else if (depth == 16) {
        for (SInt64 i = 0; i + 1 < total; i += 2) endian::WriteBE16(pixels + i, static_cast<UInt16>(white));
    } else {
        UInt8 byte = 0;
        // Repeats the index across one byte: at depth 4, index 3 becomes 0x33.
        for (int b = 0; b < 8; b += depth) byte = static_cast<UInt8>((byte << depth) | white);
        std::memset(pixels, byte, static_cast<size_t>(total));
    }
    return pm;
}

// Only for maps that own both parts. Pixels and table go first, because their pointers are stored
// in the handle freed last.
void DisposePixMapWithPixels(PixMapHandle pm)
{
    if (!pm || !*pm) return;
    if ((**pm).baseAddr) DisposePtr((**pm).baseAddr);
    if ((**pm).pmTable) DisposeCTable((**pm).pmTable);
    DisposeHandle(reinterpret_cast<Handle>(pm));
}

}  // namespace qd

CTabHandle GetCTable(SInt16 ctID)
{
    // The standard tables by depth, and the greys (depth + 32).
    if (ctID == 1 || ctID == 2 || ctID == 4 || ctID == 8) return qd::NewStandardColorTable(ctID);
    if (ctID == 33 || ctID == 34 || ctID == 36 || ctID == 40) {
        SInt32 n = 1 << (ctID - 32);
        std::vector<RGBColor> greys;
        for (SInt32 i = 0; i < n; ++i) {
            // Even steps from white to black: ID 34 has four entries, 0xFFFF, 0xAAAA, 0x5555 and
            // 0.
            UInt16 v = static_cast<UInt16>(0xFFFF - (0xFFFF * i) / (n - 1));
            greys.push_back(RGBColor{v, v, v});
        }
        return qd::NewColorTable(greys);
    }
    // Any other table from a 'clut' resource: seed, flags, count - 1, then index and colour
    // of each entry, big-endian.
    Handle res = GetResource('clut', ctID);
    if (res == nullptr || *res == nullptr) return nullptr;
    const Size size = GetHandleSize(res);
    const auto* bytes = reinterpret_cast<const UInt8*>(*res);
    if (size < 8) return nullptr;
    const SInt32 count = static_cast<SInt16>(endian::ReadBE16(bytes + 6)) + 1;
    // The size check covers every entry before any is read. A stored count of 0xFFFF reads as -1,
    // giving 0 entries, and is refused.
    if (count < 1 || count > 256 || size < 8 + count * 8) return nullptr;
    std::vector<RGBColor> colors(static_cast<size_t>(count), RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    for (SInt32 i = 0; i < count; ++i) {
        const UInt8* e = bytes + 8 + i * 8;
        SInt32 index = static_cast<SInt16>(endian::ReadBE16(e));
        // A table whose entries are in order may leave their indexes 0.
        if (index < 0 || index >= count) index = i;
        colors[static_cast<size_t>(index)] = RGBColor{endian::ReadBE16(e + 2), endian::ReadBE16(e + 4), endian::ReadBE16(e + 6)};
    }
    // The result is a separate table with a fresh seed; the seed and flags in the resource aren't
    // used.
    return qd::NewColorTable(colors);
}

void DisposeCTable(CTabHandle cTable)
{
    if (cTable) DisposeHandle(reinterpret_cast<Handle>(cTable));
}

SInt32 GetCTSeed() { return ++gNextSeed; }

// Call after changing a table's colours: the new seed makes the next lookup build fresh state.
void CTabChanged(CTabHandle ctab)
{
    if (ctab && *ctab) (**ctab).ctSeed = GetCTSeed();
}
