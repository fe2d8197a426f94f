#pragma once
// Placement of dragged and arranged objects.

#include "platform/core/MacTypes.h"

class CDOList;
struct SLogPoint;
struct SLogRect;

enum EDOAlign : SInt32 {
    doAlign_Left = 1,
    doAlign_Right = 2,
    doAlign_Top = 3,
    doAlign_Bottom = 4,
    doAlign_CenterH = 5,
    doAlign_CenterV = 6,
    doAlign_SpreadH = 7,
    doAlign_SpreadV = 8,
};

enum EDOArrange : SInt32 {
    doArrange_Left = 1,
    doArrange_Right = 2,
    doArrange_Top = 3,
    doArrange_Bottom = 4,
    doArrange_CenterV = 5,
    doArrange_CenterH = 6,
    doArrange_FaceCenter = 7,
};

class CDOUtils {
public:
    // The offset that brings the rectangle's centre at least 10 units inside the area, on each
    // axis where it is closer than that or outside; (0, 0) when the area holds the rectangle.
    static void GetOffsetIntoArea(const SLogRect& inRect, const SLogRect& inArea, SLogPoint& outOffset);
    static void AlignPosition(CDOList& inList, EDOAlign inAlign, Boolean inPost);
    static void ArrangePosition(CDOList& inList, const SLogRect& inArea, EDOArrange inArrange, Boolean inPost);
};
