#pragma once
// What the four inline-input text classes share, over their framework base (the edit field, the
// edit text control or the text edit view): the inline document bound while the text is the
// target, the key table with Home, End and a double-byte-aware forward delete, the byte limit
// that cuts confirmed input back on a character boundary, the bodies of the two update hooks,
// typing undo through the double-byte typing actions, and commands that confirm the
// composition first. Each class adds its own hooks, stream data and change notice.

#include "PowerPlantLibX/TSMSupport/CTSMTEDoc.h"
#include "platform/framework/LEditField.h"
#include "platform/framework/LEditText.h"
#include "platform/framework/LTextEditView.h"

class LStream;

template <class Base>
class TInlineText : public Base {
public:
    template <class... Args>
    explicit TInlineText(Args&&... inArgs) : Base(std::forward<Args>(inArgs)...)
    {
    }

    // The key script resolved to a script code (-1 system, -2 the font's, -3 the keyboard's).
    SInt16 GetKeyScript() const;
    // Byte type of the text byte at inOffset in the script of the font of its style run.
    SInt16 GetCharacterByteType(SInt16 inOffset) const;
    // Cuts confirmed input that passed the byte limit back, on a character boundary, taking
    // nothing but the last inConfirmed bytes before the caret; answers the bytes removed.
    SInt16 AdjustTextLength(SInt32 inConfirmed = kTEMaxLength);
    void FixTSMDoc() { mTSMTEDoc.Fix(); }
    CTSMTEDoc& GetTSMTEDoc() { return mTSMTEDoc; }
    // The input method shows text not yet confirmed in this field.
    bool IsInputting() const { return mInputting; }

    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;

protected:
    // Wires the document to this text through the update hooks.
    void InitInlineInput(bool inUseWindow);
    // What the hooks do.
    void InlinePreUpdate();
    void InlinePostUpdate(SInt32 inFixLen, SInt32 inAreaStart, SInt32 inAreaEnd, SInt32 inPinStart, SInt32 inPinEnd);
    // The status the key table uses.
    virtual EKeyStatus InlineKeyStatus(const EventRecord& inKeyEvent) { return this->KeyStatus(inKeyEvent); }
    // One key by its status; false when it goes up the chain.
    Boolean HandleInlineKey(const EventRecord& inKeyEvent, EKeyStatus inStatus);
    virtual void ForwardDelete();

    // Variation points.
    virtual void PreUpdateScroll() {}
    virtual void AfterInlineUpdate(SInt32, SInt32, SInt32, SInt32) {}
    virtual SInt16 ByteTypeForCut(SInt16 inOffset) const { return GetCharacterByteType(inOffset); }
    virtual SInt16 ByteTypeForDelete(SInt16 inOffset) const { return GetCharacterByteType(inOffset); }
    virtual Boolean SetsStatusOnHomeEnd() const { return true; }

    LTETypingAction* NewTypingAction() override;
    void BeTarget() override;
    void DontBeTarget() override;

    CTSMTEDoc mTSMTEDoc;
    SInt16 mKeyScript = -1;
    bool mInputting = false;

private:
    // The input method's hooks; their refCon is the text.
    static void PreUpdateHook(TEHandle inTextH, RefCon inRefCon);
    static void PostUpdateHook(TEHandle inTextH, SInt32 inFixLen, SInt32 inAreaStart, SInt32 inAreaEnd,
                               SInt32 inPinStart, SInt32 inPinEnd, RefCon inRefCon);

    template <class F>
    void TellTyping(F inTell);
};

extern template class TInlineText<LEditField>;
extern template class TInlineText<LEditText>;
extern template class TInlineText<LTextEditView>;
