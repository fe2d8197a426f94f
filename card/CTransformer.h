#pragma once
// Maps every point of a stroke.

#include "card/SLogPoint.h"

class CStroke;

class CTransformer {
public:
    virtual void TransformStroke(CStroke& s);
    virtual void TransformPoint(SLogPoint& p) = 0;
    virtual ~CTransformer();
};
