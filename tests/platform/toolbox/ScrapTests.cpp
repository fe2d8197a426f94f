/*
 * Checks that the scrap and the host clipboard stay in step: text put by the program goes out as
 * UTF-8, and text copied elsewhere comes back as Shift-JIS and replaces the old contents. The
 * harness's screen stands in for the host clipboard. The flavor calls are tested for sizes and
 * errors.
 */
#include <gtest/gtest.h>

#include "platform/core/MacMemory.h"
#include "platform/toolbox/Scrap.h"
#include "tests/support/TestSupport.h"
#include "tests/platform/toolbox/Harness.h"

using testing_support::SJ;

namespace {

class ScrapTest : public toolbox_test::HeadlessTest {
protected:
    std::string Text()
    {
        Handle h = NewHandle(0);
        SInt32 offset;
        SInt32 n = GetScrap(h, 'TEXT', &offset);
        // A negative count is an error code, and turning it into a marker keeps a missing flavor
        // apart from an empty one.
        std::string s = n >= 0 ? std::string(*h, static_cast<std::size_t>(n)) : std::string("<none>");
        DisposeHandle(h);
        return s;
    }
};

TEST_F(ScrapTest, TextGoesOutAsUTF8WithLineFeeds)
{
    ZeroScrap();
    const std::string sjis = SJ("山田\r太郎");
    PutScrap(static_cast<SInt32>(sjis.size()), 'TEXT', sjis.data());
    EXPECT_EQ(screen.ClipboardText(), "山田\n太郎");
    EXPECT_EQ(Text(), sjis);
}

TEST_F(ScrapTest, AnotherProgramsCopyReplacesTheScrap)
{
    ZeroScrap();
    const char pict[] = "\x00\x0A";
    PutScrap(2, 'PICT', pict);
    EXPECT_EQ(screen.ClipboardText(), "");  // pictures stay inside the program
    // Read after the program's own put, so only the outside copy can account for the rise.
    const UInt32 before = scrap::ChangeCount();
    screen.SetClipboardText("髙橋\r\n①");
    EXPECT_EQ(Text(), SJ("髙橋\r①"));
    EXPECT_GT(scrap::ChangeCount(), before);
    EXPECT_EQ(GetScrap(nullptr, 'PICT', nullptr), noTypeErr);
}

TEST_F(ScrapTest, FlavorCallsCheckSizesAndTypes)
{
    ScrapRef ref;
    ASSERT_EQ(GetCurrentScrap(&ref), noErr);
    ClearCurrentScrap();
    Size size = 0;
    EXPECT_EQ(GetScrapFlavorSize(ref, 'TEXT', &size), noTypeErr);
    EXPECT_EQ(PutScrapFlavor(ref, 'TEXT', 0, 5, "hello"), noErr);
    EXPECT_EQ(PutScrapFlavor(ref, 'TEXT', 0, -1, "x"), paramErr);
    ASSERT_EQ(GetScrapFlavorSize(ref, 'TEXT', &size), noErr);
    EXPECT_EQ(size, 5);
    char buf[3];
    // Goes in as the buffer's capacity and comes back as the bytes copied, here 3 of the 5 held.
    Size room = 3;
    ASSERT_EQ(GetScrapFlavorData(ref, 'TEXT', &room, buf), noErr);
    EXPECT_EQ(room, 3);  // never more than the room given
    EXPECT_EQ(std::string(buf, 3), "hel");
}

}  // namespace
