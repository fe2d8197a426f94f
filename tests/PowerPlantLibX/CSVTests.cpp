#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PowerPlantLibX/CSVFile/CDataStream.h"
#include "PowerPlantLibX/CSVFile/CSeparatedText.h"
#include "PowerPlantLibX/Headers/UFailure.h"
#include "platform/framework/LHandleStream.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

struct Input {
    LHandleStream stream;
    explicit Input(const std::string& bytes)
    {
        stream.WriteBlock(bytes.data(), static_cast<SInt32>(bytes.size()));
        stream.SetMarker(0, streamFrom_Start);
    }
};

std::string Field(CSeparatedText& t)
{
    LHandleStream out;
    t.GetField(out);
    return std::string(*out.GetDataHandle(), static_cast<std::size_t>(out.GetLength()));
}

// Every line as its fields.
std::vector<std::vector<std::string>> Parse(const std::string& bytes, unsigned char sep = ',')
{
    Input in(bytes);
    CSeparatedText t(in.stream, sep, 0, -1);
    std::vector<std::vector<std::string>> lines;
    while (t.Ready()) {
        std::vector<std::string> fields;
        do {
            fields.push_back(Field(t));
            t.NextField();
        } while (!t.IsEndOfLine());
        lines.push_back(fields);
        t.NextLine();
    }
    return lines;
}

using Lines = std::vector<std::vector<std::string>>;

}  // namespace

TEST(CSeparatedText, QuotingAndLineBreaks)
{
    struct Case {
        std::string in;
        Lines out;
    } cases[] = {
        {"a,\"b,c\",d\r\nx", {{"a", "b,c", "d"}, {"x"}}},
        {"\"x\"\"y\"", {{"x\"y"}}},                          // a doubled quote is one quote
        {"\"He said \"\"hi\"\"\",2", {{"He said \"hi\"", "2"}}},
        {"\"x\"y\",", {{"x\"y", ""}}},                       // a quote followed by text is kept
        {"\"abc\"", {{"abc"}}},                              // closed by the end of the input
        {" \"abc\"", {{" \"abc\""}}},                        // quoting only at a field's start
        {"\"line\r\nbreak\",z\n", {{"line\r\nbreak", "z"}}},  // line breaks inside quotes
        {"a\r\rb", {{"a"}, {""}, {"b"}}},                    // CR CR: an empty line between
        {"a\n\rb\r\n", {{"a"}, {"b"}}},                      // LF CR and CR LF are one break each
        {"a,\r\n", {{"a", ""}}},                             // a separator at the end: an empty field
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.in), c.out) << c.in;
    // The ignore byte (NUL here) vanishes from every field, quoted or not.
    EXPECT_EQ(Parse(std::string("n\0u\0l,\"q\0\"", 10)), (Lines{{"nul", "q"}}));
}

TEST(CSeparatedText, DoubleByteCharactersAreNeverSplitOrTakenForDelimiters)
{
    // 0x95 0x5C has a backslash-looking second byte; 0x81 0x7C one that looks like '|'.
    EXPECT_EQ(Parse("\x95\x5C,\x81\x7C" "a|b", '|'), (Lines{{"\x95\x5C,\x81\x7C" "a", "b"}}));
    // A trail byte that looks like a quote or a comma cannot occur (trail bytes are 0x40 and above),
    // but a lead byte at the very end is kept as it is.
    EXPECT_EQ(Parse("ab\x82"), (Lines{{"ab\x82"}}));
}

TEST(CSeparatedText, UnclosedQuoteEndsAtTheEndOfTheInputAndIsNoted)
{
    Input in("\"open,field\r\nrest");
    CSeparatedText t(in.stream, ',', 0, -1);
    EXPECT_EQ(Field(t), "open,field\r\nrest");
    EXPECT_TRUE(t.HadUnclosedQuote());
    EXPECT_EQ(t.GetLineCount(), 1);

    Input ok("\"closed\"");
    CSeparatedText u(ok.stream, ',', 0, -1);
    Field(u);
    EXPECT_FALSE(u.HadUnclosedQuote());
}

TEST(CSeparatedText, CountsAndBufferForms)
{
    Input empty("");
    CSeparatedText e(empty.stream, ',', 0, -1);
    EXPECT_EQ(e.GetLineCount(), 0);
    EXPECT_EQ(e.GetFieldCount(), 1);

    Input in("a,b,c\r\nd\r\n\r\n");
    CSeparatedText t(in.stream, ',', 0, -1);
    EXPECT_EQ(t.GetFieldCount(), 3);
    EXPECT_EQ(t.GetLineCount(), 3);
    EXPECT_EQ(Field(t), "a");  // counting left the reader where it was
    EXPECT_EQ(Field(t), "a");  // and reading again gives the same field
    EXPECT_EQ(t.GetFieldLength(), 2);

    SInt32 len = -1;
    SInt32 code = 0;
    try {
        t.GetField(nullptr, len);
    } catch (...) {
        code = ErrorCodeOfCurrentException();
    }
    EXPECT_EQ(code, 'asrt');
}

TEST(CSeparatedText, CutsNeverSplitACharacter)
{
    // Ten-byte buffer, the 10th and 11th bytes one character.
    const std::string field = "123456789" + SJ("山") + "x";
    Input in(field);
    CSeparatedText t(in.stream, ',', 0, -1);
    char buf[10];
    SInt32 len = 10;
    t.GetField(buf, len);
    EXPECT_EQ(len, 9);
    // A complete character whose trail byte lies in the lead-byte range (0x88 0x9F) is kept.
    Input trail("12345678\x88\x9F");
    CSeparatedText u(trail.stream, ',', 0, -1);
    len = 10;
    u.GetField(buf, len);
    EXPECT_EQ(len, 10);

    // Fields cut at 255 bytes as length-prefixed strings.
    std::string longField;
    for (int i = 0; i < 200; ++i) longField += SJ("あ");
    longField = "x" + longField;  // odd: the cut lands inside a character
    Input big(longField + ",next");
    CSeparatedText b(big.stream, ',', 0, -1);
    Str255 p;
    b.GetField(sizeof p, p);
    EXPECT_EQ(p[0], 255);
    b.GetField(100, p);
    EXPECT_EQ(p[0], 99);
    b.NextField();
    b.GetField(sizeof p, p);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), "next");
}

TEST(CIndexedSepaText, FieldsOfAnyLine)
{
    Input in("h1,h2,h3,h4,h5\r\n1,2\r\na,b,c,d,e,f\r\n\"q,1\",\"q2\"");
    CIndexedSepaText t(in.stream, ',', 0, -1);
    t.CreateIndex(100);
    EXPECT_EQ(t.GetIndexedLineCount(), 4);
    EXPECT_EQ(t.GetLineCount(), 4);
    Str255 p;
    auto at = [&](SInt32 line, SInt32 col) {
        t.GetFieldAt(line, col, sizeof p, p);
        return std::string(reinterpret_cast<char*>(p + 1), p[0]);
    };
    EXPECT_EQ(at(0, 4), "h5");
    EXPECT_EQ(at(2, 3), "d");
    EXPECT_EQ(at(1, 1), "2");
    EXPECT_EQ(at(1, 3), "");   // past the end of a shorter line
    EXPECT_EQ(at(2, 5), "");   // beyond the first line's five fields
    EXPECT_EQ(at(3, 0), "q,1");
    EXPECT_EQ(at(4, 0), "");   // not an indexed line
    EXPECT_EQ(at(-1, 0), "");

    CIndexedSepaText limited(in.stream, ',', 0, -1);
    limited.CreateIndex(2);
    EXPECT_EQ(limited.GetIndexedLineCount(), 2);
}

TEST(CDataStream, NullBuffersMoveNothing)
{
    CDataStream none(nullptr, 10);
    SInt32 n = 4;
    EXPECT_EQ(none.PutBytes("abcd", n), -20);
    EXPECT_EQ(n, 0);
    n = 4;
    char buf[4];
    EXPECT_EQ(none.GetBytes(buf, n), -19);
    EXPECT_EQ(none.GetMarker(), 0);

    char small[3];
    CDataStream some(small, 3);
    n = 5;
    some.PutBytes("abcde", n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::string(small, 3), "abc");
}

TEST(CSeparatedText, AnyBytesParseToTheEnd)
{
    // Random bytes drawn from the characters that matter (quotes, breaks, separators, lead bytes).
    const UInt8 alphabet[] = {'"', ',', '\r', '\n', 'a', 0, 0x81, 0x40, 0x9F, 0xE0, 0xFC, 0x7C};
    UInt32 x = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        x = x * 1664525u + 1013904223u;
        const int n = static_cast<int>(x >> 24) % 64;
        for (int i = 0; i < n; ++i) {
            x = x * 1664525u + 1013904223u;
            bytes.push_back(static_cast<char>(alphabet[(x >> 16) % sizeof alphabet]));
        }
        Input in(bytes);
        CIndexedSepaText t(in.stream, ',', 0, -1);
        const SInt32 lines = t.GetLineCount();
        ASSERT_LE(lines, n + 1);
        SInt32 seen = 0;
        SInt64 total = 0;
        while (t.Ready()) {
            for (int guard = 0; !t.IsEndOfLine() && guard <= n + 1; ++guard) {
                char buf[8];
                SInt32 len = sizeof buf;
                t.GetField(buf, len);
                ASSERT_LE(len, 8);
                total += t.GetFieldLength();
                t.NextField();
            }
            t.NextLine();
            ASSERT_LE(++seen, lines);
        }
        ASSERT_EQ(seen, lines);
        ASSERT_LE(total, n);
        t.CreateIndex(1000);
        EXPECT_EQ(t.GetIndexedLineCount(), lines);
    }
}
