#pragma once
// A handle on a draw site: a small pane at a corner, a side's middle or a rotate point of a
// selected object. A press on it starts a drag of its ghost type.

#include "platform/framework/LPane.h"

class CDrawObject;

class COLPivot : public LPane {
public:
    COLPivot(CDrawObject& inObject, long inGhostType, SInt16 inCursorID);
    ~COLPivot() override = default;

    virtual Boolean Inverted();

    CDrawObject& GetObject() const { return *mObject; }
    long GetGhostType() const { return mGhostType; }
    SInt16 GetCursorID() const { return mCursorID; }
    SInt16 GetSize() const { return mSize; }
    Boolean IsActive() const { return mActive; }
    void SetActive(Boolean inActive) { mActive = inActive; }

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void AdjustMouseSelf(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn) override;
    void DrawSelf() override;
    // The look of a handle whose object cannot be moved: hollow.
    void DrawHollow(const Rect& inFrame);

    CDrawObject* mObject;
    long mGhostType;
    SInt16 mCursorID;
    SInt16 mSize = 5;
    Boolean mActive = true;
};
