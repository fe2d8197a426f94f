#pragma once
#include "crop/CUniversalGhost.h"

// Resizes by one of the eight handles, in the object's unrotated frame, keeping the
// proportions when asked and a minimum size.
class CRectGhost : public CUniversalGhost {
public:
    CRectGhost(CDrawObject& inObject, long inGhostType);

    void Move(const SLogPoint& inOffset, UInt16 inModifiers) override;
    virtual void GetAspectRatio(SLogPoint& outRatio);
    virtual void GetLimitOffset(SLogPoint& outOffset);
    virtual void GetOffsetIntoLimitArea(SLogRect& inRect, SLogPoint& outOffset);
    virtual void SetMinSize(UInt16 inModifiers);
    virtual Boolean KeepRatio(UInt16 inModifiers);

    const SLogRect& GetWorkingRect() const { return mWork; }
    long GetMinWidth() const { return mMinWidth; }
    long GetMinHeight() const { return mMinHeight; }

protected:
    void ObjectRect(SLogRect& outRect);
    void AdsorbOffset(SLogPoint& ioOffset);
    void AdjustRatio();
    void AdjustFrameSize(UInt16 inModifiers);
    void RotateAndAdjustFrame();

    SLogRect mWork{0, 0, 0, 0};
    long mMinWidth = 20;
    long mMinHeight = 20;
};
