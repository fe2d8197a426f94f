#pragma once
// The base of every object placed on a site: a pane with a selection flag, the click that
// selects and drags, placement from tenths of a millimetre and the first part of its stream
// record. Its place on the card is kept in tenths of a millimetre as well as in pixels, so that
// zooming never moves it by rounding.

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "card/CDeciMilli.h"
#include "platform/framework/LPane.h"

class CSiteView;
class LStream;

class CDisplayObject : public LPane {
public:
    CDisplayObject();  // 50 x 50 pixels
    // The pane record; the version is not consulted.
    CDisplayObject(LStream* inStream, SInt16 inVersion);
    // Copies the pane and both flags; the copy belongs to no view.
    CDisplayObject(const CDisplayObject& inOriginal);
    ~CDisplayObject() override;

    virtual void saveToStream(LStream& s) const;
    virtual void onDoubleClick() {}
    virtual CDisplayObject* makeClone() const = 0;

    Boolean isSelected() const { return mSelected; }
    void setSelected(Boolean inSelected) { mSelected = inSelected; }
    Boolean isFixedAspect() const { return mFixedAspect; }

    // Inside a printout, or a site being printed.
    Boolean isPrinting() const;
    // Marks the site modified (nothing outside a site).
    void propertyChanged();
    // The site this object is on, or null.
    CSiteView* getSite() const;

    void setFrameByDeciMilli(const CDMRect& r, Boolean inRefresh);
    void convertFrameByRatio(const CRatio& k, Boolean inRefresh);
    // The place in tenths of a millimetre: taken from the pixel frame on the site when it has
    // not been noted yet. False outside a site when nothing was noted.
    Boolean getDeciMilliFrame(CDMRect& outFrame);
    // Notes the present pixel frame in tenths of a millimetre (on a site only).
    void noteDeciMilliFrame();
    void forgetDeciMilliFrame() { mHasDMFrame = false; }

    void MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh) override;
    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;

    // Pixels outside the frame the object may draw on (shadows, outlines); none here.
    virtual SInt16 overhang() const { return 0; }
    Boolean CalcPortExposedRect(Rect& outRect) const override;

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void AdjustMouseSelf(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn) override;
    void FinishCreateSelf() override;

    Boolean mSelected = false;
    Boolean mFixedAspect = false;

private:
    void frameChanged();

    CDMRect mDMFrame;
    Boolean mHasDMFrame = false;
};
