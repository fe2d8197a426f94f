// Pixel copies between maps of any depth: scaling, clipping, masks and transfer modes.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/MacMemory.h"
#include "platform/qd/QDInternal.h"
#include "platform/qd/VectorSink.h"

namespace qd::detail {

namespace {

inline UInt32 Ch(UInt32 rgb, int shift) { return (rgb >> shift) & 0xFF; }
inline UInt32 MakeRGB(UInt32 r, UInt32 g, UInt32 b) { return (r << 16) | (g << 8) | b; }

// Calls f for red, green and blue with the channel index 0, 1 or 2, which callers turn into a
// shift with 16 - 8 * c (16, 8, 0). The result of f must stay within 0 to 255, because MakeRGB
// does not mask and a larger value would spill into the next channel.
template <typename F>
UInt32 PerChannel(UInt32 s, UInt32 d, F f)
{
    return MakeRGB(f(Ch(s, 16), Ch(d, 16), 0), f(Ch(s, 8), Ch(d, 8), 1), f(Ch(s, 0), Ch(d, 0), 2));
}

// The weights add up to 100, so white stays 255, while pure green gives 255 * 59 / 100 = 150.
inline UInt32 Luma(UInt32 rgb) { return (Ch(rgb, 16) * 30 + Ch(rgb, 8) * 59 + Ch(rgb, 0) * 11) / 100; }

// A private copy of part of a map, for copies whose source and destination overlap.
struct Snapshot {
    std::vector<UInt8> bytes;
    Surface surface;
};

// Copies every row of the map, not just the source rectangle. The surface's base points into the
// vector's own buffer: moving a Snapshot keeps that buffer, but a copied Snapshot would still
// point at the bytes of the first one.
Snapshot TakeSnapshot(const Surface& s)
{
    Snapshot snap;
    snap.bytes.assign(s.base, s.base + static_cast<size_t>(s.rowBytes) * static_cast<size_t>(s.Height()));
    snap.surface = s;
    snap.surface.base = snap.bytes.data();
    return snap;
}

bool SameMap(const Surface& a, const Surface& b) { return a.base == b.base; }

// The colours and mode of one copy, as 0xRRGGBB values. Without a current port the black and white
// defaults remain, which leave colorize off. The op colour is a weight for blend, a ceiling for
// addPin and a floor for subPin.
struct ModeContext {
    SInt16 mode = srcCopy;
    bool colorize = false;
    UInt32 fg = 0, bg = 0xFFFFFF, op = 0, hilite = 0;
    UInt32 srcBgRGB = 0xFFFFFF;  // background as the source depth holds it, for transparent
};

// Returns false when the destination pixel stays as it is.
inline bool Apply(const ModeContext& m, const Surface& dst, UInt32 srgb, UInt32 draw, UInt32& outRaw)
{
    const UInt32 drgb = dst.ToRGB(draw);
    UInt32 out = 0;
    SInt16 base = m.mode;
    // Modes 4 to 7 are modes 0 to 3 with the source inverted, so mode 6 runs as mode 2 with white
    // read as black.
    if (base >= 4 && base <= 7) {
        srgb = ~srgb & 0xFFFFFF;
        base = static_cast<SInt16>(base - 4);
    }
    switch (base) {
    case srcCopy:
        // Black in the source becomes the foreground, white the background, and values between mix
        // the two. With f = 255, b = 0 and s = 128 the result is (255 * 127 + 127) / 255 = 127.
        if (m.colorize) {
            out = PerChannel(srgb, 0, [&](UInt32 s, UInt32, int c) {
                int sh = 16 - 8 * c;
                UInt32 f = Ch(m.fg, sh), b = Ch(m.bg, sh);
                return (f * (255 - s) + b * s + 127) / 255;
            });
        } else {
            out = srgb;
        }
        break;
    case srcOr:
        // White leaves the destination alone and black paints the foreground; any other colour is
        // combined bit by bit and can only clear bits of the destination.
        if (srgb == 0xFFFFFF) return false;
        out = srgb == 0 ? m.fg : (srgb & drgb);
        break;
    case srcXor:
        // Direct colour flips the bits that are clear in the source: black flips every colour bit,
        // white none. The flip value has no top byte at 32 bits, so that byte survives. Both
        // branches work on raw pixels and return here, past the conversion at the end.
        if (dst.depth >= 16) {
            UInt32 flip = dst.depth == 32 ? (~srgb & 0xFFFFFF) : dst.FromRGB(~srgb & 0xFFFFFF);
            outRaw = draw ^ flip;
            return flip != 0;
        }
        // An indexed pixel has no colour bits to flip, so the source is reduced to light or dark
        // at 128, and a dark one inverts the whole index.
        if (Luma(srgb) >= 128) return false;
        outRaw = draw ^ dst.InvertMask();
        return true;
    case srcBic:
        // The counterpart of srcOr: black paints the background, and other colours set in the
        // destination the bits that they lack. A source of 0x00FFFF drives red to 255 and leaves
        // green and blue.
        if (srgb == 0xFFFFFF) return false;
        out = srgb == 0 ? m.bg : (drgb | (~srgb & 0xFFFFFF));
        break;
    case transparent:
        if (srgb == m.srcBgRGB) return false;
        out = srgb;
        break;
    case blend:
        // Each channel has its own weight: 0 keeps the destination and 255 takes the source. For s
        // = 200, d = 100 and w = 128 this is (25600 + 12700 + 127) / 255 = 150, where 127 rounds
        // to nearest.
        out = PerChannel(srgb, drgb, [&](UInt32 s, UInt32 d, int c) {
            UInt32 w = Ch(m.op, 16 - 8 * c);
            return (s * w + d * (255 - w) + 127) / 255;
        });
        break;
    case addPin:
        out = PerChannel(srgb, drgb, [&](UInt32 s, UInt32 d, int c) { return std::min(s + d, Ch(m.op, 16 - 8 * c)); });
        break;
    // Wraps instead of stopping at a limit: 200 + 100 gives 300, kept as 44.
    case addOver: out = PerChannel(srgb, drgb, [](UInt32 s, UInt32 d, int) { return (s + d) & 0xFF; }); break;
    case subPin:
        out = PerChannel(srgb, drgb, [&](UInt32 s, UInt32 d, int c) {
            // The difference is taken as signed, so 50 - 100 is -50 and gets raised to the op
            // channel. Unsigned arithmetic would make it a huge number that passes the floor.
            SInt32 v = SInt32(d) - SInt32(s);
            return static_cast<UInt32>(std::max<SInt32>(v, SInt32(Ch(m.op, 16 - 8 * c))));
        });
        break;
    case subOver: out = PerChannel(srgb, drgb, [](UInt32 s, UInt32 d, int) { return (d - s) & 0xFF; }); break;
    case addMax: out = PerChannel(srgb, drgb, [](UInt32 s, UInt32 d, int) { return std::max(s, d); }); break;
    case adMin: out = PerChannel(srgb, drgb, [](UInt32 s, UInt32 d, int) { return std::min(s, d); }); break;
    case grayishTextOr:
        if (srgb == 0xFFFFFF) return false;
        // Any source pixel that is not white gets the midpoint of foreground and background, 127
        // per channel for black on white; the source's own colour is not used.
        out = PerChannel(m.fg, m.bg, [](UInt32 f, UInt32 b, int) { return (f + b) / 2; });
        break;
    case hilite:
        if (srgb == 0xFFFFFF) return false;
        // Exchanges background and hilite colour, so a second pass can undo the first. The match
        // is exact, and pixels of any other colour stay as they are.
        if (drgb == m.bg) out = m.hilite;
        else if (drgb == m.hilite) out = m.bg;
        else return false;
        break;
    default: out = srgb; break;
    }
    outRaw = dst.FromRGB(out);
    // The top byte of a 32-bit pixel is not part of the colour; it is taken from the destination,
    // so drawing in a transfer mode does not disturb it.
    if (dst.depth == 32) outRaw = (draw & 0xFF000000u) | (outRaw & 0xFFFFFF);
    return true;
}

// Compares address and bounds instead of the record's own pointer, so a BitMap record copied from
// the port's map still counts as the port.
bool IsDestinationOfPort(GrafPtr port, const BitMap* dst)
{
    if (!port || !port->portPixMap || !*port->portPixMap || !dst) return false;
    const PixMap& pm = **port->portPixMap;
    return pm.baseAddr == dst->baseAddr && pm.bounds == dst->bounds;
}

}  // namespace

// Works in this order: check the maps and rectangles, build the clip, divert vector ports,
// snapshot a shared source, then copy box by box. Empty rectangles or an empty clip return early
// and leave the last error untouched, while a finished copy sets noErr.
void DoCopy(const CopyRequest& req)
{
    Surface src = SurfaceOf(req.src);
    Surface dst = SurfaceOf(req.dst);
    if (!src.valid || !dst.valid) {
        SetQDError(paramErr);
        return;
    }
    Surface mask;
    if (req.mask) {
        mask = SurfaceOf(req.mask);
        if (!mask.valid) return;
    }
    const Rect sr = req.srcRect, dr = req.dstRect;
    const SInt32 sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    const SInt32 dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;

    GrafPtr port = CurrentPort();
    // The clip starts as the destination rectangle cut to the map's bounds. This keeps the later
    // lookups in sxs and sys, and the destination pixel positions, in range without a check in the
    // loops.
    Region32 clip(dr);
    clip.IntersectRect(dst.bounds.left, dst.bounds.top, dst.bounds.right, dst.bounds.bottom);
    // A clip given by the caller replaces the port's drawing clip instead of narrowing it, so such
    // a caller has to apply DrawingClip first, as ScrollRect does.
    if (req.clip) clip.Intersect(*req.clip);
    else if (IsDestinationOfPort(port, req.dst)) clip.Intersect(DrawingClip(port));
    if (req.maskRgn && *req.maskRgn) clip.Intersect(ToRegion32(req.maskRgn));
    if (clip.Empty()) return;

    // When the current port has a vector sink and is either side of the copy, the work ends in
    // this block and the pixel loops below never run.
    if (port && port->vectorSink && (IsDestinationOfPort(port, req.dst) || IsDestinationOfPort(port, req.src))) {
        // Only a plain copy onto the page is drawing of its own; the rest mixes with the
        // page's pixels, which a vector page does not have.
        const SInt16 mode = req.mode >= ditherCopy ? static_cast<SInt16>(req.mode & ~ditherCopy) : req.mode;
        const bool plainColours = port->rgbFgColor.red == 0 && port->rgbFgColor.green == 0 && port->rgbFgColor.blue == 0 &&
                                  PackRGB(port->rgbBkColor) == 0xFFFFFF;
        if (IsDestinationOfPort(port, req.dst) && !IsDestinationOfPort(port, req.src) && mode == srcCopy && !req.mask &&
            plainColours && src.depth == 32) {
            int n = 0;
            const pixman_box32_t* boxes = clip.Boxes(&n);
            port->vectorSink->Bits(port, req.src, sr, dr, boxes, n);
        } else {
            port->vectorSink->NeedPixels();
        }
        SetQDError(noErr);
        return;
    }

    Snapshot snap;
    // Without the snapshot, rows already written would be read again as source: moving an image
    // down by one row within its own map would repeat the first row all the way down.
    if (SameMap(src, dst)) {
        snap = TakeSnapshot(src);
        src = snap.surface;
    }

    ModeContext m;
    // ditherCopy is a flag on top of the real mode and is stripped before the mode is used. Its
    // effect here is to average source pixels when the image shrinks.
    const bool dither = req.mode >= ditherCopy;
    m.mode = dither ? static_cast<SInt16>(req.mode & ~ditherCopy) : req.mode;
    if (port) {
        m.fg = PackRGB(port->rgbFgColor);
        m.bg = PackRGB(port->rgbBkColor);
        m.op = PackRGB(port->rgbOpColor);
        m.hilite = PackRGB(port->rgbHiliteColor);
    }
    m.colorize = !(m.fg == 0 && m.bg == 0xFFFFFF);
    // The background goes through the source's pixel format and back, because a source of low
    // depth may hold only an approximation of it, and transparent compares for equality.
    m.srcBgRGB = src.ToRGB(src.FromRGB(m.bg));

    // Source column and row for every destination column and row (nearest pixel centre).
    std::vector<SInt32> sxs(static_cast<size_t>(dw)), sys(static_cast<size_t>(dh));
    // Shrinking 4 columns to 2 picks columns 1 and 3; stretching 2 to 4 picks 0, 0, 1, 1. Entries
    // count from the source map's edge, and may be negative or past its end when the source
    // rectangle reaches outside the map, so the loops check them.
    for (SInt32 i = 0; i < dw; ++i) sxs[static_cast<size_t>(i)] = sr.left + static_cast<SInt32>((SInt64(2 * i + 1) * sw) / (2 * dw)) - src.bounds.left;
    for (SInt32 i = 0; i < dh; ++i) sys[static_cast<size_t>(i)] = sr.top + static_cast<SInt32>((SInt64(2 * i + 1) * sh) / (2 * dh)) - src.bounds.top;
    const bool average = dither && (sw > dw || sh > dh);

    const bool plain = m.mode == srcCopy && !m.colorize && !req.mask && !average;
    // Indexed pixels can be copied raw only if both maps use the same colours, which equal colour
    // table seeds stand for. Direct pixels need just the same depth.
    const bool sameFormat = src.depth == dst.depth && (src.depth >= 16 || (src.ctab && dst.ctab && *src.ctab && *dst.ctab &&
                                                                            (**src.ctab).ctSeed == (**dst.ctab).ctSeed));
    int n = 0;
    const pixman_box32_t* boxes = clip.Boxes(&n);
    for (int bi = 0; bi < n; ++bi) {
        const pixman_box32_t& b = boxes[bi];
        for (SInt32 y = b.y1; y < b.y2; ++y) {
            const SInt32 sy = sys[static_cast<size_t>(y - dr.top)];
            if (sy < 0 || sy >= src.Height()) continue;
            const SInt32 py = y - dst.bounds.top;
            // Fast path: the same layout, no scaling, a plain copy: whole runs of bytes.
            if (plain && sameFormat && sw == dw && src.depth >= 8) {
                // Equal widths are enough, since sys has already chosen the row. Depths below 8
                // are excluded because their pixels share bytes.
                SInt32 x1 = b.x1, x2 = b.x2;
                SInt32 sx1 = sxs[static_cast<size_t>(x1 - dr.left)];
                // The source starts left of its map: with sx1 = -3 the run begins three
                // destination columns later, at source column 0.
                if (sx1 < 0) {
                    x1 -= sx1;
                    sx1 = 0;
                }
                SInt32 len = std::min(x2 - x1, src.Width() - sx1);
                if (len <= 0) continue;
                const SInt32 bpp = src.depth / 8;
                std::memmove(dst.base + static_cast<size_t>(py) * static_cast<size_t>(dst.rowBytes) + static_cast<size_t>(x1 - dst.bounds.left) * bpp,
                             src.base + static_cast<size_t>(sy) * static_cast<size_t>(src.rowBytes) + static_cast<size_t>(sx1) * bpp,
                             static_cast<size_t>(len) * static_cast<size_t>(bpp));
                continue;
            }
            for (SInt32 x = b.x1; x < b.x2; ++x) {
                const SInt32 sx = sxs[static_cast<size_t>(x - dr.left)];
                if (sx < 0 || sx >= src.Width()) continue;
                const SInt32 px = x - dst.bounds.left;
                UInt32 srgb;
                if (average) {
                    SInt32 i = x - dr.left, j = y - dr.top;
                    // The box of source pixels that this destination pixel covers. Reducing 5
                    // columns to 2 gives 0 to 2 and 2 to 5 (ends excluded), so neighbouring boxes
                    // meet without gap or overlap.
                    SInt32 x0 = sr.left - src.bounds.left + static_cast<SInt32>((SInt64(i) * sw) / dw);
                    SInt32 x1 = sr.left - src.bounds.left + static_cast<SInt32>((SInt64(i + 1) * sw) / dw);
                    SInt32 y0 = sr.top - src.bounds.top + static_cast<SInt32>((SInt64(j) * sh) / dh);
                    SInt32 y1 = sr.top - src.bounds.top + static_cast<SInt32>((SInt64(j + 1) * sh) / dh);
                    // In a direction that is not shrinking, a box can come out empty, so it is
                    // widened to one pixel before it is cut to the map.
                    x1 = std::max(x1, x0 + 1);
                    y1 = std::max(y1, y0 + 1);
                    x0 = std::max(x0, 0);
                    y0 = std::max(y0, 0);
                    x1 = std::min(x1, src.Width());
                    y1 = std::min(y1, src.Height());
                    UInt32 r = 0, g = 0, bl = 0, cnt = 0;
                    for (SInt32 yy = y0; yy < y1; ++yy)
                        for (SInt32 xx = x0; xx < x1; ++xx) {
                            UInt32 c = src.ToRGB(src.Get(xx, yy));
                            r += Ch(c, 16);
                            g += Ch(c, 8);
                            bl += Ch(c, 0);
                            ++cnt;
                        }
                    if (!cnt) continue;
                    // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 9 /
                    // 4 = 2.
                    srgb = MakeRGB((r + cnt / 2) / cnt, (g + cnt / 2) / cnt, (bl + cnt / 2) / cnt);
                } else {
                    srgb = src.ToRGB(src.Get(sx, sy));
                }
                UInt32 draw = dst.Get(px, py);
                if (plain) {
                    UInt32 raw = dst.FromRGB(srgb);
                    // Between two 32-bit maps a plain copy carries the raw pixel, top byte
                    // included, as the run copy above does.
                    if (dst.depth == 32 && src.depth == 32) raw = src.Get(sx, sy);
                    dst.Set(px, py, raw);
                    continue;
                }
                UInt32 outRaw = 0;
                if (!Apply(m, dst, srgb, draw, outRaw)) continue;
                if (req.mask) {
                    SInt32 mw = req.maskRect.right - req.maskRect.left, mh = req.maskRect.bottom - req.maskRect.top;
                    if (mw <= 0 || mh <= 0) continue;
                    // The mask has a rectangle of its own, scaled onto the destination by the same
                    // pixel centre rule, so its size need not match the source.
                    SInt32 mx = req.maskRect.left + static_cast<SInt32>((SInt64(2 * (x - dr.left) + 1) * mw) / (2 * dw)) - mask.bounds.left;
                    SInt32 my = req.maskRect.top + static_cast<SInt32>((SInt64(2 * (y - dr.top) + 1) * mh) / (2 * dh)) - mask.bounds.top;
                    if (mx < 0 || my < 0 || mx >= mask.Width() || my >= mask.Height()) continue;
                    UInt32 mrgb = mask.ToRGB(mask.Get(mx, my));
                    if (mrgb == 0xFFFFFF) continue;
                    if (mrgb != 0) {
                        UInt32 orgb = dst.ToRGB(outRaw), drgb = dst.ToRGB(draw);
                        UInt32 mixed = PerChannel(orgb, drgb, [&](UInt32 o, UInt32 d, int c) {
                            // White in the mask keeps the destination and black takes the full
                            // result, both settled above; other values mix per channel. A mask of
                            // 64 with o = 255 and d = 0 gives (255 * 191 + 127) / 255 = 191.
                            UInt32 w = Ch(mrgb, 16 - 8 * c);
                            return (o * (255 - w) + d * w + 127) / 255;
                        });
                        outRaw = dst.FromRGB(mixed);
                        if (dst.depth == 32) outRaw = (draw & 0xFF000000u) | (outRaw & 0xFFFFFF);
                    }
                }
                dst.Set(px, py, outRaw);
            }
        }
    }
    SetQDError(noErr);
}

}  // namespace qd::detail

using namespace qd::detail;

void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
              RgnHandle maskRgn)
{
    if (!srcBits || !dstBits || !srcRect || !dstRect) return;
    GrafPtr port = CurrentPort();
    // The recorder is handed the rectangles as the caller passed them, before DoCopy clips
    // anything.
    if (port && port->picSave && IsDestinationOfPort(port, dstBits)) PictRecordBits(port, srcBits, *srcRect, *dstRect, mode, maskRgn);
    CopyRequest req;
    req.src = srcBits;
    req.dst = dstBits;
    req.srcRect = *srcRect;
    req.dstRect = *dstRect;
    req.mode = mode;
    req.maskRgn = maskRgn;
    DoCopy(req);
}

void CopyMask(const BitMap* srcBits, const BitMap* maskBits, const BitMap* dstBits, const Rect* srcRect,
              const Rect* maskRect, const Rect* dstRect)
{
    CopyDeepMask(srcBits, maskBits, dstBits, srcRect, maskRect, dstRect, srcCopy, nullptr);
}

void CopyDeepMask(const BitMap* srcBits, const BitMap* maskBits, const BitMap* dstBits, const Rect* srcRect,
                  const Rect* maskRect, const Rect* dstRect, SInt16 mode, RgnHandle maskRgn)
{
    if (!srcBits || !dstBits || !srcRect || !dstRect) return;
    // With no mask to apply this is an ordinary copy, and going through CopyBits also lets an open
    // picture record it.
    if (!maskBits || !maskRect) {
        CopyBits(srcBits, dstBits, srcRect, dstRect, mode, maskRgn);
        return;
    }
    CopyRequest req;
    req.src = srcBits;
    req.dst = dstBits;
    req.mask = maskBits;
    req.srcRect = *srcRect;
    req.dstRect = *dstRect;
    req.maskRect = *maskRect;
    req.mode = mode;
    req.maskRgn = maskRgn;
    req.deepMask = true;
    DoCopy(req);
}

// Moves the visible pixels of r and fills what they leave behind with the background pattern. For
// a fully visible r 100 wide and dh = 10, columns 10 to 100 receive the copy and 0 to 10 are
// filled and reported in updateRgn. A shift larger than r copies nothing and fills the whole
// visible area.
void ScrollRect(const Rect* r, SInt16 dh, SInt16 dv, RgnHandle updateRgn)
{
    GrafPtr port = CurrentPort();
    if (updateRgn) SetEmptyRgn(updateRgn);
    if (!port || !r || !port->portPixMap || !*port->portPixMap) return;
    Region32 area(*r);
    area.Intersect(DrawingClip(port));
    if (area.Empty()) return;
    const BitMap* bits = reinterpret_cast<const BitMap*>(*port->portPixMap);
    Rect moved = *r;
    OffsetRect(&moved, dh, dv);
    // What can move: the visible part of the rectangle, shifted, still inside it.
    Region32 dest(area);
    dest.Translate(dh, dv);
    dest.Intersect(area);
    CopyRequest req;
    req.src = bits;
    req.dst = bits;
    req.srcRect = *r;
    req.dstRect = moved;
    req.clip = &dest;
    // The copy must not pick up the background or hilite colours through colourising.
    RGBColor fg = port->rgbFgColor, bg = port->rgbBkColor;
    port->rgbFgColor = RGBColor{0, 0, 0};
    port->rgbBkColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    DoCopy(req);
    // The port's own colours have to be back before FillRegion is given the port.
    port->rgbFgColor = fg;
    port->rgbBkColor = bg;
    Region32 uncovered(area);
    uncovered.Subtract(dest);
    FillRegion(port, uncovered, port->bkPat, patCopy);
    if (updateRgn) AssignRegion(updateRgn, uncovered);
}
