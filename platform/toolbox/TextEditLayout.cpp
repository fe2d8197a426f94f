// TextEdit: measuring, line layout, drawing, scrolling and geometry.

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/TextEdit.h"
#include "platform/toolbox/TextEditInternal.h"

namespace textedit::detail {
namespace {

// Turns a record's bytes, styles and rectangles into lines, then uses those lines to draw text,
// place the caret, find the character under a point and scroll. Layout fills the line starts,
// heights, ascents and tops; drawing, hit-testing and geometry read them, so it has to run after a
// change of text, style or width and before any of these. They all add up the same cached
// character widths, which keeps glyphs, caret and clicks in step. Measuring sets the font of the
// current port, so callers hold a PortScope around it. Scrolling moves destRect alone, because
// line tops are relative to it.
UInt64 StyleKey(const TextStyle& st)
{
    // Font fills bits 40-55, size bits 24-39 and face the bits from 16 up; the low 16 bits stay
    // zero for WidthOf's character code. The casts through UInt16 stop a negative font or size
    // from spreading its sign over the higher fields. Colour is left out because it changes no
    // width or height.
    return (static_cast<UInt64>(static_cast<UInt16>(st.tsFont)) << 40) |
           (static_cast<UInt64>(static_cast<UInt16>(st.tsSize)) << 24) | (static_cast<UInt64>(st.tsFace) << 16);
}

// One map serves all records and is never emptied, so a width measured in one port is reused for
// the same style in another.
std::unordered_map<UInt64, SInt16>& WidthCache()
{
    static std::unordered_map<UInt64, SInt16> c;
    return c;
}

// References to unordered_map elements survive later insertions, so MetricsOf can hand out a
// reference into this map.
std::unordered_map<UInt64, FontInfo>& MetricCache()
{
    static std::unordered_map<UInt64, FontInfo> c;
    return c;
}

}  // namespace

// Changes the current port and leaves colour alone; DrawLine sets that itself. PortScope puts the
// old font settings back.
void UseStyle(const TextStyle& st)
{
    TextFont(st.tsFont);
    TextSize(st.tsSize);
    TextFace(st.tsFace);
}

// The port's font is set only on a cache miss, so a caller can't count on st being in force
// afterwards.
const FontInfo& MetricsOf(const TextStyle& st)
{
    auto& c = MetricCache();
    const UInt64 key = StyleKey(st);
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    UseStyle(st);
    FontInfo fi;
    GetFontInfo(&fi);
    return c.emplace(key, fi).first->second;
}

// Takes exactly one character, of one or two bytes. As with MetricsOf, a cache hit leaves the
// port's font as it was, which is why DrawLine calls UseStyle before drawing.
SInt32 WidthOf(const TextStyle& st, const char* bytes, SInt32 len)
{
    // A double-byte character is keyed by both bytes, lead first: 0x82 0xA0 gives 0x82A0. A single
    // byte gives 0x00 to 0xFF.
    const UInt16 code = len == 2 ? static_cast<UInt16>((static_cast<UInt8>(bytes[0]) << 8) | static_cast<UInt8>(bytes[1]))
                                 : static_cast<UInt8>(bytes[0]);
    auto& c = WidthCache();
    const UInt64 key = StyleKey(st) | code;
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    UseStyle(st);
    // The cache holds 16-bit widths, so the measure is limited before it is narrowed.
    const SInt16 w = static_cast<SInt16>(std::clamp<SInt32>(qd::MeasureText(bytes, len), 0, 32767));
    c.emplace(key, w);
    return w;
}

// ---- the record ----

// Width of the character at bytes as the record shows it.
SInt32 ShownWidth(const TERec& te, const TextStyle& st, const char* bytes, SInt32 len)
{
    // A masked double-byte character takes the width of one mask character, matching the single
    // mask DrawLine draws for it.
    if (te.maskChar) {
        const char m = static_cast<char>(te.maskChar);
        return WidthOf(st, &m, 1);
    }
    return WidthOf(st, bytes, len);
}

// The view points into the text handle's own block, so it must not be kept across a change of the
// text. A missing handle or zero length gives an empty view.
std::string_view TextOf(const TERec& te)
{
    if (!te.hText || !*te.hText || te.teLength <= 0) return {};
    return std::string_view(*te.hText, static_cast<size_t>(te.teLength));
}

// The offset must be the start of a character: a Shift-JIS trail byte can have the same value as a
// lead byte or an ASCII letter.
SInt32 CharLen(std::string_view text, SInt32 offset)
{
    return static_cast<SInt32>(cp932::CharLength(text, static_cast<size_t>(offset)));
}

bool IsDoubleByteAt(std::string_view text, SInt32 offset) { return CharLen(text, offset) == 2; }

// Finds the last run that starts at or before offset. An offset past the end gives the last run.
size_t RunIndexAt(const TERec& te, SInt32 offset)
{
    size_t i = 0;
    while (i + 1 < te.runs.size() && te.runs[i + 1].start <= offset) ++i;
    return i;
}

TextStyle StyleOfRun(const TERec& te, size_t run)
{
    // Plain text takes font, face and size from the record's own fields, so a change to txFont,
    // txFace or txSize counts without touching the run. Only the colour comes from run 0.
    if (!te.styled) {
        TextStyle st = te.runs.empty() ? TextStyle{} : te.runs[0].style;
        st.tsFont = te.txFont;
        st.tsFace = te.txFace;
        st.tsSize = te.txSize;
        return st;
    }
    return te.runs[run].style;
}

// The style typed text gets at offset: the null style when set, else that of the character
// before.
TextStyle InsertStyle(const TERec& te, SInt32 offset)
{
    if (te.hasNullStyle) return te.nullStyle;
    // Looking one byte back makes text typed at a run boundary continue the earlier run: with runs
    // at 0 and 5, offset 5 looks at byte 4 and gets run 0. At offset 0 the first run is used.
    return StyleOfRun(te, RunIndexAt(te, offset > 0 ? offset - 1 : 0));
}

SInt32 LineIndex(const TERec& te, SInt32 offset)
{
    if (te.nLines <= 0) return 0;
    // The last line whose start is <= offset.
    auto it = std::upper_bound(te.lineStarts.begin(), te.lineStarts.begin() + te.nLines, static_cast<SInt16>(offset));
    SInt32 line = static_cast<SInt32>(it - te.lineStarts.begin()) - 1;
    return std::clamp<SInt32>(line, 0, te.nLines - 1);
}

// Character boundaries can't be found by looking backwards in Shift-JIS, so this walks forward
// from a known boundary: the start of the line, or 0 when there are no lines yet. Offsets outside
// the text are moved to its nearest end.
SInt32 CharStartIn(const TERec& te, SInt32 offset)
{
    const std::string_view text = TextOf(te);
    offset = std::clamp<SInt32>(offset, 0, te.teLength);
    if (offset >= te.teLength) return te.teLength;
    SInt32 i = 0;
    if (te.nLines > 0 && static_cast<SInt32>(te.lineStarts.size()) > te.nLines) i = te.lineStarts[static_cast<size_t>(LineIndex(te, offset))];
    if (i > offset) i = 0;
    while (i < offset) {
        const SInt32 n = CharLen(text, i);
        // For a two-byte character at 4 and offset 5, 4 + 2 passes 5, so the answer is 4.
        if (i + n > offset) return i;
        i += n;
    }
    return i;
}

SInt32 NextCharIn(const TERec& te, SInt32 offset)
{
    offset = CharStartIn(te, offset);
    if (offset >= te.teLength) return te.teLength;
    return offset + CharLen(TextOf(te), offset);
}

// One byte before a boundary may be a trail byte, so the second CharStartIn moves it to the start
// of that character. With a single byte at 0 and a double-byte character at 1, offset 3 looks at 2
// and gives 1. An offset inside a character first moves to its start, then goes back one more.
SInt32 PrevCharIn(const TERec& te, SInt32 offset)
{
    offset = CharStartIn(te, offset);
    if (offset <= 0) return 0;
    return CharStartIn(te, offset - 1);
}

// Width of the bytes [from, to) on one line, style run by style run.
SInt32 SpanWidth(const TERec& te, SInt32 from, SInt32 to)
{
    const std::string_view text = TextOf(te);
    SInt32 w = 0;
    size_t run = RunIndexAt(te, from);
    TextStyle st = StyleOfRun(te, run);
    for (SInt32 i = from; i < to;) {
        while (te.styled && run + 1 < te.runs.size() && te.runs[run + 1].start <= i) st = StyleOfRun(te, ++run);
        const SInt32 n = CharLen(text, i);
        if (text[static_cast<size_t>(i)] != '\r') w += ShownWidth(te, st, text.data() + i, n);
        i += n;
    }
    return w;
}

// Lets a line break between a Latin word and a double-byte or half-width kana character after it,
// though no space stands there. The end of the text gives false.
bool BreaksBefore(std::string_view text, SInt32 offset)
{
    if (offset >= static_cast<SInt32>(text.size())) return false;
    const auto b = static_cast<UInt8>(text[static_cast<size_t>(offset)]);
    return IsDoubleByteAt(text, offset) || cp932::IsHalfWidthKana(b);
}

SInt32 LineEndExcludingBreak(const TERec& te, SInt32 line)
{
    const std::string_view text = TextOf(te);
    SInt32 end = te.lineStarts[static_cast<size_t>(line) + 1];
    // The comparison with the line's start protects an empty last line: the return just before it
    // belongs to the previous line. Testing single bytes is enough, since a Shift-JIS trail byte
    // is never a return or a space.
    if (end > te.lineStarts[static_cast<size_t>(line)] && text[static_cast<size_t>(end) - 1] == '\r') --end;
    return end;
}

// Trailing spaces are left out so that the visible text is what gets centred or set right. In a
// width of 200, 120 of text leaves 80: centring shifts by 40, right alignment by 80. A line wider
// than destRect starts at its left edge.
SInt32 JustOffset(const TERec& te, SInt32 line)
{
    if (te.just == teFlushDefault || te.just == teFlushLeft) return 0;
    const std::string_view text = TextOf(te);
    const SInt32 start = te.lineStarts[static_cast<size_t>(line)];
    SInt32 end = LineEndExcludingBreak(te, line);
    while (end > start && text[static_cast<size_t>(end) - 1] == ' ') --end;
    const SInt32 room = (te.destRect.right - te.destRect.left) - SpanWidth(te, start, end);
    if (room <= 0) return 0;
    return te.just == teCenter ? room / 2 : room;
}

SInt32 XOf(const TERec& te, SInt32 line, SInt32 offset)
{
    const SInt32 start = te.lineStarts[static_cast<size_t>(line)];
    // Stopping at the line's end keeps an offset on the next line's start from measuring past this
    // line, which DrawLine relies on for selections that run on.
    return te.destRect.left + JustOffset(te, line) + SpanWidth(te, start, std::min(offset, LineEndExcludingBreak(te, line)));
}

SInt32 LineTop(const TERec& te, SInt32 line) { return te.destRect.top + te.lineTops[static_cast<size_t>(line)]; }
SInt32 LineBottom(const TERec& te, SInt32 line) { return te.destRect.top + te.lineTops[static_cast<size_t>(line) + 1]; }

// The line a caret at offset shows on: a caret at a wrap point belongs to the next line.
SInt32 CaretLine(const TERec& te, SInt32 offset) { return LineIndex(te, offset); }

// Lays the whole text out again: line starts, heights and ascents.
void Layout(TERec& te)
{
    PortScope scope(te);
    const std::string_view text = TextOf(te);
    const SInt32 len = te.teLength;
    const SInt32 width = te.destRect.right - te.destRect.left;
    // Without a positive width nothing could fit, so such a record breaks at returns only.
    const bool wrap = te.crOnly >= 0 && width > 0;
    te.lineStarts.clear();
    SInt32 s = 0;
    // The first pass always adds a start, so even empty text has one line for the caret.
    for (;;) {
        te.lineStarts.push_back(static_cast<SInt16>(s));
        SInt32 x = 0, lastBreak = -1, i = s;
        // Looked up afresh for each line, because wrapping can step back to a break that lies in
        // an earlier run.
        size_t run = RunIndexAt(te, s);
        TextStyle st = StyleOfRun(te, run);
        while (i < len) {
            const auto c = static_cast<UInt8>(text[static_cast<size_t>(i)]);
            // The return belongs to the line it ends; the next line starts after it.
            if (c == '\r') {
                ++i;
                break;
            }
            while (te.styled && run + 1 < te.runs.size() && te.runs[run + 1].start <= i) st = StyleOfRun(te, ++run);
            const SInt32 n = CharLen(text, i);
            const SInt32 w = ShownWidth(te, st, text.data() + i, n);
            // Spaces never cause a wrap, so they hang past the right edge instead of starting a
            // line. The test i > s keeps at least one character on each line, without which a
            // character wider than destRect would loop for ever.
            if (wrap && c != ' ' && i > s && x + w > width) {
                // With 10-wide characters and a width of 50, "abc defgh" overflows at e, offset 5;
                // the last break is 4, so the next line starts at d. With no break on the line,
                // the word is cut at i.
                if (lastBreak > s) i = lastBreak;
                break;
            }
            x += w;
            const SInt32 next = i + n;
            if (c == ' ' || n == 2 || cp932::IsHalfWidthKana(c) || BreaksBefore(text, next)) lastBreak = next;
            i = next;
        }
        s = i;
        if (s >= len) {
            // A return at the very end leaves an empty last line for the caret.
            if (len > 0 && text[static_cast<size_t>(len) - 1] == '\r') te.lineStarts.push_back(static_cast<SInt16>(len));
            break;
        }
    }
    te.nLines = static_cast<SInt16>(te.lineStarts.size());
    // The closing entry lets each line find its end in the next entry. Text "ab" plus a return
    // gives starts 0 and 3, then 3 again, so the last line is empty.
    te.lineStarts.push_back(static_cast<SInt16>(len));

    te.lineHeights.assign(static_cast<size_t>(te.nLines), 0);
    te.lineAscents.assign(static_cast<size_t>(te.nLines), 0);
    te.lineTops.assign(static_cast<size_t>(te.nLines) + 1, 0);
    for (SInt32 line = 0; line < te.nLines; ++line) {
        SInt32 ascent = 0, below = 0;
        if (!te.styled) {
            // Plain lines use the record's stored metrics, so after a font change PlainMetrics has
            // to run before this.
            ascent = te.fontAscent;
            below = te.lineHeight - te.fontAscent;
        } else {
            const SInt32 a = te.lineStarts[static_cast<size_t>(line)], b = te.lineStarts[static_cast<size_t>(line) + 1];
            size_t first = RunIndexAt(te, a);
            // The first run is taken even when the line is empty and a equals b; otherwise an
            // empty last line would have no height.
            for (size_t r = first; r < te.runs.size() && (r == first || te.runs[r].start < b); ++r) {
                const FontInfo& fi = MetricsOf(te.runs[r].style);
                // Ascent and the part below the baseline are maximised apart, since all runs share
                // one baseline. Runs of 9 above and 3 below, and 12 above and 2 below, make a line
                // of 15, not 14.
                ascent = std::max<SInt32>(ascent, fi.ascent);
                below = std::max<SInt32>(below, fi.descent + fi.leading);
            }
        }
        te.lineAscents[static_cast<size_t>(line)] = static_cast<SInt16>(ascent);
        te.lineHeights[static_cast<size_t>(line)] = static_cast<SInt16>(ascent + below);
        te.lineTops[static_cast<size_t>(line) + 1] = te.lineTops[static_cast<size_t>(line)] + ascent + below;
    }
}

void PlainMetrics(TERec& te)
{
    PortScope scope(te);
    TextStyle st{te.txFont, te.txFace, te.txSize, {}};
    const FontInfo& fi = MetricsOf(st);
    te.fontAscent = fi.ascent;
    te.lineHeight = static_cast<SInt16>(fi.ascent + fi.descent + fi.leading);
}

// ---- drawing ----

namespace {

// Limits drawing to area within the port's existing clip and restores clip, pen and colour at the
// end. mPort is the first member, so the port is current before its state is read; it is also
// destroyed last, so the state goes back into the right port before the old one returns.
class DrawScope {
public:
    explicit DrawScope(const TERec& te, const Rect& area) : mPort(te)
    {
        if (!mPort.port()) return;
        GetPenState(&mPen);
        GetForeColor(&mFore);
        mClip = NewRgn();
        GetClip(mClip);
        RgnHandle r = NewRgn();
        Rect a = area;
        RectRgn(r, &a);
        SectRgn(r, mClip, r);
        // SetClip copies the region, so r can be disposed of at once, while mClip keeps the old
        // clip for the destructor.
        SetClip(r);
        DisposeRgn(r);
    }
    ~DrawScope()
    {
        if (!mPort.port()) return;
        SetClip(mClip);
        DisposeRgn(mClip);
        SetPenState(&mPen);
        RGBForeColor(&mFore);
    }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;
    bool ok() const { return mPort.port() != nullptr; }
    const RGBColor& fore() const { return mFore; }

private:
    PortScope mPort;
    PenState mPen{};
    RGBColor mFore{};
    RgnHandle mClip = nullptr;
};

// Places are worked out in 32 bits and limited here, because a plain cast would wrap: 40000 would
// become -25536 and put the rectangle on the wrong side.
Rect ClipRect16(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right)
{
    auto c = [](SInt32 v) { return static_cast<SInt16>(std::clamp<SInt32>(v, -32767, 32767)); };
    return Rect{c(top), c(left), c(bottom), c(right)};
}

}  // namespace

Rect CaretRect(const TERec& te)
{
    const SInt32 line = CaretLine(te, te.selStart);
    SInt32 x = XOf(te, line, te.selStart);
    // The caret stands in the pixel before the next character, so that it doesn't cover its edge:
    // a place at 50 fills 49 to 50. At the view's left edge it stays put, or it would be clipped
    // away.
    if (x - 1 >= te.viewRect.left) --x;
    return ClipRect16(LineTop(te, line), x, LineBottom(te, line), x + 1);
}

namespace {

void Underline(SInt32 left, SInt32 right, SInt32 v, SInt16 thickness)
{
    if (right <= left) return;
    const Rect r = ClipRect16(v, left, v + thickness, right);
    PaintRect(&r);
}

// Works from back to front: erase, selection, text, input underlines, caret. The caller must hold
// a DrawScope, since this changes pen, colour and font freely.
void DrawLine(const TERec& te, SInt32 line, const RGBColor& fore)
{
    const std::string_view text = TextOf(te);
    const SInt32 top = LineTop(te, line), bottom = LineBottom(te, line);
    const SInt32 start = te.lineStarts[static_cast<size_t>(line)];
    const SInt32 end = LineEndExcludingBreak(te, line);
    const SInt32 nextStart = te.lineStarts[static_cast<size_t>(line) + 1];
    Rect lineRect = ClipRect16(top, te.viewRect.left, bottom, te.viewRect.right);
    EraseRect(&lineRect);

    // Selection.
    if (te.selStart != te.selEnd && (te.active || (te.features & (1u << teFOutlineHilite)))) {
        const SInt32 a = std::max<SInt32>(te.selStart, start);
        const SInt32 b = std::min<SInt32>(te.selEnd, nextStart);
        // The second test is for an empty last line inside the selection, where a equals b; it
        // still gets a band one pixel wide.
        if (a < b || (te.selStart < start && te.selEnd >= nextStart)) {
            const SInt32 left = XOf(te, line, a);
            // A selection that takes in the return, or goes on to the next line, is filled to the
            // view's right edge. If a line holds four letters and a return, selEnd 5 fills to the
            // edge and selEnd 4 stops after the last letter.
            const SInt32 right = te.selEnd > end && line + 1 < te.nLines ? te.viewRect.right : XOf(te, line, b);
            Rect sel = ClipRect16(top, left, bottom, std::max(right, left + 1));
            if (te.active) {
                RGBColor hi;
                LMGetHiliteRGB(&hi);
                RGBForeColor(&hi);
                PaintRect(&sel);
            } else {
                RGBForeColor(&fore);
                PenNormal();
                FrameRect(&sel);
            }
        }
    }

    // Text, run by run.
    const SInt32 baseline = top + te.lineAscents[static_cast<size_t>(line)];
    SInt32 h = te.destRect.left + JustOffset(te, line);
    // srcOr adds only the glyphs' ink, so the selection colour painted before stays visible behind
    // them.
    TextMode(srcOr);
    size_t run = RunIndexAt(te, start);
    for (SInt32 i = start; i < end;) {
        SInt32 runEnd = end;
        if (te.styled && run + 1 < te.runs.size()) runEnd = std::min<SInt32>(end, te.runs[run + 1].start);
        const TextStyle st = StyleOfRun(te, run);
        UseStyle(st);
        if (te.styled) RGBForeColor(&st.tsColor);
        else RGBForeColor(&fore);
        MoveTo(static_cast<SInt16>(std::clamp<SInt32>(h, -32767, 32767)), static_cast<SInt16>(baseline));
        if (te.maskChar) {
            std::string masks;
            // Steps by character, not by byte, so a double-byte character shows as one mask.
            for (SInt32 k = i; k < runEnd; k += CharLen(text, k)) masks += static_cast<char>(te.maskChar);
            DrawText(masks.data(), 0, static_cast<SInt16>(masks.size()));
        } else {
            DrawText(text.data(), static_cast<SInt16>(i), static_cast<SInt16>(runEnd - i));
        }
        // Advances by the widths layout used, not by the pen's position, so the next run starts
        // where XOf puts it.
        h += SpanWidth(te, i, runEnd);
        i = runEnd;
        if (i < end) ++run;
    }

    // The inline input area: underlined, its active clause thicker.
    RGBForeColor(&fore);
    // With bottom at 24 this is at most 22, so the two-pixel clause line ends exactly at 24.
    const SInt32 ul = std::min<SInt32>(baseline + 2, bottom - 2);  // inside the line, so redrawing it clears the line
    if (te.inputStart >= 0 && te.inputEnd > te.inputStart) {
        const SInt32 a = std::max<SInt32>(te.inputStart, start), b = std::min<SInt32>(te.inputEnd, end);
        // One pixel is left free at each end, which keeps the underline apart from its neighbours.
        // An area that spans lines is cut to the part on this one.
        if (a < b) Underline(XOf(te, line, a) + 1, XOf(te, line, b) - 1, ul, 1);
        if (te.clauseStart >= 0 && te.clauseEnd > te.clauseStart) {
            const SInt32 ca = std::max<SInt32>(te.clauseStart, start), cb = std::min<SInt32>(te.clauseEnd, end);
            if (ca < cb) Underline(XOf(te, line, ca) + 1, XOf(te, line, cb) - 1, ul, 2);
        }
    }

    // Caret.
    if (te.active && te.caretState && te.selStart == te.selEnd && CaretLine(te, te.selStart) == line) {
        const Rect c = CaretRect(te);
        PaintRect(&c);
    }
}

}  // namespace

// Draws lines first..last that meet the area, and with `below` the empty part under the text.
void DrawLines(const TERec& te, SInt32 first, SInt32 last, const Rect& area, bool below)
{
    Rect clip;
    if (!SectRect(&area, &te.viewRect, &clip)) return;
    DrawScope scope(te, clip);
    if (!scope.ok()) return;
    first = std::max<SInt32>(first, 0);
    last = std::min<SInt32>(last, te.nLines - 1);
    for (SInt32 line = first; line <= last; ++line) {
        if (LineBottom(te, line) <= clip.top) continue;
        // Tops grow from line to line, so nothing after this one can meet the area.
        if (LineTop(te, line) >= clip.bottom) break;
        DrawLine(te, line, scope.fore());
    }
    if (below) {
        const SInt32 bottom = LineBottom(te, te.nLines - 1);
        if (bottom < clip.bottom) {
            // Starts at the clip's top when the text has been scrolled wholly above it.
            Rect r = ClipRect16(std::max<SInt32>(bottom, clip.top), clip.left, clip.bottom, clip.right);
            EraseRect(&r);
        }
    }
}

// Later lines may have moved or gone, so the space under the text is erased too.
void RedrawFrom(const TERec& te, SInt32 firstLine) { DrawLines(te, firstLine, te.nLines - 1, te.viewRect, true); }

// Redraws whole lines and nothing beneath them, so it suits changes that leave the line layout as
// it was, such as a moved selection. The offsets may come in either order.
void RedrawOffsets(const TERec& te, SInt32 a, SInt32 b)
{
    if (a > b) std::swap(a, b);
    DrawLines(te, LineIndex(te, a), LineIndex(te, b), te.viewRect, false);
}

// ---- hit-testing and scrolling ----

SInt32 OffsetAtX(const TERec& te, SInt32 line, SInt32 h)
{
    const std::string_view text = TextOf(te);
    const SInt32 start = te.lineStarts[static_cast<size_t>(line)];
    const SInt32 end = LineEndExcludingBreak(te, line);
    SInt32 x = te.destRect.left + JustOffset(te, line);
    size_t run = RunIndexAt(te, start);
    TextStyle st = StyleOfRun(te, run);
    for (SInt32 i = start; i < end;) {
        while (te.styled && run + 1 < te.runs.size() && te.runs[run + 1].start <= i) st = StyleOfRun(te, ++run);
        const SInt32 n = CharLen(text, i);
        const SInt32 w = ShownWidth(te, st, text.data() + i, n);
        // The nearer side of the character wins: for one at 100 with width 10, h of 104 gives its
        // start and 105 moves on to the next.
        if (h < x + w / 2) return i;
        x += w;
        i += n;
    }
    // Right of the text the answer stops before the return, so a caret put there stays on this
    // line. On a wrapped line it equals the next line's start.
    return end;
}

// A point above the text falls on the first line and one below it on the last.
SInt32 OffsetAtPoint(const TERec& te, Point pt)
{
    PortScope scope(te);
    SInt32 line = 0;
    while (line + 1 < te.nLines && pt.v >= LineBottom(te, line)) ++line;
    return OffsetAtX(te, line, pt.h);
}

// Positive values move the text right and down. No new layout is needed, but the whole view is
// drawn again.
void ScrollBy(TERec& te, SInt32 dh, SInt32 dv)
{
    if (dh == 0 && dv == 0) return;
    OffsetRect(&te.destRect, static_cast<SInt16>(dh), static_cast<SInt16>(dv));
    RedrawFrom(te, 0);
}

// Scrolls so that the caret place of offset lies inside the view.
void ShowOffset(TERec& te, SInt32 offset)
{
    PortScope scope(te);
    const SInt32 line = CaretLine(te, offset);
    const SInt32 top = LineTop(te, line), bottom = LineBottom(te, line);
    const SInt32 x = XOf(te, line, offset);
    SInt32 dv = 0, dh = 0;
    // A line below the view moves up just enough, but never so far that its top leaves the view.
    // With a view of 0 to 100, a line at 90 to 110 moves by -10; one at 20 to 140 moves by -20
    // rather than -40, showing its top.
    if (top < te.viewRect.top) dv = te.viewRect.top - top;
    else if (bottom > te.viewRect.bottom) dv = std::max<SInt32>(te.viewRect.bottom - bottom, te.viewRect.top - top);
    // A place exactly on the right edge counts as hidden, since the view's last pixel is right -
    // 1.
    if (x < te.viewRect.left) dh = te.viewRect.left - x;
    else if (x >= te.viewRect.right) dh = te.viewRect.right - 1 - x;
    ScrollBy(te, dh, dv);
}

bool AutoScrolls(const TERec& te) { return (te.features & (1u << teFAutoScroll)) != 0; }

}  // namespace textedit::detail

using namespace textedit::detail;

// ---- drawing and scrolling ----

void TEUpdate(const Rect* rUpdate, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    const Rect area = rUpdate ? *rUpdate : te->viewRect;
    DrawLines(*te, 0, te->nLines - 1, area, true);
}

void TETextBox(const void* text, SInt32 length, const Rect* box, SInt16 just)
{
    if (!box) return;
    TEHandle h = TENew(box, box);
    if (!h) return;
    // Alignment can be set after the text because Layout doesn't use it; JustOffset reads it at
    // drawing time.
    TESetText(text, length, h);
    (**h).just = just;
    EraseRect(box);
    TEUpdate(box, h);
    TEDispose(h);
}

void TEScroll(SInt16 dh, SInt16 dv, TEHandle hTE)
{
    if (TERec* te = Rec(hTE)) ScrollBy(*te, dh, dv);
}

// Like TEScroll, but stops at the edges of the text. With a view of 0 to 100, destRect.top at -30
// and a text height of 150, a dv of 50 becomes 30 and -50 becomes -20. When nothing is hidden on
// that side the move is 0. Sideways the limit is destRect, not the longest line.
void TEPinScroll(SInt16 dh, SInt16 dv, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    SInt32 v = dv, h = dh;
    const SInt32 height = te->lineTops.back();
    if (v > 0) v = std::min<SInt32>(v, std::max<SInt32>(0, te->viewRect.top - te->destRect.top));
    else if (v < 0) v = -std::min<SInt32>(-v, std::max<SInt32>(0, te->destRect.top + height - te->viewRect.bottom));
    if (h > 0) h = std::min<SInt32>(h, std::max<SInt32>(0, te->viewRect.left - te->destRect.left));
    else if (h < 0) h = -std::min<SInt32>(-h, std::max<SInt32>(0, te->destRect.right - te->viewRect.right));
    ScrollBy(*te, h, v);
}

void TESelView(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || !AutoScrolls(*te)) return;
    ShowOffset(*te, te->selStart);
}

void TEAutoView(Boolean fAuto, TEHandle hTE) { TEFeatureFlag(teFAutoScroll, fAuto ? teBitSet : teBitClear, hTE); }

// Answers the state before the action. An action other than set or clear, such as teBitTest,
// changes nothing.
SInt16 TEFeatureFlag(SInt16 feature, SInt16 action, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || feature < 0 || feature > 31) return 0;
    const UInt32 bit = 1u << feature;
    const SInt16 was = (te->features & bit) ? 1 : 0;
    if (action == teBitSet) te->features |= bit;
    else if (action == teBitClear) te->features &= ~bit;
    return was;
}

// Only stores the value: line starts stay valid, and the new alignment shows at the next drawing.
void TESetAlignment(SInt16 just, TEHandle hTE)
{
    if (TERec* te = Rec(hTE)) te->just = just;
}

// ---- geometry ----

Point TEGetPoint(SInt16 offset, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return {};
    PortScope scope(*te);
    // An offset inside a double-byte character moves to its start, and one past the end moves to
    // the end.
    const SInt32 at = CharStartIn(*te, offset);
    const SInt32 line = CaretLine(*te, at);
    Point p;
    p.v = static_cast<SInt16>(std::clamp<SInt32>(LineBottom(*te, line), -32767, 32767));
    p.h = static_cast<SInt16>(std::clamp<SInt32>(XOf(*te, line, at), -32767, 32767));
    return p;
}

SInt16 TEGetOffset(Point pt, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    return te ? static_cast<SInt16>(OffsetAtPoint(*te, pt)) : 0;
}

SInt32 TEGetHeight(SInt32 endLine, SInt32 startLine, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || te->nLines <= 0) return 0;
    if (startLine > endLine) std::swap(startLine, endLine);
    startLine = std::clamp<SInt32>(startLine, 1, te->nLines);
    endLine = std::clamp<SInt32>(endLine, 1, te->nLines);
    return te->lineTops[static_cast<size_t>(endLine)] - te->lineTops[static_cast<size_t>(startLine) - 1];
}
