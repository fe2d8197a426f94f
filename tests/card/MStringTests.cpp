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

    const unsigned char p[] = "\x03" "def";
    MString c = b + MString(p);
    EXPECT_STREQ(c.text(), "abcdef");
    EXPECT_STREQ(b.text(), "abc");
    c.append(c);  // appending itself
    EXPECT_STREQ(c.text(), "abcdefabcdef");
    EXPECT_EQ(c.length(), 12);
}

TEST(MString, CachesFollowChangesAndCountCharacters)
{
    MString s(SJ("山田a").c_str());
    EXPECT_EQ(s.length(), 5);
    EXPECT_EQ(s.charCount(), 3);
    s.append(SJ("様").c_str());
    EXPECT_EQ(s.length(), 7);
    EXPECT_EQ(s.charCount(), 4);
    s.setSize(3);
    EXPECT_EQ(s.length(), 2);

    std::string big(300, 'x');
    Str255 out;
    MString(big.c_str()).getPascalStr(out);
    EXPECT_EQ(out[0], 255);
}

TEST(MStringList, LinesSplitAtCarriageReturns)
{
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
    EXPECT_TRUE(line.sharesBodyWith(single));
    MStringList copy(single);
    EXPECT_TRUE(copy.sharesBodyWith(single));
    EXPECT_EQ(copy.count(), 1);
    single.getLine(line, 5);
    EXPECT_STREQ(line.text(), "");
}
