// Publication: the references of the lines, tree elements and companies that a search found;
// they stay valid until the next search, compaction or close.

#include <algorithm>

#include "lantrex/engine/Results.h"

namespace lantrex {

namespace fmt = format;
using namespace lbase;

namespace {

// Turns finished result lists into references a caller can follow: each element's text buffers are
// published first, then the element, then an array of the element references, and that array's
// reference goes to s.out with its count. Line results and tree results take separate paths but
// share s.refs, the company publisher and the cached references into the typed address. The
// references are taken from addresses inside the lists, so the lists must be complete and sorted
// beforehand and must not grow or move afterwards.
void PublishHozin(LLSearch& s, PubHozin& h)
{
    // Text k shows slot order[k], so text 1 shows slot 2. FillPubHozin sets the lengths through
    // the same table, and the two must stay equal.
    static const int order[7] = {0, 2, 1, 3, 5, 4, 7};
    for (int k = 0; k < 7; ++k) h.text[k].text = s.refs->Publish(h.slots[order[k]]);
}

// References to the typed kanji address from each offset, made once per publication.
struct RestRefs {
    LLSearch& s;
    // Zero means no reference has been made yet for that offset.
    UInt32 ref[sizeof(TextKey::text)] = {};
    UInt32 At(UInt32 offset)
    {
        // An offset past the buffer is held to its last byte, which keeps the index inside ref.
        offset = std::min<UInt32>(offset, sizeof ref / sizeof ref[0] - 1);
        if (!ref[offset]) ref[offset] = s.refs->Publish(s.param.kanji.text + offset);
        return ref[offset];
    }
};

void ResetPtr(KestraListElement& e, LLSearch& s, RestRefs& rest)
{
    RecordReferences& r = *s.refs;
    e.kanjiText = r.Publish(e.kanjiBuffer);
    e.kana = r.Publish(e.kanaBuffer);
    e.romaji = r.Publish(e.romajiBuffer);
    if (e.restValid) e.rest = rest.At(e.restOffset);
}

UInt32 PublishList(LLSearch& s, std::vector<KestraListElement>& list, std::vector<UInt32>& ptrs, RestRefs& rest)
{
    ptrs.clear();
    for (auto& e : list) {
        ResetPtr(e, s, rest);
        ptrs.push_back(s.refs->Publish(&e));
    }
    // The array is published after the last push_back, because growth could move its data. An
    // empty list gives 0.
    return ptrs.empty() ? 0 : s.refs->Publish(ptrs.data());
}

}  // namespace

void LSearchFast_SetPubListInfo(LLSearch& s, UInt32 found, bool overflow, const std::vector<SInt32>& lineHozin)
{
    LLSearch_ClearOutputs(s);
    s.out.linesFound = static_cast<UInt16>(std::min<UInt32>(found, 0xFFFF));
    if (overflow || s.err.count) {
        // A memory failure takes precedence over too many lines, even when both happened.
        // linesFound keeps its value although the lists are dropped.
        s.out.result = (s.err.causes & kCauseMemory) ? kLantrexResultNoMemory : kLantrexResultTooMany;
        s.lines.clear();
        s.exceptLines.clear();
        s.corpLines.clear();
        s.hozin.clear();
        return;
    }
    RestRefs restRef{s};
    for (size_t i = 0; i < s.corpLines.size(); ++i) {
        // Sorting can reorder the company lines but not s.hozin, so the company is reached through
        // lineHozin[i] and not through i.
        PubHozin& h = s.hozin[lineHozin[i]];
        PublishHozin(s, h);
        s.corpLines[i].corporate = s.refs->Publish(&h);
    }
    s.out.lines = PublishList(s, s.lines, s.linePtrs, restRef);
    s.out.lineCount = static_cast<UInt16>(std::min<size_t>(s.lines.size(), 0xFFFF));
    s.out.exceptLines = PublishList(s, s.exceptLines, s.exceptPtrs, restRef);
    s.out.exceptLineCount = static_cast<UInt16>(std::min<size_t>(s.exceptLines.size(), 0xFFFF));
    s.out.corpLines = PublishList(s, s.corpLines, s.corpPtrs, restRef);
    s.out.corpLineCount = static_cast<UInt16>(std::min<size_t>(s.corpLines.size(), 0xFFFF));
    s.out.result = kLantrexResultOK;
}

// Publishes the levels of a tree, its exception list and its companies; `opened` holds the
// open element of each level (-1 none).
void LSearchFast_PublishTree(LLSearch& s, const SInt32 opened[4])
{
    RestRefs rest{s};
    auto publish = [&](std::vector<KestraElement>& elements, std::vector<UInt32>& ptrs) -> UInt32 {
        ptrs.clear();
        for (auto& e : elements) {
            e.kanjiText = s.refs->Publish(e.kanjiBuffer);
            e.kana = s.refs->Publish(e.kanaBuffer);
            e.romaji = s.refs->Publish(e.romajiBuffer);
            if (s.engine->apiLevel >= 31) e.rest = rest.At(e.restOffset);
            ptrs.push_back(s.refs->Publish(&e));
        }
        return ptrs.empty() ? 0 : s.refs->Publish(ptrs.data());
    };
    for (int l = 0; l < 4; ++l) {
        s.out.levelList[l] = publish(s.level[l], s.levelPtrs[l]);
        s.out.levelCount[l] = static_cast<UInt16>(std::min<size_t>(s.level[l].size(), 0xFFFF));
        // A level without an open element reports 0, the same value as a level whose first element
        // is open.
        s.out.levelPos[l] = opened[l] < 0 ? 0 : static_cast<UInt16>(opened[l]);
    }
    s.out.exceptList = publish(s.except, s.exceptTreePtrs);
    s.out.exceptCount = static_cast<UInt16>(std::min<size_t>(s.except.size(), 0xFFFF));
    for (int k = 0; k < 2; ++k) {
        s.treeHozinPtrs[k].clear();
        for (PubHozin& h : s.treeHozin[k]) {
            PublishHozin(s, h);
            s.treeHozinPtrs[k].push_back(s.refs->Publish(&h));
        }
        s.out.corpArray[k] = s.treeHozinPtrs[k].empty() ? 0 : s.refs->Publish(s.treeHozinPtrs[k].data());
        s.out.corpArrayCount[k] = static_cast<UInt16>(std::min<size_t>(s.treeHozin[k].size(), 0xFFFF));
    }
}

// The pointer arrays are left alone here, since publication empties each one before refilling it.
void ClearLists(LLSearch& s)
{
    s.lines.clear();
    s.exceptLines.clear();
    s.corpLines.clear();
    s.hozin.clear();
    for (auto& l : s.level) l.clear();
    s.except.clear();
}

}  // namespace lantrex
