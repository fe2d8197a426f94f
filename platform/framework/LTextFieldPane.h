#pragma once
// A single-line (or word-wrapped) text pane over TextEdit, with an optional box, a byte limit,
// a key filter and undo of typing. The caret blinks while the field is the target.

#include "platform/framework/LCommander.h"
#include "platform/framework/LPane.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LTETextOwner.h"

// Attributes of an edit field's view data.
enum : UInt8 {
    editAttr_Box = 0x80,
    editAttr_WordWrap = 0x40,
    editAttr_AutoScroll = 0x20,
    editAttr_TextBuffer = 0x10,
    editAttr_OutlineHilite = 0x08,
    editAttr_InlineInput = 0x04,
    editAttr_TextServices = 0x02,
};

// Key filters by their number in view data.
enum : UInt8 {
    keyFilter_None = 0,
    keyFilter_Integer = 1,
    keyFilter_NegativeInteger = 2,
    keyFilter_AlphaNumeric = 3,
    keyFilter_PrintingChar = 4,
    keyFilter_PrintingCharAndCR = 5,
};
TEKeyFilterFunc KeyFilterFromCode(UInt8 inCode);

// The edit field and the edit text control are this pane under two class IDs.
class LTextFieldPane : public LPane, public LCommander, public LPeriodical, public LTETextOwner {
public:
    LTextFieldPane(const SPaneInfo& inPaneInfo, ConstStringPtr inString, ResIDT inTextTraitsID, SInt16 inMaxChars,
                   UInt8 inAttributes, TEKeyFilterFunc inKeyFilter, LCommander* inSuper);
    // Pane data, then (after what the class reads between) Str255 text, SInt16 text traits ID,
    // SInt16 maximum bytes, UInt8 attributes, UInt8 key filter (docs/view-resources.md).
    explicit LTextFieldPane(LStream* inStream, Boolean inReadsValueMessage = false);
    ~LTextFieldPane() override;

    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    SInt32 GetValue() const override;
    void SetValue(SInt32 inValue) override;

    virtual void SelectAll();
    Boolean HasBox() const { return mHasBox; }
    ResIDT GetTextTraitsID() const { return mTextTraitsID; }
    void SetTextTraitsID(ResIDT inTextTraitsID);

    // Widens the destination to the whole text while a click tracks (true), back after (false).
    virtual void AdjustTextWidth(Boolean inShrinkToText);

    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    // The tab-select command (a tab group hands the field the target) selects the whole text.
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    void SpendTime(const EventRecord& inMacEvent) override;
    // A hidden or disabled field takes no keys.
    Boolean AllowBeTarget(LCommander* inNewTarget) override;

    Boolean FocusDraw(LPane* inSubPane = nullptr) override;
    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    void MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh) override;

protected:
    void DrawSelf() override;
    virtual void DrawBox();
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void BeTarget() override;
    void DontBeTarget() override;
    void ActivateSelf() override;
    void DeactivateSelf() override;
    virtual void AlignTextEditRects();
    void InitEditField(ConstStringPtr inString, ResIDT inTextTraitsID, SInt16 inMaxChars, UInt8 inAttributes);

    MessageT mStreamValueMessage = 0;  // read before the text when asked for
    Boolean mHasBox = false;
    Boolean mHasWordWrap = false;
    ResIDT mTextTraitsID = 0;
    RGBColor mTextColor{};
};
