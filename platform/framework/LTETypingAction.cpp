/*
 * Keeps one run of typing as a stretch of the live text plus a copy of what that stretch replaced,
 * and swaps the two on undo and redo. The input and erase methods must be called before the text
 * changes: they ask ContinuesRun whether the caret still sits at the run's end, and otherwise call
 * Reset to begin a new run from the selection. Typed bytes stay in the record until UndoSelf
 * copies them out, so RedoSelf relies on an earlier UndoSelf.
 */
#include "platform/framework/LTETypingAction.h"

#include <algorithm>

#include <cstring>

#include "platform/core/MacMemory.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LException.h"
#include "platform/framework/LPane.h"
#include "platform/qd/QuickDraw.h"

namespace {

// Offsets are clamped to the text, so a range reaching past either end yields only the bytes that
// exist, and a reversed range yields none.
std::string BytesOf(TEHandle te, SInt32 a, SInt32 b)
{
    const SInt32 len = (**te).teLength;
    a = std::clamp<SInt32>(a, 0, len);
    b = std::clamp<SInt32>(b, a, len);
    return std::string(*(**te).hText + a, static_cast<size_t>(b - a));
}

// Style runs of [a, b), relative to a; none for plain text.
std::vector<TEStyleRun> RunsOf(TEHandle te, SInt32 a, SInt32 b)
{
    std::vector<TEStyleRun> out;
    const TERec& r = **te;
    if (!r.styled || b <= a) return out;
    for (size_t i = 0; i < r.runs.size(); ++i) {
        const SInt32 rs = r.runs[i].start;
        const SInt32 re = i + 1 < r.runs.size() ? r.runs[i + 1].start : r.teLength;
        if (re <= a || rs >= b) continue;
        out.push_back({std::max(rs, a) - a, r.runs[i].style});
    }
    return out;
}

// Resizes the handle, throwing the memory error.
void Resize(Handle h, SInt32 size)
{
    SetHandleSize(h, size);
    if (const OSErr err = MemError(); err != noErr) throw LException(err);
}

}  // namespace

LTETypingAction::LTETypingAction(TEHandle inMacTEH, LCommander* inTextCommander, LPane* inTextPane)
    : LAction(STRx_RedoEdit, str_Typing, true), mMacTEH(inMacTEH), mTextCommander(inTextCommander), mTextPane(inTextPane)
{
    mDeletedTextH = NewHandle(0);
    if (!mDeletedTextH) throw LException(memFullErr);
    try {
        if (mMacTEH) LTETypingAction::Reset();
    } catch (...) {
        // The destructor does not run when the constructor throws, so the handle must be released
        // here.
        DisposeHandle(mDeletedTextH);
        throw;
    }
}

LTETypingAction::~LTETypingAction()
{
    // Cleared only if it still names this action, so that a newer action stored there is not lost.
    if (mOwnerSlot && *mOwnerSlot == this) *mOwnerSlot = nullptr;
    DisposeHandle(mDeletedTextH);
}

std::string LTETypingAction::GetDeletedText() const
{
    return mDeletedTextLen > 0 ? std::string(*mDeletedTextH, static_cast<size_t>(mDeletedTextLen)) : std::string();
}

void LTETypingAction::DetachText()
{
    mMacTEH = nullptr;
    mTextCommander = nullptr;
    mTextPane = nullptr;
    mOwnerSlot = nullptr;
}

void LTETypingAction::Reset()
{
    mIsDone = true;
    mTypedText.clear();
    mTypedRuns.clear();
    if (!mMacTEH) return;
    mSelStart = (**mMacTEH).selStart;
    mSelEnd = (**mMacTEH).selEnd;
    mTypingStart = mTypingEnd = mSelStart;
    const std::string selected = BytesOf(mMacTEH, mSelStart, mSelEnd);
    // The length drops to 0 first, so a failed resize leaves no count larger than the handle.
    mDeletedTextLen = 0;
    Resize(mDeletedTextH, static_cast<SInt32>(selected.size()));
    if (!selected.empty()) std::memcpy(*mDeletedTextH, selected.data(), selected.size());
    mDeletedTextLen = static_cast<SInt32>(selected.size());
    mDeletedRuns = RunsOf(mMacTEH, mSelStart, mSelEnd);
    LCommander::SetUpdateCommandStatus(true);
}

Boolean LTETypingAction::ContinuesRun() const
{
    if (!mMacTEH || !mIsDone) return false;
    const TERec& r = **mMacTEH;
    return r.selStart == r.selEnd && r.selStart == mTypingEnd;
}

void LTETypingAction::InputCharacter() { InputBytes(1); }

void LTETypingAction::InputBytes(SInt32 inCount)
{
    if (!mMacTEH) return;
    // Typing one byte over the selection 5 to 8 resets the run to 5..5 with three replaced bytes
    // saved, then extends it to 5..6.
    if (!ContinuesRun()) Reset();
    mTypingEnd += inCount;
}

void LTETypingAction::PrependDeleted(SInt32 inCount)
{
    const SInt32 from = mTypingStart - inCount;
    const std::string bytes = BytesOf(mMacTEH, from, mTypingStart);
    const SInt32 n = static_cast<SInt32>(bytes.size());
    // Growing comes first because it may throw, and until then neither the saved bytes nor the run
    // bounds have changed.
    Resize(mDeletedTextH, mDeletedTextLen + n);
    std::memmove(*mDeletedTextH + n, *mDeletedTextH, static_cast<size_t>(mDeletedTextLen));
    if (n) std::memcpy(*mDeletedTextH, bytes.data(), static_cast<size_t>(n));
    mDeletedTextLen += n;
    std::vector<TEStyleRun> runs = RunsOf(mMacTEH, from, mTypingStart);
    for (auto r : mDeletedRuns) runs.push_back({r.start + n, r.style});
    mDeletedRuns = std::move(runs);
    // mSelStart stays put: after two one-byte backspaces from 5 the run starts at 3, and undo
    // restores both bytes at 3 and the caret at 5.
    mTypingStart = from;
}

// The run's end does not move: the text after the erased bytes closes up to it, so the next
// forward delete reads at the same offset.
void LTETypingAction::AppendDeleted(SInt32 inCount)
{
    const std::string bytes = BytesOf(mMacTEH, mTypingEnd, mTypingEnd + inCount);
    const SInt32 n = static_cast<SInt32>(bytes.size());
    Resize(mDeletedTextH, mDeletedTextLen + n);
    if (n) std::memcpy(*mDeletedTextH + mDeletedTextLen, bytes.data(), static_cast<size_t>(n));
    const SInt32 base = mDeletedTextLen;
    mDeletedTextLen += n;
    for (auto r : RunsOf(mMacTEH, mTypingEnd, mTypingEnd + inCount)) mDeletedRuns.push_back({r.start + base, r.style});
}

void LTETypingAction::BackwardErase()
{
    if (!mMacTEH) return;
    const TERec& r = **mMacTEH;
    const SInt32 caret = r.selEnd;
    const SInt32 n = caret - textedit::PrevChar(mMacTEH, caret);
    if (ContinuesRun()) {
        // Bytes typed in this run need no saving when erased. Once the run is empty, a backspace
        // reaches text from before the run, which undo must be able to restore.
        if (mTypingStart < caret) {
            // Typed bytes remain: the run gets shorter (never past its start).
            mTypingEnd = std::max(mTypingStart, mTypingEnd - n);
        } else {
            PrependDeleted(n);
            mTypingEnd = mTypingStart;
        }
        return;
    }
    Reset();
    // Reset has already saved a nonempty selection, so the character before it must not be added.
    if (mDeletedTextLen > 0 || n == 0) return;  // the selection is what goes
    PrependDeleted(n);
    mTypingEnd = mTypingStart;
}

void LTETypingAction::ForwardErase()
{
    if (!mMacTEH) return;
    const TERec& r = **mMacTEH;
    const SInt32 n = textedit::NextChar(mMacTEH, r.selStart) - r.selStart;
    if (ContinuesRun()) {
        AppendDeleted(n);
        return;
    }
    Reset();
    if (mSelStart != mSelEnd || n == 0) return;
    AppendDeleted(n);
}

void LTETypingAction::ReplaceText(SInt32 inStart, SInt32 inEnd, const std::string& inBytes,
                                  const std::vector<TEStyleRun>& inRuns, SInt32 inSelStart, SInt32 inSelEnd)
{
    if (mTextPane && mTextPane->FocusDraw()) GetPort(&(**mMacTEH).inPort);
    const SInt32 n = static_cast<SInt32>(inBytes.size());
    textedit::ReplaceRange(mMacTEH, inStart, inEnd, inBytes.data(), n, inStart + n);
    if (!inRuns.empty() && (**mMacTEH).styled) {
        TEStyleScrap scrap{inRuns};
        TEUseStyleScrap(inStart, inStart + n, &scrap, true, mMacTEH);
    }
    TESetSelect(inSelStart, inSelEnd, mMacTEH);
}

void LTETypingAction::Changed()
{
    LCommander::SetUpdateCommandStatus(true);
    if (mTextCommander) mTextCommander->ProcessCommand(cmd_TypingUndone, this);
}

void LTETypingAction::UndoSelf()
{
    // The typed bytes must be copied before ReplaceText removes them, as redo has no other source.
    mTypedText = BytesOf(mMacTEH, mTypingStart, mTypingEnd);
    mTypedRuns = RunsOf(mMacTEH, mTypingStart, mTypingEnd);
    ReplaceText(mTypingStart, mTypingEnd, GetDeletedText(), mDeletedRuns, mSelStart, mSelEnd);
    Changed();
}

void LTETypingAction::RedoSelf()
{
    // After undo the replaced bytes fill the range: with two bytes typed over three at 5, undo
    // replaces 5..7 and redo replaces 5..8, leaving the caret at 7.
    const SInt32 end = mTypingStart + mDeletedTextLen;
    ReplaceText(mTypingStart, end, mTypedText, mTypedRuns, mTypingEnd, mTypingEnd);
    Changed();
}
