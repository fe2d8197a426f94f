#pragma once
// Half-width and full-width conversions, key normalisers, number readers in half-width,
// full-width and kanji digits, and the letters that may follow a lot number.

#include <cstdint>

namespace lbase {

extern const std::uint16_t dumeso_sjhantozen_ascii_table[96];   // 0x20-0x7E, then 0
extern const std::uint16_t dumeso_sjhantozen_kana_table[64];    // 0xA0-0xDF
extern const std::uint8_t dumeso_sjzentohan_kana_table[87];     // 0x8340-0x8396
extern const std::uint16_t dumeso_sjzentohan_symbol_table[9][2];  // {full, half}, then {0, 0}

unsigned sjhantozen(unsigned code);
unsigned sjzentohan(std::uint16_t code);
// Copies converting one-byte letters to full width, joining a voiced or semi-voiced mark with
// the letter before it; always terminated inside `size`.
char* sjstrhantozen(const char* source, char* destination, std::uint32_t size);
char* sjstrspctozen(const char* source, char* destination, std::uint32_t size);
// In place; only the first n kept bytes are normalised.
char* strip_nondigit(char* s, std::uint32_t n);
char* strip_dbcs(char* s, std::uint32_t n);
char* strip_for_roma(char* s, std::uint32_t n);
// Copies without '-' and the full-width minus; always terminated inside `size`.
char* remove_hyphon(const char* source, char* destination, std::uint32_t size);

std::int32_t sjatoi(const char* s);
std::uint32_t sjktol(const char* s);
int jissjjdigit(std::uint16_t code);
std::uint32_t v4_jdigit_value(const char* s, std::uint32_t* length);
std::uint32_t v4_jdigit_match(const char* s, std::int32_t value);

enum TibanKind : std::uint32_t {
    kTiban_None = 0,
    kTiban_Separator = 1,     // digit, hyphen forms, no
    kTiban_Choume = 2,        // 丁目
    kTiban_Chou = 3,          // 丁 alone
    kTiban_Banchi = 4,        // 番地
    kTiban_Ban = 5,           // 番 alone
    kTiban_Gou = 6,           // 号
};
std::uint32_t v4_TibanLetterLength(const char* s, std::uint32_t* kind);
std::uint32_t v4_TibanStrLength(const char* s, std::uint32_t start);

}  // namespace lbase
