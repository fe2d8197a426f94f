#pragma once
// Several changes inside one scope are reported once, when the scope ends.

#include "crop/CDrawObject.h"

class CDrawObjectUpdater {
public:
    explicit CDrawObjectUpdater(CDrawObject& inObject) : mObject(inObject) { mObject.BeginUpdate(); }
    ~CDrawObjectUpdater() { mObject.EndUpdate(); }
    CDrawObjectUpdater(const CDrawObjectUpdater&) = delete;
    CDrawObjectUpdater& operator=(const CDrawObjectUpdater&) = delete;

private:
    CDrawObject& mObject;
};
