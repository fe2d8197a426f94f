// TextEdit: styles of a styled record, and style scraps.

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/toolbox/TextEdit.h"
#include "platform/toolbox/TextEditInternal.h"

using namespace textedit::detail;

// ---- styles ----

void TEGetStyle(SInt16 offset, TextStyle* theStyle, SInt16* lineHeight, SInt16* fontAscent, TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return;
    // An offset outside the text answers for the nearest end instead of failing.
    const SInt32 at = std::clamp<SInt32>(offset, 0, te->teLength);
    if (theStyle) *theStyle = StyleOfRun(*te, RunIndexAt(*te, at));
    const SInt32 line = LineIndex(*te, at);
    if (lineHeight) *lineHeight = te->lineHeights[static_cast<size_t>(line)];
    if (fontAscent) *fontAscent = te->lineAscents[static_cast<size_t>(line)];
}

namespace {

// Changes only the attributes whose bits are set in mode. toggleSet matters only when doFace and
// doToggle are both set; the caller works it out, since it may depend on more than one run.
void ApplyStyle(TextStyle& st, SInt16 mode, const TextStyle& ns, bool toggleSet)
{
    if (mode & doFont) st.tsFont = ns.tsFont;
    if (mode & doFace) {
        // Face bits outside ns.tsFace survive a toggle: face 3 toggled with 1 becomes 2 when
        // clearing and stays 3 when setting.
        if (mode & doToggle) st.tsFace = toggleSet ? static_cast<Style>(st.tsFace | ns.tsFace) : static_cast<Style>(st.tsFace & ~ns.tsFace);
        else st.tsFace = ns.tsFace;
    }
    // addSize wins when doSize is set too. The sum is made in 32 bits and then clamped, so 12 with
    // -20 gives 1, not a negative size.
    if (mode & addSize) st.tsSize = static_cast<SInt16>(std::clamp<SInt32>(st.tsSize + ns.tsSize, 1, 32767));
    else if (mode & doSize) st.tsSize = ns.tsSize;
    if (mode & doColor) st.tsColor = ns.tsColor;
}

// Splits the runs so that one starts at offset.
void SplitAt(TERec& te, SInt32 offset)
{
    // No split is needed at 0, and one at teLength would only make an empty run.
    if (offset <= 0 || offset >= te.teLength) return;
    const size_t i = RunIndexAt(te, offset);
    if (te.runs[i].start == offset) return;
    // The new run copies the style, so the text looks the same: runs at 0 and 10 split at 4 become
    // 0, 4 and 10.
    te.runs.insert(te.runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, TEStyleRun{offset, te.runs[i].style});
}

// Tidies the list after splits and style changes: equal neighbours join, later runs at or past the
// end of the text go, and the first run starts at 0.
void MergeRuns(TERec& te)
{
    std::vector<TEStyleRun> out;
    for (const auto& r : te.runs) {
        if (!out.empty() && (out.back().style == r.style || r.start >= te.teLength)) continue;
        // Two runs with the same start leave the first one empty, so the later one takes its
        // place.
        if (!out.empty() && out.back().start == r.start) out.back() = r;
        else out.push_back(r);
    }
    // Only an empty list gets here. It receives one default run, because other code reads runs[0]
    // without a check.
    if (out.empty()) out.push_back({0, te.runs.empty() ? TextStyle{} : te.runs[0].style});
    out[0].start = 0;
    te.runs = std::move(out);
}

// Calls f for each run inside a to b. Splitting at both ends first keeps the change off the text
// outside: for 4 to 8 in a single run of 10 bytes, f sees only the run at 4. The final merge can
// renumber runs, so earlier indexes are no longer valid.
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
        // An insertion point has no text to change. The style waits in nullStyle, and the return
        // skips layout and redraw.
        TextStyle st = InsertStyle(*te, te->selStart);
        ApplyStyle(st, mode, *newStyle, (st.tsFace & newStyle->tsFace) != newStyle->tsFace);
        te->nullStyle = st;
        te->hasNullStyle = true;
        return;
    } else {
        // Found before any run changes, so a toggle moves the whole selection one way: part bold
        // and part plain becomes all bold, and the next toggle makes it all plain.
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
        // Testing n lets an empty range still count the run it stands in. With runs at 0, 5 and 9,
        // the range 5 to 9 counts 1 and 5 to 10 counts 2.
        if (te->runs[i].start >= rangeEnd && n > 0) break;
        ++n;
    }
    return std::max<SInt32>(n, 1);
}

// The caller owns the result and releases it with TEDisposeStyleScrap.
StScrpHandle TEGetStyleScrapHandle(TEHandle hTE)
{
    TERec* te = Rec(hTE);
    if (!te) return nullptr;
    auto* scrap = new TEStyleScrap;
    // An insertion point is widened by one, or a run starting exactly there would fail the test
    // against b.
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
    // First pass: each existing run takes the last scrap run that starts at or before it. Scrap
    // offsets are relative to rangeStart.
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
