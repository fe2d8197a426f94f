#pragma once
// One 5 x 5 selection handle inside a site, with the cursor shown over it.

#include "platform/framework/LPane.h"

class CPivot : public LPane {
public:
    CPivot(UInt8 inPosition, SInt16 inCursorID);
    UInt8 getPosition() const { return mPosition; }
    SInt16 getCursorID() const { return mCursorID; }

protected:
    void AdjustMouseSelf(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn) override;

    UInt8 mPosition;
    SInt16 mCursorID;
};
