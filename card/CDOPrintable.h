#pragma once

#include "card/CDisplayObject.h"

// The printable area's red frame: an object of its own, disabled so that it is never hit,
// selected or moved, and drawn on screen only.
class CDOPrintable : public CDisplayObject {
public:
    CDOPrintable();
    CDOPrintable(LStream* inStream, SInt16 inVersion);
    CDOPrintable(const CDOPrintable& inOriginal) = default;

    CDisplayObject* makeClone() const override { return new CDOPrintable(); }
    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion);

protected:
    void DrawSelf() override;
};
