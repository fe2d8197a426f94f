/*
 * Tests error records, memory dumps and log streams. An error record counts failures, gathers
 * their causes as bits and writes to the stream given at Init, or nowhere if that is null. A log
 * may borrow a stream or open its own, and closing it touches the file only in the second case.
 * Output is caught in a memory stream so that its exact text can be compared.
 */
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lantrex/base/LErr.h"
#include "lantrex/base/ShareFILE.h"
#include "tests/support/TestSupport.h"

using namespace lbase;

namespace {

// A memory stream whose text is read back after closing.
class Capture {
public:
    Capture() : mStream(open_memstream(&mText, &mSize)) {}
    ~Capture()
    {
        // Closing comes first because the stream still writes to the buffer while it closes; only
        // afterwards may the buffer be freed.
        if (mStream) fclose(mStream);
        std::free(mText);
    }
    FILE* stream() { return mStream; }
    std::string text()
    {
        // The text pointer and size are only brought up to date by a flush, and the pointer may
        // change with further writing.
        fflush(mStream);
        return std::string(mText, mSize);
    }

private:
    char* mText = nullptr;
    std::size_t mSize = 0;
    // Declared last on purpose: members are initialised in this order, and nulling mText and mSize
    // after open_memstream had set them would lose the buffer.
    FILE* mStream;
};

std::size_t Lines(const std::string& s)
{
    std::size_t n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

}  // namespace

TEST(LErr, FailuresAccumulateCausesAndCount)
{
    LErr err;
    LErr_Init(&err, nullptr);
    // The result is the negated number of failures so far. Causes are combined as bits, so 4, 4
    // and 16 leave 20 while the count reaches 3.
    EXPECT_EQ(LErr_SetFatal(&err, 4), -1);
    EXPECT_EQ(LErr_SetFatal(&err, 4), -2);
    EXPECT_EQ(LErr_SetFatal(&err, 16), -3);
    EXPECT_EQ(err.causes, 20u);
    // An error without a cause raises the count but leaves the bits alone.
    EXPECT_EQ(LErr_SetError(&err), -4);
    EXPECT_EQ(err.causes, 20u);
    LErr_Init(&err, nullptr);
    EXPECT_EQ(err.count, 0);
    EXPECT_EQ(err.causes, 0u);
    LErr_Init(nullptr, nullptr);  // ignored
    EXPECT_EQ(LErr_Log(&err, "quiet %d", 1), 0);
}

TEST(LErr, LogAndDumpMemory)
{
    Capture out;
    LErr err;
    LErr_Init(&err, out.stream());
    EXPECT_EQ(LErr_Log(&err, "x=%d\n", 42), 5);
    std::vector<std::uint8_t> bytes(20);
    for (int i = 0; i < 20; ++i) bytes[i] = static_cast<std::uint8_t>('A' + i);
    // A line feed must appear as a dot in the text column, or it would break the dump line and
    // spoil the count of lines.
    bytes[1] = 0x0A;
    LErr_DumpMem(&err, bytes.data(), 20);
    std::string text = out.text();
    // One line comes from the log call and two from the dump, which puts 16 bytes on a line and so
    // splits 20 into 16 and 4.
    EXPECT_EQ(Lines(text), 3u);
    EXPECT_NE(text.find("00000000: 41 0A 43 "), std::string::npos);
    EXPECT_NE(text.find(" A.CDEF"), std::string::npos);
    // The offset is decimal here: the second line starts at byte 16.
    EXPECT_NE(text.find("00000016: 51 52 53 54 QRST\n"), std::string::npos);
}

TEST(LErr, DumpPartHonoursLimitAndRewinds)
{
    std::vector<std::uint8_t> bytes(100, 0x20);
    ShareFILE* f = ShareFILE_OpenMemory(bytes.data(), 32, 100);
    Capture limited, whole;
    LErr err;
    LErr_Init(&err, limited.stream());
    // The position is moved away from 0 so that the 0 found afterwards can only come from the
    // dump.
    ShareFILE_Seek(f, 50, 0);
    LErr_DumpSF(&err, f, 20);
    EXPECT_EQ(Lines(limited.text()), 2u);
    // Each line has its offset twice, in hexadecimal and in decimal: 10 and 16 name the same byte.
    EXPECT_NE(limited.text().find("00000010 00000016: "), std::string::npos);
    EXPECT_EQ(ShareFILE_Tell(f), 0);
    LErr_Init(&err, whole.stream());
    // A limit of 0 means the whole file.
    LErr_DumpSF(&err, f, 0);
    EXPECT_EQ(Lines(whole.text()), 7u);  // 6 full lines and one of 4 bytes
    ShareFILE_Close(f);
}

TEST(LLog, BorrowedStreamStaysOpenOwnedOneCloses)
{
    testing_support::TempDir dir;
    FILE* borrowed = fopen((dir / "b.log").c_str(), "w");
    LLog log;
    EXPECT_EQ(LLog_Init(&log, borrowed), borrowed);
    LLog_Close(&log);
    EXPECT_EQ(log.stream, nullptr);
    EXPECT_EQ(fputs("still open", borrowed) >= 0, true);
    fclose(borrowed);

    std::string path = dir / "own.log";
    ASSERT_NE(LLog_Open(&log, path.c_str()), nullptr);
    EXPECT_EQ(log.openedHere, 1);
    fputs("line\n", log.stream);
    LLog_Close(&log);
    EXPECT_EQ(log.openedHere, 0);
    ASSERT_NE(LLog_Open(&log, path.c_str()), nullptr);  // appends
    fputs("more\n", log.stream);
    LLog_Close(&log);
    FILE* in = fopen(path.c_str(), "r");
    char buf[32] = {};
    fread(buf, 1, sizeof buf - 1, in);
    fclose(in);
    EXPECT_STREQ(buf, "line\nmore\n");
}

TEST(LLog, TemporaryLogIsPrivate)
{
    testing_support::TempDir dir;
    // TMPDIR belongs to the whole process, so it is set only around the opening of the log.
    setenv("TMPDIR", dir.path().c_str(), 1);
    LLog log;
    ASSERT_NE(LLog_Open(&log, nullptr), nullptr);
    unsetenv("TMPDIR");
    std::string name = log.name;
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(name.rfind(dir.path(), 0), 0u);
    struct stat st;
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string folder = name.substr(0, name.rfind('/'));
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    LLog_Close(&log);
}

namespace engine_a {
struct LDB {
    LLog log;
};
// Placed beside LDB so that an unqualified call with an LDB pointer finds it through its argument.
FILE* LDB_LogStream(const LDB* db) { return db->log.stream; }
}  // namespace engine_a

TEST(LLog, EngineLogGoesToItsStream)
{
    Capture out;
    engine_a::LDB db;
    LLog_Init(&db.log, out.stream());
    EXPECT_EQ(LDB_Log(&db, "%s", "abc"), 3);
    EXPECT_EQ(LDB_Log(static_cast<engine_a::LDB*>(nullptr), "%s", "abc"), 0);
    LLog_Init(&db.log, nullptr);
    // Without a stream nothing is written and the result is 0, so the capture still holds just the
    // first text.
    EXPECT_EQ(LDB_Log(&db, "%s", "abc"), 0);
    EXPECT_EQ(out.text(), "abc");
}
