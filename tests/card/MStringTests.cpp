/*
 * Checks the card's shared string, its variant that is split into lines, and the form both take in
 * a stream. Copies share one body until one of them changes, so the tests look at sharing as well
 * as at contents. Lengths count Shift-JIS bytes, while character counts take a two-byte character
 * as one. The stream tests load through a helper that turns an exception into its error code.
 */
#include <gtest/gtest.h>

#include <string>

#include "card/MString.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

TEST(MString, CopiesShareUntilOneChanges)
{
    MString b("abc");
    MString a;
    a = b;
    EXPECT_TRUE(a.sharesBodyWith(b));
    EXPECT_TRUE(a.isEqual(b));
    a.append("x");
    EXPECT_FALSE(a.sharesBodyWith(b));
    EXPECT_STREQ(a.text(), "abcx");
    EXPECT_STREQ(b.text(), "abc");
    EXPECT_TRUE(MString("abc").isEqual(b));

    // A Pascal string of length 3. The literal is split because d, e and f would otherwise be read
    // as further hex digits.
    const unsigned char p[] = "\x03" "def";
    MString c = b + MString(p);
    EXPECT_STREQ(c.text(), "abcdef");
    EXPECT_STREQ(b.text(), "abc");
    // The source is the very body being extended, so its length and bytes must survive the growth.
    c.append(c);  // appending itself
    EXPECT_STREQ(c.text(), "abcdefabcdef");
    EXPECT_EQ(c.length(), 12);
}

TEST(MString, CachesFollowChangesAndCountCharacters)
{
    MString s(SJ("山田a").c_str());
    // Two kanji of two bytes and one letter: 5 bytes, 3 characters. Asking here fills the caches
    // that the append must then renew.
    EXPECT_EQ(s.length(), 5);
    EXPECT_EQ(s.charCount(), 3);
    s.append(SJ("様").c_str());
    EXPECT_EQ(s.length(), 7);
    EXPECT_EQ(s.charCount(), 4);
    // The size includes the closing NUL, so 3 leaves 2 bytes of text.
    s.setSize(3);
    EXPECT_EQ(s.length(), 2);

    std::string big(300, 'x');
    Str255 out;
    MString(big.c_str()).getPascalStr(out);
    // A Pascal string's length is one byte, so the 300 letters are cut to 255.
    EXPECT_EQ(out[0], 255);
}

TEST(MStringList, LinesSplitAtCarriageReturns)
{
    // A text with n carriage returns has n + 1 lines, so even an empty text has one.
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r", {"a", ""}},
        {"one\rtwo\r\rfour", {"one", "two", "", "four"}},
    };
    for (const Case& c : cases) {
        MStringList l;
        EXPECT_EQ(l.count(), 0);
        l.setText(MString(c.text));
        ASSERT_EQ(l.count(), static_cast<SInt32>(c.lines.size())) << c.text;
        for (SInt32 i = 0; i < l.count(); ++i) {
            MString line;
            l.getLine(line, i);
            EXPECT_EQ(line.text(), c.lines[static_cast<std::size_t>(i)]) << c.text;
        }
    }
    MStringList single;
    single.setText(MString("whole"));
    MString line;
    single.getLine(line, 0);
    // A sole line is the whole text, so it is handed out as a shared body and not copied.
    EXPECT_TRUE(line.sharesBodyWith(single));
    MStringList copy(single);
    EXPECT_TRUE(copy.sharesBodyWith(single));
    EXPECT_EQ(copy.count(), 1);
    // An index past the end empties the line; it does not keep the old text.
    single.getLine(line, 5);
    EXPECT_STREQ(line.text(), "");
}

#include "PowerPlantLibX/Headers/UFailure.h"
#include "card/SLogPoint.h"
#include "platform/framework/LHandleStream.h"

namespace {
std::string Bytes(const LHandleStream& s) { return std::string(*s.GetDataHandle(), static_cast<std::size_t>(s.GetLength())); }

SInt32 LoadCode(const std::string& bytes, MString& into)
{
    LHandleStream s;
    s.WriteBlock(bytes.data(), static_cast<SInt32>(bytes.size()));
    // Writing left the marker at the end, and loading starts from the marker.
    s.SetMarker(0, streamFrom_Start);
    try {
        into.loadFromStream(s);
    } catch (...) {
        return ErrorCodeOfCurrentException();
    }
    return 0;
}
}  // namespace

TEST(MString, StreamFormRoundTripsAndRefusesBadCounts)
{
    LHandleStream s;
    // The count includes the NUL, so an empty string is stored as 1 and a zero byte.
    MString().saveToStream(s);
    EXPECT_EQ(Bytes(s), std::string("\0\0\0\1\0", 5));

    LHandleStream t;
    MStringList lines;
    lines.setText(MString("one\rtwo"));
    lines.saveToStream(t);
    MStringList back;
    ASSERT_EQ(LoadCode(Bytes(t), back), 0);
    EXPECT_STREQ(back.text(), "one\rtwo");
    // The lines are found again although the load went through an MString reference.
    EXPECT_EQ(back.count(), 2);

    MString keep("kept");
    EXPECT_EQ(LoadCode(std::string("\0\0\0\0", 4), keep), 'asrt');                // a count of 0
    EXPECT_EQ(LoadCode(std::string("\0\0\0\x09" "abc", 7), keep), 'asrt');         // beyond the stream
    EXPECT_EQ(LoadCode(std::string("\xFF\xFF\xFF\xFF", 4), keep), 'asrt');         // negative
    // Three refused loads have left the old text alone.
    EXPECT_STREQ(keep.text(), "kept");
    EXPECT_EQ(LoadCode(std::string("\0\0\0\3" "abc", 7), keep), 0);                // no NUL at the end
    // The last of the three bytes gives way to the NUL.
    EXPECT_STREQ(keep.text(), "ab");
}

TEST(SLogRect, StreamsAsFourBigEndianIntegers)
{
    LHandleStream s;
    s << SLogRect(1, 2, 3, 4);
    // Left, top, right and bottom, four bytes each.
    EXPECT_EQ(Bytes(s), std::string("\0\0\0\1\0\0\0\2\0\0\0\3\0\0\0\4", 16));
}
