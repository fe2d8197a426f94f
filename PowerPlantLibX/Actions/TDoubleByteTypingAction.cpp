/*
 * Records typing for undo in Shift-JIS text by working out how many bytes each erase takes and
 * which run of typing it or the confirmed input belongs to. The erase methods read the text and
 * selection as they stand before the erase, while InputCharacters reads the caret after the bytes
 * are in. Each either extends the current run or calls Reset to start a new one.
 */
#include "PowerPlantLibX/Actions/TDoubleByteTypingAction.h"

#include <algorithm>

#include "PowerPlantLibX/Utilities/JString.h"
#include "platform/framework/LTETypingAction.h"
#include "platform/text/Script.h"

template <class Base>
SInt16 TDoubleByteTypingAction<Base>::GetCharacterByteType(SInt16 inOffset) const
{
    return TECharacterByteType(this->mMacTEH, inOffset);
}

template <class Base>
void TDoubleByteTypingAction<Base>::BackwardErase()
{
    TEHandle te = this->mMacTEH;
    if (!te) return;
    const SInt32 caret = (**te).selEnd;
    SInt32 n = caret > 0 && GetCharacterByteType(static_cast<SInt16>(caret - 1)) != smSingleByte ? 2 : 1;
    // At the start of the text the caret is 0, so n becomes 0 and nothing is saved.
    n = std::min<SInt32>(n, caret);
    if (this->ContinuesRun()) {
        // Bytes typed in this run need no saving: with a run of 10 to 14, erasing a double-byte
        // character just moves its end to 12. At the run's start the erased bytes are older text,
        // so they are saved for undo.
        if (this->mTypingStart < (**te).selStart) {
            this->mTypingEnd = std::max(this->mTypingStart, this->mTypingEnd - n);
        } else {
            this->PrependDeleted(n);
            this->mTypingEnd = this->mTypingStart;
        }
        return;
    }
    this->Reset();
    if (this->mDeletedTextLen > 0 || n == 0) return;  // the selection is what goes
    this->PrependDeleted(n);
    this->mTypingEnd = this->mTypingStart;
}

template <class Base>
void TDoubleByteTypingAction<Base>::ForwardErase()
{
    TEHandle te = this->mMacTEH;
    if (!te) return;
    const SInt32 start = (**te).selStart;
    SInt32 n = GetCharacterByteType(static_cast<SInt16>(start)) != smSingleByte ? 2 : 1;
    // At the end of the text this leaves 0 bytes.
    n = std::clamp<SInt32>(n, 0, (**te).teLength - start);
    if (this->ContinuesRun()) {
        this->AppendDeleted(n);
        return;
    }
    this->Reset();
    if (this->mSelStart != this->mSelEnd || n == 0) return;
    this->AppendDeleted(n);
}

template <class Base>
void TDoubleByteTypingAction<Base>::BeginComposition()
{
    if (this->mMacTEH && !this->ContinuesRun()) this->Reset();
}

template <class Base>
void TDoubleByteTypingAction<Base>::InputCharacters(SInt16 inCount)
{
    TEHandle te = this->mMacTEH;
    if (!te || inCount <= 0) return;
    const SInt32 caret = (**te).selEnd;
    const SInt32 first = caret - inCount;
    // The confirmed bytes continue the run when they start where it ends (a composition begun
    // at the run's end, or at the selection the run replaces).
    const bool continues = this->mIsDone && first == this->mTypingEnd && first >= this->mTypingStart;
    // With a run ending at 10, four confirmed bytes that leave the caret at 14 start at 10 and
    // continue it.
    if (!continues) {
        this->Reset();
        this->mTypingStart = this->mSelStart = this->mSelEnd = std::max<SInt32>(0, this->mTypingEnd - inCount);
    }
    this->mTypingEnd = caret;
}

// The member definitions are visible only here, so another base class needs its own instantiation.
template class TDoubleByteTypingAction<LTETypingAction>;
template class TDoubleByteTypingAction<LTEViewTypingAction>;
