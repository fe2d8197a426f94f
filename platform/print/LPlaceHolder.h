#pragma once
// A view that lends its place to another pane for a while (a printout's page area): the
// occupant moves in, and goes back to where it came from when it is removed.

#include "platform/framework/LView.h"

class LPlaceHolder : public LView {
public:
    enum { class_ID = 'plac' };
    enum : SInt16 { kAlignNone = 0, kAlignCenter = 1, kAlignFit = 2 };

    LPlaceHolder(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, SInt16 inAlignment = kAlignNone);
    explicit LPlaceHolder(LStream* inStream);
    // Gives the occupant back first.
    ~LPlaceHolder() override;

    // Puts inOccupant into this view at its top-left (centred or fitted to the frame with those
    // alignments; -1 uses the placeholder's own). An earlier occupant goes back first.
    void InstallOccupant(LPane* inOccupant, SInt16 inAlignment = -1);
    // Back into its former super view at its former place and size; the occupant, or null.
    LPane* RemoveOccupant();
    LPane* GetOccupant() const { return mOccupant; }

    void CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels) override;
    Boolean ScrollToPanel(const PanelSpec& inPanel) override;
    void RemoveSubPane(LPane* inSub) override;

private:
    SInt16 mAlignment = kAlignNone;
    LPane* mOccupant = nullptr;
    LView* mOldSuperView = nullptr;
    SInt32 mOldIndex = 0;
    SPoint32 mOldLocation{};  // in the old super view's image
    SDimension16 mOldSize{};
};
