/*
 * Replaces a Shift-JIS code by its vertical form, found by adding the font's shift to codes listed
 * in a sorted table. Other codes pass through unchanged, apart from the full-width minus, which is
 * first exchanged for a listed bar.
 */
#include "card/ConvertVertCode.h"

#include <algorithm>
#include <array>

namespace {

// Sorted, so that a lookup is a binary search.
constexpr std::array<UInt16, 53> kVerticalCodes = {
    0x8141, 0x8142, 0x8150, 0x8151, 0x815B, 0x815C, 0x815D, 0x8160, 0x8161, 0x8162, 0x8163,
    0x8164, 0x8169, 0x816A, 0x816B, 0x816C, 0x816D, 0x816E, 0x816F, 0x8170, 0x8171, 0x8172,
    0x8173, 0x8174, 0x8175, 0x8176, 0x8177, 0x8178, 0x8179, 0x817A, 0x8181, 0x829F, 0x82A1,
    0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x8340, 0x8342, 0x8344,
    0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396};

// Must equal the table's last entry, because codes above it are turned away before the search.
constexpr UInt16 kLastVerticalCode = 0x8396;
constexpr UInt16 kFullWidthMinus = 0x817C;
constexpr UInt16 kLongVowel = 0x815B;
constexpr UInt16 kHorizontalBar = 0x815C;

}  // namespace

bool HasVerticalForm(UInt16 inCode)
{
    return std::binary_search(kVerticalCodes.begin(), kVerticalCodes.end(), inCode);
}

void ConvertVertCodeQuell(UInt16& ioCode, UInt16 inShift, Boolean, Boolean, Boolean inLongVowel)
{
    // A shift of 0 leaves even the minus as it is.
    if (inShift == 0 || ioCode > kLastVerticalCode) return;
    // The minus is not in the table but both replacements are, so this has to come before the
    // lookup. With shift 0x100, 0x817C becomes 0x815C and then 0x825C.
    if (ioCode == kFullWidthMinus) ioCode = inLongVowel ? kLongVowel : kHorizontalBar;
    if (HasVerticalForm(ioCode)) ioCode = static_cast<UInt16>(ioCode + inShift);
}
