/*
 * Searches, compares, copies and joins Shift-JIS strings, and opens a file from a folder and a
 * name. The searches advance by whole letters, so the second byte of a two-byte letter is not
 * mistaken for an ASCII character such as the backslash. Lengths and limits are in bytes, except
 * for the letter count returned by the last function. The functions keep no state between calls.
 */
#include "lantrex/base/SJisString.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lantrex/base/EngineConfig.h"
#include "lantrex/base/SJisCType.h"

namespace lbase {

namespace {

inline unsigned char Byte(const char* p) { return static_cast<unsigned char>(*p); }

// Independent of the locale: bytes outside A-Z, including those from 0x80 up, come back unchanged.
inline int AsciiLower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Whether the letter at `p` (of the given code) occurs in `set`, one-byte letters against
// one-byte letters and two-byte letters against two-byte letters.
bool InSet(unsigned code, const char* set)
{
    for (const char* q = set; *q; q += sjletterlen(q))
        if (sjlettercode(q) == code) return true;
    return false;
}

}  // namespace

// A code of 0 is not found, whereas strchr would return the terminator. Searching 0x5C in the
// letter 0x95 0x5C finds nothing.
char* sjstrchr(const char* s, std::uint16_t code)
{
    if (!s) return nullptr;
    for (const char* p = s; *p; p += sjletterlen(p))
        if (sjlettercode(p) == code) return const_cast<char*>(p);
    return nullptr;
}

char* sjstrpbrk(const char* s, const char* set)
{
    if (!s || !set) return nullptr;
    for (const char* p = s; *p; p += sjletterlen(p))
        if (InSet(sjlettercode(p), set)) return const_cast<char*>(p);
    return nullptr;
}

// The result is a byte count that ends on a letter boundary, so it can be added to s directly.
std::uint32_t sjstrspn(const char* s, const char* set)
{
    if (!s || !set) return 0;
    const char* p = s;
    while (*p && InSet(sjlettercode(p), set)) p += sjletterlen(p);
    return static_cast<std::uint32_t>(p - s);
}

// n limits the pattern, not the text: pattern "abc" with n = 2 searches for "ab". An empty pattern
// matches at the start.
char* sjstrnstr(const char* text, const char* pattern, std::uint32_t n)
{
    if (!text || !pattern) return nullptr;
    std::size_t length = std::strlen(text);
    std::size_t m = std::strlen(pattern);
    if (n < m) m = n;
    if (m == 0) return const_cast<char*>(text);
    if (length == 0 || m > length) return nullptr;
    // The limit length - m keeps memcmp inside the text, and the check above keeps that
    // subtraction from wrapping.
    for (const char* p = text; *p && static_cast<std::size_t>(p - text) <= length - m; p += sjletterlen(p)) {
        if (std::memcmp(p, pattern, m) == 0) return const_cast<char*>(p);
    }
    return nullptr;
}

// Counts equal leading bytes in whole letters. A two-byte letter that begins at the last allowed
// byte is counted in full, so the result can be n + 1.
std::uint32_t sjstrnmatchlen(const char* a, const char* b, std::uint32_t n)
{
    if (!a || !b) return 0;
    std::uint32_t k = 0;
    while (k < n && a[k] && b[k]) {
        if (a[k] != b[k]) break;
        if (issjkanji(Byte(a + k))) {
            if (a[k + 1] != b[k + 1]) break;
            // A lead byte right before the terminator counts one byte, so the next test meets the
            // NUL and does not step over it.
            k += a[k + 1] ? 2 : 1;
        } else {
            k += 1;
        }
    }
    return k;
}

std::uint32_t sjstrnimatchlen(const char* a, const char* b, std::uint32_t n)
{
    if (!a || !b) return 0;
    std::uint32_t k = 0;
    while (k < n && a[k] && b[k]) {
        if (a[k] != b[k]) {
            // Lead bytes take no part in case folding. Second bytes are compared exactly further
            // down, because 0x83 0x41 and 0x83 0x61 are different letters although their second
            // bytes look like 'A' and 'a'.
            if (issjkanji(Byte(a + k)) || issjkanji(Byte(b + k))) break;
            if (AsciiLower(Byte(a + k)) != AsciiLower(Byte(b + k))) break;
            k += 1;
            continue;
        }
        if (issjkanji(Byte(a + k))) {
            if (a[k + 1] != b[k + 1]) break;
            k += a[k + 1] ? 2 : 1;
        } else {
            k += 1;
        }
    }
    return k;
}

// n is the limit for the whole joined text without its terminator, so the buffer needs n + 1
// bytes. With n = 5 and 2 bytes present, one of two two-byte letters is added, since 4 exceeds the
// room of 3.
char* sjstrcatn(char* destination, const char* source, std::uint32_t n)
{
    if (!destination || !source) return destination;
    std::size_t length = std::strlen(destination);
    if (length >= n) return destination;
    std::size_t room = n - length;
    std::size_t take = 0;
    while (source[take]) {
        std::size_t w = static_cast<std::size_t>(sjletterlen(source + take));
        if (take + w > room) break;
        take += w;
    }
    std::memcpy(destination + length, source, take);
    destination[length + take] = '\0';
    return destination;
}

std::uint32_t sjstrncpyn(char* destination, std::uint32_t size, const char* source, std::uint32_t n)
{
    if (!destination || size == 0) return 0;
    // This is min(n + 1, size), written so that n + 1 is not computed when n is the largest value
    // and would wrap to 0.
    std::uint32_t count = n < size - 1 ? n + 1 : size;
    if (!source) {
        destination[0] = '\0';
        return 0;
    }
    std::size_t sourceLength = strnlen(source, count);
    // The source fits with its terminator, and strncpy fills the rest with zeros. The result is
    // count - 1 however short the source is: "ab" with n = 4 and a large buffer returns 4.
    if (sourceLength < count) {
        std::strncpy(destination, source, count);
        return count - 1;
    }
    // Clipped: keep whole letters only and terminate where the next piece would go.
    std::uint32_t keep = 0;
    // For n = 3 and two two-byte letters, count is 4 and keep stops at 2, because the second
    // letter would need 4 bytes.
    while (keep < count - 1) {
        std::uint32_t w = static_cast<std::uint32_t>(sjletterlen(source + keep));
        if (keep + w > count - 1) break;
        keep += w;
    }
    std::memcpy(destination, source, keep);
    std::memset(destination + keep, 0, count - keep);
    return keep;
}

int open_p(const char* folder, const char* fileName, int flags)
{
    if (!folder || !fileName) return -1;
    std::size_t folderLength = std::strlen(folder);
    std::size_t nameLength = std::strlen(fileName);
    // The 2 stands for the added "/" and the terminator. errno is not set on this path.
    if (folderLength + nameLength + 2 >= 256) return -1;
    char path[256];
    std::memcpy(path, folder, folderLength + 1);
    if (folderLength > 0) {
        const char* last = folder;
        // The last letter is found by walking, because the final byte of a two-byte letter may be
        // 0x5C, which is no separator.
        for (const char* p = folder; *p; p += sjletterlen(p)) last = p;
        bool separator = sjletterlen(last) == 1 && (*last == ':' || *last == '\\' || *last == '/');
        if (!separator) std::strcat(path, "/");
    }
    std::strcat(path, fileName);
    int fd = open(path, flags | O_CLOEXEC, 0600);
    // open() succeeds on a folder here; a folder is no dictionary file.
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        // Set after close(), which may change errno itself.
        errno = EISDIR;
        return -1;
    }
    return fd;
}

// Counts the letters that start before byte n; one that straddles n is included.
std::uint32_t SJISPosToUnicodePos(const char* text, std::uint32_t n)
{
    if (!text) return 0;
    std::uint32_t letters = 0;
    for (std::uint32_t i = 0; i < n && text[i]; i += static_cast<std::uint32_t>(sjletterlen(text + i))) ++letters;
    return letters;
}

}  // namespace lbase
