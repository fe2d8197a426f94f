#pragma once
// The Control Manager: push buttons, check boxes, radio buttons, scroll bars (tracked live),
// pop-up buttons, bevel buttons, sliders, edit-text frames, list headers with a sort arrow,
// placards, static text, group boxes, separators and colour swatches, drawn by the theme in
// active, inactive and pressed looks. Controls belong to a window and draw in its port, in
// its local coordinates.

#include "platform/qd/QDTypes.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Windows.h"

#include <vector>

struct OpaqueControlRef;
using ControlRef = OpaqueControlRef*;
using ControlHandle = OpaqueControlRef*;
using ControlPartCode = SInt16;
using ControlActionProcPtr = void (*)(ControlHandle theControl, ControlPartCode partCode);
using ControlActionUPP = ControlActionProcPtr;
inline ControlActionUPP NewControlActionUPP(ControlActionProcPtr p) { return p; }
inline void DisposeControlActionUPP(ControlActionUPP) {}
// TrackControl's action "use the control's own" (set with SetControlAction).
inline ControlActionUPP const kControlUseOwnAction = reinterpret_cast<ControlActionUPP>(-1);

enum : SInt16 {
    pushButProc = 0,
    checkBoxProc = 1,
    radioButProc = 2,
    scrollBarProc = 16,
    kControlBevelButtonSmallBevelProc = 32,
    kControlBevelButtonNormalBevelProc = 33,
    kControlBevelButtonLargeBevelProc = 34,
    kControlSliderProc = 48,
    kControlLittleArrowsProc = 96,
    kControlSeparatorLineProc = 144,
    kControlGroupBoxTextTitleProc = 160,
    kControlImageWellProc = 176,
    kControlPlacardProc = 224,
    kControlEditTextProc = 272,
    kControlStaticTextProc = 288,
    kControlWindowHeaderProc = 336,
    kControlPushButtonProc = 368,
    kControlCheckBoxProc = 369,
    kControlRadioButtonProc = 370,
    kControlScrollBarProc = 384,
    kControlScrollBarLiveProc = 386,
    kControlPopupButtonProc = 400,
    // Ours: the column header of a list, and a colour swatch.
    kControlListHeaderProc = 2000,
    kControlColorSwatchProc = 2001,
};

enum : ControlPartCode {
    kControlNoPart = 0,
    kControlLabelPart = 1,
    kControlMenuPart = 2,
    kControlButtonPart = 10,
    kControlCheckBoxPart = 11,
    kControlRadioButtonPart = 12,
    kControlUpButtonPart = 20,
    kControlDownButtonPart = 21,
    kControlPageUpPart = 22,
    kControlPageDownPart = 23,
    kControlIndicatorPart = 129,
    kControlDisabledPart = 254,
    kControlInactivePart = 255,
};

enum : SInt32 { kControlCheckBoxUncheckedValue = 0, kControlCheckBoxCheckedValue = 1, kControlCheckBoxMixedValue = 2 };

using ControlDataTag = FourCharCode;
enum : ControlDataTag {
    kControlPushButtonDefaultTag = 'dflt',   // Boolean
    kControlPopupButtonMenuHandleTag = 'mhan',  // MenuHandle
    kControlBevelButtonMenuHandleTag = 'mhnd',  // MenuHandle
    kControlFocusTag = 'focs',               // Boolean: draws the focus ring (edit text, buttons)
    kControlColorSwatchColorTag = 'colr',    // RGBColor
    kControlListHeaderSortUpTag = 'srtu',    // Boolean: the sort arrow points up
    kControlEditTextPasswordTag = 'pass',    // Boolean (the frame only; text is TextEdit's)
};
enum : SInt16 { kControlEntireControl = 0 };
enum : OSErr { errDataNotSupported = -30580, errInvalidPartCode = -30560, errControlIsNotEmbedder = -30590 };

ControlHandle NewControl(WindowPtr owningWindow, const Rect* boundsRect, ConstStr255Param controlTitle,
                         Boolean initiallyVisible, SInt16 initialValue, SInt16 minimumValue, SInt16 maximumValue,
                         SInt16 procID, RefCon controlReference);
// A control from its 'CNTL' resource: Rect bounds, SInt16 value, Boolean visible, filler,
// SInt16 maximum, SInt16 minimum, SInt16 procID, SInt32 refCon, Pascal-string title.
ControlHandle GetNewControl(SInt16 resourceID, WindowPtr owningWindow);
void DisposeControl(ControlHandle theControl);
void KillControls(WindowPtr theWindow);

void ShowControl(ControlHandle theControl);
void HideControl(ControlHandle theControl);
Boolean IsControlVisible(ControlHandle inControl);
void SetControlVisibility(ControlHandle inControl, Boolean inIsVisible, Boolean inDoDraw);
void DrawControls(WindowPtr theWindow);
void Draw1Control(ControlHandle theControl);
inline void DrawOneControl(ControlHandle c) { Draw1Control(c); }
void UpdateControls(WindowPtr theWindow, RgnHandle updateRegion);

// 0 active, 255 inactive, another part code: that part looks pressed.
void HiliteControl(ControlHandle theControl, ControlPartCode hiliteState);
OSErr ActivateControl(ControlHandle inControl);
OSErr DeactivateControl(ControlHandle inControl);
Boolean IsControlActive(ControlHandle inControl);
Boolean IsControlHilited(ControlHandle inControl);
OSStatus EnableControl(ControlHandle inControl);
OSStatus DisableControl(ControlHandle inControl);
Boolean IsControlEnabled(ControlHandle inControl);

void MoveControl(ControlHandle theControl, SInt16 h, SInt16 v);
void SizeControl(ControlHandle theControl, SInt16 w, SInt16 h);
Rect* GetControlBounds(ControlHandle control, Rect* bounds);
void SetControlBounds(ControlHandle control, const Rect* bounds);

void SetControlValue(ControlHandle theControl, SInt16 newValue);
SInt16 GetControlValue(ControlHandle theControl);
void SetControlMinimum(ControlHandle theControl, SInt16 newMinimum);
SInt16 GetControlMinimum(ControlHandle theControl);
void SetControlMaximum(ControlHandle theControl, SInt16 newMaximum);
SInt16 GetControlMaximum(ControlHandle theControl);
void SetControl32BitValue(ControlHandle theControl, SInt32 newValue);
SInt32 GetControl32BitValue(ControlHandle theControl);
void SetControl32BitMinimum(ControlHandle theControl, SInt32 newMinimum);
SInt32 GetControl32BitMinimum(ControlHandle theControl);
void SetControl32BitMaximum(ControlHandle theControl, SInt32 newMaximum);
SInt32 GetControl32BitMaximum(ControlHandle theControl);
void SetControlViewSize(ControlHandle theControl, SInt32 newViewSize);
SInt32 GetControlViewSize(ControlHandle theControl);

void SetControlTitle(ControlHandle theControl, ConstStr255Param title);
void GetControlTitle(ControlHandle theControl, Str255 title);
void SetControlReference(ControlHandle theControl, RefCon data);
RefCon GetControlReference(ControlHandle theControl);
WindowPtr GetControlOwner(ControlHandle control);
SInt16 GetControlVariant(ControlHandle theControl);
SInt16 GetControlProcID(ControlHandle theControl);
void SetControlAction(ControlHandle theControl, ControlActionUPP actionProc);
ControlActionUPP GetControlAction(ControlHandle theControl);

OSErr SetControlData(ControlHandle inControl, ControlPartCode inPart, ControlDataTag inTagName, Size inSize,
                     const void* inData);
OSErr GetControlData(ControlHandle inControl, ControlPartCode inPart, ControlDataTag inTagName, Size inBufferSize,
                     void* inBuffer, Size* outActualSize);
// The menu of a pop-up or bevel button (not owned).
MenuHandle GetControlPopupMenuHandle(ControlHandle control);
void SetControlPopupMenuHandle(ControlHandle control, MenuHandle menu);

// Hit testing and tracking, in the window's local coordinates.
ControlPartCode FindControl(Point testPoint, WindowPtr theWindow, ControlHandle* theControl);
ControlPartCode TestControl(ControlHandle theControl, Point testPoint);
// Tracks the mouse until it is released; answers the part it was released in, or 0. Scroll bar
// arrows and pages repeat the action while held; thumbs of scroll bars and sliders follow the
// mouse live, changing the value and calling the action with kControlIndicatorPart.
ControlPartCode TrackControl(ControlHandle theControl, Point startPoint, ControlActionUPP actionProc);
ControlPartCode HandleControlClick(ControlHandle inControl, Point inWhere, EventModifiers inModifiers,
                                   ControlActionUPP inAction);

namespace controls {
// The window's controls in drawing order.
std::vector<ControlHandle> ControlsOf(WindowPtr window);
// Called by the Window Manager when a window goes away.
void ForgetWindow(WindowPtr window);
}  // namespace controls
