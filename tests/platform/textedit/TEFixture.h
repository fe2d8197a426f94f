/*
 * Gives a TextEdit test a 200 by 320 offscreen port, 32 bits deep, and a clock that moves only
 * when told to. SetUp makes the port current; Make creates records in it and keeps them in
 * mRecords, from which TearDown disposes what is left before the port itself goes. The other
 * helpers read a record's text and line starts or the port's pixels, so a test can compare both
 * state and drawing.
 */
#pragma once
// An offscreen port with the Japanese system font and a TextEdit record in it.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Ticks.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/TextEdit.h"
#include "tests/support/TestSupport.h"

namespace te_test {

class PortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ticks::UseManualClock(1000);
        events::Reset();
        Rect r{0, 0, 200, 320};
        ASSERT_EQ(NewGWorld(&mWorld, 32, &r, nullptr, nullptr, 0), noErr);
        // Saved before the new world becomes current, so that TearDown can switch back before
        // disposing it.
        GetGWorld(&mSavePort, &mSaveDevice);
        SetGWorld(mWorld, nullptr);
        TextFont(kFontIDJapaneseGothic);
        TextSize(12);
        EraseRect(&r);
    }
    void TearDown() override
    {
        for (TEHandle te : mRecords) TEDispose(te);
        SetGWorld(mSavePort, mSaveDevice);
        DisposeGWorld(mWorld);
        events::Reset();
        ticks::UseRealClock();
    }

    // A record whose destination and view are the rectangle, holding the Shift-JIS text.
    TEHandle Make(const std::string& sjis, Rect r = Rect{10, 10, 110, 210}, bool styled = false)
    {
        TEHandle te = styled ? TEStyleNew(&r, &r) : TENew(&r, &r);
        mRecords.push_back(te);
        TESetText(sjis.data(), static_cast<SInt32>(sjis.size()), te);
        return te;
    }
    void Dispose(TEHandle te)
    {
        // Off the list first, or TearDown would dispose the record a second time.
        std::erase(mRecords, te);
        TEDispose(te);
    }
    static std::string Text(TEHandle te) { return std::string(*(**te).hText, static_cast<size_t>((**te).teLength)); }
    static SInt16 Width(const std::string& sjis) { return TextWidth(sjis.data(), 0, static_cast<SInt16>(sjis.size())); }
    std::vector<SInt16> Starts(TEHandle te) const
    {
        return std::vector<SInt16>((**te).lineStarts.begin(), (**te).lineStarts.begin() + (**te).nLines);
    }
    // 0xRRGGBB of a pixel of the port.
    UInt32 Pixel(SInt16 h, SInt16 v) const
    {
        RGBColor c;
        GetCPixel(h, v, &c);
        // Components are 16 bits wide and the high byte is kept: 0xFFFF, 0, 0 reads as 0xFF0000.
        return (UInt32(c.red >> 8) << 16) | (UInt32(c.green >> 8) << 8) | (c.blue >> 8);
    }
    // The right edge is exclusive, and one pure white pixel is enough to fail.
    bool RowFull(SInt16 v, SInt16 left, SInt16 right) const
    {
        for (SInt16 h = left; h < right; ++h)
            if (Pixel(h, v) == 0xFFFFFF) return false;
        return true;
    }
    bool RowHasInk(SInt16 v, SInt16 left, SInt16 right) const
    {
        for (SInt16 h = left; h < right; ++h)
            if (Pixel(h, v) != 0xFFFFFF) return true;
        return false;
    }

    GWorldPtr mWorld = nullptr;
    CGrafPtr mSavePort = nullptr;
    GDHandle mSaveDevice = nullptr;
    std::vector<TEHandle> mRecords;
};

}  // namespace te_test
