#pragma once
// The crop dialog: the whole picture with a margin round it, a crop rectangle to move and
// resize with undo, and a preview of the cropped part. OK writes the crop back into the
// picture object, which keeps the scale it was shown at.

#include <memory>

#include "PowerPlantLibX/Panes/TPane.h"
#include "PowerPlantLibX/TSMSupport/CTSMModalDialog.h"
#include "card/CSharedGraphicsData.h"
#include "card/CSharedPicture.h"
#include "card/SLogPoint.h"
#include "crop/CDOClipRectHandler.h"
#include "crop/CDrawSiteHandler.h"
#include "crop/CDrawSiteView.h"

class CDOClipRect;
class CDOPicture;
class CLOImage;
class LUndoer;

inline constexpr ResIDT PPob_ClipImageDialog = 20250;
inline constexpr MessageT msg_ResetClip = 'Rest';

class CClipImageDlg : public CTSMModalDialog, public CDrawSiteHandler, public CDOClipRectHandler {
public:
    CClipImageDlg(CDOPicture& inPicture, LCommander* inCommander);
    ~CClipImageDlg() override;

    bool ProcessMessage(SInt32 inMessage) override;

    void OnMouseDown(CDrawSiteView*, const SLogPoint&, UInt16) override {}
    void OnMouseMove(CDrawSiteView*, const SLogPoint&, UInt16) override {}
    void OnClearGhost(CDrawSiteView* inSite) override;
    void OnDrawAfter(CDrawSiteView* inSite) override;
    void OnDrawClip(CDOClipRect& inClip, bool inMarching, bool inInverting) override;

    // In the picture's units.
    void GetClipRect(Rect& outRect) const;
    void GetClipRect(SLogRect& outRect) const;
    void ResetClipRect();
    void AdjustDrawSite(CDrawSiteView& inSite, long inWidth, long inHeight);
    void AdjustPreview();

    CDrawSiteView* GetEditSite() const { return mEditSite.Get(); }
    CDrawSiteView* GetPreviewSite() const { return mPreviewSite.Get(); }
    CDOClipRect* GetClipObject() const { return mClip.get(); }
    CLOImage* GetImageObject() const { return mImage; }
    LUndoer* GetUndoer() const { return mUndoer; }
    SInt32 GetHorizMargin() const { return mHorizMargin; }
    SInt32 GetVertMargin() const { return mVertMargin; }

    // The picture object's crop and pane after a confirmed crop; the card's undo records it.
    static void WriteBack(CDOPicture& inPicture, const Rect& inNewClip);

private:
    TSharablePtr<CSharedPicture> mPicture;
    TSharablePtr<CSharedGraphicsData> mData;
    SInt32 mImageWidth = 0;
    SInt32 mImageHeight = 0;
    SInt32 mVertMargin = 0;
    SInt32 mHorizMargin = 0;
    TPane<CDrawSiteView> mEditSite;
    std::unique_ptr<CDOClipRect> mClip;
    SDimension16 mWindowSize{};
    TPane<CDrawSiteView> mPreviewSite;
    CLOImage* mImage = nullptr;
    LUndoer* mUndoer = nullptr;
};

// Runs the crop dialog on the picture object; true when the user confirmed a crop.
Boolean DlgClipImage(CDOPicture& inPicture, LCommander* inCommander);
