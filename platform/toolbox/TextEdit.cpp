// TextEdit: records, text, typing, selection and the mouse, and what the text services use.

#include "platform/toolbox/TextEdit.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/MacMemory.h"
#include "platform/core/Ticks.h"
#include "platform/qd/QuickDraw.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/TextEditInternal.h"

namespace textedit::detail {
namespace {


// A TEHandle is the address of `master`, which points at `rec`. Both must keep their addresses as
// long as the handle is in use, so an Owner is held by pointer and never moved.
struct Owner {
    TERec rec;
    TERec* master = &rec;
};

// The live records by handle. Being found here is what makes a handle valid; see Rec.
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

// Styles after replacing [s, e) of the old text by n bytes of style `ins` (or of insRuns,
// relative to s). Plain text keeps its one run.
void ReplaceRuns(TERec& te, SInt32 s, SInt32 e, SInt32 n, const TextStyle& ins, const std::vector<TEStyleRun>* insRuns)
{
    if (!te.styled) return;
    // teLength must still be the old length here, since it closes the last run; Replace updates it
    // only afterwards.
    const SInt32 oldLen = te.teLength;
    // Replacing 5 to 12 by 3 bytes gives delta -4. With runs starting at 0 and 10 in 20 bytes, the
    // pieces become 0 to 5, the new 5 to 8, and 8 to 16 for what was left of the second run.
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
        // Runs that begin before the change are kept up to s; one that spans the whole change
        // appears again in the last loop with its remaining tail.
        if (a < s) pieces.push_back({a, std::min(b, s), te.runs[i].style});
    }
    if (n > 0) {
        if (insRuns && !insRuns->empty()) {
            const auto& r = *insRuns;
            // Inserted bytes before the first given run have no style of their own and take `ins`.
            if (r[0].start > 0) pieces.push_back({s, s + std::min(r[0].start, n), ins});
            for (size_t k = 0; k < r.size(); ++k) {
                // Clamping keeps runs that reach past the inserted bytes inside them, for instance
                // when the text was cut to whole characters.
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
        // Empty pieces vanish and neighbours of equal style merge, so each run in the list differs
        // from the one before it.
        if (p.a >= p.b) continue;
        if (!out.empty() && out.back().style == p.st) continue;
        out.push_back({p.a, p.st});
    }
    // Empty text keeps the style that was at the place of the change.
    if (out.empty()) out.push_back({0, n > 0 ? ins : atStart});
    // The first run has to start at 0, so that each offset belongs to some run.
    out[0].start = 0;
    te.runs = std::move(out);
}

// ---- words ----

enum class CharClass { Space, Word, HalfKana, Hiragana, Katakana, Kanji, WideAlnum, Other };

// Sorts the character at `offset` for word selection; the offset must be the start of a character
// inside the text. Two-byte characters are judged by their Shift-JIS code, single bytes by ASCII
// range or as half-width kana.
CharClass ClassAt(std::string_view text, SInt32 offset)
{
    const auto b = static_cast<UInt8>(text[static_cast<size_t>(offset)]);
    if (CharLen(text, offset) == 2) {
        const UInt16 c = static_cast<UInt16>((b << 8) | static_cast<UInt8>(text[static_cast<size_t>(offset) + 1]));
        if (c == 0x8140) return CharClass::Space;
        if (c >= 0x829F && c <= 0x82F1) return CharClass::Hiragana;
        // 0x815B lies outside the katakana range but counts with it, so a word is not split there.
        // 0x8158 is joined to the kanji in the same way.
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

// Finds the run of characters of one class around `offset`. In "ab cd" offset 1 gives 0 to 2, and
// offset 5, the end of the text, steps back to the last character and gives 3 to 5.
void WordAt(const TERec& te, SInt32 offset, SInt32* ws, SInt32* we)
{
    const std::string_view text = TextOf(te);
    if (te.teLength == 0) {
        *ws = *we = 0;
        return;
    }
    SInt32 at = CharStartIn(te, offset);
    if (at >= te.teLength) at = PrevCharIn(te, te.teLength);
    // A line end gives an empty range, so a double click there selects nothing.
    if (text[static_cast<size_t>(at)] == '\r') {
        *ws = at;
        *we = at;
        return;
    }
    const CharClass cls = ClassAt(text, at);
    SInt32 s = at, e = NextCharIn(te, at);
    // Characters of class Other are words by themselves; the others grow both ways until the class
    // changes or a line ends.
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

// Builds a record with empty text and one run styled after the current port, lays it out and
// registers it. Returns null when the text handle cannot be made; the half-built Owner is then
// freed on the way out.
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
    // Even empty text has one run, which the style lookups and ReplaceRuns depend on.
    te.runs.push_back({0, st});
    PlainMetrics(te);
    // In a styled record the heights may differ from line to line, so -1 stands in place of a
    // common value.
    if (styled) te.lineHeight = te.fontAscent = -1;
    Layout(te);
    // Taken before the move below. Moving the unique_ptr leaves the Owner where it is, so the
    // address stays good.
    TEHandle h = &owner->master;
    Records().emplace(h, std::move(owner));
    return h;
}
}  // namespace

// A copy of bytes cut so that it holds whole characters.
std::string WholeChars(const char* bytes, SInt32 length)
{
    // The bytes 'A', 0x82 come back as 'A' alone, because 0x82 opens a two-byte character whose
    // second byte is not there. A null pointer or a length of 0 or less gives empty text.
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
        // With room 4, one single-byte and two two-byte characters are cut to 3 bytes, since the
        // last one would end at 5.
        if (i + n > static_cast<size_t>(room)) break;
        i += n;
    }
    text.resize(i);
    return text;
}

// The common path for edits: swaps [start, end) for `bytes`, then updates styles, selection and
// layout. A caret of 0 or more sets the insertion point there; a negative one carries the old
// selection along. False means the result would be too long or memory ran out, and the record is
// then unchanged.
bool Replace(TERec& te, SInt32 start, SInt32 end, std::string bytes, SInt32 caret, bool redraw,
             const std::vector<TEStyleRun>* insRuns)
{
    start = std::clamp<SInt32>(start, 0, te.teLength);
    end = std::clamp<SInt32>(end, start, te.teLength);
    const SInt32 n = static_cast<SInt32>(bytes.size());
    const SInt32 newLen = te.teLength - (end - start) + n;
    if (newLen > kTEMaxLength) return false;
    // The line and the insertion style are read before the edit, because the runs and the layout
    // they come from are replaced below.
    const SInt32 oldFirstLine = LineIndex(te, start);
    const TextStyle ins = InsertStyle(te, start);
    // A growing text needs its room before the tail moves; a shrinking one gives room back only
    // after the tail has moved down.
    if (newLen > te.teLength) {
        SetHandleSize(te.hText, newLen);
        if (MemError() != noErr) return false;
    }
    char* p = *te.hText;
    // The tail may overlap its new place, hence memmove. Replacing 1 to 3 of "abcdef" by "X" moves
    // "def" from 3 to 2 and gives "aXdef".
    std::memmove(p + start + n, p + end, static_cast<size_t>(te.teLength - end));
    if (n) std::memcpy(p + start, bytes.data(), static_cast<size_t>(n));
    ReplaceRuns(te, start, end, n, ins, insRuns);
    te.teLength = static_cast<SInt16>(newLen);
    if (newLen < GetHandleSize(te.hText)) SetHandleSize(te.hText, newLen);
    te.hasNullStyle = false;
    te.pendingLead = 0;
    // An edit drops the input area, -1 meaning none; a caller that still wants one sets it again
    // with SetInputArea.
    te.inputStart = te.inputEnd = te.clauseStart = te.clauseEnd = -1;
    if (caret >= 0) {
        te.selStart = te.selEnd = static_cast<SInt16>(std::clamp<SInt32>(caret, 0, newLen));
    } else {
        // Carries an old offset over the edit. When 3 to 6 is replaced by 1 byte, 8 becomes 6, 4
        // falls back to 3 and 2 stays. In a pure insertion an offset right at the place moves
        // behind the new text.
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
    // The caret is shown and its blink restarted, so it stays visible while typing.
    te.caretState = 1;
    te.caretTime = TickCount();
    // Begins one line above the earlier of the old and new lines, since an edit at the start of a
    // wrapped line can change where the line before it breaks.
    if (redraw) RedrawFrom(te, std::max<SInt32>(0, std::min(oldFirstLine, LineIndex(te, start)) - 1));
    return true;
}

// Accepts offsets in either order and out of range: they are clamped, swapped if needed and moved
// to character starts, so a two-byte character is never half selected.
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
    // Setting the same selection again keeps the null style; moving it gives the style up.
    if (a != oldA || b != oldB) te.hasNullStyle = false;
    te.selStart = static_cast<SInt16>(a);
    te.selEnd = static_cast<SInt16>(b);
    te.caretState = 1;
    te.caretTime = TickCount();
    // Covers old and new selection together: going from 2-4 to 6-8 redraws 2 to 8, which also
    // removes the old highlight.
    if (redraw) RedrawOffsets(te, std::min<SInt32>(a, oldA), std::max<SInt32>(b, oldB));
}

// Looks the handle up before following it, so a disposed or unknown handle gives null instead of a
// read through a stale pointer. The public calls then do nothing.
TERec* Rec(TEHandle h)
{
    if (!h || !Records().count(h)) return nullptr;
    return *h;
}

}  // namespace textedit::detail

using namespace textedit::detail;

// ---- creating and disposing ----

TEHandle TENew(const Rect* destRect, const Rect* viewRect) { return Make(destRect, viewRect, false); }
TEHandle TEStyleNew(const Rect* destRect, const Rect* viewRect) { return Make(destRect, viewRect, true); }

void TEDispose(TEHandle hTE)
{
    auto it = Records().find(hTE);
    if (it == Records().end()) return;
    // The hook runs while the record is still registered, so it can use the handle a last time.
    // The text is freed next, and erasing the entry frees the record itself.
    if (DisposeHook()) DisposeHook()(hTE);
    DisposeHandle(it->second->rec.hText);
    Records().erase(it);
}

// ---- text ----

void TESetText(const void* text, SInt32 length, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    // Cut to the limit beforehand, because Replace refuses text that is too long rather than
    // shortening it.
    std::string bytes = FitChars(WholeChars(static_cast<const char*>(text), length), kTEMaxLength);
    // Copied before the runs are reset: the new text takes the style of the old first run
    // throughout.
    const TextStyle st = StyleOfRun(*te, 0);
    te->runs.assign(1, {0, st});
    te->selStart = te->selEnd = 0;
    SetHandleSize(te->hText, 0);
    te->teLength = 0;
    // Nothing is redrawn here; showing the new text is left to the caller.
    Replace(*te, 0, 0, std::move(bytes), -1, false);
    te->selStart = te->selEnd = te->teLength;
}

// Hands out the record's own text handle, not a copy. It stays the record's property and goes away
// with TEDispose.
Handle TEGetText(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    return te ? te->hText : nullptr;
}

// Inserts in front of the selection, which goes on covering the same characters: with 2 to 5
// selected, 3 new bytes make it 5 to 8.
void TEInsert(const void* text, SInt32 length, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    std::string bytes = WholeChars(static_cast<const char*>(text), length);
    if (bytes.empty()) return;
    const SInt32 at = te->selStart;
    // Counted before the bytes are moved into Replace, which leaves the string unusable for this.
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
    // A plain record has a single style, so the given styles are ignored and the text goes in as
    // usual.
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
    // Unlike the Backspace key, this does not reach for the character before an empty selection.
    if (!te || te->selStart == te->selEnd) return;
    Replace(*te, te->selStart, te->selEnd, {}, te->selStart, true);
}

// Takes one byte per call, so a two-byte character needs two calls: 0x82 is only remembered, and
// 0xA0 after it inserts the pair and puts the caret 2 further. If the second byte cannot be a
// trail byte, the lead is dropped and the byte is handled as a key of its own.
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
    // 0x08 deletes backwards and 0x7F forwards, by a whole character of one or two bytes; with a
    // selection both just delete it.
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
        // With a selection, left goes to its start and right to its end, without a further step.
        SetSelection(*te, s != e ? s : PrevCharIn(*te, s), s != e ? s : PrevCharIn(*te, s), true);
        break;
    case 0x1D:
        SetSelection(*te, s != e ? e : NextCharIn(*te, e), s != e ? e : NextCharIn(*te, e), true);
        break;
    case 0x1E:
    case 0x1F: {
        // Up works from the start of the selection and down from its end, aiming at the same
        // horizontal place in the next line. On the first line up goes to offset 0, on the last
        // line down goes to the end of the text.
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
        // Nothing is inserted or deleted yet; the selection is replaced when the trail byte
        // arrives.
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

// Lays the text out anew, for callers that changed the record's fields directly. The selection is
// then moved back to character starts.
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

// Tracks the mouse and returns only when the button is up or the click loop ends it. The anchor
// stays fixed while the other end follows the mouse.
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
    // A double click on "two" in "one two three" anchors 4 to 7; dragging into "three" then
    // selects 4 to 13, by whole words.
    if (words) {
        WordAt(*te, hit, &anchorA, &anchorB);
    } else if (fExtend) {
        // Extends from the end of the selection farther from the click.
        anchorA = anchorB = hit <= te->selStart ? te->selEnd : te->selStart;
    } else {
        anchorA = anchorB = hit;
    }
    Point where = pt;
    // The first pass uses the click point itself, so even a click already released sets the
    // selection once.
    for (bool first = true;; first = false) {
        if (!first) {
            GetMouse(&where);
            // Scrolls while the mouse is outside the view.
            if (AutoScrolls(*te)) {
                SInt32 dv = 0, dh = 0;
                // One step is the height of the first line, at least 1, or 12 when there are no
                // lines.
                const SInt32 step = std::max<SInt32>(te->nLines > 0 ? te->lineHeights[0] : 12, 1);
                const SInt32 contentBottom = te->destRect.top + te->lineTops.back();
                // The step is capped by what is still hidden: with the view's top at 100 and the
                // text's at 95, a step of 12 becomes 5. The other three directions are capped
                // likewise.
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
        // Later passes redraw only when the selection changed, which avoids flicker while the
        // mouse rests.
        if (first || a != te->selStart || b != te->selEnd) SetSelection(*te, a, b, true);
        // A click loop that answers false ends the tracking, even with the button still down.
        if (te->clickLoop && !te->clickLoop(te)) break;
        if (!StillDown()) break;
    }
    // Stores the time of release but the place of the press, for the double-click test of the next
    // call.
    te->clickTime = TickCount();
    te->clickLoc = static_cast<SInt16>(hit);
}

void TESetClickLoop(TEClickLoopUPP clikProc, TEHandle hTE)
{
    // Passing null takes the click loop away, as TEClick tests it before calling.
    if (TERec* te = Rec(hTE)) te->clickLoop = clikProc;
}

void TEActivate(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || te->active) return;
    te->active = 1;
    te->caretState = 1;
    te->caretTime = TickCount();
    // The selection looks different in an active record, so its range is drawn again; a second
    // TEActivate returns early.
    RedrawOffsets(*te, te->selStart, te->selEnd);
}

void TEDeactivate(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || !te->active) return;
    te->active = 0;
    te->caretState = 0;
    // A lead byte still waiting for its second byte is forgotten, so it cannot pair with a key
    // typed after the next activation.
    te->pendingLead = 0;
    RedrawOffsets(*te, te->selStart, te->selEnd);
}

// Blinks the caret, so it has to be called regularly. A selected range has no caret and an
// inactive record shows none; both return at once.
void TEIdle(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te || !te->active || te->selStart != te->selEnd) return;
    const UInt32 now = TickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ticks.
    if (now - te->caretTime < GetCaretTime()) return;
    te->caretState = te->caretState ? 0 : 1;
    te->caretTime = now;
    PortScope scope(*te);
    const SInt32 line = CaretLine(*te, te->selStart);
    // Only the caret's rectangle on its own line is drawn, not the whole line.
    DrawLines(*te, line, line, CaretRect(*te), false);
}

// ---- for the text services ----

namespace textedit {

// Both ends are moved to character starts first, and an end before the start counts as the start.
// `caret` has the same meaning as in Replace, and false comes back for a dead handle or a refused
// edit.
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
    // Any negative value becomes -1, for no area; others are limited to the text length.
    auto fix = [&](SInt32 v) { return v < 0 ? -1 : std::min<SInt32>(v, te->teLength); };
    te->inputStart = fix(inputStart);
    te->inputEnd = fix(inputEnd);
    te->clauseStart = fix(clauseStart);
    te->clauseEnd = fix(clauseEnd);
    // Starts as an inverted range and widens over the old and new areas. Shrinking 3-7 to 3-5
    // redraws 3 to 7, so the marks on the part given up disappear too.
    SInt32 a = te->teLength, b = 0;
    for (SInt32 v : {oldA, oldB, te->inputStart, te->inputEnd})
        if (v >= 0) {
            a = std::min(a, v);
            b = std::max(b, v);
        }
    if (a <= b) RedrawOffsets(*te, a, b);
}

// Lets code that keeps a handle find out whether it was disposed in the meantime.
bool IsAlive(TEHandle hTE) { return Rec(hTE) != nullptr; }

// This and the next three lookups answer 0 for a dead handle, which is also a valid offset or
// line; use IsAlive to tell them apart.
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

// There is one hook for all records: a new one replaces the last, and an empty function removes
// it.
void SetDisposeHook(std::function<void(TEHandle)> hook) { DisposeHook() = std::move(hook); }

}  // namespace textedit

