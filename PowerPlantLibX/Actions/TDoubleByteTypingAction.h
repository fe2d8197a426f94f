#pragma once
// Typing undo for Shift-JIS text, over either of the framework's typing actions: erasing takes
// a double-byte character as one unit, and text the input method confirms joins the run of
// typing it continues (or starts a run of its own), so undo removes exactly what was typed.

#include "platform/framework/LTETypingAction.h"
#include "platform/toolbox/TextEdit.h"

template <class Base>
class TDoubleByteTypingAction : public Base {
public:
    TDoubleByteTypingAction(TEHandle inMacTEH, LCommander* inTextCommander, LPane* inTextPane)
        : Base(inMacTEH, inTextCommander, inTextPane)
    {
    }

    void BackwardErase() override;
    void ForwardErase() override;
    // After the input method confirmed inCount bytes, which end at the caret.
    virtual void InputCharacters(SInt16 inCount);
    // Before a composition starts at the selection: a new run unless it continues this one.
    void BeginComposition();

    // Byte type of the text byte at inOffset (0 single, -1 first, 1 second, 2 middle).
    SInt16 GetCharacterByteType(SInt16 inOffset) const;
};

extern template class TDoubleByteTypingAction<LTETypingAction>;
extern template class TDoubleByteTypingAction<LTEViewTypingAction>;
