#pragma once

#include "platform/core/MacTypes.h"

// One of the three sender records: 2817 bytes as stored, then its number (1 to 3), not stored.
class CSenderDoc {
public:
    static constexpr ResType kResType = 'Sndr';
    static constexpr SInt32 kRecordSize = 2817;

    enum EOffset : SInt32 {
        kZip = 0,
        kAddress1 = 256,
        kAddress2 = 512,
        kName = 768,
        kJointName = 1024,
        kCompany = 1280,
        kDepartment = 1536,
        kJobTitle = 1792,
        kReserved = 2048,  // always written as 1
        kEmail = 2049,
        kTel = 2305,
        kFax = 2561,
    };

    explicit CSenderDoc(SInt16 number);

    // number 1 to 3, else 'asrt'. Empties the record, then reads 'Sndr' 1000 + number over it.
    void Read(SInt16 number);
    void Write();

    StringPtr Field(EOffset offset) { return mRecord + offset; }
    ConstStringPtr Field(EOffset offset) const { return mRecord + offset; }
    void SetField(EOffset offset, ConstStr255Param value);
    const UInt8* Bytes() const { return mRecord; }
    SInt16 GetNumber() const { return mNumber; }

    // The sender of the card design view's sender block, 1 to 3.
    static void SetCurrSender(SInt16 number);
    static SInt16 GetCurrSender() { return sCurrSender; }

    static inline SInt16 sCurrSender = 1;

private:
    void SetEmpty();

    UInt8 mRecord[kRecordSize];
    SInt16 mNumber = 1;
};

// The one-byte resource the address site writes when it lays out a card; nothing reads it.
inline constexpr ResType kAddressSiteViewType = 'Asvw';
inline constexpr SInt16 kAddressSiteViewID = 26214;
