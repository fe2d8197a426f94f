/*
 * Visits a stroke's points in index order and lets TransformPoint change them in place.
 */
#include "card/CTransformer.h"

#include "card/CStroke.h"

CTransformer::~CTransformer() = default;

void CTransformer::TransformStroke(CStroke& s)
{
    for (SInt32 i = 0; i < s.GetCount(); ++i) TransformPoint(s.GetStrokeRec(i).pt);
}
