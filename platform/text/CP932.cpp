/*
 * Converts text between CP932 and UTF-8 through iconv, and steps through CP932 bytes one character
 * at a time. In both directions a per-thread converter runs until it meets a sequence it cannot
 * convert; the caller then appends a replacement, drops that character from the view and runs the
 * converter again on the rest. Character lengths are judged from the first byte alone, and
 * decoding a single character cuts it out by that length before converting it.
 */
#include "platform/text/CP932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace cp932 {
namespace {

// One converter per direction and thread; iconv descriptors are not shareable.
class Converter {
public:
    Converter(const char* to, const char* from) : mCd(iconv_open(to, from))
    {
        if (mCd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv CP932 is not available");
    }
    ~Converter() { iconv_close(mCd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can: answers false at the first unconvertible sequence, with
    // `in` advanced to it.
    bool Run(std::string_view& in, std::string& out)
    {
        // The descriptor is reused from call to call, and a run that stopped at a bad sequence
        // left without the flush at the end, so the shift state is reset first.
        iconv(mCd, nullptr, nullptr, nullptr, nullptr);
        char buf[512];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            std::size_t r = iconv(mCd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<std::size_t>(dst - buf));
            // Done before the error test: on failure `out` already holds what was converted and
            // `in` starts at the bad sequence. E2BIG only means that buf is full, so the loop goes
            // round again.
            in.remove_prefix(in.size() - srcLeft);
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
        }
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        iconv(mCd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        return true;
    }

private:
    iconv_t mCd;
};

Converter& ToUnicode()
{
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

Converter& FromUnicode()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

std::size_t UTF8Length(unsigned char b)
{
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string ToUTF8(std::string_view sjis)
{
    std::string out;
    out.reserve(sjis.size() * 3 / 2);
    while (!ToUnicode().Run(sjis, out)) {
        out += "\xEF\xBF\xBD";
        // A lead byte takes the following byte with it, so a malformed pair gives one U+FFFD. At
        // least one byte goes each time, which ends the loop.
        sjis.remove_prefix(std::min(sjis.size(), CharLength(sjis, 0)));
    }
    return out;
}

std::string ToUTF8(ConstStringPtr pstr)
{
    if (!pstr) return {};
    return ToUTF8(std::string_view(reinterpret_cast<const char*>(pstr + 1), pstr[0]));
}

std::string FromUTF8(std::string_view utf8, bool halfWidthReplacement)
{
    std::string out;
    out.reserve(utf8.size());
    while (!FromUnicode().Run(utf8, out)) {
        out += halfWidthReplacement ? "?" : "\x81\x48";  // ？
        utf8.remove_prefix(std::min(utf8.size(), UTF8Length(static_cast<unsigned char>(utf8[0]))));
    }
    return out;
}

bool Representable(std::string_view utf8)
{
    std::string out;
    return FromUnicode().Run(utf8, out);
}

std::size_t CharLength(std::string_view text, std::size_t offset)
{
    if (offset >= text.size()) return 0;
    if (IsLeadByte(static_cast<UInt8>(text[offset])) && offset + 1 < text.size()) return 2;
    return 1;
}

std::size_t FitLength(std::string_view text, std::size_t limit)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t len = CharLength(text, end);
        // With one ASCII byte, then a double-byte character and a limit of 2, end stops at 1
        // because 1 + 2 exceeds 2.
        if (end + len > limit) break;
        end += len;
    }
    return end;
}

char32_t DecodeChar(std::string_view text, std::size_t offset, std::size_t* length)
{
    std::size_t n = CharLength(text, offset);
    if (length) *length = n;
    if (n == 0) return 0xFFFD;
    std::string u = ToUTF8(text.substr(offset, n));
    if (u.empty()) return 0xFFFD;
    auto b = reinterpret_cast<const unsigned char*>(u.data());
    std::size_t len = UTF8Length(b[0]);
    if (len > u.size()) return 0xFFFD;
    // The mask keeps the payload bits of the first byte. For E3 81 82, len is 3 and the mask 0x0F:
    // 3, then 0xC1, then 0x3042.
    char32_t c = len == 1 ? b[0] : (b[0] & (0xFF >> (len + 1)));
    for (std::size_t i = 1; i < len; ++i) c = (c << 6) | (b[i] & 0x3F);
    return c;
}

}  // namespace cp932
