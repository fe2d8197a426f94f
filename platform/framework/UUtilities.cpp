/*
 * Gathers static helpers that share little state. The key filters build on ClassifyEditKey and
 * then narrow its answer for their kind of field. Deactivate and Activate work as a pair through
 * sDeactivated: the first records the windows it turned off, the second empties that list and
 * brings back those that qualify. The window searches walk the window list from its head and stop
 * at the first match.
 */
#include "platform/framework/UUtilities.h"

#include <vector>

#include "platform/core/MacMemory.h"
#include "platform/core/Ticks.h"
#include "platform/framework/LWindow.h"
#include "platform/toolbox/Scrap.h"
#include "platform/toolbox/Windows.h"

// ---- keys

Boolean UKeyFilters::IsNavigationKey(UInt16 inCharCode)
{
    return inCharCode == kHomeCharCode || inCharCode == kEndCharCode || inCharCode == kPageUpCharCode ||
           inCharCode == kPageDownCharCode;
}

Boolean UKeyFilters::IsActionKey(UInt16 inCharCode)
{
    return inCharCode == kReturnCharCode || inCharCode == kEnterCharCode || inCharCode == kTabCharCode ||
           inCharCode == kEscapeCharCode || inCharCode == kHelpCharCode || inCharCode == kFunctionKeyCharCode;
}

EKeyStatus UKeyFilters::ClassifyEditKey(UInt16 inCharCode, EventModifiers inModifiers)
{
    // Tested first, so a command key combination goes up the commander chain even when the key is
    // a delete or an arrow.
    if (inModifiers & cmdKey) return keyStatus_PassUp;
    if (IsTEDeleteKey(inCharCode)) return keyStatus_TEDelete;
    if (IsTECursorKey(inCharCode)) return keyStatus_TECursor;
    if (IsExtraEditKey(inCharCode)) return keyStatus_ExtraEdit;
    // Must precede the printable test: a control code such as return (0x0D) lies below 0x20 and
    // would be refused instead of passed up.
    if (IsNavigationKey(inCharCode) || IsActionKey(inCharCode)) return keyStatus_PassUp;
    if (!IsPrintingChar(inCharCode)) return keyStatus_Reject;
    return keyStatus_Input;
}

EKeyStatus UKeyFilters::PrintingCharField(TEHandle, UInt16, UInt16& ioCharCode, EventModifiers inModifiers)
{
    return ClassifyEditKey(ioCharCode, inModifiers);
}

EKeyStatus UKeyFilters::PrintingCharAndCRField(TEHandle, UInt16, UInt16& ioCharCode, EventModifiers inModifiers)
{
    // Return counts as an action key in ClassifyEditKey and would be passed up, so it is accepted
    // beforehand. With the command key down it takes the usual way.
    if (ioCharCode == kReturnCharCode && !(inModifiers & cmdKey)) return keyStatus_Input;
    return ClassifyEditKey(ioCharCode, inModifiers);
}

EKeyStatus UKeyFilters::IntegerField(TEHandle, UInt16, UInt16& ioCharCode, EventModifiers inModifiers)
{
    const EKeyStatus status = ClassifyEditKey(ioCharCode, inModifiers);
    // Only characters are judged further; editing keys keep their status. So '7' is input, 'a' is
    // rejected and a backspace remains keyStatus_TEDelete.
    if (status != keyStatus_Input) return status;
    return ioCharCode >= '0' && ioCharCode <= '9' ? keyStatus_Input : keyStatus_Reject;
}

EKeyStatus UKeyFilters::NegativeIntegerField(TEHandle inMacTEH, UInt16 inKeyCode, UInt16& ioCharCode,
                                             EventModifiers inModifiers)
{
    // IntegerField would reject the minus sign, so it is let through before the call.
    if (ioCharCode == '-' && !(inModifiers & cmdKey)) return keyStatus_Input;
    return IntegerField(inMacTEH, inKeyCode, ioCharCode, inModifiers);
}

EKeyStatus UKeyFilters::AlphaNumericField(TEHandle, UInt16, UInt16& ioCharCode, EventModifiers inModifiers)
{
    const EKeyStatus status = ClassifyEditKey(ioCharCode, inModifiers);
    if (status != keyStatus_Input) return status;
    // These are plain ASCII ranges, so Shift-JIS bytes, which pass as printable, are rejected
    // here.
    const bool alnum = (ioCharCode >= '0' && ioCharCode <= '9') || (ioCharCode >= 'a' && ioCharCode <= 'z') ||
                       (ioCharCode >= 'A' && ioCharCode <= 'Z');
    return alnum ? keyStatus_Input : keyStatus_Reject;
}

// ---- environment

namespace {
// The bit env_HasQuickTime is independent of sQuickTime: UQuickTime's Initialize and Finalize do
// not change it.
UInt32 sFeatures = env_SupportsColor | env_HasAppearance | env_HasAppearance101 | env_HasAppearanceCompat |
                   env_HasAquaTheme | env_HasTSM | env_HasQuickTime | env_IsRunningOSX;
bool sQuickTime = false;
// Windows turned off by Deactivate and waiting for Activate. The pointers own nothing, and a
// window may be gone before its turn comes.
std::vector<LWindow*> sDeactivated;
}  // namespace

// True only when all the bits asked for are set: env_HasTSM | env_HasQuickTime needs both. A mask
// of 0 gives true.
Boolean UEnvironment::HasFeature(UInt32 inFeature) { return (sFeatures & inFeature) == inFeature; }

void UEnvironment::SetFeature(UInt32 inFeature, Boolean inHasFeature)
{
    if (inHasFeature) sFeatures |= inFeature;
    else sFeatures &= ~inFeature;
}

// ---- desktop and windows

void UDesktop::Deactivate()
{
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w)) {
        LWindow* window = LWindow::FetchWindowObject(w);
        // Windows without a framework object are passed over, and those already inactive are not
        // recorded, so Activate does not wake them.
        if (window && window->IsActive()) {
            window->Deactivate();
            sDeactivated.push_back(window);
        }
    }
}

void UDesktop::Activate()
{
    std::vector<LWindow*> windows;
    // The list is emptied before any window wakes, so a Deactivate called from within Activate
    // fills a new list and leaves this loop undisturbed.
    windows.swap(sDeactivated);
    for (LWindow* window : windows) {
        // Only windows that still exist and are still in front come back.
        bool alive = false;
        // Compares addresses only, because the recorded window may have been deleted; it is not
        // used until it has been found in the list.
        for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w))
            if (LWindow::FetchWindowObject(w) == window) alive = true;
        if (alive && window->GetMacWindow() == FrontNonFloatingWindow()) window->Activate();
    }
}

WindowPtr UDesktop::FetchTopRegular()
{
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w))
        if (IsWindowVisible(w) && !IsWindowModal(w)) return w;
    return nullptr;
}

WindowPtr UDesktop::FetchTopModal()
{
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w))
        if (IsWindowVisible(w) && IsWindowModal(w)) return w;
    return nullptr;
}

SInt16 UWindows::FindWindowIndex(WindowPtr inWindow)
{
    // The index advances in the loop header together with the window, so the head of the list is
    // 1. A null window matches nothing and gives 0.
    SInt16 index = 1;
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w), ++index)
        if (w == inWindow) return index;
    return 0;
}

Rect UWindows::GetWindowContentRect(WindowPtr inWindow)
{
    Rect r{};
    // A null window leaves the rectangle empty.
    if (inWindow) GetWindowBounds(inWindow, kWindowContentRgn, &r);
    return r;
}

Rect UWindows::GetWindowStructureRect(WindowPtr inWindow)
{
    Rect r{};
    if (inWindow) GetWindowBounds(inWindow, kWindowStructureRgn, &r);
    return r;
}

// ---- clipboard

void UScrap::ClearData() { ZeroScrap(); }

SInt32 UScrap::GetData(ResType inDataType, Handle ioData)
{
    SInt32 offset = 0;
    const SInt32 size = GetScrap(ioData, inDataType, &offset);
    // GetScrap reports a missing type as a negative error code, which becomes 0 here.
    return size > 0 ? size : 0;
}

Boolean UScrap::HasData(ResType inDataType)
{
    SInt32 offset = 0;
    // With a null handle GetScrap only tells the size. Data of length zero counts as absent.
    return GetScrap(nullptr, inDataType, &offset) > 0;
}

void UScrap::SetData(ResType inDataType, const void* inData, SInt32 inDataLength, Boolean inClear)
{
    // Clearing drops every type on the clipboard. To offer the same content in several types, pass
    // true for the first and false for the others.
    if (inClear) ZeroScrap();
    PutScrap(inDataLength, inDataType, inData);
}

// ---- QuickTime and the mouse

void UQuickTime::Initialize() { sQuickTime = true; }
void UQuickTime::Finalize() { sQuickTime = false; }
Boolean UQuickTime::IsInitialized() { return sQuickTime; }

void UEventMgr::GetMouseAndModifiers(EventRecord& outEvent)
{
    // Cleared first, so the fields not set below do not keep values from an earlier event.
    outEvent = EventRecord{};
    outEvent.what = nullEvent;
    outEvent.when = TickCount();
    GetGlobalMouse(&outEvent.where);
    outEvent.modifiers = GetCurrentKeyModifiers();
}
