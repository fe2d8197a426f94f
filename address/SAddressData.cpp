/*
 * Converts recipients between the 14-field form in memory and the 13-field stored form, and
 * compares and cleans their string slots.
 */
#include "address/SAddressData.h"

#include "platform/core/PascalString.h"

SAddressData::SAddressData(const SAddressData2008& stored)
{
    // The stored form has no joint honorific, so that field stays empty.
    SetEmpty();
    std::memcpy(field, stored.field, sizeof stored.field);
    sender = stored.sender;
}

void SAddressData::SetField(SInt16 i, ConstStr255Param s)
{
    std::memset(field[i], 0, sizeof field[i]);
    if (s) pstr::Copy(field[i], s);
}

bool SAddressData::SameContent(const SAddressData& other) const
{
    for (SInt16 i = 0; i < kAddrFieldCount; ++i)
        if (!pstr::Equal(field[i], other.field[i])) return false;
    return sender == other.sender;
}

void SAddressData::ClearSlack()
{
    // A string of 5 bytes keeps bytes 0 to 5, and the 250 bytes after them are zeroed.
    for (auto& f : field) std::memset(f + 1 + f[0], 0, sizeof f - 1 - f[0]);
    pad[0] = pad[1] = pad[2] = 0;
}

SAddressData2008::SAddressData2008(const SAddressData& record)
{
    std::memset(this, 0, sizeof *this);
    std::memcpy(field, record.field, sizeof field);
    sender = record.sender;
}
