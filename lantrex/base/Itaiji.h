#pragma once
// Variant letters: old and new kanji forms, the glyph pairs exchanged in 1983, kana variants of
// no, ke and tsu, and digits in three scripts, each group switched by a matching-mode bit.

#include <cstdint>

namespace lbase {

enum : std::uint32_t {
    kMatch_Kana = 0x0040,        // group flag 4
    kMatch_Glyph1983 = 0x0080,   // group flag 1
    kMatch_OldNew = 0x0100,      // group flag 2
    kMatch_Digits = 0x0200,      // group flag 8
    kMatch_AnyVariant = 0x13E0,  // the bits that let the variant tests look at all
};

struct JitaiSecond {
    std::uint8_t second;   // low byte of the code
    std::int8_t count;     // letters in the set, 2 to 5
    std::uint16_t link;    // count 2: the partner; else start index into jitai_triple
    std::int8_t group;     // 1, 2, 4 or 8
    std::uint8_t zero;
};
struct JitaiFirst {
    std::uint8_t high;
    std::int32_t index;    // first jitai_second row with this high byte
};

extern const JitaiSecond jitai_second[672];
extern const JitaiFirst jitai_first[44];
extern const std::uint16_t jitai_triple[50];
extern const int jitai_first_count;  // rows used in jitai_first, the closing row included

struct GetItaijiInfo {
    std::uint16_t code = 0;
    std::int32_t firstRow = 0;
    std::int32_t offset = 0;
    std::int32_t row = -1;
    std::int32_t count = 0;
    std::int32_t served = 0;
    std::uint16_t result = 0;
};

std::int32_t search_itaiji_next(std::uint16_t code, std::int32_t mode, std::int32_t* firstRow, std::int32_t* offset);
std::int32_t search_itaiji(std::uint16_t code, std::int32_t mode);
int isitaiji(std::uint16_t code, std::int32_t mode);
int isfuzzyletter(std::uint16_t code, std::int32_t mode);
// 1 when b is a variant of a; else -2 (a may be left out), -1, or 0 when a has no variant.
int ismatch_itaiji(std::uint16_t a, std::uint16_t b, std::int32_t mode);
int fuzzymatchletter(std::uint16_t a, std::uint16_t b, std::int32_t mode);
std::uint16_t v4_GetItaijiCodes(GetItaijiInfo* info, std::uint16_t code, std::int32_t mode);
void getitaijicodes_setredo(GetItaijiInfo* info, std::int32_t mode);
std::uint16_t GetItaijiCodes_dbcsonly(GetItaijiInfo* info, std::uint16_t code, std::int32_t mode);

}  // namespace lbase
