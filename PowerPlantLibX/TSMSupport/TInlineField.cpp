/*
 * Gives two kinds of edit field the same inline-input behaviour: composed text is confirmed before
 * the text is replaced, a click makes the field the target first, and a disabled field is drawn
 * lighter. Enabling and disabling redraw at once through Draw, which brings the new state to
 * DrawSelf.
 */
#include "PowerPlantLibX/TSMSupport/TInlineField.h"

#include "platform/framework/StSavers.h"
#include "platform/framework/UUtilities.h"
#include "platform/qd/QuickDraw.h"

template <class Base>
RGBColor TInlineField<Base>::Lighter(const RGBColor& inColor)
{
    // Averages each component with full white: 0 becomes 32767 and 65535 stays. The sum can reach
    // 131070, so it needs 32 bits.
    auto half = [](UInt16 c) { return static_cast<UInt16>((static_cast<UInt32>(c) + 0xFFFFu) / 2); };
    return RGBColor{half(inColor.red), half(inColor.green), half(inColor.blue)};
}

template <class Base>
void TInlineField<Base>::SetDescriptor(ConstStringPtr inDescriptor)
{
    // Confirmed first, so that composed text is not left pending over the replaced contents.
    this->FixTSMDoc();
    Base::SetDescriptor(inDescriptor);
    SetSelection(0, 0);
    this->PostAction(nullptr);
}

template <class Base>
void TInlineField<Base>::SetSelection(SInt16 inStart, SInt16 inEnd)
{
    if (!this->mTextEditH) return;
    StGrafPortSaver savePort;
    this->FocusText();
    TESetSelect(inStart, inEnd, this->mTextEditH);
    this->UnfocusText();
    LCommander::SetUpdateCommandStatus(true);
}

template <class Base>
Boolean TInlineField<Base>::FocusDraw(LPane* inSubPane)
{
    const Boolean focused = Base::FocusDraw(inSubPane);
    if (focused) {
        // EraseRect and DrawBox use the back colour, so it is set whenever focusing succeeds.
        const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
        RGBBackColor(&white);
    }
    return focused;
}

template <class Base>
void TInlineField<Base>::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    if (!this->IsTarget()) {
        SetSelection(0, 0);
        LCommander::SwitchTarget(this);
    }
    // Asked again because the switch may not have made this field the target; the click is then
    // ignored.
    if (this->IsTarget()) Base::ClickSelf(inMouseDown);
}

template <class Base>
void TInlineField<Base>::DrawSelf()
{
    Rect frame;
    this->CalcLocalFrameRect(frame);
    // Two pixels spare both the box line and the line inside it that DrawBox wipes.
    if (this->HasBox()) InsetRect(&frame, 2, 2);
    StColorPenState saveColors;
    EraseRect(&frame);
    if (!this->IsEnabled()) {
        RGBColor fore;
        GetForeColor(&fore);
        if (UEnvironment::HasFeature(env_SupportsColor)) {
            const RGBColor light = Lighter(fore);
            RGBForeColor(&light);
        } else {
            Pattern gray;
            PenPat(GetQDGlobalsGray(&gray));
        }
    }
    Base::DrawSelf();
}

template <class Base>
void TInlineField<Base>::DrawBox()
{
    Rect frame;
    this->CalcLocalFrameRect(frame);
    StColorPenState saveColors;
    PenNormal();
    // Wipes an earlier box line (a box drawn while enabled) inside the frame.
    Rect inner = frame;
    InsetRect(&inner, 1, 1);
    RGBColor back;
    GetBackColor(&back);
    RGBForeColor(&back);
    FrameRect(&inner);
    RGBColor black{0, 0, 0};
    if (this->IsEnabled()) {
        RGBForeColor(&black);
    } else {
        const RGBColor light = Lighter(black);
        RGBForeColor(&light);
    }
    FrameRect(&frame);
}

template <class Base>
void TInlineField<Base>::EnableSelf()
{
    if (this->FocusExposed()) this->Draw(nullptr);
}

template <class Base>
void TInlineField<Base>::DisableSelf()
{
    // The target moves away before the redraw, so a disabled field receives no more keys.
    if (this->IsOnDuty() && this->GetSuperCommander()) LCommander::SwitchTarget(this->GetSuperCommander());
    if (this->FocusExposed()) this->Draw(nullptr);
}

// The member bodies are in this source file, so each base in use must be instantiated here.
template class TInlineField<LEditField>;
template class TInlineField<LEditText>;
