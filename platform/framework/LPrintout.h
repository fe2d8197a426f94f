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
    // The pages: the most panels any shown view of the printout has (CountPanels), at least one; none
    // when the view put in a placeholder to be printed has no panels.
    virtual UInt32 CountPages();
    // Prints page inPage (1-based) into inPort through the printing hooks (SuperPrintPanel):
    // every view prints its panel for the page (LView::PanelForPage). Failures are thrown.
    virtual Boolean DrawPage(GrafPtr inPort, UInt32 inPage);
    // The view in the first occupied placeholder, or null.
    LView* FindPrintedView();

private:
    UInt32 mAttributes = 0;
};
