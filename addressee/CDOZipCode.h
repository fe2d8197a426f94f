#pragma once
// The postal code as full-width digits spread over the frame, one per printed box; spaces and
// dashes between the digits are left out. It keeps the font it was made with.

#include "addressee/CDOAddrBase.h"

class CDOZipCode : public CDOAddrBase {
public:
    CDOZipCode() : CDOZipCode(5) {}
    CDOZipCode(LStream* inStream, SInt16 inVersion) : CDOAddrBase(inStream, inVersion) {}
    CDOZipCode(const CDOZipCode&) = default;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion);
    CDisplayObject* makeClone() const override { return new CDOZipCode(*this); }
    void SetAddressData(const SAddressData& inRecord) override;
    void setFontName(ConstStr255Param) override {}

    SInt16 getDigitCount() const { return mDigitCount; }
    // The code as shown: digitCount full-width characters.
    static void composeText(ConstStr255Param inCode, SInt16 inDigitCount, MString& outText);

protected:
    explicit CDOZipCode(SInt16 inDigitCount);
    CDOZipCode(LStream* inStream, SInt16 inVersion, SInt16 inDigitCount)
        : CDOAddrBase(inStream, inVersion), mDigitCount(inDigitCount)
    {
    }
    SInt32 charAlign() const override { return STextSpec::align_Spread; }
    SInt32 blockAlign() const override { return STextSpec::align_Spread; }

    SInt16 mDigitCount = 5;
};
