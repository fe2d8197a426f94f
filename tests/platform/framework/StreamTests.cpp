/*
 * Pins down the byte format and the failure rules of the handle, buffer and file streams. Values
 * lie one after another without type marks, so a reader must take them back in the order they were
 * written, after moving the marker to the start. The stream operators, ReadHandle and
 * CloseDataFork report failure by throwing LException, which CodeOf turns into a plain code.
 * GetBytes and PutBytes return the code instead and change the count to what was really moved. The
 * file tests compare the bytes on disk, not just what the stream says of itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LFileStream.h"
#include "platform/framework/LHandleStream.h"
#include "platform/resources/Resources.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;
using testing_support::SJP;
using testing_support::TempDir;
using testing_support::ReadAll;

namespace {

// Takes the length from the handle and not from GetLength, so spare bytes at the end of the handle
// would show up in a comparison. The handle still belongs to the stream.
std::string Contents(const LHandleStream& s)
{
    Handle h = s.GetDataHandle();
    return std::string(*h, static_cast<std::size_t>(GetHandleSize(h)));
}

// Answers 0 when nothing was thrown, so expecting an error code also proves that the call failed.
// Exceptions other than LException pass through.
ExceptionCode CodeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const LException& e) {
        return e.GetErrorCode();
    }
    return 0;
}

TEST(Streams, IntegersStringsAndBlocksTravelBigEndian)
{
    LHandleStream s;
    s << SInt8(-2) << UInt8(0xAB) << SInt16(-3) << UInt16(0x1234) << SInt32(-5) << UInt32(0xDEADBEEF) << true;
    s << SJP("年賀").s;
    s << Rect{1, 2, 3, 4} << Point{5, 6} << 1.5;
    s.WriteCString("c");
    Handle block = NewHandle(3);
    std::memcpy(*block, "abc", 3);
    s.WriteHandle(block);
    // A null handle is written as the length -1 with no data, which keeps it distinct from an
    // empty handle.
    s.WriteHandle(nullptr);
    DisposeHandle(block);

    const std::string bytes = Contents(s);
    // The last two bytes are the bool, stored as one byte, and the string's length: two Shift-JIS
    // characters of two bytes make 4.
    EXPECT_EQ(bytes.substr(0, 16), std::string("\xFE\xAB\xFF\xFD\x12\x34\xFF\xFF\xFF\xFB\xDE\xAD\xBE\xEF\x01\x04", 16));
    // Seven bytes for the block (a four-byte length and "abc") and four for the null handle make
    // 11. The literal is split because a, b and c are hex digits and would be taken into the \x03
    // escape.
    EXPECT_EQ(bytes.substr(bytes.size() - 11), std::string("\x00\x00\x00\x03" "abc" "\xFF\xFF\xFF\xFF", 11));

    s.SetMarker(0, streamFrom_Start);
    SInt8 a;
    UInt8 b;
    SInt16 c;
    UInt16 d;
    SInt32 e;
    UInt32 f;
    bool g;
    Str255 str;
    Rect r;
    Point p;
    double x;
    s >> a >> b >> c >> d >> e >> f >> g >> str >> r >> p >> x;
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(c, -3);
    EXPECT_EQ(d, 0x1234);
    EXPECT_EQ(e, -5);
    EXPECT_EQ(f, 0xDEADBEEFu);
    EXPECT_TRUE(g);
    EXPECT_TRUE(pstr::Equal(str, SJP("年賀").s));
    EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(p, (Point{5, 6}));
    EXPECT_EQ(x, 1.5);
    char cstr[4];
    s.ReadCString(cstr, 3);
    EXPECT_STREQ(cstr, "c");
    Handle back = nullptr;
    s.ReadHandle(back);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GetHandleSize(back), 3);
    DisposeHandle(back);
    // The variable still holds the disposed handle, so finding null afterwards shows that the read
    // itself stored it.
    s.ReadHandle(back);
    EXPECT_EQ(back, nullptr);
    EXPECT_TRUE(s.AtEnd());
}

TEST(Streams, ReadingPastTheEndFailsWithReadErr)
{
    LHandleStream s;
    s << SInt16(7);
    s.SetMarker(0, streamFrom_Start);
    SInt32 v;
    // Four bytes are wanted and two are left: the read takes both and then throws.
    EXPECT_EQ(CodeOf([&] { s >> v; }), readErr);
    EXPECT_EQ(s.GetMarker(), 2);  // the bytes that exist were taken

    s.SetMarker(0, streamFrom_Start);
    char buf[8];
    // The count goes in as the number wanted and comes back as the number read. ReadData below
    // gives that number as its result and reports no error.
    SInt32 n = 8;
    EXPECT_EQ(s.GetBytes(buf, n), readErr);
    EXPECT_EQ(n, 2);
    s.SetMarker(0, streamFrom_Start);
    EXPECT_EQ(s.ReadData(buf, 8), 2);

    // A length prefix larger than what is left is damage, not an allocation.
    LHandleStream bad;
    // Only four bytes follow the huge length, so it has to be checked against the rest of the
    // stream before a handle is made.
    bad << SInt32(0x7FFFFFF0) << SInt32(0);
    bad.SetMarker(0, streamFrom_Start);
    Handle h = nullptr;
    EXPECT_EQ(CodeOf([&] { bad.ReadHandle(h); }), readErr);
    EXPECT_EQ(h, nullptr);
    Str255 str;
    LHandleStream shortString;
    shortString << UInt8(10) << UInt8('a');
    shortString.SetMarker(0, streamFrom_Start);
    EXPECT_EQ(CodeOf([&] { shortString >> str; }), readErr);
}

TEST(Streams, MarkerIsClampedAndSetLengthTruncates)
{
    LHandleStream s;
    s.WriteBlock("0123456789", 10);
    s.SetMarker(100, streamFrom_Start);
    EXPECT_EQ(s.GetMarker(), 10);
    s.SetMarker(-3, streamFrom_End);
    EXPECT_EQ(s.GetMarker(), 7);
    // 7 - 20 would be -13, so the marker stops at 0.
    s.SetMarker(-20, streamFrom_Marker);
    EXPECT_EQ(s.GetMarker(), 0);
    s.SetMarker(8, streamFrom_Start);
    // The marker stood at 8, beyond the new end, and has to be pulled back to 4.
    s.SetLength(4);
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_EQ(s.GetMarker(), 4);
    EXPECT_EQ(GetHandleSize(s.GetDataHandle()), 4);

    // Writing in the middle overwrites, writing at the end grows.
    s.SetMarker(2, streamFrom_Start);
    // From position 2 in "0123", two bytes are overwritten and the third lengthens the data to 5.
    s.WriteBlock("xyz", 3);
    EXPECT_EQ(Contents(s), "01xyz");

    // Ownership passes to the caller, who disposes of the handle; the stream is left empty.
    Handle taken = s.DetachDataHandle();
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(GetHandleSize(taken), 5);
    DisposeHandle(taken);
}

TEST(Streams, GrowingFailsWithMemFullAndWritesNothing)
{
    LHandleStream s;
    s.WriteBlock("ab", 2);
    memtest::FailAllocationAfter(1);
    // Growing from 2 to 8 bytes has to succeed before anything is stored. A handle stream writes
    // all or nothing, unlike LDataStream below, which stores what fits.
    EXPECT_EQ(CodeOf([&] { s.WriteBlock("cdefgh", 6); }), memFullErr);
    memtest::FailAllocationAfter(0);
    EXPECT_EQ(Contents(s), "ab");
}

TEST(Streams, DataStreamStopsAtItsBuffer)
{
    char buf[4] = {};
    LDataStream s(buf, 4);
    SInt32 n = 6;
    EXPECT_EQ(s.PutBytes("abcdef", n), writErr);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    // The buffer isn't the stream's to enlarge, so a longer length is cut to its 4 bytes.
    s.SetLength(100);
    EXPECT_EQ(s.GetLength(), 4);
    s.SetMarker(0, streamFrom_Start);
    char out[8];
    n = 8;
    EXPECT_EQ(s.GetBytes(out, n), readErr);
    EXPECT_EQ(n, 4);

    // A null buffer counts as having no room, whatever length is given with it.
    LDataStream none(nullptr, 10);
    n = 3;
    EXPECT_EQ(none.PutBytes("abc", n), writErr);
    EXPECT_EQ(n, 0);
    n = 3;
    EXPECT_EQ(none.GetBytes(out, n), readErr);
    EXPECT_EQ(none.GetMarker(), 0);
}

class FileStreamTest : public ::testing::Test {
protected:
    TempDir dir;
    FSSpec spec;
    // The result is not checked: for a file that doesn't exist yet, FSMakeFSSpec reports fnfErr
    // but still fills in the spec.
    void SetUp() override { FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), PStr("Cards"), &spec); }
};

TEST_F(FileStreamTest, ReadsAndWritesTheDataFork)
{
    {
        LFileStream f(spec);
        f.CreateNewDataFile('QM05', 'QMCD');
        f.OpenDataFork(fsRdWrPerm);
        f << SInt32(3) << SJP("カード").s;
        // Four bytes of integer, one length byte and three characters of two bytes each.
        EXPECT_EQ(f.GetLength(), 11);
        f.SetMarker(0, streamFrom_Start);
        SInt32 v = 0;
        f >> v;
        EXPECT_EQ(v, 3);
        f.SetMarker(0, streamFrom_End);
        EXPECT_EQ(CodeOf([&] { f >> v; }), readErr);
        f.SetLength(4);
        f.CloseDataFork();
    }
    EXPECT_EQ(ReadAll(dir / "Cards"), std::string("\0\0\0\3", 4));

    LFileStream missing;
    FSSpec none;
    FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), PStr("none"), &none);
    missing.SetSpecifier(none);
    EXPECT_EQ(CodeOf([&] { missing.OpenDataFork(fsRdPerm); }), fnfErr);
    EXPECT_FALSE(missing.SpecifierExists());
}

TEST_F(FileStreamTest, AnExceptionDuringASaveKeepsTheOldFile)
{
    {
        LFileStream f(spec);
        f.CreateNewDataFile('QM05', 'QMAD');
        f.WriteDataFork("the old address book", 20);
    }
    // What is written to an open data fork counts only once CloseDataFork succeeds. Here the
    // stream is unwound without that call, so its writes are dropped.
    EXPECT_THROW(
        {
            LFileStream f(spec);
            f.OpenDataFork(fsWrPerm);
            f << SInt32(1);
            throw LException('asrt');  // the save stops half-way
        },
        LException);
    EXPECT_EQ(ReadAll(dir / "Cards"), "the old address book");

    // An explicit close that fails reports it, and the old file stays.
    LFileStream f(spec);
    f.OpenDataFork(fsWrPerm);
    f.SetLength(0);
    f << SInt32(2);
    // Set after the writes to the stream, so the failure comes from the close, where the data goes
    // to disk.
    filetest::FailWriteAfter(1);
    EXPECT_EQ(CodeOf([&] { f.CloseDataFork(); }), dskFulErr);
    filetest::FailWriteAfter(0);
    EXPECT_EQ(ReadAll(dir / "Cards"), "the old address book");
    // The stream can still be used after the failed close and reads the old 20 bytes. The handle
    // returned is the caller's.
    Handle h = f.ReadDataFork();
    EXPECT_EQ(GetHandleSize(h), 20);
    DisposeHandle(h);
}

TEST_F(FileStreamTest, TheResourceForkOpensAsAResourceFile)
{
    LFile file(spec);
    file.CreateNewFile('QM05', 'QMAD');
    SInt16 ref = file.OpenResourceFork(fsRdWrPerm);
    EXPECT_EQ(CurResFile(), ref);
    Handle h = NewHandle(1);
    **h = 0;
    // Adds to the current resource file, which is why opening must have made this one current. The
    // handle then belongs to the resource file and is not disposed of here.
    AddResource(h, 'Asvw', 26214, nullptr);
    file.CloseResourceFork();
    ref = file.OpenResourceFork(fsRdPerm);
    // Get1Resource looks only in the current file, so a hit shows that closing wrote the resource
    // out and that reopening made the file current again.
    EXPECT_NE(Get1Resource('Asvw', 26214), nullptr);
    file.CloseResourceFork();
    EXPECT_EQ(file.GetResourceForkRefNum(), -1);
}

}  // namespace
