#pragma once
// The part of a picture to keep: a frame with marching ants that move while its window is
// active, drawn around its handles, never over them.

#include "crop/CLORectBase.h"
#include "platform/framework/LMarchingAnts.h"
#include "platform/framework/LPeriodical.h"

class CDOClipRectHandler;

class CDOClipRect : public CLORectBase, public LPeriodical {
public:
    explicit CDOClipRect(Boolean inKeepRatio);
    CDOClipRect(const CDOClipRect& inOriginal);
    ~CDOClipRect() override;

    CDrawObject* MakeClone() override { return new CDOClipRect(*this); }
    void ResizeTo(long inWidth, long inHeight) override;
    void Invert() override;
    void SpendTime(const EventRecord& inMacEvent) override;

    void DrawClipRect(bool inMarching, bool inInverting);
    // A new region the caller disposes of: the frames of the visible handles on the site.
    RgnHandle GetPivotsRgn() const;

    void SetHandler(CDOClipRectHandler* inHandler) { mHandler = inHandler; }
    CDOClipRectHandler* GetHandler() const { return mHandler; }
    Boolean GetKeepRatioFlag() const { return mKeepRatio; }
    Boolean InMarchingPass() const { return mMarchingPass; }

protected:
    void DrawSelf() override;
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    // The ants step on every turn of the loop, so they keep moving while the mouse moves too;
    // their interval decides when a step is due.
    void ActivateSelf() override { StartRepeating(); }
    void DeactivateSelf() override { StopRepeating(); }

private:
    LMarchingAnts mAnts{6};
    Boolean mKeepRatio;
    Boolean mMarchingPass = false;
    CDOClipRectHandler* mHandler = nullptr;
};
