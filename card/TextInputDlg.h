#pragma once
// The text dialog: every property of a text object at once, with ready-made greetings and
// phrases and the sender records' texts. Changes reach the object only on OK.

#include "PowerPlantLibX/TSMSupport/CTSMModalDialog.h"
#include "card/MString.h"
#include "platform/framework/LListener.h"

class CDOAutoText;
class LPane;
class LPopupButton;
class LView;

// Fills the pop-up with the installed font families (Japanese ones first) and chooses the one
// named, else the system font, else the default font of new text.
void SetupFontPopup(LPopupButton& ioPopup, ConstStr255Param inName);
// The name of the family chosen in such a pop-up; false when none is.
Boolean GetChosenFont(LPopupButton& inPopup, Str255 outName);

// The style boxes of a dialog with a font: 'Bold' and 'Ital' (bits 0 and 1 of the style) and
// 'Norm', which is on alone. A dialog without them is left alone.
void ShowFontStyle(LView& ioDialog, UInt8 inStyle);
// After a click on one of the boxes: 'Norm' clears the others, either of them clears 'Norm'.
// False for any other message.
bool TrackFontStyle(LView& ioDialog, MessageT inMessage);
UInt8 ChosenFontStyle(LView& inDialog);

// Runs the dialog on the object; true when the user confirmed.
Boolean DlgTextInput(CDOAutoText* inObject);

class TextInputDlg : public CTSMModalDialog, public LListener {
public:
    static constexpr ResIDT kViewID = 4300;
    static constexpr ResIDT kGreetings = 4301;
    static constexpr ResIDT kPhrases = 4302;
    static constexpr ResIDT kMessages = 4303;
    static constexpr SInt16 kSizeOutOfRange = 1;
    // The smallest fixed size taken; the largest is the text object's own.
    static constexpr SInt16 kMinSize = 1;

    // 'nilP' for a null object.
    explicit TextInputDlg(CDOAutoText* inObject);

    bool ProcessMessage(SInt32 inMessage) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    // Appends the field as it is, after a CR when out holds text already.
    static void AppendText(MString& out, ConstStr255Param inField);
    // The lines of a sender record: postal code, addresses, company, department, title, names,
    // e-mail, telephone and fax, each non-empty field on its own line.
    static void SenderText(SInt16 inSender, MString& outText);

private:
    void setText(const MString& inText);
    // Says so and keeps the dialog open when the size field holds no size the text can take.
    bool sizeIsValid();
    void writeBack();
    LPane& pane(PaneIDT inID) const;
    void setOn(PaneIDT inID, bool inOn) const;
    bool isOn(PaneIDT inID) const;

    CDOAutoText* mObject;
    SInt32 mShownSize = 0;
};
