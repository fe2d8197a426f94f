#pragma once
// Event scripts of the program on its 1024 x 768 screen: where things are, and screenshots
// against reference pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/headless/PNGFile.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"
#include "tests/support/TestSupport.h"

namespace program_script {

// The start menu's address book button, the book's back button; the list's rows start under its
// 17-pixel header at (208, 233).
constexpr int kAddressBookButtonX = 287, kAddressBookButtonY = 306;
constexpr int kBackButtonX = 794, kBackButtonY = 140;
constexpr int kBodyTop = 216 + 17;

// A line of the address list's text (13-pixel gothic): the height of a row.
inline int RowHeight()
{
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, 1, 1};
    NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0);
    SetGWorld(world, nullptr);
    TextFont(16384);
    TextSize(13);
    FontInfo info{};
    GetFontInfo(&info);
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    return info.ascent + info.descent + info.leading;
}

// A click on a row of the address list, with modifier keys.
inline std::string RowClick(int inRow, const char* inMods = "")
{
    const int y = kBodyTop + inRow * RowHeight() + RowHeight() / 2;
    return "click 400 " + std::to_string(y) + " " + inMods + "\nwait 3\n";
}

// The screenshot against its reference in tests/fixtures/app (QM_UPDATE_REFERENCES=1 renews it),
// within area only when one is given. Glyph edges may differ by a shade between font builds;
// shapes, colours and texts may not.
inline void ExpectShotLooksLike(const std::string& inShot, const std::string& inName, const Rect* inArea = nullptr)
{
    const std::string refPath = testing_support::FixturePath("app/" + inName);
    if (std::getenv("QM_UPDATE_REFERENCES"))
        std::filesystem::copy_file(inShot, refPath, std::filesystem::copy_options::overwrite_existing);
    std::vector<UInt8> shot, expected;
    SInt32 w = 0, h = 0, rw = 0, rh = 0;
    ASSERT_TRUE(headless::ReadPNG(inShot, &shot, &w, &h)) << inShot;
    ASSERT_TRUE(headless::ReadPNG(refPath, &expected, &rw, &rh)) << refPath;
    ASSERT_EQ(w, rw);
    ASSERT_EQ(h, rh);
    const Rect area = inArea ? *inArea : Rect{0, 0, static_cast<SInt16>(h), static_cast<SInt16>(w)};
    SInt32 differing = 0;
    for (SInt32 v = area.top; v < area.bottom; ++v)
        for (SInt32 x = area.left; x < area.right; ++x) {
            const size_t i = (static_cast<size_t>(v) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            for (int c = 1; c < 4; ++c)
                if (std::abs(int(shot[i + c]) - int(expected[i + c])) > 64) {
                    ++differing;
                    break;
                }
        }
    EXPECT_LE(differing, (area.right - area.left) * (area.bottom - area.top) / 500)
        << inShot << " differs from " << refPath;
}

}  // namespace program_script
