/*
 * Puts a label before the telephone field of an address record and passes the result to the base
 * class's fill. When the field's length byte is 0 the text stays empty, label included.
 */
#pragma once
// The telephone number, after "TEL "; blanked only in the sender block.

#include "addressee/CDOAddrBase.h"

class CDOTel : public CDOAddrBase {
public:
    CDOTel() { SetPaneID('oTel'); }
    CDOTel(LStream* inStream, SInt16 inVersion) : CDOAddrBase(inStream, inVersion) {}
    CDOTel(const CDOTel&) = default;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion)
    {
        if (inStream) return *new CDOTel(inStream, inVersion);
        return *new CDOTel();
    }
    CDisplayObject* makeClone() const override { return new CDOTel(*this); }
    // The leading 4 is the Pascal length byte and counts the space after the letters.
    static constexpr unsigned char kLabel[] = {4, 'T', 'E', 'L', ' '};

    void SetAddressData(const SAddressData& inRecord) override
    {
        MString text;
        if (inRecord.Field(kAddrTel)[0] > 0) {
            appendText(text, kLabel, "");
            appendText(text, inRecord.Field(kAddrTel), "");
        }
        fill(text);
    }

protected:
    Boolean isBlanked() const override { return isSender() && senderTelDel != 0; }
};
