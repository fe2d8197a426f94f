/*
 * Runs an editable text on a TextEdit record for a pane: focus, keys, edit commands and undo.
 * KeyStatus classifies a key and HandleTextKey acts on it; ObeyTextCommand does the same for menu
 * commands. An edit focuses the text, makes sure a typing action exists, changes the record, then
 * scrolls to the selection and calls UserChangedText. Two-byte characters arrive as two keys, so
 * mPendingLead and mSkipTrail carry state from one key to the next. The typing action belongs to
 * the undo machinery, and mTypingAction only refers to it.
 */
#include "platform/framework/LTETextOwner.h"

#include <algorithm>
#include <string>

#include "platform/core/MacMemory.h"
#include "platform/core/SysBeep.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LPane.h"
#include "platform/framework/LTETypingAction.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextTraits.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/text/CP932.h"

namespace {

// Whole characters of bytes, at most room bytes.
std::string WholeChars(const char* bytes, SInt32 length, SInt32 room)
{
    std::string out;
    if (!bytes || length <= 0 || room <= 0) return out;
    std::string_view v(bytes, static_cast<size_t>(length));
    size_t i = 0;
    while (i < v.size()) {
        const size_t n = cp932::CharLength(v, i);
        // A lead byte without its partner ends the text, so half a character is never kept.
        if (n == 1 && cp932::IsLeadByte(static_cast<UInt8>(v[i]))) break;
        // Stops before a character that would not fit: with room 3, two double-byte characters
        // yield 2 bytes, not 3.
        if (static_cast<SInt32>(i + n) > room) break;
        i += n;
    }
    return std::string(v.substr(0, i));
}

}  // namespace

LTETextOwner::LTETextOwner(LPane* inPane, LCommander* inCommander, Boolean inViewAction)
    : mTextPane(inPane), mTextCommander(inCommander), mViewAction(inViewAction)
{
}

LTETextOwner::~LTETextOwner()
{
    if (mTypingAction) {
        // The undo machinery can keep the action after this object is gone, so it must let go of
        // the text before the record is disposed.
        mTypingAction->DetachText();
        mTypingAction = nullptr;
    }
    if (mTextEditH) TEDispose(mTextEditH);
}

// Points the record at the pane's current port and returns whether any of the pane can be seen.
// Each call needs an UnfocusText after it, and pairs must not nest: a second call resets mHidPen
// and would lose track of an earlier HidePen.
Boolean LTETextOwner::FocusText()
{
    mHidPen = false;
    if (!mTextEditH) return false;
    Rect revealed;
    const Boolean focused = mTextPane->FocusDraw();
    const Boolean exposed = focused && mTextPane->IsVisible() && mTextPane->CalcRevealedFrame(revealed);
    if (focused) {
        GetPort(&(**mTextEditH).inPort);
    } else {
        (**mTextEditH).inPort = nullptr;
    }
    if (!exposed) {
        // Keeps TextEdit from drawing where the pane cannot be seen.
        HidePen();
        mHidPen = true;
    }
    return exposed;
}

void LTETextOwner::UnfocusText()
{
    // HidePen and ShowPen are counted by QuickDraw, so the pen is shown again only if FocusText
    // hid it.
    if (mHidPen) ShowPen();
    mHidPen = false;
}

void LTETextOwner::ActivateText()
{
    // Activation can come while another port is current, and the saver puts that port back after
    // the text is focused.
    StGrafPortSaver savePort;
    FocusText();
    TEActivate(mTextEditH);
    UnfocusText();
}

void LTETextOwner::DeactivateText()
{
    StGrafPortSaver savePort;
    FocusText();
    TEDeactivate(mTextEditH);
    UnfocusText();
}

namespace {
// Pairs focus with unfocus for a scope, so that an early return or an exception still restores the
// pen. The methods arrive as member pointers formed inside LTETextOwner's own members.
class StFocusText {
public:
    explicit StFocusText(LTETextOwner& inOwner, Boolean (LTETextOwner::*inFocus)(), void (LTETextOwner::*inUnfocus)())
        : mOwner(inOwner), mUnfocus(inUnfocus)
    {
        (mOwner.*inFocus)();
    }
    ~StFocusText() { (mOwner.*mUnfocus)(); }
    StFocusText(const StFocusText&) = delete;
    StFocusText& operator=(const StFocusText&) = delete;

private:
    LTETextOwner& mOwner;
    void (LTETextOwner::*mUnfocus)();
};
}  // namespace

#define FOCUS_TEXT StFocusText focus_(*this, &LTETextOwner::FocusText, &LTETextOwner::UnfocusText)

Boolean LTETextOwner::TooManyCharacters(SInt32 inCharsToAdd)
{
    if (!mTextEditH) return true;
    const TERec& r = **mTextEditH;
    // The new text replaces the selection, so selected bytes do not count: with length 10, 4
    // selected and 2 to add, 8 is compared with the limit. All counts are bytes.
    return r.teLength - (r.selEnd - r.selStart) + inCharsToAdd > mMaxChars;
}

StringPtr LTETextOwner::GetTextDescriptor(Str255 outDescriptor) const
{
    outDescriptor[0] = 0;
    if (!mTextEditH) return outDescriptor;
    const TERec& r = **mTextEditH;
    // A Str255 holds 255 bytes of text, and the cut falls between whole characters.
    const std::string text = WholeChars(*r.hText, r.teLength, 255);
    outDescriptor[0] = static_cast<UInt8>(text.size());
    std::copy(text.begin(), text.end(), outDescriptor + 1);
    return outDescriptor;
}

// Returns the action that collects the current run of typing, making one when there is none or
// when inNewRun asks for a separate undo step. The result can be null, which is why callers go
// through TellAction.
LTETypingAction* LTETextOwner::EnsureTypingAction(Boolean inNewRun)
{
    if (mTypingAction && !inNewRun) return mTypingAction;
    LTETypingAction* action = nullptr;
    try {
        action = NewTypingAction();
    } catch (...) {
        // Without memory for an action the edit goes on; only its undo is lost.
        mTextCommander->PostAction(nullptr);
        return nullptr;
    }
    // The slot is set before posting because posting may delete the action; returning
    // mTypingAction rather than the local pointer avoids handing out a deleted object.
    action->SetOwnerSlot(&mTypingAction);
    mTypingAction = action;
    // The undo machinery owns it from here; without an undoer it is deleted at once.
    mTextCommander->PostAction(action);
    return mTypingAction;
}

LTETypingAction* LTETextOwner::NewTypingAction()
{
    if (mViewAction) return new LTEViewTypingAction(mTextEditH, mTextCommander, mTextPane);
    return new LTETypingAction(mTextEditH, mTextCommander, mTextPane);
}

// Tells the current action about an edit, if there is one. Callers do this before changing the
// record, while the old selection and text are still in place.
template <class F>
void LTETextOwner::TellAction(F f)
{
    if (!mTypingAction) return;
    try {
        f(mTypingAction);
    } catch (...) {
        mTextCommander->PostAction(nullptr);  // the undo is lost; the edit goes on
    }
}

RGBColor LTETextOwner::ApplyTextTraits(ResIDT inTextTraitsID)
{
    TextTraitsRecord traits;
    UTextTraits::LoadTextTraits(inTextTraitsID, traits);
    // Without a record the traits still load, so the caller gets the colour.
    if (!mTextEditH) return traits.color;
    TextStyle st;
    st.tsFont = traits.fontNumber;
    // A font name, when present, takes precedence over the stored number.
    if (traits.fontName[0] != 0) GetFNum(traits.fontName, &st.tsFont);
    st.tsSize = traits.size > 0 ? traits.size : 12;
    st.tsFace = static_cast<Style>(traits.style);
    st.tsColor = traits.color;
    // TESetStyle works on the selection, so the selection is stretched over the whole text for the
    // call and then put back.
    const SInt16 s = (**mTextEditH).selStart, e = (**mTextEditH).selEnd;
    (**mTextEditH).selStart = 0;
    (**mTextEditH).selEnd = (**mTextEditH).teLength;
    TESetStyle(doFont | doSize | doFace | doColor, &st, false, mTextEditH);
    // Empty text has no characters to carry the style, so it is stored as the first run for later
    // typing to pick up.
    if ((**mTextEditH).styled && (**mTextEditH).teLength == 0) (**mTextEditH).runs.assign(1, TEStyleRun{0, st});
    (**mTextEditH).selStart = s;
    (**mTextEditH).selEnd = e;
    (**mTextEditH).txMode = traits.mode;
    TESetAlignment(traits.justification, mTextEditH);
    // Line breaks are recalculated last, once font, size and alignment are all in place.
    TECalText(mTextEditH);
    return traits.color;
}

void LTETextOwner::ShowSelection() { TESelView(mTextEditH); }

EKeyStatus LTETextOwner::KeyStatus(const EventRecord& inKeyEvent) const
{
    UInt16 ch = static_cast<UInt16>(inKeyEvent.message & charCodeMask);
    // The event message holds the character code in its low byte and the key code in the byte
    // above.
    const UInt16 key = static_cast<UInt16>((inKeyEvent.message & keyCodeMask) >> 8);
    if (inKeyEvent.modifiers & cmdKey) return keyStatus_PassUp;
    // The second byte of a pair follows its first, whatever it looks like.
    if ((mPendingLead || mSkipTrail) && cp932::IsTrailByte(static_cast<UInt8>(ch))) return keyStatus_Input;
    if (mKeyFilter) return mKeyFilter(mTextEditH, key, ch, inKeyEvent.modifiers);
    return UKeyFilters::ClassifyEditKey(ch, inKeyEvent.modifiers);
}

// Acts on a key that KeyStatus has classified; true means the key was used up. For the pair 0x82
// 0xA0, the first byte is only remembered and the second inserts both, so the text never holds
// half a character between keys.
Boolean LTETextOwner::HandleTextKey(const EventRecord& inKeyEvent, EKeyStatus inStatus)
{
    if (!mTextEditH) return false;
    const auto ch = static_cast<UInt8>(inKeyEvent.message & charCodeMask);
    // Both flags last for one key. If the next key is not a trail byte, the remembered lead byte
    // is dropped.
    const UInt8 lead = mPendingLead;
    mPendingLead = 0;
    const Boolean skipTrail = mSkipTrail;
    mSkipTrail = false;
    // The lead byte was refused with a beep, so its trail byte is swallowed silently instead of
    // being typed as a character of its own.
    if (skipTrail && cp932::IsTrailByte(ch) && inStatus != keyStatus_PassUp) return true;
    switch (inStatus) {
    case keyStatus_Input: {
        // Room for both bytes was checked when the lead byte came in.
        if (lead && cp932::IsTrailByte(ch)) {
            FOCUS_TEXT;
            EnsureTypingAction();
            TellAction([](LTETypingAction* a) { a->InputBytes(2); });
            TEKey(static_cast<CharParameter>(lead), mTextEditH);
            TEKey(static_cast<CharParameter>(ch), mTextEditH);
            ShowSelection();
            UserChangedText();
            return true;
        }
        // A pair goes in whole or not at all.
        if (cp932::IsLeadByte(ch)) {
            if (TooManyCharacters(2)) {
                SysBeep(1);
                mSkipTrail = true;
            } else {
                mPendingLead = ch;
            }
            return true;
        }
        if (TooManyCharacters(1)) {
            SysBeep(1);
            return true;
        }
        FOCUS_TEXT;
        EnsureTypingAction();
        TellAction([](LTETypingAction* a) { a->InputCharacter(); });
        TEKey(static_cast<CharParameter>(ch), mTextEditH);
        ShowSelection();
        UserChangedText();
        return true;
    }
    case keyStatus_TEDelete: {
        // With selEnd at 0 there is neither a selection nor anything before the caret, so no
        // action is started.
        if ((**mTextEditH).selEnd == 0) return true;
        FOCUS_TEXT;
        EnsureTypingAction();
        TellAction([](LTETypingAction* a) { a->BackwardErase(); });
        TEKey(kBackspaceCharCode, mTextEditH);
        ShowSelection();
        UserChangedText();
        return true;
    }
    case keyStatus_TECursor: {
        FOCUS_TEXT;
        TEKey(static_cast<CharParameter>(ch), mTextEditH);
        ShowSelection();
        return true;
    }
    case keyStatus_ExtraEdit: {
        // Forward delete is the one extra edit key handled here; others return false.
        if (ch != kDeleteCharCode) return false;
        const TERec& r = **mTextEditH;
        // A caret at the end of the text has nothing after it to erase.
        if (r.selStart >= r.teLength && r.selStart == r.selEnd) return true;
        FOCUS_TEXT;
        EnsureTypingAction();
        TellAction([](LTETypingAction* a) { a->ForwardErase(); });
        TEKey(kDeleteCharCode, mTextEditH);
        ShowSelection();
        UserChangedText();
        return true;
    }
    case keyStatus_Ignore:
        return true;
    case keyStatus_Reject:
        SysBeep(1);
        return true;
    case keyStatus_PassUp:
        return false;
    }
    return false;
}

// Returns true when the command belongs to the text, even if it had nothing to do, and false to
// let others try it.
Boolean LTETextOwner::ObeyTextCommand(CommandT inCommand)
{
    if (!mTextEditH) return false;
    const TERec& r = **mTextEditH;
    const bool hasSelection = r.selStart != r.selEnd;
    switch (inCommand) {
    case cmd_Cut:
    case cmd_Copy:
        // Refusal covers Cut as well as Copy, since Cut also puts the text on the scrap.
        if (!CanCopyText()) {
            SysBeep(1);
            return true;
        }
        if (!hasSelection) return true;
        {
            FOCUS_TEXT;
            UScrap::ClearData();
            // TECopy fills TextEdit's private scrap and TEToScrap passes that on to the shared
            // one, which was cleared first so that no older data stays beside it.
            TECopy(mTextEditH);
            TEToScrap();
            if (inCommand == cmd_Cut) {
                EnsureTypingAction(true);  // its run starts with the selection as the replaced text
                TEDelete(mTextEditH);
                ShowSelection();
                UserChangedText();
            }
        }
        return true;
    case cmd_Paste: {
        Handle h = NewHandle(0);
        if (!h) return true;
        const SInt32 n = UScrap::GetData('TEXT', h);
        // The selection will be replaced and so counts as room: a limit of 20 with length 18 and 5
        // selected leaves 7 bytes.
        const SInt32 room = mMaxChars - (r.teLength - (r.selEnd - r.selStart));
        std::string bytes = WholeChars(*h, n, room);
        // Compared with what would be pasted without this field's limit, so a stray half character
        // at the end does not cause a beep by itself.
        const bool cut = WholeChars(*h, n, kTEMaxLength).size() > bytes.size();
        DisposeHandle(h);
        if (cut) SysBeep(1);
        // An empty paste still goes on when there is a selection, and then removes it.
        if (bytes.empty() && !hasSelection) return true;
        FOCUS_TEXT;
        EnsureTypingAction(true);
        const SInt32 count = static_cast<SInt32>(bytes.size());
        TellAction([count](LTETypingAction* a) { a->InputBytes(count); });
        const SInt32 start = (**mTextEditH).selStart;
        // Replaces the selection in one step and leaves the caret after the pasted bytes.
        textedit::ReplaceRange(mTextEditH, start, (**mTextEditH).selEnd, bytes.data(), count, start + count);
        ShowSelection();
        UserChangedText();
        return true;
    }
    case cmd_Clear:
        if (hasSelection) {
            FOCUS_TEXT;
            EnsureTypingAction(true);
            TEDelete(mTextEditH);
            ShowSelection();
            UserChangedText();
        }
        return true;
    case cmd_SelectAll: {
        FOCUS_TEXT;
        // The end is given as the largest possible length, which TextEdit limits to the actual
        // text.
        TESetSelect(0, kTEMaxLength, mTextEditH);
        return true;
    }
    // The text has already been changed by the undo, so only the view and the owner are brought up
    // to date and no new action is made.
    case cmd_TypingUndone: {
        FOCUS_TEXT;
        ShowSelection();
        UserChangedText();
        return true;
    }
    default:
        return false;
    }
}

// A true result means outEnabled was set; on false it is left untouched. Cut and Copy also need
// CanCopyText, while Clear needs only a selection because it puts nothing on the scrap.
Boolean LTETextOwner::FindTextCommandStatus(CommandT inCommand, Boolean& outEnabled)
{
    if (!mTextEditH) return false;
    const TERec& r = **mTextEditH;
    const bool hasSelection = r.selStart != r.selEnd;
    switch (inCommand) {
    case cmd_Cut:
    case cmd_Copy:
        outEnabled = hasSelection && CanCopyText();
        return true;
    case cmd_Clear:
        outEnabled = hasSelection;
        return true;
    case cmd_Paste:
        outEnabled = UScrap::HasData('TEXT');
        return true;
    case cmd_SelectAll:
        outEnabled = r.teLength > 0;
        return true;
    default:
        return false;
    }
}
