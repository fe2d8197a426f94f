#pragma once
// The root view of a printed page: panes laid out in a page-sized view, drawn panel by panel
// into whatever port the printing layer gives it.

#include "platform/framework/LGrafPortView.h"

class LPrintout : public LGrafPortView {
public:
    enum { class_ID = 'prnt' };

    // Builds the printout of 'PPob' inPrintoutID.
    static LPrintout* CreatePrintout(ResIDT inPrintoutID);

    explicit LPrintout(LStream* inStream);
    LPrintout(SInt16 inWidth, SInt16 inHeight);

    UInt32 GetAttributes() const { return mAttributes; }
    // The panels of the views that print (their CountPanels), at least one.
    virtual UInt32 CountPages();
    // Draws page inPage (1-based) into inPort: every view scrolls to its panel first.
    virtual Boolean DrawPage(GrafPtr inPort, UInt32 inPage);

private:
    UInt32 mAttributes = 0;
};
