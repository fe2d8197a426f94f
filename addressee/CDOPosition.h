/*
 * Passes the job title field of a record to the base class's fillField. The creator returns a heap
 * object, read from the stream or, without one, carrying its own pane ID.
 */
#pragma once
// The job title of an address, one line in full width.

#include "addressee/CDOAddrBase.h"

class CDOPosition : public CDOAddrBase {
public:
    CDOPosition() { SetPaneID('oPos'); }
    CDOPosition(LStream* inStream, SInt16 inVersion) : CDOAddrBase(inStream, inVersion) {}
    CDOPosition(const CDOPosition&) = default;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion)
    {
        if (inStream) return *new CDOPosition(inStream, inVersion);
        return *new CDOPosition();
    }
    CDisplayObject* makeClone() const override { return new CDOPosition(*this); }
    void SetAddressData(const SAddressData& inRecord) override { fillField(inRecord, kAddrJobTitle); }
};
