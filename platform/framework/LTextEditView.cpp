/*
 * A view that shows and edits text through a TextEdit record held in mTextEditH. TextEdit lays the
 * text out from the image's local origin and shows it through a view rectangle kept equal to the
 * frame, so scrolling, resizing and moving each have to bring that rectangle up to date. Changes
 * to text or frame size end in AdjustImageToText, which fits the image height to the laid-out
 * lines. Keys and commands are filtered by the text attributes, then offered to the text code, and
 * what that declines goes to LCommander. TextEdit draws in the port stored in its record, so
 * drawing code focuses first and then stores the current port there.
 */
#include "platform/framework/LTextEditView.h"

#include <algorithm>

#include "platform/framework/LException.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LTETypingAction.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"

namespace {
constexpr SInt16 kUnwrappedWidth = 10000;
// Rect coordinates are 16-bit, so this stays below their limit of 32767.
constexpr SInt16 kTallest = 32000;
}  // namespace

LTextEditView::LTextEditView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, UInt16 inTextAttributes,
                             ResIDT inTextTraitsID, LCommander* inSuper)
    : LView(inPaneInfo, inViewInfo), LCommander(inSuper), LTETextOwner(this, this, true),
      mTextAttributes(inTextAttributes), mTextTraitsID(inTextTraitsID)
{
    InitTextEditView(0);
}

LTextEditView::LTextEditView(LStream* inStream)
    : LView(inStream), LCommander(GetDefaultCommander()), LTETextOwner(this, this, true)
{
    // These three fields must be read in this order, after the part of the stream that LView's
    // constructor has consumed.
    SInt16 textResID = 0;
    *inStream >> mTextAttributes >> mTextTraitsID >> textResID;
    InitTextEditView(textResID);
}

LTextEditView::~LTextEditView() { StopIdling(); }

void LTextEditView::InitTextEditView(ResIDT inTextResID)
{
    // TENew and TEStyleNew attach the record to the current port, hence the focus before them; the
    // saver puts the caller's port back.
    StGrafPortSaver savePort;
    FocusDraw();
    // Empty rectangles are enough to create the record; AlignTextEditRects sets the real ones
    // before any text is loaded.
    Rect r{};
    mTextEditH = HasAttribute(textAttr_MultiStyle) ? TEStyleNew(&r, &r) : TENew(&r, &r);
    if (!mTextEditH) throw LException(memFullErr);
    (**mTextEditH).refCon = reinterpret_cast<RefCon>(this);
    (**mTextEditH).crOnly = HasAttribute(textAttr_WordWrap) ? 0 : -1;
    if (HasAttribute(textAttr_OutlineHilite)) TEFeatureFlag(teFOutlineHilite, teBitSet, mTextEditH);
    ApplyTextTraits(mTextTraitsID);
    SetClickLoop(&LTextEditView::ClickLoop);
    AlignTextEditRects();
    if (inTextResID != 0) {
        if (Handle text = GetResource('TEXT', inTextResID)) {
            TESetText(*text, GetHandleSize(text), mTextEditH);
            ReleaseResource(text);
        }
    }
    TESetSelect(0, 0, mTextEditH);
    AdjustImageToText();
}

// Sets the view rectangle to the frame and the destination to start at local 0, 0. With word wrap,
// a frame from 10 to 210 gives a width of 200; otherwise lines get 10000. The line breaks depend
// on that width, so they are recalculated last.
void LTextEditView::AlignTextEditRects()
{
    if (!mTextEditH) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    TERec& te = **mTextEditH;
    te.viewRect = frame;
    const SInt16 width = HasAttribute(textAttr_WordWrap) ? static_cast<SInt16>(frame.right - frame.left) : kUnwrappedWidth;
    te.destRect = Rect{0, 0, kTallest, width};
    TECalText(mTextEditH);
}

void LTextEditView::AdjustImageToText()
{
    if (!mTextEditH) return;
    const SInt32 height = TEGetHeight(kTEMaxLength, 1, mTextEditH);
    SDimension16 frame;
    GetFrameSize(frame);
    // Only the height follows the text. A width already set is kept; an image of width 0 takes the
    // frame's.
    ResizeImageTo(mImageSize.width > 0 ? mImageSize.width : frame.width, height, true);
}

void LTextEditView::SetTextPtr(const void* inTextP, SInt32 inTextLen, StScrpHandle inStyleH)
{
    if (!mTextEditH) return;
    StGrafPortSaver savePort;
    FocusText();
    TESetText(inTextP, inTextLen, mTextEditH);
    if (inStyleH) TEUseStyleScrap(0, kTEMaxLength, inStyleH, false, mTextEditH);
    TESetSelect(0, 0, mTextEditH);
    UnfocusText();
    PostAction(nullptr);
    AdjustImageToText();
    Refresh();
}

void LTextEditView::SetDescriptor(ConstStringPtr inDescriptor)
{
    // A Pascal string holds its length in byte 0: for "abc" this passes the address of the "a" and
    // 3. Null gives empty text.
    SetTextPtr(inDescriptor ? inDescriptor + 1 : nullptr, inDescriptor ? inDescriptor[0] : 0);
}

void LTextEditView::SelectAll() { SetSelection(0, kTEMaxLength); }

void LTextEditView::SetSelection(SInt32 inStart, SInt32 inEnd)
{
    StGrafPortSaver savePort;
    FocusText();
    TESetSelect(inStart, inEnd, mTextEditH);
    UnfocusText();
}

void LTextEditView::SetClickLoop(TEClickLoopUPP inClickLoop) { TESetClickLoop(inClickLoop, mTextEditH); }

// TextEdit calls this repeatedly while the button is held in TEClick; returning true keeps the
// tracking going. It is static, so it finds the view through the record's refCon, set in
// InitTextEditView.
Boolean LTextEditView::ClickLoop(TEPtr inTE)
{
    auto* view = reinterpret_cast<LTextEditView*>(inTE->refCon);
    if (!view) return true;
    Point mouse;
    GetMouse(&mouse);
    if (view->AutoScrollImage(mouse)) view->FocusDraw();
    GetPort(&inTE->inPort);
    return true;
}

// Scrolls just enough to show the line at the selection's start; the end is not considered.
// TEGetPoint answers the bottom of the line, so its top is that less the line height: with frame
// top 100, bottom 105 and height 12, dv is 93 - 100 = -7.
void LTextEditView::ShowSelection()
{
    if (!mTextEditH || !HasAttribute(textAttr_AutoScroll)) return;
    const TERec& te = **mTextEditH;
    Rect frame;
    CalcLocalFrameRect(frame);
    const Point bottom = TEGetPoint(te.selStart, mTextEditH);
    SInt16 lineHeight = 0;
    TEGetStyle(te.selStart, nullptr, &lineHeight, nullptr, mTextEditH);
    SInt32 dv = 0, dh = 0;
    if (bottom.v - lineHeight < frame.top) dv = bottom.v - lineHeight - frame.top;
    else if (bottom.v > frame.bottom) dv = bottom.v - frame.bottom;
    // The right edge lies outside the frame, so a point exactly on it still scrolls by 1.
    if (bottom.h < frame.left) dh = bottom.h - frame.left;
    else if (bottom.h >= frame.right) dh = bottom.h - frame.right + 1;
    if (dh || dv) {
        ScrollPinnedImageBy(dh, dv, true);
        FocusDraw();
        GetPort(&(**mTextEditH).inPort);
    }
}

void LTextEditView::UserChangedText()
{
    AdjustImageToText();
    LCommander::SetUpdateCommandStatus(true);
}

Boolean LTextEditView::HandleKeyPress(const EventRecord& inKeyEvent)
{
    StGrafPortSaver savePort;
    EKeyStatus status = KeyStatus(inKeyEvent);
    // This comes before the attribute tests so that a view that is not editable still passes
    // Return up. With a key filter set, the filter's answer for Return stands.
    if (mKeyFilter == nullptr && status == keyStatus_PassUp && (inKeyEvent.message & charCodeMask) == kReturnCharCode &&
        !(inKeyEvent.modifiers & cmdKey))
        status = keyStatus_Input;  // Return is text in a text view
    if (!HasAttribute(textAttr_Editable) && status != keyStatus_TECursor) status = keyStatus_PassUp;
    // Cursor keys need only Selectable, so they work in text that can be selected but not edited.
    if (!HasAttribute(textAttr_Selectable) && status == keyStatus_TECursor) status = keyStatus_PassUp;
    if (HandleTextKey(inKeyEvent, status)) return true;
    return LCommander::HandleKeyPress(inKeyEvent);
}

Boolean LTextEditView::ObeyCommand(CommandT inCommand, void* ioParam)
{
    StGrafPortSaver savePort;
    if (inCommand == msg_TabSelect) {
        if (!IsEnabled()) return false;
        SelectAll();
        return true;
    }
    // Without Editable, these three skip the text code and go to LCommander; other text commands,
    // such as copying, are still tried here.
    const bool editing = inCommand == cmd_Cut || inCommand == cmd_Paste || inCommand == cmd_Clear;
    if (!(editing && !HasAttribute(textAttr_Editable)) && ObeyTextCommand(inCommand)) return true;
    return LCommander::ObeyCommand(inCommand, ioParam);
}

void LTextEditView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName)
{
    if (FindTextCommandStatus(inCommand, outEnabled)) {
        const bool editing = inCommand == cmd_Cut || inCommand == cmd_Paste || inCommand == cmd_Clear;
        if (editing && !HasAttribute(textAttr_Editable)) outEnabled = false;
        return;
    }
    LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

Boolean LTextEditView::AllowBeTarget(LCommander* inNewTarget)
{
    // Its own state only: a screen is built and given its target before it is shown.
    if (GetVisibleState() == triState_Off || GetEnabledState() == triState_Off) return false;
    return LCommander::AllowBeTarget(inNewTarget);
}

void LTextEditView::SpendTime(const EventRecord&)
{
    StGrafPortSaver savePort;
    // TEIdle blinks the caret, so it runs only while this view is on duty and can be focused.
    if (mTextEditH && IsOnDuty() && FocusExposed()) {
        GetPort(&(**mTextEditH).inPort);
        TEIdle(mTextEditH);
    }
}

// Scrolling moves the frame in local coordinates while the text stays at 0, 0, so only the view
// rectangle changes and the lines need no recalculation.
void LTextEditView::ScrollImageBy(SInt32 inLeftDelta, SInt32 inTopDelta, Boolean inRefresh)
{
    LView::ScrollImageBy(inLeftDelta, inTopDelta, inRefresh);
    if (mTextEditH) {
        Rect frame;
        CalcLocalFrameRect(frame);
        (**mTextEditH).viewRect = frame;
    }
}

void LTextEditView::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh)
{
    LView::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    AlignTextEditRects();
    // With word wrap a new width can change the number of lines, and so the image height.
    AdjustImageToText();
}

void LTextEditView::MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh)
{
    LView::MoveBy(inHorizDelta, inVertDelta, inRefresh);
    AlignTextEditRects();
}

void LTextEditView::DrawSelf()
{
    if (!mTextEditH) return;
    GetPort(&(**mTextEditH).inPort);
    Rect frame;
    CalcLocalFrameRect(frame);
    ApplyForeAndBackColors();
    // TEUpdate draws just the text, so the frame is erased first, in the background colour applied
    // above.
    EraseRect(&frame);
    TEUpdate(&frame, mTextEditH);
}

void LTextEditView::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    if (!HasAttribute(textAttr_Selectable) || !mTextEditH) return;
    if (!IsTarget()) SwitchTarget(this);
    // The switch can be refused, and then the click must not start a selection.
    if (!IsTarget()) return;
    StGrafPortSaver savePort;
    FocusText();
    TEClick(inMouseDown.whereLocal, (inMouseDown.macEvent.modifiers & shiftKey) != 0, mTextEditH);
    UnfocusText();
}

void LTextEditView::BeTarget()
{
    ActivateText();
    StartIdling();
}

void LTextEditView::DontBeTarget()
{
    StopIdling();
    mPendingLead = 0;
    DeactivateText();
}

void LTextEditView::ActivateSelf()
{
    // Only the target shows an active selection, so activation leaves other text views as they
    // are.
    if (IsTarget()) ActivateText();
}

void LTextEditView::DeactivateSelf() { DeactivateText(); }
