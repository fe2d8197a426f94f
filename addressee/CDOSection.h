/*
 * Passes the department field of a record to the base class's fillField. The creator returns a
 * heap object, read from the stream or, without one, carrying its own pane ID.
 */
#pragma once
// The department of an address, one line in full width.

#include "addressee/CDOAddrBase.h"

class CDOSection : public CDOAddrBase {
public:
    CDOSection() { SetPaneID('oSec'); }
    CDOSection(LStream* inStream, SInt16 inVersion) : CDOAddrBase(inStream, inVersion) {}
    CDOSection(const CDOSection&) = default;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion)
    {
        if (inStream) return *new CDOSection(inStream, inVersion);
        return *new CDOSection();
    }
    CDisplayObject* makeClone() const override { return new CDOSection(*this); }
    void SetAddressData(const SAddressData& inRecord) override { fillField(inRecord, kAddrDepartment); }
};
