/*
 * Gives draw objects a position and size through one logical rectangle. GetCoordinateRect answers
 * with the bare frame, whereas GetRect goes through GetEncloseRect, so a subclass whose shape
 * leaves the frame overrides that one method to correct both.
 */
#pragma once
// A draw object with an upright logical frame, always normalised.

#include "card/SLogPoint.h"
#include "crop/CLabelObject.h"
#include "crop/IDOCoordinateBounds.h"
#include "crop/IDODraw.h"
#include "crop/IDOEncloseBounds.h"
#include "crop/IDORectShape.h"

class CLORectBase : public CLabelObject,
                    public IDODraw,
                    public IDORectShape,
                    public IDOEncloseBounds,
                    public IDOCoordinateBounds {
public:
    CLORectBase() = default;
    CLORectBase(const CLORectBase& inOriginal);

    // The place for a subclass to follow a change of frame, as CLOImage does to move its rotation
    // centre.
    virtual void SetFrame(const SLogRect& inFrame);
    virtual void GetFrame(SLogRect& outFrame) const { outFrame = mFrame; }

    void Draw() override { DrawSelf(); }
    long GetLeft() override { return mFrame.left; }
    void SetLeft(long inLeft) override;
    long GetTop() override { return mFrame.top; }
    void SetTop(long inTop) override;
    long GetWidth() override { return mFrame.right - mFrame.left; }
    void SetWidth(long inWidth) override;
    long GetHeight() override { return mFrame.bottom - mFrame.top; }
    void SetHeight(long inHeight) override;
    // False lets a handle drag change width and height independently; Shift reverses it in
    // CRectGhost.
    bool GetKeepRatio() override { return false; }
    void Offset(long inDH, long inDV) override;
    // For a turned object this is the rectangle around the turned shape, and it is what
    // COLMoveGhost measures and snaps.
    void GetRect(SLogRect& outRect) override { GetEncloseRect(outRect); }
    void GetCoordinateRect(SLogRect& outRect) override { outRect = mFrame; }

    void GetEncloseRect(SLogRect& outRect) override { outRect = mFrame; }
    Boolean HitTestSelf(const SLogPoint& inPoint) override { return mFrame.Contains(inPoint); }
    void Assign(const CDrawObject& inSource, Boolean inRefresh) override;
    void SaveToStream(LStream& ioStream) override;

    // The pane's own Draw, not the interface's.
    using CDrawObject::Draw;

protected:
    // Change it through SetFrame: a direct write skips the normalising, the bounds and the
    // modified mark.
    SLogRect mFrame{0, 0, 0, 0};
};
