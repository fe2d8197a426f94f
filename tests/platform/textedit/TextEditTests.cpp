#include <gtest/gtest.h>

#include <array>

#include "platform/core/MacMemory.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Scrap.h"
#include "tests/platform/textedit/TEFixture.h"

using testing_support::SJ;

namespace {

class TextEditTest : public te_test::PortTest {};

// ぁ is 82 9F (its trail byte looks like a lead byte), ア is 83 41 (its trail byte looks like
// 'A'), ソ is 83 5C (its trail byte is a backslash).
TEST_F(TextEditTest, KeysMoveAndDeleteWholeCharacters)
{
    struct Case {
        const char* text;
        SInt16 caret;
        UInt8 key;
        const char* after;
        SInt16 caretAfter;
    };
    const Case cases[] = {
        {"ぁぁ", 4, 0x08, "ぁ", 2},    // the byte before the caret looks like a lead byte
        {"アA", 3, 0x08, "ア", 2},     // ...or like ASCII after a pair
        {"アA", 2, 0x08, "A", 0},
        {"ソa", 0, 0x7F, "a", 0},      // forward delete takes both bytes
        {"aソ", 1, 0x7F, "a", 1},
        {"aソ", 3, 0x7F, "aソ", 3},    // at the end: nothing
        {"ぁアa", 0, 0x1D, "ぁアa", 2},
        {"ぁアa", 4, 0x1D, "ぁアa", 5},
        {"ぁアa", 5, 0x1C, "ぁアa", 4},
        {"ぁアa", 4, 0x1C, "ぁアa", 2},
        {"ぁアa", 2, 0x1C, "ぁアa", 0},
        {"", 0, 0x08, "", 0},
    };
    for (const auto& c : cases) {
        TEHandle te = Make(SJ(c.text));
        TESetSelect(c.caret, c.caret, te);
        TEKey(static_cast<CharParameter>(c.key), te);
        EXPECT_EQ(Text(te), SJ(c.after)) << c.text << " key " << int(c.key);
        EXPECT_EQ((**te).selStart, c.caretAfter) << c.text << " key " << int(c.key);
        EXPECT_EQ((**te).selEnd, c.caretAfter);
        Dispose(te);
    }
}

TEST_F(TextEditTest, SelectionSnapsToCharacterStarts)
{
    TEHandle te = Make(SJ("ぁアa"));
    TESetSelect(1, 3, te);
    EXPECT_EQ((**te).selStart, 0);
    EXPECT_EQ((**te).selEnd, 2);
    TESetSelect(5, 32767, te);
    EXPECT_EQ((**te).selStart, 5);
    EXPECT_EQ((**te).selEnd, 5);
    TESetSelect(4, 0, te);  // reversed
    EXPECT_EQ((**te).selStart, 0);
    EXPECT_EQ((**te).selEnd, 4);
    // A selection is collapsed by the arrows and replaced by a key.
    TEKey(0x1D, te);
    EXPECT_EQ((**te).selStart, 4);
    TESetSelect(0, 4, te);
    TEKey('x', te);
    EXPECT_EQ(Text(te), "xa");
}

TEST_F(TextEditTest, DoubleByteKeysArriveAsPairs)
{
    TEHandle te = Make("ab");
    TESetSelect(1, 1, te);
    const std::string yama = SJ("山");
    TEKey(static_cast<UInt8>(yama[0]), te);
    EXPECT_EQ(Text(te), "ab");  // the lead byte waits for its trail byte
    TEKey(static_cast<UInt8>(yama[1]), te);
    EXPECT_EQ(Text(te), "a" + yama + "b");
    EXPECT_EQ((**te).selStart, 3);
    // A lead byte followed by a byte that cannot end a pair is dropped.
    TEKey(static_cast<UInt8>(yama[0]), te);
    TEKey('\r', te);
    EXPECT_EQ(Text(te), "a" + yama + "\rb");
    // Inserted text never ends in half a character, and the limit is kept.
    TESetSelect(0, 0, te);
    const std::string half = yama + yama.substr(0, 1);
    TEInsert(half.data(), static_cast<SInt32>(half.size()), te);
    EXPECT_EQ(Text(te), yama + "a" + yama + "\rb");
    EXPECT_EQ((**te).selStart, 2);
    std::string big(kTEMaxLength, 'x');
    TEInsert(big.data(), static_cast<SInt32>(big.size()), te);
    EXPECT_EQ((**te).teLength, 7);
}

TEST_F(TextEditTest, LinesWrapAtWordsAndBetweenDoubleByteCharactersAndBreakAtReturns)
{
    const SInt16 wa = Width(SJ("あ"));
    TEHandle te = Make(SJ("あいうえお"), Rect{10, 10, 110, static_cast<SInt16>(10 + 3 * wa + wa / 2)});
    EXPECT_EQ(Starts(te), (std::vector<SInt16>{0, 6}));

    const SInt16 w = Width("ab cd");
    TEHandle words = Make("ab cd ef", Rect{10, 10, 110, static_cast<SInt16>(10 + w + 2)});
    EXPECT_EQ(Starts(words), (std::vector<SInt16>{0, 6}));  // the space stays at the line's end

    // A word longer than the line is broken, never to nothing.
    TEHandle narrow = Make("abcdef", Rect{10, 10, 110, 11});
    EXPECT_EQ((**narrow).nLines, 6);

    TEHandle returns = Make("a\rb\r", Rect{10, 10, 110, 210});
    EXPECT_EQ(Starts(returns), (std::vector<SInt16>{0, 2, 4}));  // the last line is empty
    EXPECT_EQ(TEGetHeight(3, 1, returns), 3 * (**returns).lineHeight);

    (**words).crOnly = -1;
    TECalText(words);
    EXPECT_EQ((**words).nLines, 1);
}

TEST_F(TextEditTest, PointsAndOffsetsMatch)
{
    const std::string text = SJ("山a田\rbソ");
    TEHandle te = Make(text);
    const SInt16 lh = (**te).lineHeight;
    for (SInt16 off : {0, 2, 3, 6, 7, 9}) {
        Point p = TEGetPoint(off, te);
        p.v = static_cast<SInt16>(p.v - lh / 2);
        EXPECT_EQ(TEGetOffset(p, te), off) << off;
    }
    EXPECT_EQ(TEGetPoint(0, te).v, 10 + lh);
    EXPECT_EQ(TEGetPoint(6, te).v, 10 + 2 * lh);  // bottom of the second line
    EXPECT_EQ(TEGetPoint(2, te).h, 10 + Width(SJ("山")));
    // Past the end of a line: its end, before the return; below the text: the last line.
    EXPECT_EQ(TEGetOffset(Point{static_cast<SInt16>(10 + lh / 2), 200}, te), 5);
    EXPECT_EQ(TEGetOffset(Point{190, 200}, te), 9);
}

TEST_F(TextEditTest, ClicksPlaceExtendAndSelectWords)
{
    TEHandle te = Make(SJ("山田 太郎abc def"));
    const SInt16 v = static_cast<SInt16>(10 + (**te).lineHeight / 2);
    auto at = [&](SInt16 off) { return Point{v, static_cast<SInt16>(TEGetPoint(off, te).h + 1)}; };
    TEClick(at(2), false, te);
    EXPECT_EQ((**te).selStart, 2);
    EXPECT_EQ((**te).selEnd, 2);
    ticks::Advance(100);
    TEClick(at(9), true, te);
    EXPECT_EQ((**te).selStart, 2);
    EXPECT_EQ((**te).selEnd, 9);
    ticks::Advance(100);
    // A second click at the same place within the double-click time selects the word.
    TEClick(at(6), false, te);
    TEClick(at(6), false, te);
    EXPECT_EQ((**te).selStart, 5);
    EXPECT_EQ((**te).selEnd, 9);  // the kanji run 太郎
    ticks::Advance(100);
    TEClick(at(11), false, te);
    TEClick(at(11), false, te);
    EXPECT_EQ((**te).selStart, 9);
    EXPECT_EQ((**te).selEnd, 12);  // abc
}

TEST_F(TextEditTest, ScrollingMovesTheTextAndKeepsTheCaretInView)
{
    TEHandle te = Make("1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12", Rect{10, 10, 40, 210});
    const SInt16 lh = (**te).lineHeight;
    (**te).destRect.bottom = 400;
    TEScroll(0, static_cast<SInt16>(-lh), te);
    EXPECT_EQ((**te).destRect.top, 10 - lh);
    EXPECT_EQ(TEGetPoint(0, te).v, 10);
    // Pinned scrolling stops at the first line and at the last.
    TEPinScroll(0, 1000, te);
    EXPECT_EQ((**te).destRect.top, 10);
    TEPinScroll(0, -1000, te);
    EXPECT_EQ((**te).destRect.top + TEGetHeight(32767, 1, te), 40);
    // Without auto view TESelView leaves the text; with it the caret comes into view.
    TEPinScroll(0, 1000, te);
    TESetSelect(32767, 32767, te);
    TESelView(te);
    EXPECT_EQ((**te).destRect.top, 10);
    TEAutoView(true, te);
    TESelView(te);
    EXPECT_LE(TEGetPoint(static_cast<SInt16>((**te).teLength), te).v, 40);
    EXPECT_LT((**te).destRect.top, 10);
    // Typing with auto view scrolls as well.
    TESetSelect(0, 0, te);
    TESelView(te);
    EXPECT_EQ((**te).destRect.top, 10);
}

TEST_F(TextEditTest, FeatureFlagsAnswerTheirFormerState)
{
    TEHandle te = Make("");
    EXPECT_EQ(TEFeatureFlag(teFAutoScroll, teBitTest, te), 0);
    EXPECT_EQ(TEFeatureFlag(teFAutoScroll, teBitSet, te), 0);
    EXPECT_EQ(TEFeatureFlag(teFAutoScroll, teBitTest, te), 1);
    EXPECT_EQ(TEFeatureFlag(teFAutoScroll, teBitClear, te), 1);
    EXPECT_EQ(TEFeatureFlag(teFAutoScroll, teBitTest, te), 0);
}

TEST_F(TextEditTest, StyledRunsGiveLineHeightsAndFollowEdits)
{
    TEHandle te = Make("ab\rcd", Rect{10, 10, 110, 210}, true);
    SInt16 small = 0, ascent = 0;
    TEGetStyle(0, nullptr, &small, &ascent, te);
    TESetSelect(3, 4, te);
    TextStyle big{};
    big.tsSize = 24;
    big.tsColor = RGBColor{0xFFFF, 0, 0};
    TESetStyle(doSize | doColor, &big, true, te);
    EXPECT_EQ(TENumStyles(0, 5, te), 3);
    SInt16 h0 = 0, h1 = 0;
    TextStyle st;
    TEGetStyle(3, &st, &h1, nullptr, te);
    TEGetStyle(0, nullptr, &h0, nullptr, te);
    EXPECT_EQ(st.tsSize, 24);
    EXPECT_EQ(h0, small);
    EXPECT_GT(h1, small);
    EXPECT_EQ(TEGetHeight(2, 1, te), h0 + h1);
    // Typed text takes the style of the character before it.
    TESetSelect(4, 4, te);
    TEKey('x', te);
    TEGetStyle(4, &st, nullptr, nullptr, te);
    EXPECT_EQ(st.tsSize, 24);
    // A style scrap carries runs to another place.
    TESetSelect(3, 5, te);
    StScrpHandle scrap = TEGetStyleScrapHandle(te);
    TEUseStyleScrap(0, 2, scrap, true, te);
    TEDisposeStyleScrap(scrap);
    TEGetStyle(0, &st, nullptr, nullptr, te);
    EXPECT_EQ(st.tsSize, 24);
    // Deleting everything keeps one run.
    TESetSelect(0, 32767, te);
    TEDelete(te);
    EXPECT_EQ(TENumStyles(0, 0, te), 1);
    EXPECT_EQ((**te).teLength, 0);
}

TEST_F(TextEditTest, CutCopyAndPasteGoThroughTheScrap)
{
    TEHandle te = Make(SJ("山田太郎"));
    TESetSelect(2, 6, te);
    TECopy(te);
    ZeroScrap();
    ASSERT_EQ(TEToScrap(), noErr);
    Handle h = NewHandle(0);
    SInt32 offset;
    ASSERT_EQ(GetScrap(h, 'TEXT', &offset), 4);
    EXPECT_EQ(std::string(*h, 4), SJ("田太"));
    DisposeHandle(h);
    TECut(te);
    EXPECT_EQ(Text(te), SJ("山郎"));
    TESetSelect(32767, 32767, te);
    TEPaste(te);
    EXPECT_EQ(Text(te), SJ("山郎田太"));
    EXPECT_EQ((**te).selStart, 8);
    // Text from the desk scrap.
    ZeroScrap();
    const std::string other = SJ("ア");
    PutScrap(2, 'TEXT', other.data());
    ASSERT_EQ(TEFromScrap(), noErr);
    TESetSelect(0, 0, te);
    TEPaste(te);
    EXPECT_EQ(Text(te), SJ("ア山郎田太"));
}

TEST_F(TextEditTest, DrawsTextCaretAndTheInputArea)
{
    TEHandle te = Make("");
    const SInt16 lh = (**te).lineHeight, asc = (**te).fontAscent;
    TEActivate(te);
    // The caret shows at the start, and blinks.
    const SInt16 midLine = static_cast<SInt16>(10 + lh / 2);
    EXPECT_EQ(Pixel(10, midLine), 0x000000u);
    ticks::Advance(GetCaretTime());
    TEIdle(te);
    EXPECT_EQ(Pixel(10, midLine), 0xFFFFFFu);
    ticks::Advance(GetCaretTime());
    TEIdle(te);
    EXPECT_EQ(Pixel(10, midLine), 0x000000u);

    const std::string text = SJ("仮名です");
    TESetText(text.data(), static_cast<SInt32>(text.size()), te);
    Rect view = (**te).viewRect;
    TEUpdate(&view, te);
    EXPECT_TRUE(RowHasInk(static_cast<SInt16>(10 + asc - 4), 11, 10 + Width(text)));
    // Input area 0..8 underlined in one pixel, the clause 0..4 in two.
    const SInt16 under = static_cast<SInt16>(std::min(10 + asc + 2, 10 + lh - 2));
    const SInt16 w2 = Width(SJ("仮名"));
    const SInt16 right = static_cast<SInt16>(8 + Width(text));
    EXPECT_FALSE(RowFull(under, 12, right));
    textedit::SetInputArea(te, 0, 8, 0, 4);
    EXPECT_TRUE(RowFull(under, 12, right));
    EXPECT_TRUE(RowFull(static_cast<SInt16>(under + 1), 12, static_cast<SInt16>(8 + w2)));
    EXPECT_FALSE(RowFull(static_cast<SInt16>(under + 1), static_cast<SInt16>(12 + w2), right));
    // Taking the area away redraws without it; with the pen hidden nothing is drawn.
    textedit::SetInputArea(te, -1, -1, -1, -1);
    EXPECT_FALSE(RowFull(under, 12, right));
    HidePen();
    textedit::SetInputArea(te, 0, 8, -1, -1);
    ShowPen();
    EXPECT_FALSE(RowFull(under, 12, right));
}

// Random editing never leaves a selection, a line start or a style run inside a character.
TEST_F(TextEditTest, RandomEditingKeepsEveryOffsetOnACharacterBoundary)
{
    TEHandle te = Make("", Rect{10, 10, 110, 80}, true);
    const std::string pieces[] = {SJ("ぁ"), SJ("ア"), SJ("ソ"), "a", " ", "\r", SJ("山田"), "x y"};
    UInt32 seed = 12345;
    auto rnd = [&](UInt32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    auto boundaries = [&] {
        std::vector<bool> ok(static_cast<size_t>((**te).teLength) + 1, false);
        const std::string t = Text(te);
        size_t i = 0;
        while (i < t.size()) {
            ok[i] = true;
            i += cp932::IsLeadByte(static_cast<UInt8>(t[i])) && i + 1 < t.size() ? 2 : 1;
        }
        ok[t.size()] = true;
        return ok;
    };
    for (int step = 0; step < 1500; ++step) {
        const SInt32 len = (**te).teLength;
        switch (rnd(7)) {
        case 0: TESetSelect(static_cast<SInt32>(rnd(static_cast<UInt32>(len) + 1)), static_cast<SInt32>(rnd(static_cast<UInt32>(len) + 1)), te); break;
        case 1: {
            const std::string& p = pieces[rnd(8)];
            TEInsert(p.data(), static_cast<SInt32>(p.size()), te);
            break;
        }
        case 2: {
            const std::string& p = pieces[rnd(8)];
            for (char c : p) TEKey(static_cast<UInt8>(c), te);
            break;
        }
        case 3: TEKey(static_cast<CharParameter>(std::array<UInt8, 6>{0x08, 0x7F, 0x1C, 0x1D, 0x1E, 0x1F}[rnd(6)]), te); break;
        case 4: {
            TextStyle st{};
            st.tsSize = static_cast<SInt16>(9 + rnd(20));
            TESetStyle(doSize, &st, true, te);
            break;
        }
        case 5: TECut(te); break;
        default: TEPaste(te); break;
        }
        const auto ok = boundaries();
        const TERec& r = **te;
        ASSERT_TRUE(ok[static_cast<size_t>(r.selStart)] && ok[static_cast<size_t>(r.selEnd)]) << "step " << step;
        ASSERT_LE(r.selStart, r.selEnd);
        for (SInt32 i = 0; i < r.nLines; ++i) ASSERT_TRUE(ok[static_cast<size_t>(r.lineStarts[static_cast<size_t>(i)])]) << step;
        ASSERT_EQ(r.runs.front().start, 0);
        for (size_t i = 0; i < r.runs.size(); ++i) {
            ASSERT_TRUE(r.runs[i].start == 0 || r.runs[i].start < r.teLength) << step;
            ASSERT_TRUE(ok[static_cast<size_t>(std::min<SInt32>(r.runs[i].start, r.teLength))]) << step;
            if (i) {
                ASSERT_LT(r.runs[i - 1].start, r.runs[i].start) << step;
            }
        }
        ASSERT_EQ(TEGetHeight(32767, 1, te), r.lineTops.back());
    }
}

}  // namespace
