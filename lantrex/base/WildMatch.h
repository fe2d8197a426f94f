#pragma once
// Matching a typed mask against a name from their starts: wildcards, variant letters, numbers
// by value, the optional 大字/字 prefix and ASCII case folding, switched by one mode word.

#include <cstdint>

namespace lbase {

enum : std::uint32_t {
    kWild_Strategy = 0x0003,     // 0 first place, 1 furthest in the mask, 2 furthest in the name
    kWild_Wildcards = 0x0020,
    kWild_Prefix = 0x0400,
    kWild_Tiban = 0x0800,
    kWild_IgnoreCase = 0x1000,
    kWild_Options = 0x1FE0,
};

extern const char sjwildset[];
extern const char sjasterset[];
extern const char sjquestset[];

enum : std::uint8_t {
    kWL_Role = 0x03,        // 0 one-byte letter, 1 first byte, 2 second byte
    kWL_Variant = 0x04,
    kWL_Prefix = 0x08,
    kWL_Plain = 0x10,
    kWL_Wild = 0x20,
    kWL_Asterisk = 0x40,
    kWL_Question = 0x80,
};

struct WildLetterInfo {
    std::uint32_t inMask;   // 1 for every mask byte, 0 in the closing entries
    std::uint8_t flags;
};

struct WildcmpPreSearch {
    std::uint32_t zero = 0;
    std::uint32_t length = 0;            // mask length
    WildLetterInfo* info = nullptr;      // owned, length + 1 entries
};

struct WildMatchInfo {
    std::uint32_t unused1 = 0;
    std::uint32_t unused2 = 0;
    std::uint32_t maskReach = 0;         // mask position where the match ended
    std::uint32_t maskLastMatch = 0;     // mask position after the last element that matched
    std::uint32_t unused5 = 0;
    std::uint32_t nameReach = 0;         // name bytes consumed; the result
    std::uint32_t asteriskState = 0;
    std::uint32_t maskRanOut = 0;
    std::uint32_t options = 0;           // mode & 0x1FE0
    WildcmpPreSearch pre;
};

std::uint32_t v4_sjstrwildmatch(const char* mask, const char* name, std::uint32_t mode, WildMatchInfo* result);
std::uint32_t v4_sjstrwildmatch_pre(const WildcmpPreSearch* pre, const char* mask, const char* name,
                                    std::uint32_t mode, WildMatchInfo* result);
std::uint32_t v4_sjstrwildcmpex(const char* mask, const char* name, std::uint32_t* maskReach, std::uint32_t mode,
                                std::uint32_t* maskLastMatch);
std::uint32_t v4_sjstrwildcmp(const char* mask, const char* name, std::uint32_t* maskReach);

void v4_WildcmpPreSearch_Init(WildcmpPreSearch* pre);
void v4_WildcmpPreSearch_Set(WildcmpPreSearch* pre, const char* mask, std::uint32_t maskLength, std::uint32_t mode);
void v4_WildcmpPreSearch_Done(WildcmpPreSearch* pre);

std::uint32_t v4_sjnowildcardlen(const char* text, std::uint32_t mode);
int v4_issjcontainwildcard(const char* text, std::uint32_t mode);
int v4_issjwildcardonly(const char* text, std::uint32_t mode);
int v4_issjasteriskonly(const char* text);
std::uint32_t v4_sjstrnmatchlen_jex(const char* mask, const char* name, std::uint32_t limit, std::uint32_t mode);
std::uint32_t v4_leftmaskoffset(const char* mask, std::uint32_t length);

}  // namespace lbase
