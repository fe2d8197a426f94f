/*
 * Fixes the postal code's digit count at 7 for new objects and for those read from a stream, where
 * the base class's public constructors would give 5.
 */
#pragma once
// The seven-digit postal code.

#include "addressee/CDOZipCode.h"

class CDOZipCode7 : public CDOZipCode {
public:
    CDOZipCode7() : CDOZipCode(7) { SetPaneID('oZp7'); }
    CDOZipCode7(LStream* inStream, SInt16 inVersion) : CDOZipCode(inStream, inVersion, 7) {}
    CDOZipCode7(const CDOZipCode7&) = default;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion)
    {
        if (inStream) return *new CDOZipCode7(inStream, inVersion);
        return *new CDOZipCode7();
    }
    CDisplayObject* makeClone() const override { return new CDOZipCode7(*this); }
};
