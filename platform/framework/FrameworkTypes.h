#pragma once
// The framework's scalar types, messages, commands and error codes.

#include "platform/core/MacTypes.h"

using MessageT = SInt32;
using CommandT = SInt32;
using PaneIDT = SInt32;
using ClassIDT = FourCharCode;
using ResIDT = SInt16;
using ExceptionCode = SInt32;
using ETriState = UInt8;

enum : ETriState { triState_Off = 0, triState_Latent = 1, triState_On = 2 };

enum : PaneIDT { PaneIDT_Undefined = -1, PaneIDT_Unspecified = 0 };

// Messages that broadcasters, attachments and commanders exchange.
enum : MessageT {
    msg_Nothing = 0,
    msg_AnyMessage = -1,
    msg_OK = 900,
    msg_Cancel = 901,
    msg_TabSelect = 201,
    msg_BroadcasterDied = 202,
    msg_ControlClicked = 203,
    msg_ThumbDragged = 204,
    msg_ScrollAction = 205,
    msg_Event = 810,
    msg_DrawOrPrint = 811,
    msg_Click = 812,
    msg_AdjustCursor = 813,
    msg_KeyPress = 814,
    msg_CommandStatus = 815,
    msg_PostAction = 816,
    msg_FinishCreate = 817,
};

// Commands of the standard menus. Every other command number is the program's own.
enum : CommandT {
    cmd_Nothing = 0,
    cmd_About = 1,
    cmd_New = 2,
    cmd_Open = 3,
    cmd_Close = 4,
    cmd_Save = 5,
    cmd_SaveAs = 6,
    cmd_Revert = 7,
    cmd_PageSetup = 8,
    cmd_Print = 9,
    cmd_Quit = 10,
    cmd_Undo = 11,
    cmd_Cut = 12,
    cmd_Copy = 13,
    cmd_Paste = 14,
    cmd_Clear = 15,
    cmd_SelectAll = 16,
    cmd_PrintOne = 17,
    cmd_ShowClipboard = 18,
    cmd_UseMenuItem = -1,  // FindCommandStatus for an item without a command of its own
};

// Error codes thrown as LException besides the negative OS errors.
enum : ExceptionCode {
    err_NilPointer = 'nilP',
    err_AssertFailed = 'asrt',
    err_BadViewData = 'vwdt',      // a view resource whose structure is damaged
    err_UnknownClassID = 'clid',   // a view resource names a class nobody registered
};

// The answers of AttemptQuit's save option; kAECancel is AskQuitSelf's answer for staying.
enum : SInt32 { kAEAsk = 'ask ', kAEYes = 'yes ', kAENo = 'no  ', kAECancel = 0 };

// 32-bit coordinates of images and frames, and sizes.
struct SPoint32 {
    SInt32 h = 0;
    SInt32 v = 0;
    friend bool operator==(const SPoint32&, const SPoint32&) = default;
};
struct SRect32 {
    SInt32 left = 0;
    SInt32 top = 0;
    SInt32 right = 0;
    SInt32 bottom = 0;
    friend bool operator==(const SRect32&, const SRect32&) = default;
};
struct SDimension16 {
    SInt16 width = 0;
    SInt16 height = 0;
    friend bool operator==(const SDimension16&, const SDimension16&) = default;
};
struct SDimension32 {
    SInt32 width = 0;
    SInt32 height = 0;
    friend bool operator==(const SDimension32&, const SDimension32&) = default;
};
// Which sides of a pane follow the same side of its super view when that one changes size.
struct SBooleanRect {
    Boolean left = false;
    Boolean top = false;
    Boolean right = false;
    Boolean bottom = false;
    friend bool operator==(const SBooleanRect&, const SBooleanRect&) = default;
};
