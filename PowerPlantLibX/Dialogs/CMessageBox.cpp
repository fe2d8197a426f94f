/*
 * Builds and runs a modal message box from a dialog view, choosing its layout and buttons from one
 * flags word. The low four bits select the button kind and the next four the icon. The constructor
 * sets the title, fits the window to the text and then arranges the buttons, in that order because
 * centring needs the final window width. The free functions gather text from string lists or error
 * codes and end in MessageBox, which runs the dialog and returns its result.
 */
#include "PowerPlantLibX/Dialogs/CMessageBox.h"

#include <algorithm>
#include <string_view>
#include <memory>

#include "PowerPlantLibX/Dialogs/CMessageTextLayout.h"
#include "PowerPlantLibX/Panes/TPane.h"
#include "platform/core/Gestalt.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LButton.h"
#include "platform/framework/LCaption.h"
#include "platform/framework/LControlPane.h"
#include "platform/framework/LDialogBox.h"
#include "platform/framework/LException.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"

namespace {

constexpr PaneIDT kOK = 'OK  ';
constexpr PaneIDT kCancel = 'Cncl';
constexpr PaneIDT kMessage = 'Msg ';
constexpr PaneIDT kIcon = 'Icon';
constexpr PaneIDT kThird = 'YNCn';
constexpr PaneIDT kYes = 'CYes';
constexpr PaneIDT kNo = 'CNo ';
constexpr PaneIDT kSave = 'Save';
constexpr PaneIDT kDontSave = 'DtSv';
constexpr SInt16 kLineWidth = 500;

bool RunningOnMacOSX()
{
    SInt32 version = 0;
    // The system version is binary-coded decimal, so 0x1000 is 10.0. A failed query counts as an
    // older system.
    return Gestalt(gestaltSystemVersion, &version) == noErr && version >= 0x1000;
}

}  // namespace

ResIDT CMessageBox::IconFor(UInt16 inFlags)
{
    // The button kind is masked off first; icon bits that match neither case give 2.
    switch (inFlags & 0xF0) {
    case kMBIconStop: return 0;
    case kMBIconNote: return 1;
    default: return 2;
    }
}

CMessageBox::CMessageBox(ConstStr255Param inText, ConstStr255Param inTitle, UInt16 inFlags, ResIDT inViewID,
                         LCommander* inCommander)
    : CTSMModalDialog(inViewID, inCommander)
{
    TPane<LControl> ok(mDialog, kOK, true);
    TPane<LControl> cancel(mDialog, kCancel, true);
    TPane<LPane> message(mDialog, kMessage, false);
    TPane<LCicnButton> icon(mDialog, kIcon, false);

    // Only a null title falls back to the string list; an empty one is used as given.
    if (inTitle) {
        mDialog->SetDescriptor(inTitle);
    } else {
        Str255 title;
        GetIndString(title, kMessageBoxTitleStrings, 1);
        mDialog->SetDescriptor(title);
    }

    // Without text, the message pane keeps the content and size the view gave it.
    if (inText && message.Assigned()) FitText(inText);
    ApplyKind(static_cast<UInt16>(inFlags & 0x0F));
    if (icon.Assigned()) icon->SetCicns(IconFor(inFlags), IconFor(inFlags));
}

void CMessageBox::FitText(ConstStr255Param inText)
{
    TPane<LControl> ok(mDialog, kOK, true);
    TPane<LControl> cancel(mDialog, kCancel, true);
    TPane<LPane> message(mDialog, kMessage, true);

    SInt16 width = 0, height = 0;
    CalcTextSize(inText, width, height);
    SDimension16 frame;
    message->GetFrameSize(frame);
    SInt16 dw = static_cast<SInt16>(width - frame.width);
    SInt16 dh = static_cast<SInt16>(height - frame.height);
    // Growth is rounded up to an even number so that two halves add up to it: text 301 wide in a
    // frame of 280 gives 21, then 22, and each side moves by 11. A negative difference means the
    // pane is already large enough and is ignored below.
    if (dw > 0) dw = static_cast<SInt16>((dw + 1) & ~1);
    if (dh > 0) dh = static_cast<SInt16>((dh + 1) & ~1);
    if (dw > 0 || dh > 0) {
        // The window only ever grows, evenly on both sides.
        Rect bounds;
        mDialog->GetGlobalBounds(bounds);
        if (dw > 0) {
            bounds.left = static_cast<SInt16>(bounds.left - dw / 2);
            bounds.right = static_cast<SInt16>(bounds.right + dw / 2);
        }
        if (dh > 0) {
            bounds.top = static_cast<SInt16>(bounds.top - dh / 2);
            bounds.bottom = static_cast<SInt16>(bounds.bottom + dh / 2);
        }
        mDialog->DoSetBounds(bounds);
        SBooleanRect binding;
        // The binding of ok decides for both buttons, so a view should bind the two alike.
        // Sideways they move by half the growth, which keeps their place relative to the middle;
        // downwards they move by all of it, to stay below the taller text.
        ok->GetFrameBinding(binding);
        if (!binding.right && dw > 0) {
            ok->MoveBy(dw / 2, 0, false);
            cancel->MoveBy(dw / 2, 0, false);
        }
        if (!binding.bottom && dh > 0) {
            ok->MoveBy(0, dh, false);
            cancel->MoveBy(0, dh, false);
        }
    }
    message->SetDescriptor(inText);
}

void CMessageBox::CalcTextSize(ConstStr255Param inText, SInt16& outWidth, SInt16& outHeight)
{
    // Measuring changes the port's text settings, which this object puts back on return. The
    // pane's own traits must be set before GetFontInfo, which reports on the port's current font.
    StTextState savedText;
    TPane<LPane> message(mDialog, kMessage, false);
    if (auto* pane = dynamic_cast<LControlPane*>(message.Get())) UTextTraits::SetPortTextTraits(pane->GetTextTraitsID());
    else if (auto* caption = dynamic_cast<LCaption*>(message.Get())) UTextTraits::SetPortTextTraits(caption->GetTextTraitsID());
    else Throw_(err_NilPointer);

    FontInfo info{};
    GetFontInfo(&info);
    // With ascent 12, descent 3 and leading 1 a line is 16 high, so three lines need 48.
    const SInt16 lineHeight = static_cast<SInt16>(info.ascent + info.descent + info.leading);
    const SInt16 extra = RunningOnMacOSX() ? 12 : 2;
    SInt16 lines = 0;
    MeasureMessageLines(inText, kLineWidth, extra, outWidth, lines);
    outHeight = static_cast<SInt16>(lines * lineHeight);
}

void CMessageBox::ApplyKind(UInt16 inKind)
{
    TPane<LControl> ok(mDialog, kOK, true);
    TPane<LControl> cancel(mDialog, kCancel, true);
    auto* dialogBox = dynamic_cast<LDialogBox*>(mDialog);
    // Button wording comes from other panes of the same view, so the texts stay in the resource
    // and not in the code.
    const auto title = [this](PaneIDT inFrom, LPane* inTo) {
        Str255 text;
        mDialog->GetDescriptorForPaneID(inFrom, text);
        inTo->SetDescriptor(text);
    };
    const auto centreOK = [&] {
        SBooleanRect binding;
        ok->GetFrameBinding(binding);
        // A button bound to the right edge keeps its place. Otherwise a button 80 wide in a window
        // of 400 goes to 160.
        if (binding.right) return;
        SDimension16 window, button;
        mDialog->GetFrameSize(window);
        ok->GetFrameSize(button);
        Rect frame;
        ok->CalcLocalFrameRect(frame);
        ok->PlaceInSuperFrameAt((window.width - button.width) / 2, frame.top, false);
    };
    switch (inKind) {
    case kMBKindOK:
        cancel->Hide();
        centreOK();
        break;
    case kMBKindOKCancel:
        if (dialogBox) dialogBox->SetCancelButton(kCancel);
        break;
    case kMBKindYes:
        cancel->Hide();
        centreOK();
        title(kYes, ok);
        title(kNo, cancel);
        break;
    case kMBKindYesNo:
        // The No button keeps the value message from the view here, while the next kind changes it
        // to msg_MBNo to tell No from Cancel.
        title(kYes, ok);
        title(kNo, cancel);
        if (dialogBox) dialogBox->SetCancelButton(kCancel);
        break;
    case kMBKindYesNoCancel: {
        TPane<LPane> third(mDialog, kThird, true);
        title(kYes, ok);
        title(kNo, cancel);
        // The cancel pane now stands for No, and the third pane is shown with the title and
        // message it has in the view.
        cancel->SetValueMessage(msg_MBNo);
        third->Show();
        break;
    }
    case kMBKindSaveDontSaveCancel: {
        TPane<LControl> third(mDialog, kThird, true);
        // Here the roles are the other way round: the third pane becomes Don't Save, and the
        // cancel pane keeps its title and message.
        title(kSave, ok);
        title(kDontSave, third);
        third->SetValueMessage(msg_MBNo);
        third->Show();
        break;
    }
    case kMBKindDontSaveCancel: {
        // Where nothing can be saved, staying is what a stray Return or Escape does.
        Str255 cancelText;
        // The cancel title must be read before the cancel pane is renamed further down. The two
        // panes then swap roles, so the cancel button registered with the dialog is the OK pane.
        cancel->GetDescriptor(cancelText);
        ok->SetDescriptor(cancelText);
        ok->SetValueMessage(msg_Cancel);
        title(kDontSave, cancel);
        cancel->SetValueMessage(msg_MBNo);
        if (dialogBox) dialogBox->SetCancelButton(kOK);
        break;
    }
    default:
        break;
    }
}

bool CMessageBox::ProcessMessage(SInt32 inMessage)
{
    // msg_MBNo counts as an answer too, since ApplyKind gives it to the No or Don't Save button in
    // three of the kinds.
    return inMessage == msg_OK || inMessage == msg_Cancel || inMessage == msg_MBNo;
}

CMessageBox* CMessageBoxRegistrar::CreateMessageBox(ConstStr255Param inText, ConstStr255Param inTitle, UInt16 inFlags,
                                                    ResIDT inViewID, LCommander* inCommander)
{
    // The caller owns the new box; MessageBox holds it in a unique_ptr, so it is destroyed even if
    // the dialog throws.
    return new CMessageBox(inText, inTitle, inFlags, inViewID, inCommander);
}

SInt32 MessageBox(ConstStr255Param inText, ConstStr255Param inTitle, UInt16 inFlags, ResIDT inViewID,
                  LCommander* inCommander)
{
    // A view ID of 0 and a null commander ask for the defaults, so the wrappers can pass both on
    // unchanged.
    if (inViewID == 0) inViewID = kMessageBoxViewID;
    if (inCommander == nullptr) inCommander = LCommander::GetTopCommander();
    std::unique_ptr<CMessageBox> box(
        CMessageBoxRegistrar::CreateMessageBox(inText, inTitle, inFlags, inViewID, inCommander));
    return box->DoDialog();
}

SInt32 MessageBoxRes(ResIDT inStringListID, SInt16 inIndex, ConstStr255Param inTitle, UInt16 inFlags, ResIDT inViewID,
                     LCommander* inCommander)
{
    Str255 text;
    GetIndString(text, inStringListID, inIndex);
    return MessageBox(text, inTitle, inFlags, inViewID, inCommander);
}

void MakeErrorMessageText(SInt32 inErr, ConstStr255Param inText, Str255 outText)
{
    // Codes without a case use the general text, item 1. A missing file, -43, picks item 5.
    SInt16 item = 1;
    switch (inErr) {
    case -33: item = 2; break;
    case -34: item = 3; break;
    case -35: item = 4; break;
    case -43: item = 5; break;
    case -44: item = 6; break;
    case -45: item = 7; break;
    case -46: item = 8; break;
    case -49: item = 9; break;
    case -108: item = 10; break;
    case -47: item = 11; break;
    case -120: item = 12; break;
    default: break;
    }
    // This overwrites outText before inText is read, so the two must not share a buffer.
    GetIndString(outText, kErrorMessageStrings, item);
    constexpr std::string_view cr = "\r";
    if (inText) {
        pstr::Append(outText, cr);
        pstr::Append(outText, inText);
    }
    // The value 0x7FFF leaves out the code line. Otherwise -43 with a text gives three parts split
    // by returns: the message, the text and -43.
    if (inErr != 0x7FFF) {
        Str255 code;
        ErrorCodeText(inErr, code);
        pstr::Append(outText, cr);
        pstr::Append(outText, code);
    }
}

void ErrorCodeText(SInt32 inErr, Str255 outText)
{
    // The unsigned cast keeps sign bits out of the shift. A code is shown as characters only if
    // all four bytes are printable ASCII: 0x61737274 becomes asrt, while -43 starts with byte 0xFF
    // and is written as a number.
    const auto byte = [inErr](int shift) { return static_cast<UInt8>(static_cast<UInt32>(inErr) >> shift); };
    bool fourChars = true;
    for (int shift : {24, 16, 8, 0}) fourChars = fourChars && byte(shift) >= 0x20 && byte(shift) < 0x7F;
    if (!fourChars) {
        NumToString(inErr, outText);
        return;
    }
    const char code[] = {static_cast<char>(byte(24)), static_cast<char>(byte(16)), static_cast<char>(byte(8)),
                         static_cast<char>(byte(0))};
    // The length is passed explicitly because the array has no terminating zero.
    pstr::Assign(outText, std::string_view(code, 4));
}

SInt32 ErrorMessageBox(SInt32 inErr, ConstStr255Param inText, ConstStr255Param inTitle, UInt16 inFlags,
                       ResIDT inViewID, LCommander* inCommander)
{
    Str255 text;
    MakeErrorMessageText(inErr, inText, text);
    return MessageBox(text, inTitle, inFlags, inViewID, inCommander);
}
