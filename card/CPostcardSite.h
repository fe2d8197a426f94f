#pragma once
// One face of a postcard (100 x 148 mm): its real size in either orientation, the printer's
// printable area as a red frame and as the limit of dragging, objects stacked by layer (the
// pane's user constant), and a printable clone in points.

#include "card/CDisplayObject.h"
#include "card/CSiteView.h"

class CPostcardSite : public CSiteView {
public:
    enum { class_ID = 'Pcvw' };

    explicit CPostcardSite(LStream* inStream);
    CPostcardSite(const CPostcardSite& inOriginal);
    ~CPostcardSite() override;

    void getLimitRect(Rect& outRect) override;
    void addObject(CDisplayObject& inObject, Boolean inRefresh) override;
    CSiteView* getPrintView() override;
    void getRealSize(CDMPoint& outSize) const override;
    CSiteView* makeClone() const override;

    void createPrintableDrawer();
    void getPageRect(Rect& outRect) const;
    void sortOrder();
    SInt16 objCompare(SInt16 i, SInt16 j) const;

    static SInt16 layerOf(const LPane* inPane);

    // Printing: the pictures (layer 1) in bands through an offscreen image, the rest straight
    // on the printer over them.
    void PrintSubPanes(const PanelSpec& inPanel) override;

protected:
    void FinishCreateSelf() override;
};
