#pragma once
// Letter-aware string functions over NUL-terminated Shift-JIS text.

#include <cstdint>

namespace lbase {

char* sjstrchr(const char* s, std::uint16_t code);
char* sjstrpbrk(const char* s, const char* set);
std::uint32_t sjstrspn(const char* s, const char* set);
char* sjstrnstr(const char* text, const char* pattern, std::uint32_t n);
std::uint32_t sjstrnmatchlen(const char* a, const char* b, std::uint32_t n);
std::uint32_t sjstrnimatchlen(const char* a, const char* b, std::uint32_t n);
// strncat that never cuts a two-byte letter.
char* sjstrcatn(char* destination, const char* source, std::uint32_t n);
// strncpy of min(n + 1, size) bytes; returns where the next piece goes. A clipped copy is cut at
// a letter boundary and terminated there.
std::uint32_t sjstrncpyn(char* destination, std::uint32_t size, const char* source, std::uint32_t n);
// Joins folder and file name (adding "/" unless the folder ends with one) and opens the result.
int open_p(const char* folder, const char* fileName, int flags);

}  // namespace lbase
