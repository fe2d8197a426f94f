#pragma once
// Resizes one object from one of its eight handles: Shift keeps its proportions (pictures keep
// them unless Shift is held), Control makes it square; never smaller than 13 pixels and never
// outside the limit.

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "card/CGhost.h"

class CDisplayObject;

// |m| with the sign of s.
int sameSign(int s, int m);
Point Center(const Rect& r);
void resizeHtoW(Rect& r, SInt16 inKeys, const CRatio& inRatio);
void resizeWtoH(Rect& r, SInt16 inKeys, const CRatio& inRatio);

class CResizeGhost : public CGhost {
public:
    // Handle positions.
    enum : UInt8 {
        pos_TopLeft = 0, pos_Top, pos_TopRight, pos_BottomLeft, pos_Bottom, pos_BottomRight, pos_Left, pos_Right
    };

    CResizeGhost(CDisplayObject& inObject, Point inAnchor, UInt8 inPosition);

    void move(SInt16 inKeys, Point inWhere) override;
    void fix(SInt16 inKeys, Point inWhere) override;
    void drawInvert() override;

    void calcCandidateRect(SInt16 inKeys, Point inWhere);
    const Rect& getCandidate() const { return mCandidate; }

private:
    void calcEdge(SInt16 inKeys, SInt32 dh, SInt32 dv);
    void calcCorner(SInt16 inKeys, SInt32 dh, SInt32 dv);

    Point mAnchor;
    Rect mCandidate;
    CDisplayObject* mObject;
    UInt8 mPosition;
};
