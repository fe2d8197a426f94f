#pragma once
// The framework's text edit view ('txtv'): multi-line TextEdit text as the image of a view that
// scrolls, optionally styled, selectable and editable, with undo of typing.

#include "platform/framework/LCommander.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LTETextOwner.h"
#include "platform/framework/LView.h"

enum : UInt16 {
    textAttr_MultiStyle = 0x8000,
    textAttr_Editable = 0x4000,
    textAttr_Selectable = 0x2000,
    textAttr_WordWrap = 0x1000,
    textAttr_AutoScroll = 0x0800,
    textAttr_OutlineHilite = 0x0400,
};

class LTextEditView : public LView, public LCommander, public LPeriodical, public LTETextOwner {
public:
    enum { class_ID = 'txtv' };

    LTextEditView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, UInt16 inTextAttributes,
                  ResIDT inTextTraitsID, LCommander* inSuper);
    // View data, then UInt16 text attributes, SInt16 text traits ID, SInt16 'TEXT' resource ID of
    // the first text (0 none) (docs/view-resources.md).
    explicit LTextEditView(LStream* inStream);
    ~LTextEditView() override;

    UInt16 GetAttributes() const { return mTextAttributes; }
    Boolean HasAttribute(UInt16 inAttribute) const { return (mTextAttributes & inAttribute) != 0; }
    void SetAttributes(UInt16 inAttributes) { mTextAttributes = inAttributes; }

    // Replaces the whole text (with its styles when given); the caret goes to the start and
    // nothing is left to undo.
    virtual void SetTextPtr(const void* inTextP, SInt32 inTextLen, StScrpHandle inStyleH = nullptr);
    Handle GetTextHandle() const { return mTextEditH ? (**mTextEditH).hText : nullptr; }
    StringPtr GetDescriptor(Str255 outDescriptor) const override { return GetTextDescriptor(outDescriptor); }
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    virtual void SelectAll();
    virtual void SetSelection(SInt32 inStart, SInt32 inEnd);
    ResIDT GetTextTraitsID() const { return mTextTraitsID; }

    // The image follows the height of the text.
    virtual void AdjustImageToText();
    // The procedure TEClick calls while it tracks; the view's own scrolls the image.
    virtual void SetClickLoop(TEClickLoopUPP inClickLoop);

    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    // The tab-select command (a tab group hands the view the target) selects the whole text.
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    void SpendTime(const EventRecord& inMacEvent) override;
    // A hidden or disabled view takes no keys.
    Boolean AllowBeTarget(LCommander* inNewTarget) override;
    void UserChangedText() override;

    void ScrollImageBy(SInt32 inLeftDelta, SInt32 inTopDelta, Boolean inRefresh) override;
    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    void MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh) override;

protected:
    void DrawSelf() override;
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void BeTarget() override;
    void DontBeTarget() override;
    void ActivateSelf() override;
    void DeactivateSelf() override;
    void ShowSelection() override;
    virtual void AlignTextEditRects();

    static Boolean ClickLoop(TEPtr inTE);

    UInt16 mTextAttributes = textAttr_Editable | textAttr_Selectable | textAttr_WordWrap | textAttr_AutoScroll;
    ResIDT mTextTraitsID = 0;

private:
    void InitTextEditView(ResIDT inTextResID);
};
