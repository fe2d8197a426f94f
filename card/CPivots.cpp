/*
 * Builds the handles for a selection and places them around the objects' frames. The constructor
 * adds the handles of one object to mPivots and then has adjustPivot place that run of entries, so
 * an empty selection gets none. The position code stored in each handle picks its spot on the
 * frame.
 */
#include "card/CFillPivot.h"
#include "card/CFramePivot.h"
#include "card/CPivots.h"

#include "card/CDisplayObject.h"
#include "card/CPivot.h"
#include "platform/framework/LView.h"

namespace {

struct SPivotSpec {
    UInt8 position;
    SInt16 cursor;
};

// Corners of each object of a multiple selection: top-right, top-left, bottom-left, bottom-right.
constexpr UInt8 kMarkerOrder[4] = {2, 0, 3, 5};
constexpr SPivotSpec kHandleOrder[8] = {{2, 7003}, {0, 7004}, {1, 7001}, {5, 7004},
                                        {3, 7003}, {4, 7001}, {7, 7002}, {6, 7002}};

}  // namespace

CPivots::CPivots(const CTPtrArray<CDisplayObject>& inObjects, LView& inSite)
{
    const SInt32 n = static_cast<SInt32>(inObjects.GetCount());
    if (n > 1) {
        for (SInt32 i = 0; i < n; ++i) {
            // The index of this object's first marker: 0 for the first object, 4 for the second, 8
            // for the third.
            const SInt32 first = static_cast<SInt32>(mPivots.GetCount());
            for (UInt8 position : kMarkerOrder) mPivots.Add(new CFramePivot(position, 0));
            adjustPivot(first, 4, *inObjects[i], inSite);
        }
    } else if (n == 1) {
        for (const SPivotSpec& spec : kHandleOrder) mPivots.Add(new CFillPivot(spec.position, spec.cursor));
        adjustPivot(0, 8, *inObjects[0], inSite);
    }
}

CPivots::~CPivots()
{
    for (SInt32 i = 0; i < static_cast<SInt32>(mPivots.GetCount()); ++i) mPivots[i]->Hide();
    mPivots.DeleteFlush(true);
}

void CPivots::adjustPivot(SInt32 inFirst, SInt32 inCount, CDisplayObject& inObject, LView& inSite)
{
    Rect f;
    inObject.CalcLocalFrameRect(f);
    for (SInt32 i = inFirst; i < inFirst + inCount && i < static_cast<SInt32>(mPivots.GetCount()); ++i) {
        // The cast relies on the constructor putting nothing but pivots into mPivots.
        auto* pivot = static_cast<CPivot*>(mPivots[i]);
        SInt32 h = f.left, v = f.top;
        switch (pivot->getPosition()) {
        case 0: h = f.left; v = f.top; break;
        case 1: h = (f.left + f.right) / 2; v = f.top; break;
        // Right and bottom edges lie just past the last pixel, hence the 1 taken off: a frame from
        // 10 to 50 has its right handles at 49.
        case 2: h = f.right - 1; v = f.top; break;
        case 3: h = f.left; v = f.bottom - 1; break;
        case 4: h = (f.left + f.right) / 2; v = f.bottom - 1; break;
        case 5: h = f.right - 1; v = f.bottom - 1; break;
        case 6: h = f.left; v = (f.top + f.bottom) / 2; break;
        default: h = f.right - 1; v = (f.top + f.bottom) / 2; break;
        }
        pivot->PutInside(&inSite, true);
        // Taking off 2 centres the 5-pixel handle on its point: for 49 it covers pixels 47 to 51.
        pivot->PlaceInSuperImageAt(h - 2, v - 2, false);
        pivot->FinishCreate();
        pivot->Refresh();
    }
}
