#pragma once
// Small services of the framework: key classification, environment features, the desktop's
// windows, the clipboard, QuickTime's start and end, and the mouse.

#include "platform/framework/FrameworkTypes.h"
#include "platform/qd/QDTypes.h"
#include "platform/toolbox/Events.h"

struct WindowRecord;
using WindowPtr = WindowRecord*;
struct TERec;
using TEHandle = TERec**;

// What a text field does with a key.
enum EKeyStatus {
    keyStatus_Input,      // insert the character
    keyStatus_TEDelete,   // backspace
    keyStatus_TECursor,   // an arrow key moves the insertion point
    keyStatus_ExtraEdit,  // forward delete and clear
    keyStatus_Ignore,     // swallow the key
    keyStatus_Reject,     // refuse it with a beep
    keyStatus_PassUp,     // not the field's: up the commander chain
};

using TEKeyFilterFunc = EKeyStatus (*)(TEHandle inMacTEH, UInt16 inKeyCode, UInt16& ioCharCode,
                                       EventModifiers inModifiers);

class UKeyFilters {
public:
    static EKeyStatus PrintingCharField(TEHandle inMacTEH, UInt16 inKeyCode, UInt16& ioCharCode,
                                        EventModifiers inModifiers);
    static EKeyStatus PrintingCharAndCRField(TEHandle inMacTEH, UInt16 inKeyCode, UInt16& ioCharCode,
                                             EventModifiers inModifiers);
    static EKeyStatus IntegerField(TEHandle inMacTEH, UInt16 inKeyCode, UInt16& ioCharCode,
                                   EventModifiers inModifiers);
    static EKeyStatus NegativeIntegerField(TEHandle inMacTEH, UInt16 inKeyCode, UInt16& ioCharCode,
                                           EventModifiers inModifiers);
    static EKeyStatus AlphaNumericField(TEHandle inMacTEH, UInt16 inKeyCode, UInt16& ioCharCode,
                                        EventModifiers inModifiers);
    // The status of the keys every field treats alike (editing and navigation), or
    // keyStatus_Input when the key is a character to judge.
    static EKeyStatus ClassifyEditKey(UInt16 inCharCode, EventModifiers inModifiers);

    static Boolean IsTEDeleteKey(UInt16 inCharCode) { return inCharCode == kBackspaceCharCode; }
    static Boolean IsTECursorKey(UInt16 inCharCode)
    {
        return inCharCode >= kLeftArrowCharCode && inCharCode <= kDownArrowCharCode;
    }
    static Boolean IsExtraEditKey(UInt16 inCharCode) { return inCharCode == kDeleteCharCode; }
    static Boolean IsNavigationKey(UInt16 inCharCode);
    static Boolean IsActionKey(UInt16 inCharCode);
    // Printable: a character of 0x20 and up other than delete, including Shift-JIS bytes.
    static Boolean IsPrintingChar(UInt16 inCharCode) { return inCharCode >= 0x20 && inCharCode != kDeleteCharCode; }
};

enum EEnvironmentFeature : UInt32 {
    env_SupportsColor = 1u << 0,
    env_HasAppearance = 1u << 1,
    env_HasAppearance101 = 1u << 2,
    env_HasAppearanceCompat = 1u << 3,
    env_HasAquaTheme = 1u << 4,
    env_HasTSM = 1u << 5,
    env_HasQuickTime = 1u << 6,
    env_IsRunningOSX = 1u << 7,
};

class UEnvironment {
public:
    static Boolean HasFeature(UInt32 inFeature);
    static void SetFeature(UInt32 inFeature, Boolean inHasFeature);
};

class UDesktop {
public:
    // Deactivates the front window (before a dialog of the system); Activate brings it back.
    static void Deactivate();
    static void Activate();
    static WindowPtr FetchTopRegular();
    static WindowPtr FetchTopModal();
};

class StDesktopDeactivator {
public:
    StDesktopDeactivator() { UDesktop::Deactivate(); }
    StDesktopDeactivator(const StDesktopDeactivator&) = delete;
    StDesktopDeactivator& operator=(const StDesktopDeactivator&) = delete;
    ~StDesktopDeactivator() { UDesktop::Activate(); }
};

class UWindows {
public:
    // The 1-based place of a window in the window list (front first); 0 when it is not there.
    static SInt16 FindWindowIndex(WindowPtr inWindow);
    static Rect GetWindowContentRect(WindowPtr inWindow);
    static Rect GetWindowStructureRect(WindowPtr inWindow);
};

class UScrap {
public:
    static void ClearData();
    // The size of the data of the type on the clipboard (0 when none); copies it into ioData
    // (resized) when given.
    static SInt32 GetData(ResType inDataType, Handle ioData);
    static Boolean HasData(ResType inDataType);
    static void SetData(ResType inDataType, const void* inData, SInt32 inDataLength, Boolean inClear = true);
};

class UQuickTime {
public:
    static void Initialize();
    static void Finalize();
    static Boolean IsInitialized();
};

class UEventMgr {
public:
    // A null event with the mouse's global position, the modifiers and the time.
    static void GetMouseAndModifiers(EventRecord& outEvent);
    static Boolean Button() { return ::Button(); }
};
