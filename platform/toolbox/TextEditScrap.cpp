// TextEdit's own scrap: cut, copy and paste, and the desk scrap.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MacMemory.h"
#include "platform/toolbox/Scrap.h"
#include "platform/toolbox/TextEdit.h"
#include "platform/toolbox/TextEditInternal.h"

using namespace textedit::detail;

namespace {

// TextEdit's own scrap.
struct PrivateScrap {
    // These bytes are what TEPaste inserts and TEToScrap puts out; TEToScrap sends only them,
    // without the runs.
    std::string text;
    std::vector<TEStyleRun> runs;  // relative to the start of text; empty for plain text
    Handle handle = nullptr;       // the bytes as TEScrapHandle answers them
};
PrivateScrap& Scrap()
{
    static PrivateScrap s;
    return s;
}

}  // namespace

// ---- scrap ----

namespace {

// Replaces the private scrap as a whole. A plain record leaves runs empty, which later makes
// PasteScrap insert the text without styles.
void CopySelection(const TERec& te)
{
    auto& sc = Scrap();
    const std::string_view text = TextOf(te);
    sc.text.assign(text.substr(static_cast<size_t>(te.selStart), static_cast<size_t>(te.selEnd - te.selStart)));
    sc.runs.clear();
    if (te.styled) {
        // The run that holds selStart may begin before it, so its start is held at 0. With runs at
        // 0, 8 and 20, a selection of 5 to 12 gives scrap runs at 0 and 3.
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
    // Counted after WholeChars, because TESetScrapLength can cut the scrap at any byte and s + n
    // must be the end of what goes in.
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
    // An empty selection leaves the earlier scrap as it is.
    if (!te || te->selStart == te->selEnd) return;
    // Copied first, since TEDelete removes the text that CopySelection reads.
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
    // The private scrap is still untouched here, so a failed read keeps the earlier text.
    if (n < 0) {
        DisposeHandle(h);
        return static_cast<OSErr>(n);
    }
    auto& sc = Scrap();
    sc.text = FitChars(WholeChars(*h, n), kTEMaxLength);
    // The old runs were offsets into the text just replaced.
    sc.runs.clear();
    DisposeHandle(h);
    return noErr;
}

// The scrap keeps this handle and refills it on each call, so a later copy shows in it only after
// another call.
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
    // Only shortens: a negative length, or one not below the current size, changes nothing.
    if (length >= 0 && static_cast<size_t>(length) < sc.text.size()) sc.text.resize(static_cast<size_t>(length));
}
