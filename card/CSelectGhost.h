#pragma once
// The rubber band: selects the objects it wholly encloses.

#include "card/CGhost.h"

class CSiteView;

class CSelectGhost : public CGhost {
public:
    CSelectGhost(CSiteView& inSite, Point inAnchor);

    void move(SInt16 inKeys, Point inWhere) override;
    void fix(SInt16 inKeys, Point inWhere) override;
    void drawInvert() override;

private:
    Point mAnchor;
    Point mCurrent;
    CSiteView* mSite;
};
