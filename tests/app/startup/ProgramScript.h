#pragma once
// Event scripts of the program on its 1024 x 768 screen: where things are, and screenshots
// against reference pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/CAddressTable.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"
#include "tests/platform/qd/ReferenceImage.h"
#include "tests/support/TestSupport.h"

namespace program_script {

// The start menu's address book button, the book's back button; the list's rows start under its
// 17-pixel header at (208, 233).
constexpr int kAddressBookButtonX = 287, kAddressBookButtonY = 306;
constexpr int kBackButtonX = 794, kBackButtonY = 140;
constexpr int kBodyTop = 216 + 17;

// A line of the address list's text (13-pixel gothic) and the row's air: the height of a row.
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
    return info.ascent + info.descent + info.leading + CAddressTable::kRowAir;
}

// A click on a row of the address list, with modifier keys.
inline std::string RowClick(int inRow, const char* inMods = "")
{
    const int y = kBodyTop + inRow * RowHeight() + RowHeight() / 2;
    return "click 400 " + std::to_string(y) + " " + inMods + "\nwait 3\n";
}

// The screenshot against its reference in tests/fixtures/app, within area when one is given.
inline void ExpectShotLooksLike(const std::string& inShot, const std::string& inName, const Rect* inArea = nullptr)
{
    qdtest::ExpectPictureLooksLike(inShot, "app/" + inName, inArea);
}

}  // namespace program_script
