/*
 * Builds cursor resources byte by byte and checks what reaches the screen: a resource cursor
 * arrives as a custom image, while the watch, the arrow and a theme cursor arrive as the system's
 * own.
 */
#include <gtest/gtest.h>

#include "platform/core/Endian.h"
#include "platform/toolbox/Cursors.h"
#include "tests/platform/toolbox/Harness.h"

namespace {

class CursorTest : public toolbox_test::ResourceTest {};

TEST_F(CursorTest, ResourceCursorsAndStandardOnesReachTheScreen)
{
    // 32 bytes of image, 32 of mask and two 16-bit hot spot values make 68, big-endian throughout.
    std::string curs(68, '\0');
    auto* p = reinterpret_cast<UInt8*>(&curs[0]);
    endian::WriteBE16(p, 0x8001);        // first row of the image
    endian::WriteBE16(p + 32, 0xFFFF);   // first row of the mask
    endian::WriteBE16(p + 64, 7);        // hot spot v
    endian::WriteBE16(p + 66, 8);        // hot spot h
    Add('CURS', 128, curs);
    // 40 bytes end inside the mask, so GetCursor must refuse the resource instead of reading past
    // it.
    Add('CURS', 129, curs.substr(0, 40));
    CursHandle c = GetCursor(128);
    ASSERT_NE(c, nullptr);
    SetCursor(*c);
    EXPECT_TRUE(screen.CursorIsCustom());
    EXPECT_EQ(screen.LastCursorImage().data[0], 0x8001);
    EXPECT_EQ(screen.LastCursorImage().hotSpot, (Point{7, 8}));
    EXPECT_EQ(GetCursor(129), nullptr);  // too short
    SetCursor(*GetCursor(watchCursor));
    EXPECT_FALSE(screen.CursorIsCustom());
    EXPECT_EQ(screen.LastSystemCursor(), toolbox::Backend::SystemCursor::Watch);
    Cursor arrow;
    SetCursor(GetQDGlobalsArrow(&arrow));
    EXPECT_EQ(screen.LastSystemCursor(), toolbox::Backend::SystemCursor::Arrow);
    SetThemeCursor(kThemeIBeamCursor);
    EXPECT_EQ(screen.LastSystemCursor(), toolbox::Backend::SystemCursor::IBeam);
}

}  // namespace
