#pragma once
// The address: line 1 and line 2 of the record, with kanji numerals in vertical writing; the
// longer line spread over the frame, the other aligned to it.

#include "addressee/CDOAddrBase.h"

class CDOAddress : public CDOAddrBase {
public:
    CDOAddress() { SetPaneID('oAdr'); }
    CDOAddress(LStream* inStream, SInt16 inVersion) : CDOAddrBase(inStream, inVersion) {}
    CDOAddress(const CDOAddress&) = default;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion);
    CDisplayObject* makeClone() const override { return new CDOAddress(*this); }
    void SetAddressData(const SAddressData& inRecord) override;

protected:
    void drawText(const Rect& inFrame, STextSpec& ioSpec) override;
};
