#pragma once
// The one message box of the application: a text, an optional title and a flag word that
// chooses the buttons (bits 0-3) and the icon (bits 4-7), built from a view resource, grown to
// fit the text and run modally. Results: 900 (OK or Yes), 901 (Cancel), 'MBNo' (No, Don't Save).
// The kind Don't Save / Cancel makes Cancel the default: Return and Escape both stay.

#include "PowerPlantLibX/TSMSupport/CTSMModalDialog.h"

enum : SInt32 { msg_MBNo = 'MBNo' };

enum : UInt16 {
    kMBKindOK = 0,
    kMBKindOKCancel = 1,
    kMBKindYes = 2,
    kMBKindYesNo = 3,
    kMBKindYesNoCancel = 4,
    kMBKindSaveDontSaveCancel = 5,
    kMBKindDontSaveCancel = 6,
    kMBIconStop = 0x10,
    kMBIconNote = 0x20,
    kMBIconCaution = 0x30,
};

inline constexpr ResIDT kMessageBoxViewID = 200;
inline constexpr ResIDT kMessageBoxTitleStrings = 200;
inline constexpr ResIDT kErrorMessageStrings = 201;

class CMessageBox : public CTSMModalDialog {
public:
    CMessageBox(ConstStr255Param inText, ConstStr255Param inTitle, UInt16 inFlags, ResIDT inViewID,
                LCommander* inCommander);
    ~CMessageBox() override = default;

    bool ProcessMessage(SInt32 inMessage) override;
    // Width and height of the text laid out in lines of at most 500 pixels, in the traits of
    // the 'Msg ' pane.
    void CalcTextSize(ConstStr255Param inText, SInt16& outWidth, SInt16& outHeight);

    // The colour icon of the flag word's bits 4-7 (0 stop, 1 note, 2 caution).
    static ResIDT IconFor(UInt16 inFlags);

private:
    void FitText(ConstStr255Param inText);
    void ApplyKind(UInt16 inKind);
};

class CMessageBoxRegistrar {
public:
    static CMessageBox* CreateMessageBox(ConstStr255Param inText, ConstStr255Param inTitle, UInt16 inFlags,
                                         ResIDT inViewID, LCommander* inCommander);
};

SInt32 MessageBox(ConstStr255Param inText, ConstStr255Param inTitle = nullptr, UInt16 inFlags = 0,
                  ResIDT inViewID = 0, LCommander* inCommander = nullptr);
SInt32 MessageBoxRes(ResIDT inStringListID, SInt16 inIndex, ConstStr255Param inTitle = nullptr, UInt16 inFlags = 0,
                     ResIDT inViewID = 0, LCommander* inCommander = nullptr);
SInt32 ErrorMessageBox(SInt32 inErr, ConstStr255Param inText, ConstStr255Param inTitle = nullptr, UInt16 inFlags = 0,
                       ResIDT inViewID = 0, LCommander* inCommander = nullptr);
// The text ErrorMessageBox shows: item of 'STR#' 201 for the code, the detail and the code.
void MakeErrorMessageText(SInt32 inErr, ConstStr255Param inText, Str255 outText);
// An error code as a user reads it: a number ("-43"), or a four-character code as its four
// characters ("nilP"), never as the number they make.
void ErrorCodeText(SInt32 inErr, Str255 outText);
