// Every letter walk over text that ends in a lone lead byte, or in odd bytes, stays inside the
// text. Each text sits in a heap block of exactly its size, so the sanitizer build reports any
// byte read past the terminator.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lantrex/base/EngineConfig.h"
#include "lantrex/base/Itaiji.h"
#include "lantrex/base/SJisConvert.h"
#include "lantrex/base/SJisString.h"
#include "lantrex/base/WildMatch.h"
#include "tests/support/TestSupport.h"

using namespace lbase;
using testing_support::SJ;

namespace {

// A std::string may keep spare room behind its text, which would hide a read that goes too far.
// This block ends right after the terminator. The size is taken from the string, so the text is
// copied whole.
std::unique_ptr<char[]> Exact(const std::string& s)
{
    std::unique_ptr<char[]> p(new char[s.size() + 1]);
    std::memcpy(p.get(), s.c_str(), s.size() + 1);
    return p;
}

std::vector<std::string> OddTexts()
{
    return {"\x81", "a\x81", SJ("東") + "\x81", SJ("一丁目") + "\x92", "*\x81", "?\xE0", "1\x82",
            SJ("大"), "\xFC", "\x80\xA0\xFD\xFF", SJ("ｶﾞ") + "\xDE", "12\x94", ""};
}

}  // namespace

TEST(Terminator, WalksStopAtTheEnd)
{
    const auto texts = OddTexts();
    // Most results are ignored on purpose: these calls pass when they stay inside the block. The
    // limits, such as 100, are mostly far larger than the texts, so the terminator has to stop the
    // walk.
    for (const std::string& a : texts) {
        auto p = Exact(a);
        const char* s = p.get();
        sjstrchr(s, 0x8140);
        sjstrpbrk(s, "\x81\x40z");
        sjstrspn(s, "a\x81");
        sjstrnstr(s, "\x81", 4);
        SJISPosToUnicodePos(s, 100);
        sjatoi(s);
        sjktol(s);
        v4_jdigit_value(s, nullptr);
        v4_jdigit_match(s, 1);
        v4_TibanLetterLength(s, nullptr);
        v4_TibanStrLength(s, 0);
        v4_sjnowildcardlen(s, 0x17E0);
        v4_issjcontainwildcard(s, 0x17E0);
        v4_issjwildcardonly(s, 0x17E0);
        v4_issjasteriskonly(s);
        char out[64];
        sjstrhantozen(s, out, sizeof out);
        sjstrspctozen(s, out, sizeof out);
        remove_hyphon(s, out, sizeof out);
        // These functions edit the text in place, so each gets a fresh copy; otherwise the second
        // would see what the first left over.
        for (auto fn : {strip_nondigit, strip_dbcs, strip_for_roma}) {
            auto copy = Exact(a);
            fn(copy.get(), 100);
        }
        for (const std::string& b : texts) {
            auto q = Exact(b);
            sjstrnmatchlen(s, q.get(), 100);
            sjstrnimatchlen(s, q.get(), 100);
            v4_sjstrnmatchlen_jex(s, q.get(), 100, 0x13E0);
            for (std::uint32_t mode : {0x0000u, 0x0020u, 0x0022u, 0x1FE1u, 0x1FE2u}) {
                WildMatchInfo info;
                std::uint32_t reach = v4_sjstrwildmatch(s, q.get(), mode, &info);
                // A lone lead byte taken as a pair would swallow the terminator and count two
                // bytes for one, pushing the reach past the size of the text.
                EXPECT_LE(reach, b.size());
                EXPECT_LE(info.maskReach, a.size());
            }
        }
    }
}

TEST(Terminator, CutsNeverLeaveALoneLeadByte)
{
    std::string text = SJ("東京都");
    for (std::uint32_t n = 0; n <= text.size(); ++n) {
        char d[16] = "a";
        // The limit includes the 'a', so n bytes are left for kanji. With n = 3, 東 fits and half
        // of 京 would follow: the result has 3 bytes, and 2 behind the 'a'. The copy below also has
        // n usable bytes, as its size counts the terminator.
        sjstrcatn(d, text.c_str(), n + 1);
        std::size_t len = std::strlen(d);
        EXPECT_EQ((len - 1) % 2, 0u) << n;  // whole letters behind the 'a'
        char e[16];
        std::uint32_t at = sjstrncpyn(e, n + 1, text.c_str(), 100);
        EXPECT_EQ(at % 2, 0u) << n;
        EXPECT_EQ(e[at], '\0');
    }
}
