/*
 * Ties a TextEdit record to a pane that can become the keyboard target. InitEditField creates the
 * record, and AlignTextEditRects fits its rectangles to the frame again after a move, a resize or
 * new text traits. Keys and commands are offered to the text handling first and go on to
 * LCommander when it declines them. Becoming the target activates the text and starts idling,
 * which drives the caret through SpendTime; losing the target undoes both.
 */
#include "platform/framework/LTextFieldPane.h"

#include "platform/framework/LException.h"

#include <algorithm>

#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/LTETypingAction.h"
#include "platform/qd/QuickDraw.h"

namespace {
// A single-line field's text never wraps: its destination reaches far to the right.
constexpr SInt16 kUnwrappedWidth = 10000;
}  // namespace

TEKeyFilterFunc KeyFilterFromCode(UInt8 inCode)
{
    switch (inCode) {
    case keyFilter_Integer: return &UKeyFilters::IntegerField;
    case keyFilter_NegativeInteger: return &UKeyFilters::NegativeIntegerField;
    case keyFilter_AlphaNumeric: return &UKeyFilters::AlphaNumericField;
    case keyFilter_PrintingChar: return &UKeyFilters::PrintingCharField;
    case keyFilter_PrintingCharAndCR: return &UKeyFilters::PrintingCharAndCRField;
    default: return nullptr;
    }
}

LTextFieldPane::LTextFieldPane(const SPaneInfo& inPaneInfo, ConstStringPtr inString, ResIDT inTextTraitsID, SInt16 inMaxChars,
                       UInt8 inAttributes, TEKeyFilterFunc inKeyFilter, LCommander* inSuper)
    : LPane(inPaneInfo), LCommander(inSuper), LTETextOwner(this, this, false)
{
    mKeyFilter = inKeyFilter;
    InitEditField(inString, inTextTraitsID, inMaxChars, inAttributes);
}

LTextFieldPane::LTextFieldPane(LStream* inStream, Boolean inReadsValueMessage)
    : LPane(inStream), LCommander(GetDefaultCommander()), LTETextOwner(this, this, false)
{
    // The message lies between the pane data and the text, so it has to be consumed here or the
    // fields after it would be read from the wrong place.
    if (inReadsValueMessage) *inStream >> mStreamValueMessage;
    Str255 text{};
    inStream->ReadPString(text);
    SInt16 traits = 0, maxChars = 0;
    UInt8 attributes = 0, filter = 0;
    *inStream >> traits >> maxChars >> attributes >> filter;
    mKeyFilter = KeyFilterFromCode(filter);
    InitEditField(text, traits, maxChars, attributes);
}

LTextFieldPane::~LTextFieldPane() { StopIdling(); }

void LTextFieldPane::InitEditField(ConstStringPtr inString, ResIDT inTextTraitsID, SInt16 inMaxChars, UInt8 inAttributes)
{
    mHasBox = (inAttributes & editAttr_Box) != 0;
    mHasWordWrap = (inAttributes & editAttr_WordWrap) != 0;
    SetMaxChars(inMaxChars);
    mTextTraitsID = inTextTraitsID;
    StGrafPortSaver savePort;
    // TENew takes the port and its text settings from the current port, so the pane is focused
    // first; savePort gives the caller's port back.
    FocusDraw();
    Rect r{};
    // The rectangles start empty and get their size from AlignTextEditRects below. A negative
    // crOnly breaks lines at returns alone, while 0 also wraps at the destination's right edge.
    mTextEditH = TENew(&r, &r);
    if (!mTextEditH) throw LException(memFullErr);
    (**mTextEditH).crOnly = mHasWordWrap ? 0 : -1;
    if (inAttributes & editAttr_AutoScroll) TEAutoView(true, mTextEditH);
    if (inAttributes & editAttr_OutlineHilite) TEFeatureFlag(teFOutlineHilite, teBitSet, mTextEditH);
    // The traits come before the alignment because centring a single line needs its final height.
    mTextColor = ApplyTextTraits(mTextTraitsID);
    AlignTextEditRects();
    if (inString) TESetText(inString + 1, inString[0], mTextEditH);
    TESetSelect(0, 0, mTextEditH);
}

void LTextFieldPane::AlignTextEditRects()
{
    if (!mTextEditH) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    // One pixel for the line DrawBox frames and one of clear space, so erasing the text leaves the
    // box untouched.
    if (mHasBox) InsetRect(&frame, 2, 2);
    TERec& te = **mTextEditH;
    te.viewRect = frame;
    te.destRect = frame;
    // The cap keeps the sum within SInt16: a left edge of 30000 would give 40000 and becomes
    // 32000.
    if (!mHasWordWrap) te.destRect.right = static_cast<SInt16>(std::min(32000, frame.left + kUnwrappedWidth));
    TECalText(mTextEditH);
    // A one-line field holds its line in the middle of the box, the space shared above and below.
    if (!mHasWordWrap) {
        // With a frame 20 high from 100 and a line of 12, room is 8 and the line runs from 104 to
        // 116. A line taller than the frame gives negative room and stays at the frame's top.
        const SInt32 line = TEGetHeight(1, 1, mTextEditH);
        const SInt32 room = frame.bottom - frame.top - line;
        if (line > 0 && room > 1) {
            // Dereferenced anew, since TECalText can move the record in memory.
            TERec& t = **mTextEditH;
            t.destRect.top = static_cast<SInt16>(frame.top + room / 2);
            t.destRect.bottom = static_cast<SInt16>(t.destRect.top + line);
            TECalText(mTextEditH);
        }
    }
}

void LTextFieldPane::AdjustTextWidth(Boolean inShrinkToText)
{
    if (!mTextEditH || mHasWordWrap) return;
    TERec& te = **mTextEditH;
    if (inShrinkToText) {
        // Scrolling by dragging stops at the end of the text.
        const SInt32 width = TEGetPoint(te.teLength, mTextEditH).h - te.destRect.left + 1;
        // The destination is never narrower than the view: with left at 10 and a view 100 wide,
        // text ending at 60 gives a right edge of 110, text ending at 260 gives 261.
        te.destRect.right = static_cast<SInt16>(te.destRect.left + std::max<SInt32>(width, te.viewRect.right - te.viewRect.left));
    } else {
        te.destRect.right = static_cast<SInt16>(std::min(32000, te.destRect.left + kUnwrappedWidth));
    }
}

StringPtr LTextFieldPane::GetDescriptor(Str255 outDescriptor) const { return GetTextDescriptor(outDescriptor); }

void LTextFieldPane::SetDescriptor(ConstStringPtr inDescriptor)
{
    if (!mTextEditH) return;
    {
        StGrafPortSaver savePort;
        FocusText();
        // A null descriptor empties the field. TESetText does not redraw, hence the Refresh below.
        TESetText(inDescriptor ? inDescriptor + 1 : nullptr, inDescriptor ? inDescriptor[0] : 0, mTextEditH);
        UnfocusText();
    }
    Refresh();
}

SInt32 LTextFieldPane::GetValue() const
{
    Str255 s;
    GetDescriptor(s);
    SInt32 v = 0;
    StringToNum(s, &v);
    return v;
}

void LTextFieldPane::SetValue(SInt32 inValue)
{
    Str255 s;
    NumToString(inValue, s);
    SetDescriptor(s);
}

void LTextFieldPane::SelectAll()
{
    StGrafPortSaver savePort;
    FocusText();
    // TESetSelect cuts the end back to the text's length, so the length need not be looked up.
    TESetSelect(0, kTEMaxLength, mTextEditH);
    UnfocusText();
}

void LTextFieldPane::SetTextTraitsID(ResIDT inTextTraitsID)
{
    mTextTraitsID = inTextTraitsID;
    mTextColor = ApplyTextTraits(inTextTraitsID);
    // New traits may change the line height, which moves the centred line.
    AlignTextEditRects();
    Refresh();
}

Boolean LTextFieldPane::HandleKeyPress(const EventRecord& inKeyEvent)
{
    StGrafPortSaver savePort;
    if (HandleTextKey(inKeyEvent, KeyStatus(inKeyEvent))) return true;
    return LCommander::HandleKeyPress(inKeyEvent);
}

Boolean LTextFieldPane::ObeyCommand(CommandT inCommand, void* ioParam)
{
    StGrafPortSaver savePort;
    if (inCommand == msg_TabSelect) {
        // A disabled field refuses the command outright; it is not passed up the command chain.
        if (!IsEnabled()) return false;
        SelectAll();
        return true;
    }
    if (ObeyTextCommand(inCommand)) return true;
    return LCommander::ObeyCommand(inCommand, ioParam);
}

void LTextFieldPane::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                   Str255 outName)
{
    if (FindTextCommandStatus(inCommand, outEnabled)) return;
    LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

Boolean LTextFieldPane::AllowBeTarget(LCommander* inNewTarget)
{
    // Its own state only: a screen is built and given its target before it is shown.
    if (GetVisibleState() == triState_Off || GetEnabledState() == triState_Off) return false;
    return LCommander::AllowBeTarget(inNewTarget);
}

void LTextFieldPane::SpendTime(const EventRecord&)
{
    StGrafPortSaver savePort;
    if (mTextEditH && IsOnDuty() && FocusExposed()) {
        // TextEdit draws through the record's inPort, so it is set to the port just focused before
        // the caret blinks.
        GetPort(&(**mTextEditH).inPort);
        TEIdle(mTextEditH);
    }
}

Boolean LTextFieldPane::FocusDraw(LPane* inSubPane)
{
    const Boolean focused = LPane::FocusDraw(inSubPane);
    if (focused) {
        // The pane's own colours go first, then the text colour replaces the foreground. A failed
        // focus leaves the colours alone.
        ApplyForeAndBackColors();
        RGBForeColor(&mTextColor);
    }
    return focused;
}

void LTextFieldPane::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh)
{
    // The base class has to change the frame first, because the alignment reads it.
    LPane::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    AlignTextEditRects();
}

void LTextFieldPane::MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh)
{
    LPane::MoveBy(inHorizDelta, inVertDelta, inRefresh);
    AlignTextEditRects();
}

void LTextFieldPane::DrawSelf()
{
    if (!mTextEditH) return;
    GetPort(&(**mTextEditH).inPort);
    Rect frame;
    CalcLocalFrameRect(frame);
    if (mHasBox) DrawBox();
    Rect text = (**mTextEditH).viewRect;
    EraseRect(&text);
    TEUpdate(&text, mTextEditH);
}

void LTextFieldPane::DrawBox()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    StColorPenState savePen;
    PenNormal();
    FrameRect(&frame);
}

void LTextFieldPane::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    if (!IsTarget()) SwitchTarget(this);
    // The switch can be refused, for instance by AllowBeTarget; the click then does nothing.
    // Otherwise the same click goes on to place the caret.
    if (!IsTarget() || !mTextEditH) return;
    StGrafPortSaver savePort;
    FocusText();
    // TEClick returns when the mouse button is released, so the narrowed destination lasts for the
    // tracking and the wide one is back before further typing.
    AdjustTextWidth(true);
    TEClick(inMouseDown.whereLocal, (inMouseDown.macEvent.modifiers & shiftKey) != 0, mTextEditH);
    AdjustTextWidth(false);
    UnfocusText();
}

void LTextFieldPane::BeTarget()
{
    ActivateText();
    StartIdling();
}

void LTextFieldPane::DontBeTarget()
{
    StopIdling();
    // Cleared so that nothing held here carries over to the next time the field is the target.
    mPendingLead = 0;
    DeactivateText();
}

void LTextFieldPane::ActivateSelf()
{
    // Among several fields in a window, just the target gets its active look back.
    if (IsTarget()) ActivateText();
}

void LTextFieldPane::DeactivateSelf() { DeactivateText(); }
