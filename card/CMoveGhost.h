#pragma once
// Moves the selected objects together; Shift holds the move to one axis, and the group as a
// whole stays inside the site's limit.

#include "card/CGhost.h"
#include "card/CObjectList.h"

class CMoveGhost : public CGhost {
public:
    CMoveGhost(const CTPtrArray<CDisplayObject>& inObjects, Point inAnchor);

    void move(SInt16 inKeys, Point inWhere) override;
    void fix(SInt16 inKeys, Point inWhere) override;
    void drawInvert() override;

    Rect getEncloseRect() const;
    void calcPos(SInt16 inKeys, Point inWhere);
    Point getOffset() const { return mOffset; }

private:
    CObjectList mObjects;
    Point mAnchor;
    Point mOffset{0, 0};
};
