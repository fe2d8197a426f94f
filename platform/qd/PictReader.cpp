// Picture playback and inspection: an opcode walker over PICT version 1 and 2 bytes that checks
// every length before it reads.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "platform/core/MacMemory.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/JpegCodec.h"
#include "platform/qd/PictFormat.h"

using namespace qd::detail;
using namespace qd::pict;

namespace {

// Walks the opcodes of a picture, either drawing into a port or only checking and counting. Player
// reads the frame and version, then Run fetches opcodes and Op consumes the data of each, handing
// shapes, text and images to methods of their own. Coordinates stay in the picture's frame and are
// mapped to the destination just before drawing, which goes through a table of procedures that
// defaults to the Std functions below. DrawPictureChecked saves and resets the port around a
// playback, while CheckPicture and GetPictInfo run the same walk with no port.
struct OwnedPixMap {
    PixMapHandle pm = nullptr;
    OwnedPixMap() = default;
    explicit OwnedPixMap(PixMapHandle p) : pm(p) {}
    ~OwnedPixMap() { qd::DisposePixMapWithPixels(pm); }
    OwnedPixMap(const OwnedPixMap&) = delete;
    OwnedPixMap& operator=(const OwnedPixMap&) = delete;
};

// The region is allocated as the object is built, so each instance costs a handle even when no
// mask is used, and is released when the scope ends.
struct OwnedRgn {
    RgnHandle h = NewRgn();
    ~OwnedRgn() { DisposeRgn(h); }
    OwnedRgn() = default;
    OwnedRgn(const OwnedRgn&) = delete;
    OwnedRgn& operator=(const OwnedRgn&) = delete;
};

// What GetPictInfo gathers.
struct Census {
    SInt32 text = 0, line = 0, rect = 0, rrect = 0, oval = 0, arc = 0, poly = 0, rgn = 0, bitmap = 0, pixmap = 0, comment = 0;
    // Stays 0 when the picture holds no image; GetPictInfo then reports 1.
    SInt16 depth = 0;
    // 16.16 fixed point, 72 dots per inch until an extended header gives a positive value.
    Fixed hRes = 72 << 16, vRes = 72 << 16;
    Rect sourceRect{};
    SInt16 version = 1;
    std::vector<RGBColor> colors;  // of the deepest indexed map
    SInt16 colorDepth = 0;
    std::set<SInt16> commentKinds;
    std::set<SInt16> fonts;
};

// Interprets one picture's bytes. A null port turns drawing off and a null census turns counting
// off, but the same data is consumed either way, so a check follows the path of a playback. The
// bytes are not copied here and must outlive the player.
class Player {
public:
    Player(const UInt8* data, size_t size, GrafPtr port, const Rect* dst, Census* census)
        : mIn(data, size), mPort(port), mCensus(census)
    {
        // The leading 16-bit size is passed over; the length given by the caller is the limit that
        // counts.
        mIn.Skip(2);
        mFrame = mIn.ReadRect();
        mDst = dst ? *dst : mFrame;
        // With equal rectangles the mapping helpers return their input untouched, so a picture
        // drawn at its own size suffers no rounding.
        mScaled = !(mDst == mFrame);
    }

    OSErr Run();

private:
    bool Drawing() const { return mPort != nullptr; }
    Rect Map(Rect r) const
    {
        if (mScaled) MapRect(&r, &mFrame, &mDst);
        return r;
    }
    Point Map(Point p) const
    {
        if (mScaled) MapPt(&p, &mFrame, &mDst);
        return p;
    }
    void MapRegion(Region32& rgn) const;
    SInt16 ScaleV(SInt32 v) const
    {
        SInt32 fh = mFrame.bottom - mFrame.top;
        if (!mScaled || fh <= 0) return static_cast<SInt16>(v);
        // Scales by the ratio of heights, rounding to nearest: with a frame 100 high drawn 50
        // high, 9 becomes (450 + 50) / 100 = 5. A scaled result is at least 1, so thin pens and
        // small type do not vanish.
        return static_cast<SInt16>(std::clamp<SInt64>((SInt64(v) * (mDst.bottom - mDst.top) + fh / 2) / fh, 1, 32767));
    }
    // Starts from the standard procedures and replaces those the port's table supplies. A port may
    // thus leave entries null, and the player calls through the result without testing it.
    CQDProcs Procs() const
    {
        CQDProcs p;
        SetStdCProcs(&p);
        if (mPort && mPort->grafProcs) {
            const CQDProcs& q = *mPort->grafProcs;
            if (q.textProc) p.textProc = q.textProc;
            if (q.lineProc) p.lineProc = q.lineProc;
            if (q.rectProc) p.rectProc = q.rectProc;
            if (q.rRectProc) p.rRectProc = q.rRectProc;
            if (q.ovalProc) p.ovalProc = q.ovalProc;
            if (q.arcProc) p.arcProc = q.arcProc;
            if (q.polyProc) p.polyProc = q.polyProc;
            if (q.rgnProc) p.rgnProc = q.rgnProc;
            if (q.bitsProc) p.bitsProc = q.bitsProc;
            if (q.commentProc) p.commentProc = q.commentProc;
            if (q.compressedImageProc) p.compressedImageProc = q.compressedImageProc;
        }
        return p;
    }

    bool Op(UInt16 op);
    bool Shape(UInt16 op);
    bool Text(UInt16 op);
    bool Bits(UInt16 op);
    bool PixPat();
    bool Compressed(UInt32 length);
    bool ReadPixels(bool direct, SInt16 pixelSize, SInt16 packType, SInt16 cmpCount, SInt32 rowBytes, const Rect& bounds,
                    PixMapHandle pm);
    void Clip(const Region32& rgn);

    Reader mIn;
    GrafPtr mPort;
    Census* mCensus;
    CQDProcs mProcs;
    Rect mFrame{}, mDst{};
    bool mScaled = false;
    int mVersion = 1;
    // The port's clip as it was when playback began, the outer limit for the clip regions the
    // picture sets.
    Region32 mPortClip;
    // Where the last line ended, in picture coordinates.
    Point mPen{};
    // Start of the last text drawn, in picture coordinates; the short text opcodes move relative
    // to it.
    Point mTextAt{};
    Point mOvSize{};
    // Shared by rectangles, round rectangles, ovals and arcs: an opcode that repeats the last
    // rectangle may follow a different shape.
    Rect mLastRect{};
    SInt16 mArcStart = 0, mArcAngle = 0;
    std::vector<Point> mLastPoly;
    Region32 mLastRgn;
    // Maps font numbers stored in the picture to the numbers found here by name.
    std::map<SInt16, SInt16> mFontMap;
    // An error that does not stop the walk, such as lack of memory for one image. Run returns it
    // once the end opcode is reached.
    OSErr mError = noErr;
};

void Player::MapRegion(Region32& rgn) const
{
    if (!mScaled) return;
    // MapRgn works on a handle, so the region travels through a temporary one. If none can be had,
    // rgn is left as it was.
    RgnHandle h = NewRgn();
    if (!h) return;
    AssignRegion(h, rgn);
    MapRgn(h, &mFrame, &mDst);
    rgn = ToRegion32(h);
    DisposeRgn(h);
}

void Player::Clip(const Region32& rgn)
{
    if (!Drawing()) return;
    Region32 c(rgn);
    MapRegion(c);
    // Intersects with the clip saved at the start rather than the current one, so a later clip
    // opcode can widen the area again without passing the port's own limit.
    c.Intersect(mPortClip);
    AssignRegion(mPort->clipRgn, c);
}

OSErr Player::Run()
{
    if (mIn.Failed() || mIn.Size() < 12) return pictureDataErr;
    // The table is copied once, so a change to the port's procedures during playback has no effect
    // on this run.
    mProcs = Procs();
    if (Drawing() && mPort->clipRgn) mPortClip = ToRegion32(mPort->clipRgn);
    else mPortClip = Region32(-32767, -32767, 32767, 32767);
    // Version: 0x1101 for version 1; 0x0011 0x02FF for version 2.
    size_t at = mIn.Pos();
    if (mIn.Has(2) && mIn.U8() == 0x11 && mIn.U8() == 0x01) {
        mVersion = 1;
    } else {
        // The version 1 test may have consumed one or two bytes, so the version 2 test starts
        // again from the same place.
        mIn.Seek(at);
        if (mIn.U16() != opVersion || mIn.U16() != 0x02FF) return pictureDataErr;
        mVersion = 2;
    }
    if (mCensus) {
        mCensus->version = static_cast<SInt16>(mVersion);
        mCensus->sourceRect = mFrame;
    }
    for (int guard = 0; guard < 50000000; ++guard) {
        // Version 2 opcodes are words at even offsets from the start of the picture, so a pad byte
        // after odd-length data is stepped over here. Version 1 opcodes are single bytes with no
        // padding.
        if (mVersion == 2) mIn.Align();
        if (!mIn.Has(mVersion == 2 ? 2 : 1)) return pictureDataErr;  // ended without OpEndPic
        UInt16 op = mVersion == 2 ? mIn.U16() : mIn.U8();
        if (op == opEndPic) return mError;
        size_t before = mIn.Pos();
        // Many cases in Op read without testing, since a read past the end sets the reader's flag
        // and is caught here.
        if (!Op(op) || mIn.Failed()) return pictureDataErr;
        // Moving back past the opcode just read would let the loop walk the same bytes again.
        if (mIn.Pos() < before) return pictureDataErr;
    }
    return pictureDataErr;
}

// Returns true once the opcode's data has been consumed and false when the picture cannot be
// followed further. Reads happen outside the Drawing tests, because skipping one in a dry run
// would leave the next opcode misread.
bool Player::Op(UInt16 op)
{
    switch (op) {
    case opNOP: return true;
    case opClip: {
        Region32 rgn;
        if (!ReadRegion(mIn, rgn)) return false;
        Clip(rgn);
        return true;
    }
    case opBkPat:
    case opPnPat:
    case opFillPat: {
        const UInt8* p = mIn.Bytes(8);
        if (!p) return false;
        Pattern pat;
        std::memcpy(pat.pat, p, 8);
        if (Drawing()) {
            if (op == opBkPat) mPort->bkPat = pat;
            else if (op == opPnPat) mPort->pnPat = pat;
            else mPort->fillPat = pat;
        }
        return true;
    }
    case opTxFont: {
        SInt16 f = mIn.S16();
        auto it = mFontMap.find(f);
        // Translates the number only if an earlier font name opcode introduced it; otherwise it is
        // used as stored.
        if (it != mFontMap.end()) f = it->second;
        if (mCensus) mCensus->fonts.insert(f);
        if (Drawing()) mPort->txFont = f;
        return true;
    }
    case opTxFace: {
        UInt8 face = mIn.U8();
        if (Drawing()) mPort->txFace = face;
        return true;
    }
    case opTxMode: {
        SInt16 m = mIn.S16();
        if (Drawing()) mPort->txMode = m;
        return true;
    }
    case opSpExtra: {
        Fixed e = static_cast<Fixed>(mIn.U32());
        if (Drawing()) mPort->spExtra = e;
        return true;
    }
    case opPnSize: {
        Point p = mIn.ReadPoint();
        if (Drawing()) mPort->pnSize = mScaled ? Point{ScaleV(p.v), ScaleV(p.h)} : p;
        return true;
    }
    case opPnMode: {
        SInt16 m = mIn.S16();
        if (Drawing()) mPort->pnMode = m;
        return true;
    }
    case opOvSize: mOvSize = mIn.ReadPoint(); return true;
    case opOrigin: mIn.Skip(4); return true;
    case opTxSize: {
        SInt16 s = mIn.S16();
        // A size of zero or less is taken as 12 before scaling.
        if (Drawing()) mPort->txSize = ScaleV(s <= 0 ? 12 : s);
        return true;
    }
    case opFgColor:
    case opBkColor: {
        SInt32 c = static_cast<SInt32>(mIn.U32());
        if (Drawing()) {
            if (op == opFgColor) ForeColor(c);
            else BackColor(c);
        }
        return true;
    }
    case opVersion: mIn.Skip(mVersion == 2 ? 2 : 1); return true;
    case opBkPixPat:
    case opPnPixPat:
    case opFillPixPat: return PixPat();
    case opRGBFgCol:
    case opRGBBkCol:
    case opHiliteColor:
    case opOpColor: {
        RGBColor c = mIn.ReadRGB();
        if (Drawing()) {
            if (op == opRGBFgCol) mPort->rgbFgColor = c;
            else if (op == opRGBBkCol) mPort->rgbBkColor = c;
            else if (op == opHiliteColor) mPort->rgbHiliteColor = c;
            else mPort->rgbOpColor = c;
        }
        return true;
    }
    case opLine:
    case opLineFrom:
    case opShortLine:
    case opShortLineFrom: {
        Point from = mPen, to;
        if (op == opLine || op == opShortLine) from = mIn.ReadPoint();
        if (op == opLine || op == opLineFrom) {
            to = mIn.ReadPoint();
        } else {
            // Short lines store signed bytes with the horizontal offset first, while points store
            // the vertical first. From v 10, h 20 the bytes 05 FE lead to v 8, h 25.
            SInt8 dh = static_cast<SInt8>(mIn.U8()), dv = static_cast<SInt8>(mIn.U8());
            to = Point{static_cast<SInt16>(from.v + dv), static_cast<SInt16>(from.h + dh)};
        }
        // Kept unmapped, because the next line may start here and would otherwise be scaled twice.
        mPen = to;
        if (mCensus) ++mCensus->line;
        if (Drawing()) {
            Point f = Map(from), t = Map(to);
            // The line procedure receives just the end point and takes its start from the port's
            // pen.
            mPort->pnLoc = f;
            mProcs.lineProc(t);
        }
        return true;
    }
    case opLongText:
    case opDHText:
    case opDVText:
    case opDHDVText: return Text(op);
    case opFontName: {
        UInt16 len = mIn.U16();
        size_t end = mIn.Pos() + len;
        // The length covers the two-byte font number and the name's count byte, so it must be at
        // least 3, and the name can use at most len - 3 bytes whatever its own count says.
        if (!mIn.Has(len) || len < 3) return false;
        SInt16 oldID = mIn.S16();
        UInt8 n = mIn.U8();
        const UInt8* name = mIn.Bytes(std::min<size_t>(n, len - 3u));
        if (!name) return false;
        Str255 pname;
        pname[0] = static_cast<UInt8>(std::min<size_t>(n, len - 3u));
        std::memcpy(pname + 1, name, pname[0]);
        SInt16 id = 0;
        GetFNum(pname, &id);
        mFontMap[oldID] = id;
        mIn.Seek(end);
        return true;
    }
    case opShortComment:
    case opLongComment: {
        SInt16 kind = mIn.S16();
        UInt16 size = op == opLongComment ? mIn.U16() : 0;
        const UInt8* data = size ? mIn.Bytes(size) : nullptr;
        if (mIn.Failed()) return false;
        if (mCensus) {
            ++mCensus->comment;
            mCensus->commentKinds.insert(kind);
        }
        if (Drawing()) {
            Handle h = nullptr;
            if (size) {
                h = NewHandle(size);
                if (h) std::memcpy(*h, data, size);
            }
            // The handle is disposed right after the call, so a comment procedure must not keep
            // it. When no handle could be allocated the size is passed as 0, keeping the two in
            // agreement.
            mProcs.commentProc(kind, static_cast<SInt16>(h ? size : 0), h);
            DisposeHandle(h);
        }
        return true;
    }
    case opHeader: {
        SInt16 v = mIn.S16();
        mIn.Skip(2);
        // Both forms of the header take 24 bytes. With -2 the 20 bytes after the first four hold
        // two resolutions, the source rectangle and four skipped bytes; otherwise those 20 are
        // skipped and the defaults stand.
        if (v == -2) {
            Fixed h = static_cast<Fixed>(mIn.U32()), vr = static_cast<Fixed>(mIn.U32());
            Rect src = mIn.ReadRect();
            mIn.Skip(4);
            if (mCensus) {
                if (h > 0) mCensus->hRes = h;
                if (vr > 0) mCensus->vRes = vr;
                mCensus->sourceRect = src;
            }
        } else {
            mIn.Skip(20);
        }
        return true;
    }
    case opBitsRect:
    case opBitsRgn:
    case opPackBitsRect:
    case opPackBitsRgn:
    case opDirectBitsRect:
    case opDirectBitsRgn: return Bits(op);
    case opCompressedQuickTime:
    case opUncompressedQuickTime: {
        UInt32 length = mIn.U32();
        if (!mIn.Has(length)) return false;
        // Computed after the length is known to fit. The final Seek lands there however much
        // Compressed read, so extra bytes in the block do not disturb the walk.
        size_t end = mIn.Pos() + length;
        bool ok = op == opCompressedQuickTime ? Compressed(length) : true;
        mIn.Seek(end);
        return ok;
    }
    default: break;
    }
    if (op >= 0x0030 && op <= 0x008F) return Shape(op);
    // A negative answer means the length is stored in the data, which the two range tests below
    // deal with.
    SInt32 fixed = FixedLength(op);
    if (fixed >= 0) {
        mIn.Skip(static_cast<size_t>(fixed));
        return true;
    }
    // Reserved opcodes with a length of their own.
    if ((op >= 0x0024 && op <= 0x0027) || (op >= 0x002D && op <= 0x002F) || (op >= 0x0092 && op <= 0x0097) ||
        (op >= 0x009C && op <= 0x009F) || (op >= 0x00A2 && op <= 0x00AF)) {
        mIn.Skip(mIn.U16());
        return true;
    }
    // These carry a 32-bit length. 0x8000 to 0x80FF do not get this far, since FixedLength answers
    // 0 for them.
    if ((op >= 0x00D0 && op <= 0x00FE) || op >= 0x8100) {
        mIn.Skip(mIn.U32());
        return true;
    }
    // With no known length there is no way to find the next opcode, so the picture is rejected.
    return false;
}

bool Player::Shape(UInt16 op)
{
    // The opcode is split into bits: the low three are the verb, bit 3 asks for the last shape
    // again, and the rest name the shape. 0x0059 is an oval (0x0050), repeated, with verb 1.
    const UInt16 group = op & 0xFFF8;
    const GrafVerbParam verb = static_cast<GrafVerbParam>(op & 7);
    if (verb > fill) return true;  // reserved verbs carry the same data and draw nothing
    const bool same = (op & 8) != 0;
    const UInt16 kind = group & 0xFFF0;
    if (kind == opPoly) {
        if (!same) {
            size_t start = mIn.Pos();
            UInt16 size = mIn.U16();
            // The size includes its own two bytes and the eight of the box, so 10 means no points
            // and 22 means (22 - 10) / 4 = 3.
            if (size < 10 || !mIn.Has(size - 2u)) return false;
            // The stored box is not needed, because one is computed below from the mapped points.
            mIn.Skip(8);
            mLastPoly.clear();
            SInt32 n = (size - 10) / 4;
            for (SInt32 i = 0; i < n; ++i) mLastPoly.push_back(mIn.ReadPoint());
            mIn.Seek(start + size);
        }
        if (mCensus) ++mCensus->poly;
        if (Drawing() && !mLastPoly.empty()) {
            Handle h = NewHandleClear(static_cast<Size>(10 + 4 * mLastPoly.size()));
            if (!h) return true;
            auto poly = reinterpret_cast<PolyHandle>(h);
            (**poly).polySize = static_cast<SInt16>(std::min<size_t>(10 + 4 * mLastPoly.size(), 0x7FFF));
            Rect bb{};
            for (size_t i = 0; i < mLastPoly.size(); ++i) {
                Point p = Map(mLastPoly[i]);
                (**poly).polyPoints[i] = p;
                if (i == 0) bb = Rect{p.v, p.h, p.v, p.h};
                bb = Rect{std::min(bb.top, p.v), std::min(bb.left, p.h), std::max(bb.bottom, p.v), std::max(bb.right, p.h)};
            }
            (**poly).polyBBox = bb;
            mProcs.polyProc(verb, poly);
            // The polygon lives just for this call, so a polygon procedure must not hold on to it.
            KillPoly(poly);
        }
        return true;
    }
    if (kind == opRgn) {
        if (!same && !ReadRegion(mIn, mLastRgn)) return false;
        if (mCensus) ++mCensus->rgn;
        if (Drawing()) {
            // Maps a copy, leaving mLastRgn in picture coordinates for an opcode that repeats it.
            Region32 r(mLastRgn);
            MapRegion(r);
            OwnedRgn h;
            AssignRegion(h.h, r);
            mProcs.rgnProc(verb, h.h);
        }
        return true;
    }
    if (!same) mLastRect = mIn.ReadRect();
    // Angles are read in the repeating form too; only the rectangle is reused there.
    if (kind == opArc) {
        mArcStart = mIn.S16();
        mArcAngle = mIn.S16();
    }
    // Checked here as well as in Run, so a truncated shape does not reach a drawing procedure as
    // zeros.
    if (mIn.Failed()) return false;
    Rect r = Map(mLastRect);
    switch (kind) {
    case opRect:
        if (mCensus) ++mCensus->rect;
        if (Drawing()) mProcs.rectProc(verb, &r);
        break;
    case opRRect:
        if (mCensus) ++mCensus->rrect;
        if (Drawing()) mProcs.rRectProc(verb, &r, ScaleV(mOvSize.h), ScaleV(mOvSize.v));
        break;
    case opOval:
        if (mCensus) ++mCensus->oval;
        if (Drawing()) mProcs.ovalProc(verb, &r);
        break;
    default:
        if (mCensus) ++mCensus->arc;
        if (Drawing()) mProcs.arcProc(verb, &r, mArcStart, mArcAngle);
        break;
    }
    return true;
}

bool Player::Text(UInt16 op)
{
    if (op == opLongText) {
        mTextAt = mIn.ReadPoint();
    } else {
        SInt16 dh = 0, dv = 0;
        // Offsets are unsigned bytes, 0 to 255, and are added to the start of the previous text,
        // not to where its drawing left the pen. When both are present the horizontal one comes
        // first.
        if (op == opDHText || op == opDHDVText) dh = mIn.U8();
        if (op == opDVText || op == opDHDVText) dv = mIn.U8();
        mTextAt.h = static_cast<SInt16>(mTextAt.h + dh);
        mTextAt.v = static_cast<SInt16>(mTextAt.v + dv);
    }
    UInt8 count = mIn.U8();
    const UInt8* text = mIn.Bytes(count);
    if (!text && count) return false;
    if (mCensus) ++mCensus->text;
    if (Drawing() && count) {
        mPort->pnLoc = Map(mTextAt);
        // The text size was already scaled when it was set, so a neutral ratio is passed.
        Point one{1, 1};
        mProcs.textProc(count, text, one, one);
    }
    return true;
}

// Reads h rows into pm in whichever packing the picture uses. With a null pm the rows are still
// read and checked but not stored, which keeps the walk in step when nothing is drawn or memory
// ran out.
bool Player::ReadPixels(bool direct, SInt16 pixelSize, SInt16 packType, SInt16 cmpCount, SInt32 rowBytes, const Rect& bounds,
                        PixMapHandle pm)
{
    const SInt32 w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    // Large enough for either a full row of rowBytes or four planes of w bytes, the two sizes the
    // unpackers below are asked for.
    std::vector<UInt8> row(static_cast<size_t>(std::max<SInt32>(rowBytes, w * 4)) + 16);
    UInt8* base = pm ? reinterpret_cast<UInt8*>((**pm).baseAddr) : nullptr;
    const SInt32 dstRowBytes = pm ? qd::RowBytesOf(reinterpret_cast<BitMap*>(*pm)) : 0;
    for (SInt32 y = 0; y < h; ++y) {
        UInt8* dst = base ? base + static_cast<size_t>(y) * static_cast<size_t>(dstRowBytes) : nullptr;
        if (direct && pixelSize == 32) {
            const SInt32 comps = std::clamp<SInt32>(cmpCount, 3, 4);
            // Three bytes a pixel with no packing and no count in front; the fourth byte in memory
            // is set to 0xFF.
            if (packType == 2) {
                const UInt8* p = mIn.Bytes(static_cast<size_t>(w) * 3);
                if (!p) return false;
                if (dst)
                    for (SInt32 x = 0; x < w; ++x) {
                        dst[x * 4] = 0xFF;
                        std::memcpy(dst + x * 4 + 1, p + x * 3, 3);
                    }
                continue;
            }
            // Rows shorter than 8 bytes are stored unpacked whatever packType says, so they have
            // no count to read.
            if (packType == 1 || rowBytes < 8) {
                const UInt8* p = mIn.Bytes(static_cast<size_t>(rowBytes));
                if (!p) return false;
                if (dst) std::memcpy(dst, p, static_cast<size_t>(std::min(rowBytes, w * 4)));
                continue;
            }
            // The packed length in front of a row is a word when rowBytes exceeds 250 and a byte
            // otherwise. Choosing wrongly would shift everything that follows.
            size_t packed = rowBytes > 250 ? mIn.U16() : mIn.U8();
            const size_t planeBytes = static_cast<size_t>(w) * static_cast<size_t>(comps);
            if (packType == 4 || packType == 0) {
                if (!UnpackBits(mIn, packed, row.data(), planeBytes)) return false;
                if (dst)
                    for (SInt32 x = 0; x < w; ++x) {
                        // A row holds whole planes: alpha if there are four, then red, green and
                        // blue. With w = 10 and four planes, pixel 3 has its red at 13, green at
                        // 23 and blue at 33; with three planes red starts at 0.
                        size_t off = comps == 4 ? static_cast<size_t>(w) : 0;
                        dst[x * 4] = comps == 4 ? row[static_cast<size_t>(x)] : 0xFF;
                        dst[x * 4 + 1] = row[off + static_cast<size_t>(x)];
                        dst[x * 4 + 2] = row[off + static_cast<size_t>(w + x)];
                        dst[x * 4 + 3] = row[off + static_cast<size_t>(2 * w + x)];
                    }
            } else {
                if (!UnpackBits(mIn, packed, row.data(), static_cast<size_t>(w) * 4)) return false;
                if (dst) std::memcpy(dst, row.data(), static_cast<size_t>(w) * 4);
            }
            continue;
        }
        // 16-bit and indexed rows: rowBytes of pixels, packed by words (16-bit) or bytes.
        if (rowBytes < 8 || packType == 1) {
            const UInt8* p = mIn.Bytes(static_cast<size_t>(rowBytes));
            if (!p) return false;
            // The stored row and the row in memory may differ in length, so the shorter one limits
            // the copy.
            if (dst) std::memcpy(dst, p, static_cast<size_t>(std::min(rowBytes, dstRowBytes)));
            continue;
        }
        size_t packed = rowBytes > 250 ? mIn.U16() : mIn.U8();
        bool ok = (direct && pixelSize == 16)
                      ? UnpackWords(mIn, packed, row.data(), static_cast<size_t>(rowBytes))
                      : UnpackBits(mIn, packed, row.data(), static_cast<size_t>(rowBytes));
        if (!ok) return false;
        if (dst) std::memcpy(dst, row.data(), static_cast<size_t>(std::min(rowBytes, dstRowBytes)));
    }
    return !mIn.Failed();
}

// Reads one image: header, colour table, rectangles, optional mask region, then pixels. Sizes are
// checked before anything is allocated for them.
bool Player::Bits(UInt16 op)
{
    const bool direct = op == opDirectBitsRect || op == opDirectBitsRgn;
    const bool withRgn = op == opBitsRgn || op == opPackBitsRgn || op == opDirectBitsRgn;
    if (direct) mIn.Skip(4);  // base address
    UInt16 rb = mIn.U16();
    // The top bit of the row width marks a pixel map, and the mask removes the two flag bits:
    // 0x8050 is a pixel map with rows of 80 bytes. Direct images are pixel maps without needing
    // the bit.
    const bool isPixMap = direct || (rb & 0x8000);
    const SInt32 rowBytes = rb & 0x3FFF;
    Rect bounds = mIn.ReadRect();
    SInt16 packType = 0, pixelSize = 1, cmpCount = 1;
    std::vector<RGBColor> colors;
    if (isPixMap) {
        mIn.Skip(2);
        packType = mIn.S16();
        mIn.Skip(4 + 4 + 4 + 2);
        pixelSize = mIn.S16();
        cmpCount = mIn.S16();
        mIn.Skip(2 + 4 + 4 + 4);
        if (!direct) {
            mIn.Skip(4);
            UInt16 flags = mIn.U16();
            // The table stores its count less one, so -1 means an empty table.
            SInt32 n = mIn.S16() + 1;
            if (n < 0 || n > 256 || !mIn.Has(static_cast<size_t>(n) * 8)) return false;
            // All 256 slots exist while reading, since entries may name their own index in any
            // order. The table is cut to the pixel depth later.
            colors.assign(256, RGBColor{});
            for (SInt32 i = 0; i < n; ++i) {
                UInt16 value = mIn.U16();
                RGBColor c = mIn.ReadRGB();
                // With the 0x8000 flag entries count up from 0; otherwise each carries its index,
                // and one of 256 or more is dropped.
                UInt32 index = (flags & 0x8000) ? static_cast<UInt32>(i) : value;
                if (index < 256) colors[index] = c;
            }
        }
    }
    Rect srcRect = mIn.ReadRect(), dstRect = mIn.ReadRect();
    SInt16 mode = mIn.S16();
    Region32 mask;
    if (withRgn && !ReadRegion(mIn, mask)) return false;
    if (mIn.Failed()) return false;
    const SInt32 w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    // An empty map ends here as valid with no rows read, while a negative side is malformed.
    if (w <= 0 || h <= 0) return w >= 0 && h >= 0;
    if (direct && pixelSize != 16 && pixelSize != 32) return false;
    if (!direct && pixelSize != 1 && pixelSize != 2 && pixelSize != 4 && pixelSize != 8) return false;
    // A row must be wide enough for w pixels. 32-bit images of packType 2 are exempt because their
    // rows are read as w * 3 bytes, not by rowBytes.
    if (SInt64(rowBytes) * 8 < SInt64(w) * pixelSize && !(direct && pixelSize == 32 && packType == 2)) return false;
    if (SInt64(w) * h > qd::kMaxImagePixels) return false;
    // Refuse sizes the remaining bytes cannot hold: every row takes at least a byte, and a
    // PackBits pair expands to at most 128 bytes.
    const size_t perRow = rowBytes < 8 ? static_cast<size_t>(rowBytes) : std::max<size_t>(1, static_cast<size_t>(rowBytes) / 128);
    // For example, 100 rows of 512 bytes need at least 100 * 4 = 400 bytes of input left.
    if (static_cast<size_t>(h) * perRow > mIn.Size() - mIn.Pos()) return false;

    CTabHandle ctab = nullptr;
    if (!direct) {
        if (colors.empty()) {
            ctab = qd::NewStandardColorTable(pixelSize);
        } else {
            // A 4-bit map keeps 16 entries, whatever number was stored.
            colors.resize(static_cast<size_t>(1) << pixelSize);
            ctab = qd::NewColorTable(colors);
        }
    }
    // Counting needs a map just for the colours of an indexed image, so direct images are read
    // without one unless they are drawn.
    const bool keep = Drawing() || (mCensus && !direct);
    OwnedPixMap pm(keep ? qd::NewPixMapWithPixels(pixelSize, bounds, ctab) : nullptr);
    if (ctab) DisposeCTable(ctab);
    if (keep && !pm.pm) {
        // Reading goes on without a map, so the opcodes after this image are still played and the
        // error is reported at the end.
        mError = memFullErr;
    }
    if (!ReadPixels(direct, pixelSize, packType, cmpCount, rowBytes, bounds, pm.pm)) return false;
    if (mCensus) {
        if (isPixMap) ++mCensus->pixmap;
        else ++mCensus->bitmap;
        mCensus->depth = std::max<SInt16>(mCensus->depth, pixelSize);
        // Among maps of equal depth the later one replaces the colours gathered so far.
        if (!direct && pixelSize >= mCensus->colorDepth && pm.pm && (**pm.pm).pmTable) {
            mCensus->colorDepth = pixelSize;
            mCensus->colors.clear();
            CTabHandle t = (**pm.pm).pmTable;
            for (SInt32 i = 0; i <= (**t).ctSize; ++i) mCensus->colors.push_back((**t).ctTable[i].rgb);
        }
    }
    if (Drawing() && pm.pm) {
        Rect d = Map(dstRect);
        OwnedRgn maskRgn;
        if (withRgn) {
            MapRegion(mask);
            AssignRegion(maskRgn.h, mask);
        }
        // The source rectangle stays unmapped because it refers to the image's own coordinates;
        // the destination and the mask lie in the port and are mapped.
        mProcs.bitsProc(reinterpret_cast<BitMap*>(*pm.pm), &srcRect, &d, mode, withRgn ? maskRgn.h : nullptr);
    }
    return true;
}

bool Player::PixPat()
{
    UInt16 type = mIn.U16();
    const UInt8* pat1 = mIn.Bytes(8);
    if (!pat1) return false;
    // This kind has three colour words after the 8-byte pattern and no pixel map.
    if (type == 2) {
        mIn.Skip(6);
        return !mIn.Failed();
    }
    if (type != 1) return false;
    // A full pixel pattern: a pixel map with its colour table and pixels, which we read past.
    UInt16 rb = mIn.U16();
    Rect bounds = mIn.ReadRect();
    mIn.Skip(2);
    SInt16 packType = mIn.S16();
    mIn.Skip(4 + 4 + 4 + 2);
    SInt16 pixelSize = mIn.S16();
    SInt16 cmpCount = mIn.S16();
    mIn.Skip(2 + 4 + 4 + 4);
    mIn.Skip(4 + 2);
    SInt32 n = mIn.S16() + 1;
    if (n < 0 || n > 256) return false;
    mIn.Skip(static_cast<size_t>(n) * 8);
    if (mIn.Failed()) return false;
    const SInt32 w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    if (w <= 0 || h <= 0 || w > 64 || h > 64) return false;
    bool direct = pixelSize >= 16;
    // The null map makes ReadPixels consume the rows without storing them.
    return ReadPixels(direct, pixelSize, packType, cmpCount, rb & 0x3FFF, bounds, nullptr);
}

bool Player::Compressed(UInt32 length)
{
    // The fixed fields up to and including the mask size add up to 68 bytes: 2 + 36 + 4 + 8 + 2 +
    // 8 + 4 + 4.
    if (length < 68) return false;
    mIn.Skip(2);
    Fixed m[9];
    for (Fixed& v : m) v = static_cast<Fixed>(mIn.U32());
    UInt32 matteSize = mIn.U32();
    mIn.Skip(8);
    SInt16 mode = mIn.S16();
    Rect srcRect = mIn.ReadRect();
    mIn.Skip(4);
    UInt32 maskSize = mIn.U32();
    if (mIn.Failed() || !mIn.Has(matteSize)) return false;
    mIn.Skip(matteSize);
    Region32 mask;
    bool haveMask = false;
    if (maskSize) {
        // The mask's end comes from the stored size, not from where ReadRegion stopped, since the
        // image description starts there.
        size_t end = mIn.Pos() + maskSize;
        if (!mIn.Has(maskSize) || !ReadRegion(mIn, mask)) return false;
        mIn.Seek(end);
        haveMask = true;
    }
    if (!mIn.Has(86)) return false;
    // Asking for zero bytes gives the current address without moving; the description is parsed in
    // place and its own idSize then says how far to skip.
    const UInt8* descBytes = mIn.Bytes(0);
    ImageDescription desc;
    if (!qd::ReadImageDescription(descBytes, mIn.Size() - mIn.Pos(), desc)) return false;
    mIn.Skip(static_cast<size_t>(desc.idSize));
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    if (desc.dataSize < 0 || !mIn.Has(static_cast<size_t>(desc.dataSize))) return false;
    const UInt8* data = mIn.Bytes(static_cast<size_t>(desc.dataSize));
    if (mCensus) {
        ++mCensus->pixmap;
        mCensus->depth = std::max<SInt16>(mCensus->depth, desc.depth == 40 ? 8 : 32);
    }
    if (Drawing()) {
        // Where the source lands: the matrix's scale and translation.
        auto apply = [&](SInt32 x, SInt32 y, SInt32& ox, SInt32& oy) {
            // The matrix is 16.16 fixed point and the products are 64-bit to avoid overflow. With
            // a scale of 0.5 and a shift of 10, x = 100 gives 60.
            ox = static_cast<SInt32>((SInt64(x) * m[0] + SInt64(y) * m[3] + m[6]) >> 16);
            oy = static_cast<SInt32>((SInt64(x) * m[1] + SInt64(y) * m[4] + m[7]) >> 16);
        };
        SInt32 l, t, r, b;
        apply(srcRect.left, srcRect.top, l, t);
        apply(srcRect.right, srcRect.bottom, r, b);
        auto c16 = [](SInt32 v) { return static_cast<SInt16>(std::clamp<SInt32>(v, -32767, 32767)); };
        // A negative scale swaps the corners, so they are put back in order.
        Rect d = Map(Rect{c16(std::min(t, b)), c16(std::min(l, r)), c16(std::max(t, b)), c16(std::max(l, r))});
        OwnedRgn maskRgn;
        if (haveMask) {
            MapRegion(mask);
            AssignRegion(maskRgn.h, mask);
        }
        mProcs.compressedImageProc(&desc, data, desc.dataSize, &srcRect, &d, mode, haveMask ? maskRgn.h : nullptr);
        // The procedure returns nothing, so its failure is picked up from QDError. An error
        // already held is kept.
        if (QDError() != noErr && mError == noErr) mError = QDError();
    }
    return true;
}

// The port state DrawPicture changes and gives back.
struct SavedState {
    // The pen calls here and in the destructor act on the current port, so p must be current at
    // both times.
    explicit SavedState(GrafPtr p) : port(p)
    {
        clip = NewRgn();
        CopyRgn(p->clipRgn, clip);
        GetPenState(&pen);
        fg = p->rgbFgColor;
        bg = p->rgbBkColor;
        bkPat = p->bkPat;
        fillPat = p->fillPat;
        txFont = p->txFont;
        txSize = p->txSize;
        txFace = p->txFace;
        txMode = p->txMode;
        spExtra = p->spExtra;
    }
    // Runs on each way out of the scope, so a picture that fails halfway still gives this state
    // back.
    ~SavedState()
    {
        CopyRgn(clip, port->clipRgn);
        DisposeRgn(clip);
        SetPenState(&pen);
        port->rgbFgColor = fg;
        port->rgbBkColor = bg;
        port->bkPat = bkPat;
        port->fillPat = fillPat;
        port->txFont = txFont;
        port->txSize = txSize;
        port->txFace = txFace;
        port->txMode = txMode;
        port->spExtra = spExtra;
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    GrafPtr port;
    RgnHandle clip;
    PenState pen;
    RGBColor fg, bg;
    Pattern bkPat, fillPat;
    SInt16 txFont, txSize, txMode;
    Style txFace;
    Fixed spExtra;
};

// Gives a view straight into the handle, valid until the block moves or changes. The 12 bytes
// required are the size, the frame and a version 1 or 2 mark's first two bytes.
bool PictureBytes(PicHandle pic, const UInt8*& data, size_t& size)
{
    if (!pic || !*pic) return false;
    Size n = GetHandleSize(reinterpret_cast<Handle>(pic));
    if (n < 12) return false;
    data = reinterpret_cast<const UInt8*>(*pic);
    size = static_cast<size_t>(n);
    return true;
}

}  // namespace

void SetStdCProcs(CQDProcs* p)
{
    if (!p) return;
    p->textProc = StdText;
    p->lineProc = StdLine;
    p->rectProc = StdRect;
    p->rRectProc = StdRRect;
    p->ovalProc = StdOval;
    p->arcProc = StdArc;
    p->polyProc = StdPoly;
    p->rgnProc = StdRgn;
    p->bitsProc = StdBits;
    p->commentProc = StdComment;
    p->compressedImageProc = StdCompressedImage;
}

void SetPortGrafProcs(CGrafPtr port, CQDProcs* procs)
{
    // The pointer is stored, not the table, so the table must live as long as the port uses it.
    if (port) port->grafProcs = procs;
}
CQDProcs* GetPortGrafProcs(CGrafPtr port) { return port ? port->grafProcs : nullptr; }

// The two scale points are ignored.
void StdText(SInt16 byteCount, const void* textBuf, Point, Point) { DrawText(textBuf, 0, byteCount); }
void StdLine(Point newPt) { LineTo(newPt.h, newPt.v); }

void StdRect(GrafVerbParam verb, const Rect* r)
{
    GrafPtr port = CurrentPort();
    switch (verb) {
    case frame: FrameRect(r); break;
    case paint: PaintRect(r); break;
    case erase: EraseRect(r); break;
    case invert: InvertRect(r); break;
    // Any verb not listed above is treated as a fill, with the port's fill pattern or black when
    // there is no port. The other shape procedures follow the same rule.
    default: FillRect(r, port ? &port->fillPat : GetBlackPat()); break;
    }
}
void StdRRect(GrafVerbParam verb, const Rect* r, SInt16 ow, SInt16 oh)
{
    GrafPtr port = CurrentPort();
    switch (verb) {
    case frame: FrameRoundRect(r, ow, oh); break;
    case paint: PaintRoundRect(r, ow, oh); break;
    case erase: EraseRoundRect(r, ow, oh); break;
    case invert: InvertRoundRect(r, ow, oh); break;
    default: FillRoundRect(r, ow, oh, port ? &port->fillPat : GetBlackPat()); break;
    }
}
void StdOval(GrafVerbParam verb, const Rect* r)
{
    GrafPtr port = CurrentPort();
    switch (verb) {
    case frame: FrameOval(r); break;
    case paint: PaintOval(r); break;
    case erase: EraseOval(r); break;
    case invert: InvertOval(r); break;
    default: FillOval(r, port ? &port->fillPat : GetBlackPat()); break;
    }
}
void StdArc(GrafVerbParam verb, const Rect* r, SInt16 s, SInt16 a)
{
    GrafPtr port = CurrentPort();
    switch (verb) {
    case frame: FrameArc(r, s, a); break;
    case paint: PaintArc(r, s, a); break;
    case erase: EraseArc(r, s, a); break;
    case invert: InvertArc(r, s, a); break;
    default: FillArc(r, s, a, port ? &port->fillPat : GetBlackPat()); break;
    }
}
void StdPoly(GrafVerbParam verb, PolyHandle poly)
{
    GrafPtr port = CurrentPort();
    switch (verb) {
    case frame: FramePoly(poly); break;
    case paint: PaintPoly(poly); break;
    case erase: ErasePoly(poly); break;
    case invert: InvertPoly(poly); break;
    default: FillPoly(poly, port ? &port->fillPat : GetBlackPat()); break;
    }
}
void StdRgn(GrafVerbParam verb, RgnHandle rgn)
{
    GrafPtr port = CurrentPort();
    switch (verb) {
    case frame: FrameRgn(rgn); break;
    case paint: PaintRgn(rgn); break;
    case erase: EraseRgn(rgn); break;
    case invert: InvertRgn(rgn); break;
    default: FillRgn(rgn, port ? &port->fillPat : GetBlackPat()); break;
    }
}
void StdBits(const BitMap* srcBits, const Rect* srcRect, const Rect* dstRect, SInt16 mode, RgnHandle maskRgn)
{
    GrafPtr port = CurrentPort();
    if (!port) return;
    CopyBits(srcBits, GetPortBitMapForCopyBits(port), srcRect, dstRect, mode, maskRgn);
}
void StdComment(SInt16 kind, SInt16 dataSize, Handle dataHandle) { PicComment(kind, dataSize, dataHandle); }

namespace {
// The last image decoded, kept outside the Memory Manager: a picture redrawn (a preview, each
// band of a print) decodes its JPEG once.
struct JpegCache {
    size_t size = 0;
    size_t hash = 0;
    std::vector<UInt8> pixels;
    // Points into pixels, so it is usable just as long as that vector is left alone.
    PixMap map;
};

// Returns a map owned by the cache, which callers must not dispose of or keep, since decoding a
// different image overwrites it. A failed decode returns null and leaves the earlier entry in
// place.
const PixMap* DecodedJpeg(const UInt8* data, SInt32 dataSize)
{
    static JpegCache cache;
    std::string_view bytes(reinterpret_cast<const char*>(data), static_cast<size_t>(dataSize));
    size_t hash = std::hash<std::string_view>{}(bytes);
    if (!cache.pixels.empty() && cache.size == bytes.size() && cache.hash == hash) return &cache.map;
    PixMapHandle pm = qd::DecodeJpeg(data, bytes.size());
    if (!pm) return nullptr;
    const SInt32 rb = qd::RowBytesOf(reinterpret_cast<BitMap*>(*pm));
    const Rect b = (**pm).bounds;
    cache.pixels.assign(reinterpret_cast<UInt8*>((**pm).baseAddr),
                        reinterpret_cast<UInt8*>((**pm).baseAddr) + static_cast<size_t>(rb) * static_cast<size_t>(b.bottom - b.top));
    // The struct is copied, then pointed at the cache's own pixels and stripped of its colour
    // table, because the decoded map is disposed of below.
    cache.map = **pm;
    cache.map.baseAddr = reinterpret_cast<Ptr>(cache.pixels.data());
    cache.map.pmTable = nullptr;
    cache.size = bytes.size();
    cache.hash = hash;
    qd::DisposePixMapWithPixels(pm);
    return &cache.map;
}
}  // namespace

void StdCompressedImage(const ImageDescription* desc, const UInt8* data, SInt32 dataSize, const Rect* srcRect,
                        const Rect* dstRect, SInt16 mode, RgnHandle maskRgn)
{
    GrafPtr port = CurrentPort();
    // Returns without setting an error; later failures are reported through QDError.
    if (!port || !desc || !data || !srcRect || !dstRect) return;
    if (desc->cType != 'jpeg') {
        SetQDError(noCodecErr);
        return;
    }
    const PixMap* pm = DecodedJpeg(data, dataSize);
    if (!pm) {
        SetQDError(codecErr);
        return;
    }
    // Comes after the decode, so an image that cannot be decoded is not added to the picture being
    // recorded.
    if (port->picSave) qd::RecordCompressedImage(*desc, data, dataSize, *srcRect, *dstRect);
    // The image's own pixels map onto the source rectangle.
    Rect src = *srcRect;
    Rect b = pm->bounds;
    // A source rectangle of the image's size is moved to the origin: 200 by 100 at (100, 50)
    // becomes 200 by 100 at (0, 0). With any other size the whole image is used.
    if (src.right - src.left != b.right || src.bottom - src.top != b.bottom) src = b;
    else OffsetRect(&src, static_cast<SInt16>(-srcRect->left), static_cast<SInt16>(-srcRect->top));
    qd::detail::CopyRequest req;
    req.src = reinterpret_cast<const BitMap*>(pm);
    req.dst = GetPortBitMapForCopyBits(port);
    req.srcRect = src;
    req.dstRect = *dstRect;
    req.mode = mode;
    req.maskRgn = maskRgn;
    qd::detail::DoCopy(req);
    SetQDError(noErr);
}

namespace qd {

OSErr DrawPictureChecked(PicHandle pic, const Rect* dstRect)
{
    GrafPtr port = CurrentPort();
    const UInt8* data = nullptr;
    size_t size = 0;
    if (!port) return paramErr;
    if (!PictureBytes(pic, data, size)) return pictureDataErr;
    // Play back from a copy: drawing procedures may move or change memory.
    std::vector<UInt8> copy(data, data + size);
    OSErr err;
    {
        // Declared before the player, so the port is restored after playback has ended.
        SavedState saved(port);
        // Playback starts from fixed defaults, so the settings reset here do not carry over from
        // what the port was last used for.
        PenNormal();
        port->rgbFgColor = RGBColor{0, 0, 0};
        port->rgbBkColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
        port->txFont = 0;
        port->txSize = 0;
        port->txFace = 0;
        port->txMode = srcOr;
        Player player(copy.data(), copy.size(), port, dstRect, nullptr);
        err = player.Run();
    }
    return err;
}

OSErr CheckPicture(PicHandle pic)
{
    const UInt8* data = nullptr;
    size_t size = 0;
    if (!PictureBytes(pic, data, size)) return pictureDataErr;
    Census census;
    // With no port and no destination the walk draws nothing and maps nothing; the counts are
    // discarded and the result code is what matters.
    Player player(data, size, nullptr, nullptr, &census);
    return player.Run();
}

}  // namespace qd

void DrawPicture(PicHandle pic, const Rect* dstRect)
{
    // Into a port that records a picture, the played-back drawing is recorded in turn.
    SetQDError(qd::DrawPictureChecked(pic, dstRect));
}

OSErr GetPictInfo(PicHandle pic, PictInfo* info, SInt16 verb, SInt16 colorsRequested, SInt16, SInt16)
{
    if (!info) return paramErr;
    *info = PictInfo{};
    const UInt8* data = nullptr;
    size_t size = 0;
    if (!PictureBytes(pic, data, size)) return pictureDataErr;
    std::vector<UInt8> copy(data, data + size);
    Census c;
    Player player(copy.data(), copy.size(), nullptr, nullptr, &c);
    OSErr err = player.Run();
    // The record was cleared at the start and is filled after a complete walk, so a damaged
    // picture leaves it without partial counts.
    if (err != noErr) return err;
    info->version = c.version;
    info->hRes = c.hRes;
    info->vRes = c.vRes;
    info->sourceRect = c.sourceRect;
    info->depth = c.depth ? c.depth : 1;
    info->textCount = c.text;
    info->lineCount = c.line;
    info->rectCount = c.rect;
    info->rRectCount = c.rrect;
    info->ovalCount = c.oval;
    info->arcCount = c.arc;
    info->polyCount = c.poly;
    info->regionCount = c.rgn;
    info->bitMapCount = c.bitmap;
    info->pixMapCount = c.pixmap;
    info->commentCount = c.comment;
    info->uniqueComments = static_cast<SInt32>(c.commentKinds.size());
    info->uniqueFonts = static_cast<SInt32>(c.fonts.size());
    info->uniqueColors = static_cast<SInt32>(c.colors.size());
    if (verb & returnColorTable) {
        if (!c.colors.empty()) {
            // Keeps the first colours in table order, with no merging of similar ones.
            // uniqueColors above still holds the full count.
            if (colorsRequested > 0 && static_cast<size_t>(colorsRequested) < c.colors.size()) c.colors.resize(static_cast<size_t>(colorsRequested));
            info->theColorTable = qd::NewColorTable(c.colors);
        } else if (info->depth <= 8) {
            info->theColorTable = qd::NewStandardColorTable(info->depth);
        }
    }
    return noErr;
}
