/*
 * Fills itself from a single record field, for the addressee under the pane ID 'oCmp' and for the
 * sender block under 'oSdr'; that ID also decides which blanking flag it obeys.
 */
#pragma once
// The company name of an address, one line in full width.

#include "addressee/CDOAddrBase.h"

class CDOCompany : public CDOAddrBase {
public:
    CDOCompany() { SetPaneID('oCmp'); }
    CDOCompany(LStream* inStream, SInt16 inVersion) : CDOAddrBase(inStream, inVersion) {}
    CDOCompany(const CDOCompany&) = default;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion)
    {
        if (inStream) return *new CDOCompany(inStream, inVersion);
        return *new CDOCompany();
    }
    CDisplayObject* makeClone() const override { return new CDOCompany(*this); }
    void SetAddressData(const SAddressData& inRecord) override { fillField(inRecord, kAddrCompany); }
};
