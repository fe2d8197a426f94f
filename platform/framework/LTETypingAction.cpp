#include "platform/framework/LTETypingAction.h"

#include <algorithm>

#include "platform/framework/LCommander.h"
#include "platform/framework/LPane.h"
#include "platform/qd/QuickDraw.h"

namespace {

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

}  // namespace

LTETypingAction::LTETypingAction(TEHandle inMacTEH, LCommander* inTextCommander, LPane* inTextPane)
    : LAction(STRx_RedoEdit, str_Typing, true), mMacTEH(inMacTEH), mTextCommander(inTextCommander), mTextPane(inTextPane)
{
    if (mMacTEH) LTETypingAction::Reset();
}

LTETypingAction::~LTETypingAction()
{
    if (mOwnerSlot && *mOwnerSlot == this) *mOwnerSlot = nullptr;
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
    mDeletedText = BytesOf(mMacTEH, mSelStart, mSelEnd);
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
    if (!ContinuesRun()) Reset();
    mTypingEnd += inCount;
}

void LTETypingAction::PrependDeleted(SInt32 inCount)
{
    const SInt32 from = mTypingStart - inCount;
    std::vector<TEStyleRun> runs = RunsOf(mMacTEH, from, mTypingStart);
    for (auto r : mDeletedRuns) runs.push_back({r.start + inCount, r.style});
    mDeletedText.insert(0, BytesOf(mMacTEH, from, mTypingStart));
    mDeletedRuns = std::move(runs);
    mTypingStart = from;
}

void LTETypingAction::AppendDeleted(SInt32 inCount)
{
    const SInt32 base = static_cast<SInt32>(mDeletedText.size());
    for (auto r : RunsOf(mMacTEH, mTypingEnd, mTypingEnd + inCount)) mDeletedRuns.push_back({r.start + base, r.style});
    mDeletedText += BytesOf(mMacTEH, mTypingEnd, mTypingEnd + inCount);
}

void LTETypingAction::BackwardErase()
{
    if (!mMacTEH) return;
    const TERec& r = **mMacTEH;
    const SInt32 caret = r.selEnd;
    const SInt32 n = caret - textedit::PrevChar(mMacTEH, caret);
    if (ContinuesRun()) {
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
    if (!mDeletedText.empty() || n == 0) return;  // the selection is what goes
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
    mTypedText = BytesOf(mMacTEH, mTypingStart, mTypingEnd);
    mTypedRuns = RunsOf(mMacTEH, mTypingStart, mTypingEnd);
    ReplaceText(mTypingStart, mTypingEnd, mDeletedText, mDeletedRuns, mSelStart, mSelEnd);
    Changed();
}

void LTETypingAction::RedoSelf()
{
    const SInt32 end = mTypingStart + static_cast<SInt32>(mDeletedText.size());
    ReplaceText(mTypingStart, end, mTypedText, mTypedRuns, mTypingEnd, mTypingEnd);
    Changed();
}
