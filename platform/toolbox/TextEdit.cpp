#include "platform/toolbox/TextEdit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/MacMemory.h"
#include "platform/core/Ticks.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Scrap.h"

namespace {

struct Owner {
    TERec rec;
    TERec* master = &rec;
};

std::unordered_map<TEHandle, std::unique_ptr<Owner>>& Records()
{
    static std::unordered_map<TEHandle, std::unique_ptr<Owner>> r;
    return r;
}

std::function<void(TEHandle)>& DisposeHook()
{
    static std::function<void(TEHandle)> h;
    return h;
}

// TextEdit's own scrap.
struct PrivateScrap {
    std::string text;
    std::vector<TEStyleRun> runs;  // relative to the start of text; empty for plain text
    Handle handle = nullptr;       // the bytes as TEScrapHandle answers them
};
PrivateScrap& Scrap()
{
    static PrivateScrap s;
    return s;
}

// ---- measuring ----

UInt64 StyleKey(const TextStyle& st)
{
    return (static_cast<UInt64>(static_cast<UInt16>(st.tsFont)) << 40) |
           (static_cast<UInt64>(static_cast<UInt16>(st.tsSize)) << 24) | (static_cast<UInt64>(st.tsFace) << 16);
}

std::unordered_map<UInt64, SInt16>& WidthCache()
{
    static std::unordered_map<UInt64, SInt16> c;
    return c;
}

std::unordered_map<UInt64, FontInfo>& MetricCache()
{
    static std::unordered_map<UInt64, FontInfo> c;
    return c;
}

// Makes the record's port current with its text settings for measuring and drawing, and puts
// back the port and the settings afterwards.
class PortScope {
public:
    explicit PortScope(const TERec& te)
    {
        GetPort(&mSaved);
        mPort = te.inPort ? te.inPort : mSaved;
        if (mPort) {
            SetPort(mPort);
            mFont = mPort->txFont;
            mFace = mPort->txFace;
            mSize = mPort->txSize;
            mMode = mPort->txMode;
        }
    }
    ~PortScope()
    {
        if (mPort) {
            mPort->txFont = mFont;
            mPort->txFace = mFace;
            mPort->txSize = mSize;
            mPort->txMode = mMode;
        }
        SetPort(mSaved);
    }
    PortScope(const PortScope&) = delete;
    PortScope& operator=(const PortScope&) = delete;
    GrafPtr port() const { return mPort; }

private:
    GrafPtr mSaved = nullptr;
    GrafPtr mPort = nullptr;
    SInt16 mFont = 0, mSize = 0, mMode = 0;
    Style mFace = 0;
};

void UseStyle(const TextStyle& st)
{
    TextFont(st.tsFont);
    TextSize(st.tsSize);
    TextFace(st.tsFace);
}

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

SInt32 WidthOf(const TextStyle& st, const char* bytes, SInt32 len)
{
    const UInt16 code = len == 2 ? static_cast<UInt16>((static_cast<UInt8>(bytes[0]) << 8) | static_cast<UInt8>(bytes[1]))
                                 : static_cast<UInt8>(bytes[0]);
    auto& c = WidthCache();
    const UInt64 key = StyleKey(st) | code;
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    UseStyle(st);
    const SInt16 w = static_cast<SInt16>(std::clamp<SInt32>(qd::MeasureText(bytes, len), 0, 32767));
    c.emplace(key, w);
    return w;
}

// ---- the record ----

// Width of the character at bytes as the record shows it.
SInt32 ShownWidth(const TERec& te, const TextStyle& st, const char* bytes, SInt32 len)
{
    if (te.maskChar) {
        const char m = static_cast<char>(te.maskChar);
        return WidthOf(st, &m, 1);
    }
    return WidthOf(st, bytes, len);
}

std::string_view TextOf(const TERec& te)
{
    if (!te.hText || !*te.hText || te.teLength <= 0) return {};
    return std::string_view(*te.hText, static_cast<size_t>(te.teLength));
}

SInt32 CharLen(std::string_view text, SInt32 offset)
{
    return static_cast<SInt32>(cp932::CharLength(text, static_cast<size_t>(offset)));
}

bool IsDoubleByteAt(std::string_view text, SInt32 offset) { return CharLen(text, offset) == 2; }

size_t RunIndexAt(const TERec& te, SInt32 offset)
{
    size_t i = 0;
    while (i + 1 < te.runs.size() && te.runs[i + 1].start <= offset) ++i;
    return i;
}

TextStyle StyleOfRun(const TERec& te, size_t run)
{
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
    if (end > te.lineStarts[static_cast<size_t>(line)] && text[static_cast<size_t>(end) - 1] == '\r') --end;
    return end;
}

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
    const bool wrap = te.crOnly >= 0 && width > 0;
    te.lineStarts.clear();
    SInt32 s = 0;
    for (;;) {
        te.lineStarts.push_back(static_cast<SInt16>(s));
        SInt32 x = 0, lastBreak = -1, i = s;
        size_t run = RunIndexAt(te, s);
        TextStyle st = StyleOfRun(te, run);
        while (i < len) {
            const auto c = static_cast<UInt8>(text[static_cast<size_t>(i)]);
            if (c == '\r') {
                ++i;
                break;
            }
            while (te.styled && run + 1 < te.runs.size() && te.runs[run + 1].start <= i) st = StyleOfRun(te, ++run);
            const SInt32 n = CharLen(text, i);
            const SInt32 w = ShownWidth(te, st, text.data() + i, n);
            if (wrap && c != ' ' && i > s && x + w > width) {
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
    te.lineStarts.push_back(static_cast<SInt16>(len));

    te.lineHeights.assign(static_cast<size_t>(te.nLines), 0);
    te.lineAscents.assign(static_cast<size_t>(te.nLines), 0);
    te.lineTops.assign(static_cast<size_t>(te.nLines) + 1, 0);
    for (SInt32 line = 0; line < te.nLines; ++line) {
        SInt32 ascent = 0, below = 0;
        if (!te.styled) {
            ascent = te.fontAscent;
            below = te.lineHeight - te.fontAscent;
        } else {
            const SInt32 a = te.lineStarts[static_cast<size_t>(line)], b = te.lineStarts[static_cast<size_t>(line) + 1];
            size_t first = RunIndexAt(te, a);
            for (size_t r = first; r < te.runs.size() && (r == first || te.runs[r].start < b); ++r) {
                const FontInfo& fi = MetricsOf(te.runs[r].style);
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

Rect ClipRect16(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right)
{
    auto c = [](SInt32 v) { return static_cast<SInt16>(std::clamp<SInt32>(v, -32767, 32767)); };
    return Rect{c(top), c(left), c(bottom), c(right)};
}

Rect CaretRect(const TERec& te)
{
    const SInt32 line = CaretLine(te, te.selStart);
    SInt32 x = XOf(te, line, te.selStart);
    if (x - 1 >= te.viewRect.left) --x;
    return ClipRect16(LineTop(te, line), x, LineBottom(te, line), x + 1);
}

void Underline(SInt32 left, SInt32 right, SInt32 v, SInt16 thickness)
{
    if (right <= left) return;
    const Rect r = ClipRect16(v, left, v + thickness, right);
    PaintRect(&r);
}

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
        if (a < b || (te.selStart < start && te.selEnd >= nextStart)) {
            const SInt32 left = XOf(te, line, a);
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
            for (SInt32 k = i; k < runEnd; k += CharLen(text, k)) masks += static_cast<char>(te.maskChar);
            DrawText(masks.data(), 0, static_cast<SInt16>(masks.size()));
        } else {
            DrawText(text.data(), static_cast<SInt16>(i), static_cast<SInt16>(runEnd - i));
        }
        h += SpanWidth(te, i, runEnd);
        i = runEnd;
        if (i < end) ++run;
    }

    // The inline input area: underlined, its active clause thicker.
    RGBForeColor(&fore);
    const SInt32 ul = std::min<SInt32>(baseline + 2, bottom - 2);  // inside the line, so redrawing it clears the line
    if (te.inputStart >= 0 && te.inputEnd > te.inputStart) {
        const SInt32 a = std::max<SInt32>(te.inputStart, start), b = std::min<SInt32>(te.inputEnd, end);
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
        if (LineTop(te, line) >= clip.bottom) break;
        DrawLine(te, line, scope.fore());
    }
    if (below) {
        const SInt32 bottom = LineBottom(te, te.nLines - 1);
        if (bottom < clip.bottom) {
            Rect r = ClipRect16(std::max<SInt32>(bottom, clip.top), clip.left, clip.bottom, clip.right);
            EraseRect(&r);
        }
    }
}

void RedrawFrom(const TERec& te, SInt32 firstLine) { DrawLines(te, firstLine, te.nLines - 1, te.viewRect, true); }

void RedrawOffsets(const TERec& te, SInt32 a, SInt32 b)
{
    if (a > b) std::swap(a, b);
    DrawLines(te, LineIndex(te, a), LineIndex(te, b), te.viewRect, false);
}

// ---- editing ----

// A copy of bytes cut so that it holds whole characters.
std::string WholeChars(const char* bytes, SInt32 length)
{
    if (!bytes || length <= 0) return {};
    std::string_view v(bytes, static_cast<size_t>(length));
    size_t i = 0;
    while (i < v.size()) {
        const size_t n = cp932::CharLength(v, i);
        if (n == 1 && cp932::IsLeadByte(static_cast<UInt8>(v[i]))) break;  // a lone lead byte at the end
        i += n;
    }
    return std::string(v.substr(0, i));
}

// Cuts text to at most room bytes on a character boundary.
std::string FitChars(std::string text, SInt32 room)
{
    if (room < 0) room = 0;
    if (static_cast<SInt32>(text.size()) <= room) return text;
    size_t i = 0;
    while (i < text.size()) {
        const size_t n = cp932::CharLength(text, i);
        if (i + n > static_cast<size_t>(room)) break;
        i += n;
    }
    text.resize(i);
    return text;
}

// Styles after replacing [s, e) of the old text by n bytes of style `ins` (or of insRuns,
// relative to s). Plain text keeps its one run.
void ReplaceRuns(TERec& te, SInt32 s, SInt32 e, SInt32 n, const TextStyle& ins, const std::vector<TEStyleRun>* insRuns)
{
    if (!te.styled) return;
    const SInt32 oldLen = te.teLength;
    const SInt32 delta = n - (e - s);
    struct Piece {
        SInt32 a, b;
        TextStyle st;
    };
    std::vector<Piece> pieces;
    const TextStyle atStart = te.runs[RunIndexAt(te, s)].style;
    for (size_t i = 0; i < te.runs.size(); ++i) {
        const SInt32 a = te.runs[i].start;
        const SInt32 b = i + 1 < te.runs.size() ? te.runs[i + 1].start : oldLen;
        if (a < s) pieces.push_back({a, std::min(b, s), te.runs[i].style});
    }
    if (n > 0) {
        if (insRuns && !insRuns->empty()) {
            const auto& r = *insRuns;
            if (r[0].start > 0) pieces.push_back({s, s + std::min(r[0].start, n), ins});
            for (size_t k = 0; k < r.size(); ++k) {
                const SInt32 ra = std::clamp<SInt32>(r[k].start, 0, n);
                const SInt32 rb = k + 1 < r.size() ? std::clamp<SInt32>(r[k + 1].start, ra, n) : n;
                pieces.push_back({s + ra, s + rb, r[k].style});
            }
        } else {
            pieces.push_back({s, s + n, ins});
        }
    }
    for (size_t i = 0; i < te.runs.size(); ++i) {
        const SInt32 a = te.runs[i].start;
        const SInt32 b = i + 1 < te.runs.size() ? te.runs[i + 1].start : oldLen;
        if (b > e) pieces.push_back({std::max(a, e) + delta, b + delta, te.runs[i].style});
    }
    std::vector<TEStyleRun> out;
    for (const auto& p : pieces) {
        if (p.a >= p.b) continue;
        if (!out.empty() && out.back().style == p.st) continue;
        out.push_back({p.a, p.st});
    }
    // Empty text keeps the style that was at the place of the change.
    if (out.empty()) out.push_back({0, n > 0 ? ins : atStart});
    out[0].start = 0;
    te.runs = std::move(out);
}

bool Replace(TERec& te, SInt32 start, SInt32 end, std::string bytes, SInt32 caret, bool redraw,
             const std::vector<TEStyleRun>* insRuns = nullptr)
{
    start = std::clamp<SInt32>(start, 0, te.teLength);
    end = std::clamp<SInt32>(end, start, te.teLength);
    const SInt32 n = static_cast<SInt32>(bytes.size());
    const SInt32 newLen = te.teLength - (end - start) + n;
    if (newLen > kTEMaxLength) return false;
    const SInt32 oldFirstLine = LineIndex(te, start);
    const TextStyle ins = InsertStyle(te, start);
    if (newLen > te.teLength) {
        SetHandleSize(te.hText, newLen);
        if (MemError() != noErr) return false;
    }
    char* p = *te.hText;
    std::memmove(p + start + n, p + end, static_cast<size_t>(te.teLength - end));
    if (n) std::memcpy(p + start, bytes.data(), static_cast<size_t>(n));
    ReplaceRuns(te, start, end, n, ins, insRuns);
    te.teLength = static_cast<SInt16>(newLen);
    if (newLen < GetHandleSize(te.hText)) SetHandleSize(te.hText, newLen);
    te.hasNullStyle = false;
    te.pendingLead = 0;
    te.inputStart = te.inputEnd = te.clauseStart = te.clauseEnd = -1;
    if (caret >= 0) {
        te.selStart = te.selEnd = static_cast<SInt16>(std::clamp<SInt32>(caret, 0, newLen));
    } else {
        auto shift = [&](SInt16 v) -> SInt16 {
            if (v >= end) return static_cast<SInt16>(v + n - (end - start));
            if (v > start) return static_cast<SInt16>(start);
            return v;
        };
        te.selStart = shift(te.selStart);
        te.selEnd = shift(te.selEnd);
    }
    Layout(te);
    te.selStart = static_cast<SInt16>(CharStartIn(te, te.selStart));
    te.selEnd = static_cast<SInt16>(CharStartIn(te, te.selEnd));
    te.caretState = 1;
    te.caretTime = TickCount();
    if (redraw) RedrawFrom(te, std::max<SInt32>(0, std::min(oldFirstLine, LineIndex(te, start)) - 1));
    return true;
}

void SetSelection(TERec& te, SInt32 a, SInt32 b, bool redraw)
{
    const SInt32 len = te.teLength;
    a = std::clamp<SInt32>(a, 0, len);
    b = std::clamp<SInt32>(b, 0, len);
    if (a > b) std::swap(a, b);
    a = CharStartIn(te, a);
    b = CharStartIn(te, b);
    const SInt32 oldA = te.selStart, oldB = te.selEnd;
    te.pendingLead = 0;
    if (a != oldA || b != oldB) te.hasNullStyle = false;
    te.selStart = static_cast<SInt16>(a);
    te.selEnd = static_cast<SInt16>(b);
    te.caretState = 1;
    te.caretTime = TickCount();
    if (redraw) RedrawOffsets(te, std::min<SInt32>(a, oldA), std::max<SInt32>(b, oldB));
}

// ---- words ----

enum class CharClass { Space, Word, HalfKana, Hiragana, Katakana, Kanji, WideAlnum, Other };

CharClass ClassAt(std::string_view text, SInt32 offset)
{
    const auto b = static_cast<UInt8>(text[static_cast<size_t>(offset)]);
    if (CharLen(text, offset) == 2) {
        const UInt16 c = static_cast<UInt16>((b << 8) | static_cast<UInt8>(text[static_cast<size_t>(offset) + 1]));
        if (c == 0x8140) return CharClass::Space;
        if (c >= 0x829F && c <= 0x82F1) return CharClass::Hiragana;
        if ((c >= 0x8340 && c <= 0x8396) || c == 0x815B) return CharClass::Katakana;
        if (c >= 0x889F || c == 0x8158) return CharClass::Kanji;
        if (c >= 0x824F && c <= 0x829A) return CharClass::WideAlnum;
        return CharClass::Other;
    }
    if (b == ' ' || b == '\t') return CharClass::Space;
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' || b >= 0x80)
        return cp932::IsHalfWidthKana(b) ? CharClass::HalfKana : CharClass::Word;
    return CharClass::Other;
}

void WordAt(const TERec& te, SInt32 offset, SInt32* ws, SInt32* we)
{
    const std::string_view text = TextOf(te);
    if (te.teLength == 0) {
        *ws = *we = 0;
        return;
    }
    SInt32 at = CharStartIn(te, offset);
    if (at >= te.teLength) at = PrevCharIn(te, te.teLength);
    if (text[static_cast<size_t>(at)] == '\r') {
        *ws = at;
        *we = at;
        return;
    }
    const CharClass cls = ClassAt(text, at);
    SInt32 s = at, e = NextCharIn(te, at);
    if (cls != CharClass::Other) {
        while (s > 0) {
            const SInt32 p = PrevCharIn(te, s);
            if (text[static_cast<size_t>(p)] == '\r' || ClassAt(text, p) != cls) break;
            s = p;
        }
        while (e < te.teLength && text[static_cast<size_t>(e)] != '\r' && ClassAt(text, e) == cls) e = NextCharIn(te, e);
    }
    *ws = s;
    *we = e;
}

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
        if (h < x + w / 2) return i;
        x += w;
        i += n;
    }
    return end;
}

SInt32 OffsetAtPoint(const TERec& te, Point pt)
{
    PortScope scope(te);
    SInt32 line = 0;
    while (line + 1 < te.nLines && pt.v >= LineBottom(te, line)) ++line;
    return OffsetAtX(te, line, pt.h);
}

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
    if (top < te.viewRect.top) dv = te.viewRect.top - top;
    else if (bottom > te.viewRect.bottom) dv = std::max<SInt32>(te.viewRect.bottom - bottom, te.viewRect.top - top);
    if (x < te.viewRect.left) dh = te.viewRect.left - x;
    else if (x >= te.viewRect.right) dh = te.viewRect.right - 1 - x;
    ScrollBy(te, dh, dv);
}

bool AutoScrolls(const TERec& te) { return (te.features & (1u << teFAutoScroll)) != 0; }

TEHandle Make(const Rect* destRect, const Rect* viewRect, bool styled)
{
    auto owner = std::make_unique<Owner>();
    owner->master = &owner->rec;
    TERec& te = owner->rec;
    te.hText = NewHandle(0);
    if (!te.hText) return nullptr;
    if (destRect) te.destRect = *destRect;
    if (viewRect) te.viewRect = *viewRect;
    GetPort(&te.inPort);
    if (te.inPort) {
        te.txFont = te.inPort->txFont;
        te.txFace = te.inPort->txFace;
        te.txSize = te.inPort->txSize;
        te.txMode = te.inPort->txMode;
    }
    te.styled = styled;
    TextStyle st{te.txFont, te.txFace, te.txSize, {}};
    if (te.inPort) st.tsColor = te.inPort->rgbFgColor;
    te.runs.push_back({0, st});
    PlainMetrics(te);
    if (styled) te.lineHeight = te.fontAscent = -1;
    Layout(te);
    TEHandle h = &owner->master;
    Records().emplace(h, std::move(owner));
    return h;
}

TERec* Rec(TEHandle h)
{
    if (!h || !Records().count(h)) return nullptr;
    return *h;
}

}  // namespace

// ---- creating and disposing ----

TEHandle TENew(const Rect* destRect, const Rect* viewRect) { return Make(destRect, viewRect, false); }
TEHandle TEStyleNew(const Rect* destRect, const Rect* viewRect) { return Make(destRect, viewRect, true); }

void TEDispose(TEHandle hTE)
{
    auto it = Records().find(hTE);
    if (it == Records().end()) return;
    if (DisposeHook()) DisposeHook()(hTE);
    DisposeHandle(it->second->rec.hText);
    Records().erase(it);
}

// ---- text ----

void TESetText(const void* text, SInt32 length, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    std::string bytes = FitChars(WholeChars(static_cast<const char*>(text), length), kTEMaxLength);
    const TextStyle st = StyleOfRun(*te, 0);
    te->runs.assign(1, {0, st});
    te->selStart = te->selEnd = 0;
    SetHandleSize(te->hText, 0);
    te->teLength = 0;
    Replace(*te, 0, 0, std::move(bytes), -1, false);
    te->selStart = te->selEnd = te->teLength;
}

Handle TEGetText(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    return te ? te->hText : nullptr;
}

void TEInsert(const void* text, SInt32 length, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    std::string bytes = WholeChars(static_cast<const char*>(text), length);
    if (bytes.empty()) return;
    const SInt32 at = te->selStart;
    const SInt32 n = static_cast<SInt32>(bytes.size());
    const SInt32 s = te->selStart, e = te->selEnd;
    if (Replace(*te, at, at, std::move(bytes), -1, true)) {
        te->selStart = static_cast<SInt16>(s + n);
        te->selEnd = static_cast<SInt16>(e + n);
        RedrawOffsets(*te, te->selStart, te->selEnd);
    }
}

void TEStyleInsert(const void* text, SInt32 length, StScrpHandle hST, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    if (!te->styled || !hST) return TEInsert(text, length, hTE);
    std::string bytes = WholeChars(static_cast<const char*>(text), length);
    if (bytes.empty()) return;
    const SInt32 n = static_cast<SInt32>(bytes.size());
    const SInt32 s = te->selStart, e = te->selEnd;
    if (Replace(*te, s, s, std::move(bytes), -1, true, &hST->runs)) {
        te->selStart = static_cast<SInt16>(s + n);
        te->selEnd = static_cast<SInt16>(e + n);
        RedrawOffsets(*te, te->selStart, te->selEnd);
    }
}

void TEDelete(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || te->selStart == te->selEnd) return;
    Replace(*te, te->selStart, te->selEnd, {}, te->selStart, true);
}

void TEKey(CharParameter key, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    const auto ch = static_cast<UInt8>(key);
    if (te->pendingLead) {
        const UInt8 lead = te->pendingLead;
        te->pendingLead = 0;
        if (cp932::IsTrailByte(ch)) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(ch)};
            if (Replace(*te, te->selStart, te->selEnd, std::string(pair, 2), te->selStart + 2, true) && AutoScrolls(*te))
                ShowOffset(*te, te->selEnd);
            return;
        }
    }
    PortScope scope(*te);
    const SInt32 s = te->selStart, e = te->selEnd;
    switch (ch) {
    case 0x08:
        if (s != e) Replace(*te, s, e, {}, s, true);
        else if (s > 0) {
            const SInt32 p = PrevCharIn(*te, s);
            Replace(*te, p, s, {}, p, true);
        }
        break;
    case 0x7F:
        if (s != e) Replace(*te, s, e, {}, s, true);
        else if (s < te->teLength) Replace(*te, s, NextCharIn(*te, s), {}, s, true);
        break;
    case 0x1C:
        SetSelection(*te, s != e ? s : PrevCharIn(*te, s), s != e ? s : PrevCharIn(*te, s), true);
        break;
    case 0x1D:
        SetSelection(*te, s != e ? e : NextCharIn(*te, e), s != e ? e : NextCharIn(*te, e), true);
        break;
    case 0x1E:
    case 0x1F: {
        const SInt32 from = ch == 0x1E ? s : e;
        const SInt32 line = CaretLine(*te, from);
        const SInt32 x = XOf(*te, line, from);
        SInt32 to;
        if (ch == 0x1E) to = line == 0 ? 0 : OffsetAtX(*te, line - 1, x);
        else to = line + 1 >= te->nLines ? te->teLength : OffsetAtX(*te, line + 1, x);
        SetSelection(*te, to, to, true);
        break;
    }
    default:
        if (ch < 0x20 && ch != '\r' && ch != '\t') return;  // other control keys type nothing
        if (cp932::IsLeadByte(ch)) {
            te->pendingLead = ch;
            return;
        }
        {
            const char one = static_cast<char>(ch);
            Replace(*te, s, e, std::string(1, one), s + 1, true);
        }
        break;
    }
    if (AutoScrolls(*te)) ShowOffset(*te, te->selStart);
}

void TECalText(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    if (!te->styled) PlainMetrics(*te);
    Layout(*te);
    te->selStart = static_cast<SInt16>(CharStartIn(*te, te->selStart));
    te->selEnd = static_cast<SInt16>(CharStartIn(*te, te->selEnd));
}

// ---- selection and mouse ----

void TESetSelect(SInt32 selStart, SInt32 selEnd, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    PortScope scope(*te);
    SetSelection(*te, selStart, selEnd, true);
}

void TEClick(Point pt, Boolean fExtend, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    PortScope scope(*te);
    const SInt32 hit = OffsetAtPoint(*te, pt);
    const UInt32 now = TickCount();
    // A double click: the Event Manager counted it, or the click repeats the last one here.
    const bool words = !fExtend && (events::ClickCount() >= 2 || (te->clickLoc == hit && now - te->clickTime <= GetDblTime()));
    SInt32 anchorA, anchorB;
    if (words) {
        WordAt(*te, hit, &anchorA, &anchorB);
    } else if (fExtend) {
        // Extends from the end of the selection farther from the click.
        anchorA = anchorB = hit <= te->selStart ? te->selEnd : te->selStart;
    } else {
        anchorA = anchorB = hit;
    }
    Point where = pt;
    for (bool first = true;; first = false) {
        if (!first) {
            GetMouse(&where);
            // Scrolls while the mouse is outside the view.
            if (AutoScrolls(*te)) {
                SInt32 dv = 0, dh = 0;
                const SInt32 step = std::max<SInt32>(te->nLines > 0 ? te->lineHeights[0] : 12, 1);
                const SInt32 contentBottom = te->destRect.top + te->lineTops.back();
                if (where.v < te->viewRect.top && te->destRect.top < te->viewRect.top)
                    dv = std::min<SInt32>(step, te->viewRect.top - te->destRect.top);
                else if (where.v >= te->viewRect.bottom && contentBottom > te->viewRect.bottom)
                    dv = -std::min<SInt32>(step, contentBottom - te->viewRect.bottom);
                if (where.h < te->viewRect.left && te->destRect.left < te->viewRect.left)
                    dh = std::min<SInt32>(8, te->viewRect.left - te->destRect.left);
                else if (where.h >= te->viewRect.right && te->destRect.right > te->viewRect.right)
                    dh = -std::min<SInt32>(8, te->destRect.right - te->viewRect.right);
                ScrollBy(*te, dh, dv);
            }
        }
        const SInt32 at = OffsetAtPoint(*te, where);
        SInt32 a, b;
        if (words) {
            SInt32 ws, we;
            WordAt(*te, at, &ws, &we);
            a = std::min(anchorA, ws);
            b = std::max(anchorB, we);
        } else {
            a = std::min(anchorA, at);
            b = std::max(anchorB, at);
        }
        if (first || a != te->selStart || b != te->selEnd) SetSelection(*te, a, b, true);
        if (te->clickLoop && !te->clickLoop(te)) break;
        if (!StillDown()) break;
    }
    te->clickTime = TickCount();
    te->clickLoc = static_cast<SInt16>(hit);
}

void TESetClickLoop(TEClickLoopUPP clikProc, TEHandle hTE)
{
    if (TERec* te = Rec(hTE)) te->clickLoop = clikProc;
}

void TEActivate(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || te->active) return;
    te->active = 1;
    te->caretState = 1;
    te->caretTime = TickCount();
    RedrawOffsets(*te, te->selStart, te->selEnd);
}

void TEDeactivate(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || !te->active) return;
    te->active = 0;
    te->caretState = 0;
    te->pendingLead = 0;
    RedrawOffsets(*te, te->selStart, te->selEnd);
}

void TEIdle(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || !te->active || te->selStart != te->selEnd) return;
    const UInt32 now = TickCount();
    if (now - te->caretTime < GetCaretTime()) return;
    te->caretState = te->caretState ? 0 : 1;
    te->caretTime = now;
    PortScope scope(*te);
    const SInt32 line = CaretLine(*te, te->selStart);
    DrawLines(*te, line, line, CaretRect(*te), false);
}

// ---- scrap ----

namespace {

void CopySelection(const TERec& te)
{
    auto& sc = Scrap();
    const std::string_view text = TextOf(te);
    sc.text.assign(text.substr(static_cast<size_t>(te.selStart), static_cast<size_t>(te.selEnd - te.selStart)));
    sc.runs.clear();
    if (te.styled) {
        for (size_t i = RunIndexAt(te, te.selStart); i < te.runs.size() && te.runs[i].start < te.selEnd; ++i)
            sc.runs.push_back({std::max<SInt32>(te.runs[i].start - te.selStart, 0), te.runs[i].style});
    }
}

void PasteScrap(TEHandle hTE, bool withStyles)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    const auto& sc = Scrap();
    std::string bytes = WholeChars(sc.text.data(), static_cast<SInt32>(sc.text.size()));
    const SInt32 n = static_cast<SInt32>(bytes.size());
    const SInt32 s = te->selStart;
    const bool styles = withStyles && te->styled && !sc.runs.empty();
    if (Replace(*te, s, te->selEnd, std::move(bytes), s + n, true, styles ? &sc.runs : nullptr) && AutoScrolls(*te))
        ShowOffset(*te, te->selStart);
}

}  // namespace

void TECut(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || te->selStart == te->selEnd) return;
    CopySelection(*te);
    TEDelete(hTE);
}

void TECopy(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || te->selStart == te->selEnd) return;
    CopySelection(*te);
}

void TEPaste(TEHandle hTE) { PasteScrap(hTE, false); }
void TEStylePaste(TEHandle hTE) { PasteScrap(hTE, true); }

OSErr TEToScrap()
{
    const auto& sc = Scrap();
    const SInt32 r = PutScrap(static_cast<SInt32>(sc.text.size()), 'TEXT', sc.text.data());
    return static_cast<OSErr>(r < 0 ? r : noErr);
}

OSErr TEFromScrap()
{
    Handle h = NewHandle(0);
    if (!h) return memFullErr;
    SInt32 offset = 0;
    const SInt32 n = GetScrap(h, 'TEXT', &offset);
    if (n < 0) {
        DisposeHandle(h);
        return static_cast<OSErr>(n);
    }
    auto& sc = Scrap();
    sc.text = FitChars(WholeChars(*h, n), kTEMaxLength);
    sc.runs.clear();
    DisposeHandle(h);
    return noErr;
}

Handle TEScrapHandle()
{
    auto& sc = Scrap();
    if (!sc.handle) sc.handle = NewHandle(0);
    if (!sc.handle) return nullptr;
    SetHandleSize(sc.handle, static_cast<Size>(sc.text.size()));
    if (MemError() == noErr && !sc.text.empty()) std::memcpy(*sc.handle, sc.text.data(), sc.text.size());
    return sc.handle;
}

SInt32 TEGetScrapLength() { return static_cast<SInt32>(Scrap().text.size()); }

void TESetScrapLength(SInt32 length)
{
    auto& sc = Scrap();
    if (length >= 0 && static_cast<size_t>(length) < sc.text.size()) sc.text.resize(static_cast<size_t>(length));
}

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

// ---- styles ----

void TEGetStyle(SInt16 offset, TextStyle* theStyle, SInt16* lineHeight, SInt16* fontAscent, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    const SInt32 at = std::clamp<SInt32>(offset, 0, te->teLength);
    if (theStyle) *theStyle = StyleOfRun(*te, RunIndexAt(*te, at));
    const SInt32 line = LineIndex(*te, at);
    if (lineHeight) *lineHeight = te->lineHeights[static_cast<size_t>(line)];
    if (fontAscent) *fontAscent = te->lineAscents[static_cast<size_t>(line)];
}

namespace {

void ApplyStyle(TextStyle& st, SInt16 mode, const TextStyle& ns, bool toggleSet)
{
    if (mode & doFont) st.tsFont = ns.tsFont;
    if (mode & doFace) {
        if (mode & doToggle) st.tsFace = toggleSet ? static_cast<Style>(st.tsFace | ns.tsFace) : static_cast<Style>(st.tsFace & ~ns.tsFace);
        else st.tsFace = ns.tsFace;
    }
    if (mode & addSize) st.tsSize = static_cast<SInt16>(std::clamp<SInt32>(st.tsSize + ns.tsSize, 1, 32767));
    else if (mode & doSize) st.tsSize = ns.tsSize;
    if (mode & doColor) st.tsColor = ns.tsColor;
}

// Splits the runs so that one starts at offset.
void SplitAt(TERec& te, SInt32 offset)
{
    if (offset <= 0 || offset >= te.teLength) return;
    const size_t i = RunIndexAt(te, offset);
    if (te.runs[i].start == offset) return;
    te.runs.insert(te.runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, TEStyleRun{offset, te.runs[i].style});
}

void MergeRuns(TERec& te)
{
    std::vector<TEStyleRun> out;
    for (const auto& r : te.runs) {
        if (!out.empty() && (out.back().style == r.style || r.start >= te.teLength)) continue;
        if (!out.empty() && out.back().start == r.start) out.back() = r;
        else out.push_back(r);
    }
    if (out.empty()) out.push_back({0, te.runs.empty() ? TextStyle{} : te.runs[0].style});
    out[0].start = 0;
    te.runs = std::move(out);
}

void RestyleRange(TERec& te, SInt32 a, SInt32 b, const std::function<void(TextStyle&, SInt32 runStart)>& f)
{
    SplitAt(te, a);
    SplitAt(te, b);
    for (size_t i = 0; i < te.runs.size(); ++i) {
        const SInt32 rs = te.runs[i].start;
        const SInt32 re = i + 1 < te.runs.size() ? te.runs[i + 1].start : te.teLength;
        if (rs >= a && re <= b && re > rs) f(te.runs[i].style, rs);
    }
    MergeRuns(te);
}

}  // namespace

void TESetStyle(SInt16 mode, const TextStyle* newStyle, Boolean fRedraw, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || !newStyle) return;
    if (!te->styled) {
        TextStyle st{te->txFont, te->txFace, te->txSize, te->runs[0].style.tsColor};
        ApplyStyle(st, mode, *newStyle, (te->txFace & newStyle->tsFace) != newStyle->tsFace);
        te->txFont = st.tsFont;
        te->txFace = st.tsFace;
        te->txSize = st.tsSize;
        te->runs[0].style = st;
        PlainMetrics(*te);
    } else if (te->selStart == te->selEnd) {
        TextStyle st = InsertStyle(*te, te->selStart);
        ApplyStyle(st, mode, *newStyle, (st.tsFace & newStyle->tsFace) != newStyle->tsFace);
        te->nullStyle = st;
        te->hasNullStyle = true;
        return;
    } else {
        bool all = true;
        for (size_t i = RunIndexAt(*te, te->selStart); i < te->runs.size() && te->runs[i].start < te->selEnd; ++i)
            if ((te->runs[i].style.tsFace & newStyle->tsFace) != newStyle->tsFace) all = false;
        RestyleRange(*te, te->selStart, te->selEnd, [&](TextStyle& st, SInt32) { ApplyStyle(st, mode, *newStyle, !all); });
    }
    Layout(*te);
    if (fRedraw) RedrawFrom(*te, 0);
}

SInt32 TENumStyles(SInt32 rangeStart, SInt32 rangeEnd, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return 0;
    if (rangeStart > rangeEnd) std::swap(rangeStart, rangeEnd);
    SInt32 n = 0;
    for (size_t i = RunIndexAt(*te, rangeStart); i < te->runs.size(); ++i) {
        if (te->runs[i].start >= rangeEnd && n > 0) break;
        ++n;
    }
    return std::max<SInt32>(n, 1);
}

StScrpHandle TEGetStyleScrapHandle(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return nullptr;
    auto* scrap = new TEStyleScrap;
    const SInt32 a = te->selStart, b = std::max<SInt32>(te->selEnd, te->selStart + 1);
    for (size_t i = RunIndexAt(*te, a); i < te->runs.size() && te->runs[i].start < b; ++i)
        scrap->runs.push_back({std::max<SInt32>(te->runs[i].start - a, 0), StyleOfRun(*te, i)});
    return scrap;
}

void TEUseStyleScrap(SInt32 rangeStart, SInt32 rangeEnd, StScrpHandle newStyles, Boolean fRedraw, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || !newStyles || newStyles->runs.empty() || !te->styled) return;
    if (rangeStart > rangeEnd) std::swap(rangeStart, rangeEnd);
    rangeStart = std::clamp<SInt32>(rangeStart, 0, te->teLength);
    rangeEnd = std::clamp<SInt32>(rangeEnd, 0, te->teLength);
    const auto& runs = newStyles->runs;
    RestyleRange(*te, rangeStart, rangeEnd, [&](TextStyle& st, SInt32 runStart) {
        size_t k = 0;
        while (k + 1 < runs.size() && runs[k + 1].start <= runStart - rangeStart) ++k;
        st = runs[k].style;
    });
    // Runs may start inside the range: split there too.
    for (size_t k = 1; k < runs.size(); ++k) {
        const SInt32 at = rangeStart + runs[k].start;
        if (at >= rangeEnd) break;
        SplitAt(*te, at);
        const SInt32 next = k + 1 < runs.size() ? std::min<SInt32>(rangeStart + runs[k + 1].start, rangeEnd) : rangeEnd;
        RestyleRange(*te, at, next, [&](TextStyle& st, SInt32) { st = runs[k].style; });
    }
    Layout(*te);
    if (fRedraw) RedrawFrom(*te, 0);
}

void TEDisposeStyleScrap(StScrpHandle h) { delete h; }

// ---- for the text services ----

namespace textedit {

bool ReplaceRange(TEHandle hTE, SInt32 start, SInt32 end, const char* bytes, SInt32 length, SInt32 caret)
{
    TERec* te = Rec(hTE);
    if (!te) return false;
    start = CharStartIn(*te, start);
    end = CharStartIn(*te, std::max(start, end));
    return Replace(*te, start, end, WholeChars(bytes, length), caret, true);
}

void SetInputArea(TEHandle hTE, SInt32 inputStart, SInt32 inputEnd, SInt32 clauseStart, SInt32 clauseEnd)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    const SInt32 oldA = te->inputStart, oldB = te->inputEnd;
    auto fix = [&](SInt32 v) { return v < 0 ? -1 : std::min<SInt32>(v, te->teLength); };
    te->inputStart = fix(inputStart);
    te->inputEnd = fix(inputEnd);
    te->clauseStart = fix(clauseStart);
    te->clauseEnd = fix(clauseEnd);
    SInt32 a = te->teLength, b = 0;
    for (SInt32 v : {oldA, oldB, te->inputStart, te->inputEnd})
        if (v >= 0) {
            a = std::min(a, v);
            b = std::max(b, v);
        }
    if (a <= b) RedrawOffsets(*te, a, b);
}

bool IsAlive(TEHandle hTE) { return Rec(hTE) != nullptr; }

SInt32 CharStart(TEHandle hTE, SInt32 offset)
{
    TERec* te = Rec(hTE);
    return te ? CharStartIn(*te, offset) : 0;
}

SInt32 NextChar(TEHandle hTE, SInt32 offset)
{
    TERec* te = Rec(hTE);
    return te ? NextCharIn(*te, offset) : 0;
}

SInt32 PrevChar(TEHandle hTE, SInt32 offset)
{
    TERec* te = Rec(hTE);
    return te ? PrevCharIn(*te, offset) : 0;
}

SInt32 LineOf(TEHandle hTE, SInt32 offset)
{
    TERec* te = Rec(hTE);
    return te ? LineIndex(*te, offset) : 0;
}

void ShowPlace(TEHandle hTE, SInt32 offset)
{
    if (TERec* te = Rec(hTE)) ShowOffset(*te, offset);
}

void SetDisposeHook(std::function<void(TEHandle)> hook) { DisposeHook() = std::move(hook); }

}  // namespace textedit
