/*
 * Turns the fax field of an address record into labelled text and passes it to the base class's
 * fill. A record without a number gives an empty text, so the label never stands alone.
 */
#pragma once
// The fax number, after "FAX "; blanked only in the sender block.

#include "addressee/CDOAddrBase.h"

class CDOFax : public CDOAddrBase {
public:
    CDOFax() { SetPaneID('oFax'); }
    CDOFax(LStream* inStream, SInt16 inVersion) : CDOAddrBase(inStream, inVersion) {}
    CDOFax(const CDOFax&) = default;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion)
    {
        if (inStream) return *new CDOFax(inStream, inVersion);
        return *new CDOFax();
    }
    CDisplayObject* makeClone() const override { return new CDOFax(*this); }
    // A Pascal string: the first byte is the length and must change with the letters.
    static constexpr unsigned char kLabel[] = {4, 'F', 'A', 'X', ' '};

    void SetAddressData(const SAddressData& inRecord) override
    {
        MString text;
        if (inRecord.Field(kAddrFax)[0] > 0) {
            appendText(text, kLabel, "");
            appendText(text, inRecord.Field(kAddrFax), "");
        }
        fill(text);
    }

protected:
    Boolean isBlanked() const override { return isSender() && senderFaxDel != 0; }
};
