#pragma once
// The handles of a site's selection: eight resize handles around a single object, four
// markers at the corners of each object of a multiple selection.

#include "PowerPlantLibX/Array/CTPtrArray.h"
#include "platform/core/MacTypes.h"

class CDisplayObject;
class LPane;
class LView;

class CPivots {
public:
    // inObjects front-most first.
    CPivots(const CTPtrArray<CDisplayObject>& inObjects, LView& inSite);
    // Hides the handles (the site repaints their area) and deletes them.
    ~CPivots();
    CPivots(const CPivots&) = delete;
    CPivots& operator=(const CPivots&) = delete;

    void adjustPivot(SInt32 inFirst, SInt32 inCount, CDisplayObject& inObject, LView& inSite);
    SInt32 count() const { return static_cast<SInt32>(mPivots.GetCount()); }
    LPane* at(SInt32 i) const { return mPivots[i]; }

private:
    CTPtrArray<LPane> mPivots;
};
