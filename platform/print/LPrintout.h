#pragma once
// The root view of a printed document: one page of it at a time is drawn into the page port
// of a print job. Its placeholders hold the views being printed; the first occupant decides
// the panels, one page each.

#include "platform/framework/LView.h"

class LPrintSpec;
class LPlaceHolder;

struct SPrintoutInfo {
    SDimension16 pageSize{};
    UInt32 attributes = 0;
};

class LPrintout : public LView {
public:
    enum { class_ID = 'prnt' };
    enum : UInt32 { kFitToPage = 0x0001 };

    explicit LPrintout(const SPrintoutInfo& inInfo);
    explicit LPrintout(LStream* inStream);
    ~LPrintout() override;

    // From a view resource whose outermost object is a printout.
    static LPrintout* CreatePrintout(ResIDT inPPobID);

    void SetPrintSpec(LPrintSpec& inSpec) { mPrintSpec = &inSpec; }
    LPrintSpec* GetPrintSpec() const { return mPrintSpec; }

    // Prints the chosen pages (the print settings' first to last, inside the panels) inside a
    // session of the print specification. A failure throws LException with its code; nothing of
    // a failed job reaches the file or the printer.
    virtual void DoPrintJob();

    void CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels) override;
    Boolean ScrollToPanel(const PanelSpec& inPanel) override;

    GrafPtr GetMacPort() const override { return mPrinterPort; }
    Boolean CalcRevealedFrame(Rect& outRect) const override;
    void InvalPortRect(const Rect*) override {}
    void InvalPortRgn(RgnHandle) override {}
    void ValidPortRect(const Rect*) override {}
    void ValidPortRgn(RgnHandle) override {}
    void GlobalToPortPoint(Point&) const override {}
    void PortToGlobalPoint(Point&) const override {}

protected:
    // Draws the printout for one panel into the current page port.
    virtual void PrintPanel(const PanelSpec& inPanel);
    LPlaceHolder* FindOccupiedPlaceHolder(LView* inView) const;

private:
    LPrintSpec* mPrintSpec = nullptr;
    GrafPtr mPrinterPort = nullptr;
    UInt32 mAttributes = kFitToPage;
};

// Registers LPrintout ('prnt') and LPlaceHolder ('plac') for view resources.
void RegisterPrintingClasses();
