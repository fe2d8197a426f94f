// PackBits, regions in picture form, and opcode lengths.

#include "platform/qd/PictFormat.h"

#include <algorithm>
#include <map>
#include <set>

namespace qd::pict {

// Holds the byte-level forms that picture data is built from: PackBits runs, regions as inversion
// points, and the data lengths of opcodes. The packer and the region writer append to byte
// vectors. The unpackers and the region reader pull from a bounded Reader and answer false on bad
// input. A region is written as the x edges that change at each band, and reading replays those
// changes to rebuild rectangles.
void PackBits(const UInt8* src, size_t n, std::vector<UInt8>& out)
{
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && src[i + run] == src[i]) ++run;
        // A repeat costs two bytes, so only three or more equal bytes become one: a run of 3 is
        // stored as 254, a run of 128 as 129. Pairs stay in literals.
        if (run >= 3) {
            out.push_back(static_cast<UInt8>(257 - run));
            out.push_back(src[i]);
            i += run;
            continue;
        }
        size_t start = i, lit = 0;
        while (i < n && lit < 128) {
            // The literal stops where three equal bytes begin, leaving them for the next pass. The
            // first byte cannot stop it, because a run of three there was taken above, so lit is
            // at least 1 and lit - 1 does not wrap.
            if (i + 2 < n && src[i] == src[i + 1] && src[i] == src[i + 2]) break;
            ++i;
            ++lit;
        }
        out.push_back(static_cast<UInt8>(lit - 1));
        out.insert(out.end(), src + start, src + start + lit);
    }
}

bool UnpackBits(Reader& in, size_t packedSize, UInt8* out, size_t outSize)
{
    // The whole packed row is taken from the reader at once, so the reader stands at the next row
    // even when unpacking ends early.
    const UInt8* p = in.Bytes(packedSize);
    if (!p) return false;
    size_t i = 0, o = 0;
    while (i < packedSize && o < outSize) {
        UInt8 c = p[i++];
        if (c < 128) {
            size_t n = static_cast<size_t>(c) + 1;
            if (i + n > packedSize) return false;
            // A packet longer than the space left is cut to fit, though its source bytes must all
            // be present. A count of 128 matches neither branch and is skipped.
            size_t take = std::min(n, outSize - o);
            std::copy(p + i, p + i + take, out + o);
            o += take;
            i += n;
        } else if (c > 128) {
            size_t n = 257 - static_cast<size_t>(c);
            if (i >= packedSize) return false;
            size_t take = std::min(n, outSize - o);
            std::fill(out + o, out + o + take, p[i]);
            o += take;
            ++i;
        }
    }
    return o == outSize;
}

bool UnpackWords(Reader& in, size_t packedSize, UInt8* out, size_t outSize)
{
    const UInt8* p = in.Bytes(packedSize);
    if (!p) return false;
    size_t i = 0, o = 0;
    while (i < packedSize && o + 1 < outSize + 1 && o < outSize) {
        UInt8 c = p[i++];
        if (c < 128) {
            size_t n = (static_cast<size_t>(c) + 1) * 2;
            if (i + n > packedSize) return false;
            size_t take = std::min(n, outSize - o);
            std::copy(p + i, p + i + take, out + o);
            o += take;
            i += n;
        } else if (c > 128) {
            // The repeat count is in words: 254 writes the next two bytes three times, six bytes
            // in all.
            size_t n = 257 - static_cast<size_t>(c);
            if (i + 2 > packedSize) return false;
            for (size_t k = 0; k < n && o + 1 < outSize + 1 && o < outSize; ++k) {
                out[o++] = p[i];
                if (o < outSize) out[o++] = p[i + 1];
            }
            i += 2;
        }
    }
    return o == outSize;
}

void WriteRegion(Writer& w, const detail::Region32& rgn)
{
    // The upper limit is 32766 because 0x7FFF marks the end of a line and of the region, so a
    // coordinate must not take that value.
    auto clamp16 = [](SInt32 v) { return static_cast<UInt16>(static_cast<SInt16>(std::clamp<SInt32>(v, -32767, 32766))); };
    if (rgn.Empty()) {
        w.U16(10);
        w.WriteRect(Rect{});
        return;
    }
    pixman_box32_t e = rgn.Extents();
    int n = 0;
    const pixman_box32_t* boxes = rgn.Boxes(&n);
    Writer body;
    // A single rectangle is fully described by the bounding box, so its body stays empty and its
    // size is 10.
    if (n > 1) {
        // Inversion points: at each band edge, the x edges that change.
        std::map<SInt32, std::set<SInt32>> lines;
        auto toggle = [&](SInt32 y, SInt32 x) {
            auto& s = lines[y];
            if (!s.erase(x)) s.insert(x);
        };
        for (int i = 0; i < n; ++i) {
            toggle(boxes[i].y1, boxes[i].x1);
            toggle(boxes[i].y1, boxes[i].x2);
            toggle(boxes[i].y2, boxes[i].x1);
            toggle(boxes[i].y2, boxes[i].x2);
        }
        for (const auto& [y, xs] : lines) {
            if (xs.empty()) continue;
            body.U16(clamp16(y));
            for (SInt32 x : xs) body.U16(clamp16(x));
            body.U16(0x7FFF);
        }
        body.U16(0x7FFF);
    }
    size_t total = 10 + body.bytes.size();
    if (total > 0x7FFF) {
        // Too big for the size word: keep the bounding box.
        body.bytes.clear();
        total = 10;
    }
    w.U16(static_cast<UInt32>(total));
    w.U16(clamp16(e.y1));
    w.U16(clamp16(e.x1));
    w.U16(clamp16(e.y2));
    w.U16(clamp16(e.x2));
    w.Append(body.bytes.data(), body.bytes.size());
}

bool ReadRegion(Reader& r, detail::Region32& out, Rect* bbox)
{
    size_t start = r.Pos();
    UInt16 size = r.U16();
    Rect bb = r.ReadRect();
    // The size counts itself and the box, 10 bytes already read, so the rest must still lie in the
    // input.
    if (r.Failed() || size < 10 || !r.Has(size - 10u)) return false;
    if (bbox) *bbox = bb;
    size_t end = start + size;
    if (size == 10 || size < 12) {
        out = detail::Region32(bb);
        r.Seek(end);
        return true;
    }
    // The sorted x edges in force below the last line read; taken in pairs they are the filled
    // spans.
    std::vector<SInt32> current;
    std::vector<pixman_box32_t> boxes;
    SInt32 lastY = 0;
    bool haveY = false;
    while (r.Pos() + 2 <= end) {
        SInt16 y = r.S16();
        if (y == 0x7FFF) break;
        // The spans held from lastY down to y, so they become rectangles before this line's edges
        // change them.
        if (haveY && !current.empty()) {
            for (size_t i = 0; i + 1 < current.size(); i += 2)
                if (current[i + 1] > current[i] && y > lastY) boxes.push_back({current[i], lastY, current[i + 1], y});
        }
        while (r.Pos() + 2 <= end) {
            SInt16 x = r.S16();
            if (x == 0x7FFF) break;
            auto it = std::lower_bound(current.begin(), current.end(), x);
            if (it != current.end() && *it == x) current.erase(it);
            else current.insert(it, x);
        }
        lastY = y;
        haveY = true;
        if (boxes.size() > 1000000) return false;
    }
    r.Seek(end);
    if (r.Failed()) return false;
    out = detail::Region32::FromRects(boxes);
    out.IntersectRect(bb.left, bb.top, bb.right, bb.bottom);
    return true;
}

// The reader uses this for opcodes it has no handling for, so a wrong length here would put it out
// of step with the data.
SInt32 FixedLength(UInt16 op)
{
    switch (op) {
    case opNOP: return 0;
    case opBkPat: return 8;
    case opTxFont: return 2;
    case opTxFace: return 1;
    case opTxMode: return 2;
    case opSpExtra: return 4;
    case opPnSize: return 4;
    case opPnMode: return 2;
    case opPnPat: return 8;
    case opFillPat: return 8;
    case opOvSize: return 4;
    case opOrigin: return 4;
    case opTxSize: return 2;
    case opFgColor: return 4;
    case opBkColor: return 4;
    case opTxRatio: return 8;
    case opVersion: return 1;
    case opPnLocHFrac: return 2;
    case opChExtra: return 2;
    case 0x0017: case 0x0018: case 0x0019: return 0;
    case opRGBFgCol: case opRGBBkCol: case opHiliteColor: case opOpColor: return 6;
    case opHiliteMode: case opDefHilite: return 0;
    case opLine: return 8;
    case opLineFrom: return 4;
    case opShortLine: return 6;
    case opShortLineFrom: return 2;
    case opShortComment: return 2;
    case opEndPic: return 0;
    default: break;
    }
    if (op >= 0x0030 && op <= 0x0037) return 8;
    if (op >= 0x0038 && op <= 0x003F) return 0;
    if (op >= 0x0040 && op <= 0x0047) return 8;
    if (op >= 0x0048 && op <= 0x004F) return 0;
    if (op >= 0x0050 && op <= 0x0057) return 8;
    if (op >= 0x0058 && op <= 0x005F) return 0;
    if (op >= 0x0060 && op <= 0x0067) return 12;
    if (op >= 0x0068 && op <= 0x006F) return 4;
    if (op >= 0x0078 && op <= 0x007F) return 0;
    if (op >= 0x0088 && op <= 0x008F) return 0;
    if (op >= 0x00B0 && op <= 0x00CF) return 0;
    // The high byte counts words: 0x0C00 gives 12 * 2 = 24 bytes.
    if (op >= 0x0100 && op <= 0x7FFF) return static_cast<SInt32>((op >> 8) * 2);
    if (op >= 0x8000 && op <= 0x80FF) return 0;
    return -1;
}

}  // namespace qd::pict
