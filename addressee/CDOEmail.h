/*
 * Fills itself from a single record field; the address site's table of addressee fields has no
 * e-mail entry, so the site fills such an object only under the sender's pane ID 'oSdr'.
 */
#pragma once
// The e-mail address of an address, one line in full width.

#include "addressee/CDOAddrBase.h"

class CDOEmail : public CDOAddrBase {
public:
    CDOEmail() { SetPaneID('oEml'); }
    CDOEmail(LStream* inStream, SInt16 inVersion) : CDOAddrBase(inStream, inVersion) {}
    CDOEmail(const CDOEmail&) = default;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion)
    {
        if (inStream) return *new CDOEmail(inStream, inVersion);
        return *new CDOEmail();
    }
    CDisplayObject* makeClone() const override { return new CDOEmail(*this); }
    void SetAddressData(const SAddressData& inRecord) override { fillField(inRecord, kAddrEmail); }
};
