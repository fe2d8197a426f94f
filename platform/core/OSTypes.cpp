/*
 * Turns a four-character code into text, high byte first: 0x514D4144 gives "QMAD".
 */
#include "platform/core/OSTypes.h"

std::string OSTypeToString(OSType type)
{
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((type >> (24 - 8 * i)) & 0xFF);
        s[static_cast<std::size_t>(i)] = (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return s;
}
