#pragma once
// The addressee side's settings: the font and style of the fields (view 3311), which groups of
// fields each sender's cards print (view 3312), or both (view 3310). Cancel changes nothing.

#include "PowerPlantLibX/TSMSupport/CTSMModalDialog.h"
#include "platform/core/MacTypes.h"

class CAddressDoc;
class LPane;

class CLayoutSetupDlg : public CTSMModalDialog {
public:
    static constexpr ResIDT kBothID = 3310;
    static constexpr ResIDT kFontID = 3311;
    static constexpr ResIDT kPrintingID = 3312;

    // The font name and style are changed in place on OK; the document's blanking flags too.
    CLayoutSetupDlg(ResIDT inViewID, StringPtr ioFontName, UInt8& ioStyle, CAddressDoc& ioDocument);

    bool ProcessMessage(SInt32 inMessage) override;

private:
    LPane* find(PaneIDT inID) const;
    bool isOn(PaneIDT inID) const;
    void setOn(PaneIDT inID, bool inOn) const;
    void syncFromButtons();
    void showSender();
    void enableGroups();
    void writeBack();

    StringPtr mFontName;
    UInt8& mStyle;
    CAddressDoc& mDocument;
    UInt8 mFlags[4][3]{};  // by group (addressee, sender, telephone, fax) and sender
    SInt16 mSender = 0;    // 0 to 2
};
