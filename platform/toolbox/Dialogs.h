#pragma once
// The Dialog Manager: dialogs and alerts from 'DLOG', 'ALRT' and 'DITL' resources, ParamText,
// the stop, note and caution icons, and ModalDialog's loop (which may nest).
//
// 'ALRT': Rect bounds, SInt16 item list ID, UInt16 stages, optional UInt16 position (0x300A
// centres the alert on the screen). 'DLOG': Rect bounds, SInt16 procID, Boolean visible, filler,
// Boolean go-away, filler, SInt32 refCon, SInt16 item list ID, Pascal-string title, optional
// position word. 'DITL': SInt16 item count - 1, then per item: 4 bytes (0), Rect, UInt8 type
// (+128 disabled), UInt8 data length, the data (text, or an SInt16 resource ID for icons,
// pictures and controls), padded to an even length.

#include <functional>

#include "platform/toolbox/Controls.h"
#include "platform/toolbox/Windows.h"

struct OpaqueDialogPtr;
using DialogPtr = OpaqueDialogPtr*;
using DialogRef = OpaqueDialogPtr*;
using DialogItemIndex = SInt16;
using DialogItemType = SInt16;
using ModalFilterProcPtr = Boolean (*)(DialogPtr theDialog, EventRecord* theEvent, DialogItemIndex* itemHit);
using ModalFilterUPP = ModalFilterProcPtr;
inline ModalFilterUPP NewModalFilterUPP(ModalFilterProcPtr p) { return p; }
inline void DisposeModalFilterUPP(ModalFilterUPP) {}

enum : DialogItemType {
    userItem = 0,
    ctrlItem = 4,
    btnCtrl = 0,
    chkCtrl = 1,
    radCtrl = 2,
    resCtrl = 3,
    statText = 8,
    editText = 16,
    iconItem = 32,
    picItem = 64,
    itemDisable = 128,
    kButtonDialogItem = 4,
    kCheckBoxDialogItem = 5,
    kRadioButtonDialogItem = 6,
    kStaticTextDialogItem = 8,
    kEditTextDialogItem = 16,
    kIconDialogItem = 32,
};

enum : DialogItemIndex { ok = 1, cancel = 2, kAlertStdAlertOKButton = 1, kAlertStdAlertCancelButton = 2 };
enum : SInt16 { kStopIcon = 0, kNoteIcon = 1, kCautionIcon = 2 };
using AlertType = SInt16;
enum : AlertType { kAlertStopAlert = 0, kAlertNoteAlert = 1, kAlertCautionAlert = 2, kAlertPlainAlert = 3 };

struct AlertStdAlertParamRec {
    Boolean movable = false;
    Boolean helpButton = false;
    ModalFilterUPP filterProc = nullptr;
    ConstStringPtr defaultText = nullptr;  // null: "OK"
    ConstStringPtr cancelText = nullptr;   // null: no cancel button
    ConstStringPtr otherText = nullptr;
    SInt16 defaultButton = kAlertStdAlertOKButton;
    SInt16 cancelButton = 0;
    UInt16 position = 0;
};

DialogPtr GetNewDialog(SInt16 dialogID, void* dStorage, WindowPtr behind);
// A dialog from an item list handle (a 'DITL' resource's bytes; the handle is kept and freed).
DialogPtr NewDialog(void* dStorage, const Rect* boundsRect, ConstStr255Param title, Boolean visible, SInt16 procID,
                    WindowPtr behind, Boolean goAwayFlag, RefCon refCon, Handle items);
void DisposeDialog(DialogPtr theDialog);
WindowPtr GetDialogWindow(DialogPtr dialog);
DialogPtr GetDialogFromWindow(WindowPtr window);
CGrafPtr GetDialogPort(DialogPtr dialog);

void ModalDialog(ModalFilterUPP modalFilter, DialogItemIndex* itemHit);
Boolean IsDialogEvent(const EventRecord* theEvent);
Boolean DialogSelect(const EventRecord* theEvent, DialogPtr* theDialog, DialogItemIndex* itemHit);
void DrawDialog(DialogPtr theDialog);
void UpdateDialog(DialogPtr theDialog, RgnHandle updateRgn);

SInt16 CountDITL(DialogPtr theDialog);
void GetDialogItem(DialogPtr theDialog, DialogItemIndex itemNo, DialogItemType* itemType, Handle* item, Rect* box);
// The control of a control item (null for other kinds).
OSErr GetDialogItemAsControl(DialogPtr inDialog, SInt16 inItemNo, ControlHandle* outControl);
void SetDialogItemText(DialogPtr theDialog, DialogItemIndex itemNo, ConstStr255Param text);
void GetDialogItemText(DialogPtr theDialog, DialogItemIndex itemNo, Str255 text);
// Gives an edit field the keyboard with its text selected (typing replaces it) when end > start,
// or with the caret after it: a field selects its whole text or nothing.
void SelectDialogItemText(DialogPtr theDialog, DialogItemIndex itemNo, SInt16 strtSel, SInt16 endSel);
void HideDialogItem(DialogPtr theDialog, DialogItemIndex itemNo);
void ShowDialogItem(DialogPtr theDialog, DialogItemIndex itemNo);
OSErr SetDialogDefaultItem(DialogPtr theDialog, DialogItemIndex newItem);
OSErr SetDialogCancelItem(DialogPtr theDialog, DialogItemIndex newItem);
SInt16 GetDialogKeyboardFocusItem(DialogPtr dialog);
// User items draw through this procedure.
using UserItemProcPtr = void (*)(DialogPtr theDialog, DialogItemIndex itemNo);
void SetDialogItemDrawProc(DialogPtr theDialog, DialogItemIndex itemNo, UserItemProcPtr proc);

void ParamText(ConstStr255Param param0, ConstStr255Param param1, ConstStr255Param param2, ConstStr255Param param3);

// Alerts from 'ALRT' resources; answer the item hit. Without the resource they beep and answer -1.
DialogItemIndex Alert(SInt16 alertID, ModalFilterUPP modalFilter);
DialogItemIndex StopAlert(SInt16 alertID, ModalFilterUPP modalFilter);
DialogItemIndex NoteAlert(SInt16 alertID, ModalFilterUPP modalFilter);
DialogItemIndex CautionAlert(SInt16 alertID, ModalFilterUPP modalFilter);
OSErr StandardAlert(AlertType inAlertType, ConstStr255Param inError, ConstStr255Param inExplanation,
                    const AlertStdAlertParamRec* inAlertParam, DialogItemIndex* outItemHit);

namespace dialogs {
// While a modal dialog runs, update events of other windows go here (the framework redraws
// them); without a handler their updates are taken so the loop does not spin.
void SetBackgroundUpdateHandler(std::function<void(const EventRecord&)> handler);
// Draws a stop, note or caution icon (32 x 32) into the current port.
void DrawAlertIcon(const Rect& box, SInt16 iconID);
}  // namespace dialogs
