#pragma once
// One recipient of the address book: fourteen Shift-JIS length-prefixed strings in 256-byte
// slots and the sender byte; and the 13-field form in which the address file stores records.

#include <cstring>

#include "platform/core/MacTypes.h"

enum EAddressField : SInt16 {
    kAddrReading = 0,      // furigana of the name
    kAddrName = 1,
    kAddrHonorific = 2,
    kAddrJointName = 3,    // a second person written beside the first
    kAddrZip = 4,
    kAddrAddress1 = 5,
    kAddrAddress2 = 6,
    kAddrCompany = 7,
    kAddrJobTitle = 8,
    kAddrDepartment = 9,
    kAddrEmail = 10,
    kAddrTel = 11,
    kAddrFax = 12,
    kAddrJointHonorific = 13,
    kAddrFieldCount = 14,
};

struct SAddressData2008;

struct SAddressData {
    SAddressData() { SetEmpty(); }
    explicit SAddressData(const SAddressData2008& stored);

    void SetEmpty() { std::memset(this, 0, sizeof *this); }

    StringPtr Field(SInt16 i) { return field[i]; }
    ConstStringPtr Field(SInt16 i) const { return field[i]; }
    // Stores a copy of s (at most 255 bytes); the rest of the slot is zeroed.
    void SetField(SInt16 i, ConstStr255Param s);
    // Every field and the sender equal as byte strings (what lies past a field's length is not compared).
    bool SameContent(const SAddressData& other) const;
    // Zeroes every slot past its string, so that no stale bytes are ever written out.
    void ClearSlack();

    Str255 field[kAddrFieldCount];
    UInt8 sender;  // 0 to 2: which sender record (sender number minus one)
    UInt8 pad[3];
};
static_assert(sizeof(SAddressData) == 3588);

struct SAddressData2008 {
    SAddressData2008() { std::memset(this, 0, sizeof *this); }
    explicit SAddressData2008(const SAddressData& record);

    Str255 field[13];
    UInt8 sender;
    UInt8 pad[3];
};
static_assert(sizeof(SAddressData2008) == 3332);
