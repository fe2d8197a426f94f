#pragma once
// The application's multi-line, scrollable text view ('TxtV'): inline input, a byte limit that
// also holds for pasted and confirmed text, typing undo by whole characters, a change message,
// and its own scrolling: even steps, and a caret (or, while composing, the composed text) kept
// in view in steps of a third of the frame width.

#include "PowerPlantLibX/TSMSupport/TInlineText.h"
#include "platform/framework/LBroadcaster.h"

class CTextEditView : public TInlineText<LTextEditView>, public LBroadcaster {
public:
    enum { class_ID = 'TxtV' };
    // The text length at which typing stops, whatever the limit.
    static constexpr SInt32 kSoftLimit = 31744;

    // The text edit view's data, then SInt16 maximum bytes, SInt16 key script, SInt32 change
    // message.
    explicit CTextEditView(LStream* inStream);

    Boolean TooManyCharacters(SInt32 inCharsToAdd) override;
    void UserChangedText() override;
    void SetTextPtr(const void* inTextP, SInt32 inTextLen, StScrpHandle inStyleH = nullptr) override;
    void SetSelection(SInt32 inStart, SInt32 inEnd) override;
    void AdjustImageToText() override;
    void ScrollImageBy(SInt32 inLeftDelta, SInt32 inTopDelta, Boolean inRefresh) override;
    void ReconcileFrameAndImage(Boolean) override {}
    void SetClickLoop(TEClickLoopUPP inClickLoop) override;
    // Scrolls so that the caret (the pin start while composing) can be seen.
    void ForceAutoScroll();

    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    void SpendTime(const EventRecord& inMacEvent) override;
    MessageT GetChangeMessage() const { return mChangeMessage; }


protected:
    void InitTextEditView();
    void ShowSelection() override { ForceAutoScroll(); }
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void BeTarget() override;
    void AfterInlineUpdate(SInt32 inAreaStart, SInt32 inAreaEnd, SInt32 inPinStart, SInt32 inPinEnd) override;
    void ForwardDelete() override;

    SInt32 mPinStart = -1;
    SInt32 mPinEnd = -1;
    MessageT mChangeMessage = 0;
};
