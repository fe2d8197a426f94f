/*
 * Checks byte-order reads and writes against a fixed byte pattern, by looking at single bytes or
 * by reading a written value back. It also checks that four-character codes keep their letters in
 * reading order.
 */
#include <gtest/gtest.h>

#include "platform/core/Endian.h"

TEST(Endian, ReadsAndWritesBothOrders)
{
    const UInt8 bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    EXPECT_EQ(endian::ReadBE16(bytes), 0x1234);
    EXPECT_EQ(endian::ReadBE24(bytes), 0x123456u);
    EXPECT_EQ(endian::ReadBE32(bytes), 0x12345678u);
    EXPECT_EQ(endian::ReadBE64(bytes), 0x123456789ABCDEF0ull);
    EXPECT_EQ(endian::ReadLE16(bytes), 0x3412);
    EXPECT_EQ(endian::ReadLE24(bytes), 0x563412u);
    EXPECT_EQ(endian::ReadLE32(bytes), 0x78563412u);
    // The typed reads must keep the sign: the bytes 9A BC have the top bit set and give -25924 as
    // an SInt16.
    EXPECT_EQ(endian::ReadBE<SInt16>(bytes + 4), static_cast<SInt16>(0x9ABC));
    EXPECT_EQ(endian::ReadBE<SInt32>(bytes + 4), static_cast<SInt32>(0x9ABCDEF0));

    UInt8 out[8] = {};
    endian::WriteBE32(out, 0xCAFEBABE);
    EXPECT_EQ(out[0], 0xCA);
    EXPECT_EQ(out[3], 0xBE);
    endian::WriteLE32(out, 0xCAFEBABE);
    EXPECT_EQ(out[0], 0xBE);
    EXPECT_EQ(out[3], 0xCA);
    // In two's complement -2 is 0xFFFE, so FF is stored first.
    endian::WriteBE<SInt16>(out, -2);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xFE);
    endian::WriteBE24(out, 0xABCDEF);
    EXPECT_EQ(endian::ReadBE24(out), 0xABCDEFu);
    endian::WriteLE24(out, 0xABCDEF);
    EXPECT_EQ(endian::ReadLE24(out), 0xABCDEFu);
    endian::WriteBE64(out, 0x0102030405060708ull);
    EXPECT_EQ(out[7], 0x08);
}

TEST(Endian, FourCharCodesAreBigEndianBytes)
{
    UInt8 out[4];
    // The first letter sits in the highest byte of the literal, so a big-endian write puts the
    // letters out as spelled.
    endian::WriteBE32(out, 'QMAD');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "QMAD");
    EXPECT_EQ(FourCC("QM05"), static_cast<UInt32>('QM05'));
}
