#pragma once
// Drawn pixels against a committed reference picture in tests/fixtures.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qd/PNGWriter.h"
#include "platform/qd/QuickDraw.h"
#include "tests/support/TestSupport.h"

namespace qdtest {

inline bool ReadPNG(const std::string& path, UInt32& w, UInt32& h, std::vector<UInt8>& rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    w = image.width;
    h = image.height;
    return ok;
}

// The pixels of pm against the fixture (a path below tests/fixtures): a few anti-aliasing steps
// of difference are allowed, a misplaced or missing glyph is not. QM_UPDATE_REFERENCES=1
// rewrites the reference.
inline void ExpectMatchesReference(PixMapHandle pm, const std::string& fixture)
{
    const std::string ref = testing_support::FixturePath(fixture);
    if (std::getenv("QM_UPDATE_REFERENCES")) {
        ASSERT_EQ(qd::WritePNG(pm, ref), noErr);
    }
    testing_support::TempDir dir;
    const std::string shot = dir / "shot.png";
    ASSERT_EQ(qd::WritePNG(pm, shot), noErr);
    UInt32 rw = 0, rh = 0, aw = 0, ah = 0;
    std::vector<UInt8> expect, actual;
    ASSERT_TRUE(ReadPNG(ref, rw, rh, expect)) << ref;
    ASSERT_TRUE(ReadPNG(shot, aw, ah, actual));
    ASSERT_EQ(rw, aw);
    ASSERT_EQ(rh, ah);
    size_t bad = 0;
    for (size_t i = 0; i < expect.size(); ++i)
        if (std::abs(int(expect[i]) - int(actual[i])) > 24) ++bad;
    EXPECT_LE(bad, expect.size() / 500) << fixture << ": " << bad << " channel values differ";
}

// A picture file against the fixture, within area when one is given: at most one pixel in 500
// may differ by more than a quarter of a channel's range (glyph edges may differ by a shade
// between font builds; shapes, colours and texts may not). QM_UPDATE_REFERENCES=1 makes the
// picture the reference.
inline void ExpectPictureLooksLike(const std::string& inPicture, const std::string& inFixture,
                                   const Rect* inArea = nullptr)
{
    const std::string ref = testing_support::FixturePath(inFixture);
    if (std::getenv("QM_UPDATE_REFERENCES")) testing_support::WriteAll(ref, testing_support::ReadAll(inPicture));
    UInt32 w = 0, h = 0, rw = 0, rh = 0;
    std::vector<UInt8> got, expected;
    ASSERT_TRUE(ReadPNG(inPicture, w, h, got)) << inPicture;
    ASSERT_TRUE(ReadPNG(ref, rw, rh, expected)) << ref;
    ASSERT_EQ(w, rw);
    ASSERT_EQ(h, rh);
    const Rect area = inArea ? *inArea : Rect{0, 0, static_cast<SInt16>(h), static_cast<SInt16>(w)};
    SInt32 differing = 0;
    for (SInt32 v = area.top; v < area.bottom; ++v)
        for (SInt32 x = area.left; x < area.right; ++x) {
            const size_t i = (static_cast<size_t>(v) * w + static_cast<size_t>(x)) * 3;
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(int(got[i + c]) - int(expected[i + c])) > 64) {
                    ++differing;
                    break;
                }
        }
    EXPECT_LE(differing, (area.right - area.left) * (area.bottom - area.top) / 500)
        << inPicture << " differs from " << ref;
}

}  // namespace qdtest
