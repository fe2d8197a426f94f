/*
 * Runs a multi-line text view with inline input, a length limit and its own scrolling. Keys pass
 * through HandleKeyPress, which sorts them by status, checks the soft limit and resizes the image
 * when the line count changes. Inline input comes back through AfterInlineUpdate, which hands the
 * pinned range to ForceAutoScroll in mPinStart and mPinEnd. Scroll units, scroll steps and the
 * part of the image below the frame are rounded to even numbers so that they fit together.
 * TextEdit's own automatic scrolling is switched off again after several base calls.
 */
#include "PowerPlantLibX/Panes/CTextEditView.h"

#include <algorithm>

#include "platform/core/MacMemory.h"
#include "platform/core/SysBeep.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LUndoer.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UUtilities.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

namespace {
// The smallest multiple of unit not below n (0 for 0); a unit of 0 takes n as it is.
SInt32 RoundUp(SInt32 n, SInt32 unit)
{
    if (n <= 0) return 0;
    if (unit <= 0) return n;
    // For example, 130 in units of 100 is 229 / 100 * 100 = 200.
    return (n + unit - 1) / unit * unit;
}
}  // namespace

CTextEditView::CTextEditView(LStream* inStream) : TInlineText<LTextEditView>(inStream)
{
    SInt16 maxChars = 0;
    *inStream >> maxChars >> mKeyScript >> mChangeMessage;
    SetMaxChars(maxChars);
    InitTextEditView();
}

void CTextEditView::InitTextEditView()
{
    mInputting = false;
    InitInlineInput(!HasAttribute(textAttr_Editable));
    SPoint32 unit;
    GetScrollUnit(unit);
    if (unit.h & 1) ++unit.h;
    if (unit.v & 1) ++unit.v;
    SetScrollUnit(unit);
    // ForceAutoScroll moves the view itself; TextEdit scrolling the text on its own would bypass
    // the even steps of ScrollImageBy.
    if (mTextEditH) TEFeatureFlag(teFAutoScroll, teBitClear, mTextEditH);
}

Boolean CTextEditView::TooManyCharacters(SInt32 inCharsToAdd)
{
    if (!mTextEditH) return true;
    const TERec& r = **mTextEditH;
    // The selection is about to be replaced, so it does not count: with a limit of 100, 98 bytes
    // of text and 5 selected, 7 more still fit and 8 do not.
    return mMaxChars < inCharsToAdd + r.teLength - (r.selEnd - r.selStart);
}

void CTextEditView::UserChangedText()
{
    LTextEditView::UserChangedText();
    if (mChangeMessage != 0) BroadcastMessage(mChangeMessage, this);
}

void CTextEditView::SetTextPtr(const void* inTextP, SInt32 inTextLen, StScrpHandle inStyleH)
{
    FixTSMDoc();
    LTextEditView::SetTextPtr(inTextP, inTextLen, inStyleH);
    PostAction(nullptr);
}

void CTextEditView::SetSelection(SInt32 inStart, SInt32 inEnd)
{
    if (HasAttribute(textAttr_Selectable)) LTextEditView::SetSelection(inStart, inEnd);
}

void CTextEditView::SetClickLoop(TEClickLoopUPP inClickLoop)
{
    LTextEditView::SetClickLoop(inClickLoop);
    if (mTextEditH) TEFeatureFlag(teFAutoScroll, teBitClear, mTextEditH);
}

void CTextEditView::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    LTextEditView::ClickSelf(inMouseDown);
    if (mTextEditH) TEFeatureFlag(teFAutoScroll, teBitClear, mTextEditH);
}

void CTextEditView::BeTarget()
{
    LTextEditView::BeTarget();
    if (mTextEditH) TEFeatureFlag(teFAutoScroll, teBitClear, mTextEditH);
    mTSMTEDoc.Activate();
    ApplyForeAndBackColors();
}

void CTextEditView::SpendTime(const EventRecord& inMacEvent)
{
    if (!HasAttribute(textAttr_Selectable)) return;
    LTextEditView::SpendTime(inMacEvent);
    ApplyForeAndBackColors();
}

void CTextEditView::AdjustImageToText()
{
    if (!mTextEditH) return;
    SInt32 height = TEGetHeight(kTEMaxLength, 1, mTextEditH);
    SDimension16 frame;
    GetFrameSize(frame);
    // The part below the frame is always even, so that even scroll steps reach the end.
    if (height > frame.height && ((height - frame.height) & 1)) ++height;
    SDimension32 image;
    GetImageSize(image);
    ResizeImageTo(image.width > 0 ? image.width : frame.width, height, false);
}

void CTextEditView::ScrollImageBy(SInt32 inLeftDelta, SInt32 inTopDelta, Boolean inRefresh)
{
    // Rounds away from zero, 3 to 4 and -3 to -4, so a small step is not lost.
    auto even = [](SInt32 d) { return (d & 1) ? (d > 0 ? d + 1 : d - 1) : d; };
    Rect frame;
    CalcLocalFrameRect(frame);
    // The frame's left and top are the distance already scrolled, so the limit stops at the
    // image's start: with a top of 10, -14 becomes -10.
    SInt32 dh = std::max<SInt32>(even(inLeftDelta), -frame.left);
    SInt32 dv = std::max<SInt32>(even(inTopDelta), -frame.top);
    if (dh == 0 && dv == 0) return;
    LTextEditView::ScrollImageBy(dh, dv, inRefresh);
}

void CTextEditView::ForceAutoScroll()
{
    if (!mTextEditH || !HasAttribute(textAttr_AutoScroll)) return;
    StGrafPortSaver savePort;
    FocusText();
    const TERec& te = **mTextEditH;
    // During inline input the start of the pinned range is followed instead of the selection's
    // end.
    const SInt32 at = mInputting && mPinStart >= 0 ? mPinStart : te.selEnd;
    Point p = TEGetPoint(static_cast<SInt16>(at), mTextEditH);
    Rect view;
    CalcLocalFrameRect(view);
    // Sideways scrolling goes in thirds of the view, so a caret 20 pixels beyond a 300-pixel view
    // moves it by 100 and typing does not scroll at each character.
    const SInt32 third = (view.right - view.left) / 3;
    SInt32 dh = 0, dv = 0;
    if (p.h < view.left) dh = -RoundUp(view.left - p.h, third);
    else if (p.h > view.right) dh = RoundUp(p.h - view.right, third);
    SInt16 lineHeight = 0, ascent = 0;
    TextStyle style;
    TEGetStyle(te.selEnd, &style, &lineHeight, &ascent, mTextEditH);
    SInt32 v = p.v;
    // After a final Return the caret stands on the empty line below, one line height further down.
    if (te.selEnd == te.teLength && te.teLength > 0 && (*te.hText)[te.teLength - 1] == kReturnCharCode) v += lineHeight;
    // v is taken as the bottom of the line: with a top of 100, a line height of 12 and v at 106,
    // the view scrolls by -6 to show the whole line.
    if (v < view.top + lineHeight) dv = v - view.top - lineHeight;
    else if (v > view.bottom) dv = v - view.bottom;
    UnfocusText();
    if (dh != 0 || dv != 0) {
        ScrollImageBy(dh, dv, true);
        FocusText();
        UnfocusText();
    }
    // The pinned range serves one scroll; later calls follow the selection unless a new range is
    // stored.
    mPinStart = mPinEnd = -1;
}

void CTextEditView::AfterInlineUpdate(SInt32, SInt32, SInt32 inPinStart, SInt32 inPinEnd)
{
    mPinStart = inPinStart;
    mPinEnd = inPinEnd;
    ForceAutoScroll();
    AdjustImageToText();
}

void CTextEditView::ForwardDelete()
{
    TInlineText<LTextEditView>::ForwardDelete();
}

Boolean CTextEditView::HandleKeyPress(const EventRecord& inKeyEvent)
{
    StGrafPortSaver savePort;
    const auto ch = static_cast<UInt16>(inKeyEvent.message & charCodeMask);
    EKeyStatus status = KeyStatus(inKeyEvent);
    if (mKeyFilter == nullptr && status == keyStatus_PassUp && ch == kReturnCharCode && !(inKeyEvent.modifiers & cmdKey))
        status = keyStatus_Input;  // Return is text in a text view
    if (!HasAttribute(textAttr_Editable)) status = keyStatus_PassUp;
    if (!mTextEditH) return LCommander::HandleKeyPress(inKeyEvent);
    const SInt32 lines = (**mTextEditH).nLines;
    // Typing stops at kSoftLimit even where mMaxChars leaves room; a text already full by
    // mMaxChars goes on to HandleInlineKey instead.
    if (status == keyStatus_Input && !TooManyCharacters(1) && (**mTextEditH).teLength >= kSoftLimit) {
        SysBeep(3);
        return true;
    }
    Boolean handled;
    if (status == keyStatus_ExtraEdit && ch == kDeleteCharCode) {
        // Forward delete tells of a change also when there was nothing after the caret.
        if ((**mTextEditH).selStart < (**mTextEditH).teLength) ForwardDelete();
        UserChangedText();
        handled = true;
    } else {
        handled = HandleInlineKey(inKeyEvent, status);
    }
    if (!handled) return LCommander::HandleKeyPress(inKeyEvent);
    if (IsTarget() && mTextEditH && (**mTextEditH).nLines != lines) AdjustImageToText();
    return true;
}

Boolean CTextEditView::ObeyCommand(CommandT inCommand, void* ioParam)
{
    if (!mTextEditH) return true;
    switch (inCommand) {
    case cmd_Copy: {
        FixTSMDoc();
        StGrafPortSaver savePort;
        FocusText();
        UScrap::ClearData();
        TECopy(mTextEditH);
        // TECopy puts styled text on the system scrap itself, but plain text only on TextEdit's
        // private scrap, which has to be passed on.
        if (!HasAttribute(textAttr_MultiStyle)) TEToScrap();
        UnfocusText();
        return true;
    }
    case cmd_Paste: {
        FixTSMDoc();
        Handle h = NewHandle(0);
        const SInt32 n = h ? UScrap::GetData('TEXT', h) : 0;
        if (h) DisposeHandle(h);
        if (TooManyCharacters(n)) {
            SysBeep(1);
            return true;
        }
        return LTextEditView::ObeyCommand(inCommand, ioParam);
    }
    case msg_TabSelect:
        if (IsEnabled()) {
            SetSelection(0, 0);
            return true;
        }
        return LTextEditView::ObeyCommand(inCommand, ioParam);
    default:
        return TInlineText<LTextEditView>::ObeyCommand(inCommand, ioParam);
    }
}

void CTextEditView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName)
{
    // Edit commands would change the text under an unfinished inline input, so they stay disabled
    // until it ends.
    if (mInputting && ((inCommand >= cmd_Undo && inCommand <= cmd_SelectAll) || inCommand == LUndoer::cmd_Redo)) {
        outEnabled = false;
        return;
    }
    LTextEditView::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}
