/*
 * Keeps a TextEdit record, its undo action and the input method in step. Around each inline update
 * the input method calls two hooks: the first readies the focus and the typing action, the second
 * trims confirmed bytes to mMaxChars, records what was kept and refreshes mInputting. Keys come in
 * through HandleKeyPress instead and are sorted by status in HandleInlineKey, which moves the
 * caret or erases, or leaves the key to the framework. Erasing is reported to the typing action
 * before the text changes, confirmed input only afterwards, when the input method has already
 * inserted it.
 */
#include "PowerPlantLibX/TSMSupport/TInlineText.h"

#include <algorithm>
#include <type_traits>

#include "PowerPlantLibX/Actions/CTETypingAction.h"
#include "PowerPlantLibX/Actions/CTEViewTypingAction.h"
#include "PowerPlantLibX/Utilities/JString.h"
#include "platform/core/SysBeep.h"
#include "platform/framework/LUndoer.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"
#include "platform/text/Script.h"
#include "platform/toolbox/Events.h"

namespace {
// NewTypingAction and TellTyping both go through this alias, so the class that is created is also
// the one the cast looks for.
template <class Base>
using ActionOf = std::conditional_t<std::is_base_of_v<LTextEditView, Base>, CTEViewTypingAction, CTETypingAction>;
}  // namespace

template <class Base>
void TInlineText<Base>::InitInlineInput(bool inUseWindow)
{
    // The two routine pointers are made once for each instantiation and shared by all its objects.
    // The object itself travels as the refCon, cast from the same TInlineText pointer type that
    // the hooks cast back to; a pointer to another base could carry a different address.
    static const TSMTEPreUpdateUPP sPreUpdate = NewTSMTEPreUpdateUPP(&TInlineText::PreUpdateHook);
    static const TSMTEPostUpdateUPP sPostUpdate = NewTSMTEPostUpdateUPP(&TInlineText::PostUpdateHook);
    mTSMTEDoc.Create(this, this->mTextEditH, sPreUpdate, sPostUpdate, reinterpret_cast<RefCon>(this));
    mTSMTEDoc.SetUseWindow(inUseWindow);
}

template <class Base>
void TInlineText<Base>::PreUpdateHook(TEHandle, RefCon inRefCon)
{
    if (auto* text = reinterpret_cast<TInlineText*>(inRefCon)) text->InlinePreUpdate();
}

template <class Base>
void TInlineText<Base>::PostUpdateHook(TEHandle, SInt32 inFixLen, SInt32 inAreaStart, SInt32 inAreaEnd,
                                       SInt32 inPinStart, SInt32 inPinEnd, RefCon inRefCon)
{
    if (auto* text = reinterpret_cast<TInlineText*>(inRefCon))
        text->InlinePostUpdate(inFixLen, inAreaStart, inAreaEnd, inPinStart, inPinEnd);
}

template <class Base>
SInt16 TInlineText<Base>::GetKeyScript() const
{
    // Resolved anew on every call, so a change of keyboard or font is followed. FontScript reads
    // the font of the current port, so for -2 the caller's port matters.
    switch (mKeyScript) {
    case -1: return static_cast<SInt16>(GetScriptManagerVariable(smSysScript));
    case -2: return FontScript();
    case -3: return static_cast<SInt16>(GetScriptManagerVariable(smKeyScript));
    default: return mKeyScript;
    }
}

template <class Base>
SInt16 TInlineText<Base>::GetCharacterByteType(SInt16 inOffset) const
{
    return TECharacterByteType(this->mTextEditH, inOffset);
}

template <class Base>
SInt16 TInlineText<Base>::AdjustTextLength(SInt32 inConfirmed)
{
    TEHandle te = this->mTextEditH;
    if (!te || (**te).teLength <= this->mMaxChars) return 0;
    StGrafPortSaver savePort;
    this->FocusText();
    const SInt32 caret = (**te).selStart;
    const SInt32 excess = (**te).teLength - this->mMaxChars;
    // Goes back by the excess but not past the confirmed bytes. With a limit of 10, length 13,
    // caret 8 and 2 confirmed bytes, start is max(5, 6) = 6: two bytes go and the text stays one
    // over.
    SInt32 start = std::max(caret - excess, caret - std::max<SInt32>(inConfirmed, 0));
    if (start < 0) start = 0;
    else if (start > 0 && ByteTypeForCut(static_cast<SInt16>(start)) == smLastByte) --start;
    // When start fell on the second byte of a character it was moved back one, so the whole
    // character goes: limit 10, length and caret 11 gives 10, then 9, and two bytes are removed.
    TESetSelect(start, caret, te);
    TEDelete(te);
    this->UnfocusText();
    LCommander::SetUpdateCommandStatus(true);
    SysBeep(1);
    return static_cast<SInt16>(caret - start);
}

template <class Base>
LTETypingAction* TInlineText<Base>::NewTypingAction()
{
    return new ActionOf<Base>(this->mTextEditH, this, this);
}

template <class Base>
template <class F>
void TInlineText<Base>::TellTyping(F inTell)
{
    // A null action, or one of another class, gives null here and is passed over.
    auto* action = dynamic_cast<ActionOf<Base>*>(this->mTypingAction);
    if (!action) return;
    try {
        inTell(action);
    } catch (...) {
        this->PostAction(nullptr);  // only the undo is lost; the edit goes on
    }
}

template <class Base>
void TInlineText<Base>::InlinePreUpdate()
{
    // Drops the cached focus, so that FocusText sets port and origin again even if the input
    // method has changed them.
    LView::OutOfFocus(nullptr);
    {
        StGrafPortSaver savePort;
        try {
            this->FocusText();
            PreUpdateScroll();
            // An action already there is told once, as a composition starts; mInputting stays true
            // through the later updates of the same composition.
            if (!this->mTypingAction) this->EnsureTypingAction();
            else if (!mInputting) TellTyping([](ActionOf<Base>* a) { a->BeginComposition(); });
        } catch (...) {
            // The input method's change stands; only its undo may be lost.
        }
        this->UnfocusText();
    }
    // The inner block has ended, so the saver has put the old port back and the cached focus no
    // longer matches it.
    LView::OutOfFocus(nullptr);
}

template <class Base>
void TInlineText<Base>::InlinePostUpdate(SInt32 inFixLen, SInt32 inAreaStart, SInt32 inAreaEnd, SInt32 inPinStart,
                                         SInt32 inPinEnd)
{
    {
        StGrafPortSaver savePort;
        StColorState saveColors;
        LView::OutOfFocus(nullptr);
        try {
            if (inFixLen > 0) {
                // AdjustTextLength answers what it removed, so the undo record counts only bytes
                // still in the text: 4 confirmed and 2 cut records 2, and nothing is recorded when
                // all were cut.
                const SInt32 kept = inFixLen - AdjustTextLength(inFixLen);
                if (kept > 0)
                    TellTyping([kept](ActionOf<Base>* a) { a->InputCharacters(static_cast<SInt16>(kept)); });
            }
            // An area of 4 to 10 means composing; 4 to 4, or a negative start, means none. Set
            // before AfterInlineUpdate, so an override reads the new state.
            mInputting = inAreaStart >= 0 && inAreaStart != inAreaEnd;
            AfterInlineUpdate(inAreaStart, inAreaEnd, inPinStart, inPinEnd);
            this->UserChangedText();
        } catch (...) {
        }
    }
    LView::OutOfFocus(nullptr);
}

template <class Base>
void TInlineText<Base>::ForwardDelete()
{
    TEHandle te = this->mTextEditH;
    StGrafPortSaver savePort;
    this->FocusText();
    this->EnsureTypingAction();
    TellTyping([](ActionOf<Base>* a) { a->ForwardErase(); });
    const SInt32 start = (**te).selStart;
    if (start == (**te).selEnd) {
        // With no selection, one character is selected first: a double-byte character at 4 selects
        // 4 to 6. The minimum keeps the end inside the text.
        const SInt32 n = ByteTypeForDelete(static_cast<SInt16>(start)) != smSingleByte ? 2 : 1;
        TESetSelect(start, std::min<SInt32>(start + n, (**te).teLength), te);
    }
    TEDelete(te);
    this->ShowSelection();
    this->UnfocusText();
}

template <class Base>
Boolean TInlineText<Base>::HandleInlineKey(const EventRecord& inKeyEvent, EKeyStatus inStatus)
{
    TEHandle te = this->mTextEditH;
    if (!te) return false;
    const auto ch = static_cast<UInt16>(inKeyEvent.message & charCodeMask);
    const bool command = (inKeyEvent.modifiers & cmdKey) != 0;
    if (!command && (ch == kHomeCharCode || ch == kEndCharCode) &&
        (inStatus == keyStatus_PassUp || inStatus == keyStatus_ExtraEdit)) {
        StGrafPortSaver savePort;
        this->FocusText();
        // TextEdit pins an offset past the end to the text's length, so End needs no length of its
        // own.
        const SInt16 at = ch == kHomeCharCode ? 0 : kTEMaxLength;
        TESetSelect(at, at, te);
        this->ShowSelection();
        this->UnfocusText();
        if (SetsStatusOnHomeEnd()) LCommander::SetUpdateCommandStatus(true);
        return true;
    }
    if (inStatus == keyStatus_ExtraEdit) {
        if (ch != kDeleteCharCode) return false;
        // At the end of the text the key is used up without a change or a change notice.
        if ((**te).selStart < (**te).teLength) {
            ForwardDelete();
            this->UserChangedText();
        }
        return true;
    }
    if (inStatus == keyStatus_TEDelete) {
        // A selection ending at 0 has nothing before it to erase; the key still counts as handled.
        if ((**te).selEnd == 0) return true;
        StGrafPortSaver savePort;
        this->FocusText();
        this->EnsureTypingAction();
        TellTyping([](ActionOf<Base>* a) { a->BackwardErase(); });
        TEKey(kBackspaceCharCode, te);
        this->ShowSelection();
        this->UnfocusText();
        this->UserChangedText();
        return true;
    }
    // Typing, cursor keys, refused and ignored keys: the framework's, which lets a double-byte
    // character in whole or not at all.
    return this->HandleTextKey(inKeyEvent, inStatus);
}

template <class Base>
Boolean TInlineText<Base>::HandleKeyPress(const EventRecord& inKeyEvent)
{
    StGrafPortSaver savePort;
    if (HandleInlineKey(inKeyEvent, InlineKeyStatus(inKeyEvent))) return true;
    // Goes past Base::HandleKeyPress, which could otherwise treat a key already refused here a
    // second time.
    return LCommander::HandleKeyPress(inKeyEvent);
}

template <class Base>
Boolean TInlineText<Base>::ObeyCommand(CommandT inCommand, void* ioParam)
{
    // Confirms first, so that undo, cut, copy and the others work on settled text. Redo lies
    // outside the range and is tested by itself.
    if ((inCommand >= cmd_Undo && inCommand <= cmd_SelectAll) || inCommand == LUndoer::cmd_Redo) FixTSMDoc();
    return Base::ObeyCommand(inCommand, ioParam);
}

template <class Base>
void TInlineText<Base>::BeTarget()
{
    Base::BeTarget();
    mTSMTEDoc.Activate();
    this->ApplyForeAndBackColors();
}

template <class Base>
void TInlineText<Base>::DontBeTarget()
{
    mTSMTEDoc.Deactivate();
    // Cleared after Deactivate, so an update arriving during it cannot leave the flag set.
    mInputting = false;
    Base::DontBeTarget();
    this->ApplyForeAndBackColors();
}

// The member bodies are visible only here, so another base needs a line here as well as an extern
// line in the header.
template class TInlineText<LEditField>;
template class TInlineText<LEditText>;
template class TInlineText<LTextEditView>;
