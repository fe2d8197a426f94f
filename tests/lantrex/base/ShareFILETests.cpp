/*
 * Tests a cached reader that presents a byte range of a descriptor, a stdio stream or a memory
 * block as if it were a file of its own. Tests open a range with a cache size, an offset and a
 * length, then compare what they read with bytes whose value follows from their position. Readers
 * over one descriptor share its file position, so they are interleaved to show that each keeps its
 * own place. The field readers decode integers and text through the same reads and report failures
 * in an LErr record. A seeded random run finally checks seeks and reads against a plain array.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lantrex/base/ShareFILE.h"
#include "tests/support/TestSupport.h"

using namespace lbase;
using testing_support::TempDir;

namespace {

// Bytes 0, 1, 2, ... so every byte says where it came from.
std::vector<std::uint8_t> Counting(std::size_t n)
{
    std::vector<std::uint8_t> bytes(n);
    // The cast wraps after 255, so value and index agree only in the first 256 bytes. Tests that
    // compare with a bare index stay within that.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

// Puts the bytes in a temporary file and keeps a read descriptor on it. A reader opened on fd()
// only borrows it, so this object has to be declared before the reader's Closer and thus outlive
// it.
class FileSource {
public:
    explicit FileSource(const std::vector<std::uint8_t>& bytes) : mPath(mDir / "part.bin")
    {
        FILE* f = fopen(mPath.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        // Opened after fclose has flushed the buffered bytes; an earlier reader could find the
        // file short or empty.
        mFd = open(mPath.c_str(), O_RDONLY);
    }
    ~FileSource() { close(mFd); }
    int fd() const { return mFd; }
    const std::string& path() const { return mPath; }

private:
    // Must stay ahead of mPath: members are initialised in declaration order and the path is built
    // from this folder. It is also destroyed last, after the destructor body has closed the
    // descriptor.
    TempDir mDir;
    std::string mPath;
    int mFd = -1;
};

// Closes a reader at the end of the scope, also when a failed ASSERT leaves the test early. A null
// reader is fine, since ShareFILE_Close accepts it. Do not copy one, or the same reader is closed
// twice.
struct Closer {
    ShareFILE* f;
    ~Closer() { ShareFILE_Close(f); }
};

}  // namespace

TEST(ShareFILE, OpenRejectsMissingSources)
{
    EXPECT_EQ(ShareFILE_OpenHandlePart(-1, 64, 0, 10), nullptr);
    EXPECT_EQ(ShareFILE_OpenStreamPart(nullptr, 64, 0, 10), nullptr);
    EXPECT_EQ(ShareFILE_OpenMemoryPart(nullptr, 64, 0, 10), nullptr);
    // Close gives back null, so a caller can close a reader and clear its pointer in one
    // assignment. Among the calls on a null reader, Length and Seek answer 0 while Getc, Tell and
    // Eof answer -1.
    EXPECT_EQ(ShareFILE_Close(nullptr), nullptr);
    EXPECT_EQ(ShareFILE_Getc(nullptr), -1);
    EXPECT_EQ(ShareFILE_Tell(nullptr), -1);
    EXPECT_EQ(ShareFILE_Eof(nullptr), -1);
    EXPECT_EQ(ShareFILE_Length(nullptr), 0);
    EXPECT_EQ(ShareFILE_Seek(nullptr, 3, 0), 0);
}

TEST(ShareFILE, TwoPartsOverOneDescriptorReadAlternately)
{
    FileSource src(Counting(200));
    // With 8-byte caches both readers refill several times in 50 steps, and each refill moves the
    // shared descriptor. Reader a covers bytes 10 to 59 and b covers 100 to 149, so a refill that
    // relied on the descriptor's current position would return the other reader's bytes.
    Closer a{ShareFILE_OpenHandlePart(src.fd(), 8, 10, 50)};
    Closer b{ShareFILE_OpenHandlePart(src.fd(), 8, 100, 50)};
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(ShareFILE_Getc(a.f), 10 + i);
        ASSERT_EQ(ShareFILE_Getc(b.f), 100 + i);
    }
    // A read served from the cache leaves the shared descriptor alone.
    Closer c{ShareFILE_OpenHandlePart(src.fd(), 8, 0, 50)};
    // This first read fills the cache. The descriptor is then parked at 123, a place that no
    // refill for c would leave it at, and must still be there after the next read.
    ASSERT_EQ(ShareFILE_Getc(c.f), 0);
    lseek(src.fd(), 123, SEEK_SET);
    EXPECT_EQ(ShareFILE_Getc(c.f), 1);
    EXPECT_EQ(lseek(src.fd(), 0, SEEK_CUR), 123);
    // Never a byte of the following part, however the end is reached.
    EXPECT_EQ(ShareFILE_Getc(a.f), -1);
    EXPECT_EQ(ShareFILE_Eof(a.f), -1);
    std::uint8_t buf[4];
    EXPECT_EQ(ShareFILE_Read(buf, 1, 4, b.f), 0u);
}

// The same reads give the same bytes from a descriptor, a stream and a memory block.
TEST(ShareFILE, EverySourceReadsAcrossCacheWindows)
{
    auto bytes = Counting(256);
    FileSource src(bytes);
    FILE* stream = fopen(src.path().c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    std::vector<ShareFILE*> files = {ShareFILE_OpenHandlePart(src.fd(), 16, 5, 200),
                                     ShareFILE_OpenStreamPart(stream, 16, 5, 200),
                                     ShareFILE_OpenMemoryPart(bytes.data(), 16, 5, 200)};
    for (ShareFILE* f : files) {
        ASSERT_NE(f, nullptr);
        // Taking one byte first leaves 15 in the window, so the big read starts from a partly used
        // cache. Windows of 16 are no multiple of 3, so elements also straddle refills.
        EXPECT_EQ(ShareFILE_Getc(f), 5);
        std::uint8_t buf[100];
        // 3-byte elements across 16-byte windows, in one call needing several refills.
        ASSERT_EQ(ShareFILE_Read(buf, 3, 33, f), 33u);
        for (int i = 0; i < 99; ++i) ASSERT_EQ(buf[i], 6 + i);
        // Positions count from the start of the part: 1 + 99 = 100, although the source offset is
        // 105.
        EXPECT_EQ(ShareFILE_Tell(f), 100);
        ASSERT_EQ(ShareFILE_Seek(f, 190, 0), 0);
        // Only two whole elements of four bytes remain before the part end at 200.
        EXPECT_EQ(ShareFILE_Read(buf, 4, 5, f), 2u);
        EXPECT_EQ(buf[0], 195);
        EXPECT_EQ(ShareFILE_Tell(f), 198);
        // Position 190 leaves 10 bytes, and two elements of 4 use 8 of them. Two bytes remain, so
        // this is not the end yet.
        EXPECT_EQ(ShareFILE_Eof(f), 0);
        ShareFILE_Close(f);
    }
    fclose(stream);
}

TEST(ShareFILE, WholeSourceOpeners)
{
    auto bytes = Counting(40);
    FileSource src(bytes);
    FILE* stream = fopen(src.path().c_str(), "rb");
    EXPECT_EQ(fpsize(stream), 40);
    EXPECT_EQ(fdsize(src.fd()), 40);
    EXPECT_EQ(fpsize(nullptr), -1);
    EXPECT_EQ(fdsize(-1), -1);
    Closer s{ShareFILE_OpenStream(stream, 64)};
    Closer h{ShareFILE_OpenHandle(src.fd(), 64)};
    // Memory cannot be measured, so this opener takes the length as well; the other two find the
    // 40 bytes from their source.
    Closer m{ShareFILE_OpenMemory(bytes.data(), 64, 40)};
    for (ShareFILE* f : {s.f, h.f, m.f}) {
        EXPECT_EQ(ShareFILE_Length(f), 40);
        ShareFILE_Seek(f, 0, 2);
        EXPECT_EQ(ShareFILE_Tell(f), 40);
    }
    // The stream goes away while s still refers to it, and s is closed only at the end of the
    // scope. This works because closing a reader leaves the caller's stream alone.
    fclose(stream);
}

TEST(ShareFILE, PartLongerThanFileStopsAtFirstIncompleteElement)
{
    FileSource src(Counting(30));
    // The part claims bytes 4 to 103 but the file ends at 29, so the part length cannot stop the
    // read; the source running dry has to.
    Closer f{ShareFILE_OpenHandlePart(src.fd(), 8, 4, 100)};
    std::uint8_t buf[64];
    EXPECT_EQ(ShareFILE_Read(buf, 4, 10, f.f), 6u);  // bytes 4..27; 28, 29 make no element
    EXPECT_EQ(buf[23], 27);
    EXPECT_EQ(ShareFILE_Tell(f.f), 24);
    // The position stays usable: the two remaining bytes are still there.
    EXPECT_EQ(ShareFILE_Read(buf, 1, 10, f.f), 2u);
    EXPECT_EQ(buf[1], 29);
}

TEST(ShareFILE, SeekRules)
{
    auto bytes = Counting(100);
    Closer f{ShareFILE_OpenMemoryPart(bytes.data(), 16, 0, 100)};
    ASSERT_EQ(ShareFILE_Getc(f.f), 0);  // cache holds 1..15
    EXPECT_EQ(f.f->bytesLeft, 15u);

    ShareFILE_Seek(f.f, 5, 0);  // inside the cache: no refill needed
    // Four bytes are skipped, from position 1 to 5, so 15 - 4 = 11 remain cached.
    EXPECT_EQ(f.f->bytesLeft, 11u);
    EXPECT_EQ(ShareFILE_Getc(f.f), 5);

    ShareFILE_Seek(f.f, 4, 1);  // relative, inside
    EXPECT_EQ(ShareFILE_Getc(f.f), 10);
    // The read at 10 leaves bytes 11 to 15 in the cache. Skipping all five lands on 16 and sets
    // the cursor to null, the mark of an empty cache, so the next read refills from there.
    ShareFILE_Seek(f.f, static_cast<std::int32_t>(f.f->bytesLeft), 1);  // exactly the bytes left empties it
    EXPECT_EQ(f.f->cursor, nullptr);
    EXPECT_EQ(ShareFILE_Getc(f.f), 16);

    ShareFILE_Seek(f.f, 3, 0);  // backward: emptied, read again
    EXPECT_EQ(f.f->cursor, nullptr);
    EXPECT_EQ(ShareFILE_Getc(f.f), 3);

    ShareFILE_Seek(f.f, 7, 2);  // the offset is not applied
    EXPECT_EQ(ShareFILE_Tell(f.f), 100);
    EXPECT_EQ(ShareFILE_Eof(f.f), -1);
    EXPECT_EQ(ShareFILE_Getc(f.f), -1);

    // A position before the start is stored, not refused. From there relative seeks fail with -1,
    // reads fail and Eof reports the end; the model test further down leaves this state by a seek
    // from the start or to the end.
    ShareFILE_Seek(f.f, -5, 0);
    EXPECT_EQ(ShareFILE_Seek(f.f, 1, 1), -1);
    EXPECT_EQ(ShareFILE_Eof(f.f), -1);
    EXPECT_EQ(ShareFILE_Getc(f.f), -1);

    ShareFILE_Seek(f.f, 50, 9);  // unknown whence changes nothing
    EXPECT_EQ(ShareFILE_Tell(f.f), -5);
}

TEST(ShareFILE, ZeroCacheFailsEveryRead)
{
    auto bytes = Counting(10);
    Closer f{ShareFILE_OpenMemoryPart(bytes.data(), 0, 0, 10)};
    // Opening succeeds even so. The missing buffer shows only at the first read, which fails
    // although ten bytes are there.
    ASSERT_NE(f.f, nullptr);
    EXPECT_EQ(f.f->cache, nullptr);
    EXPECT_EQ(ShareFILE_Getc(f.f), -1);
}

TEST(ShareFILE, SingleElementLargerThanCacheGrowsIt)
{
    auto bytes = Counting(64);
    Closer f{ShareFILE_OpenMemoryPart(bytes.data(), 4, 0, 64)};
    ASSERT_EQ(ShareFILE_Getc(f.f), 0);
    std::uint8_t buf[20];
    // The element covers positions 1 to 20, five times the cache size. Bytes cached by the Getc
    // have to come out first, so a last byte of 20 shows that none was lost or read twice.
    ASSERT_EQ(ShareFILE_Read(buf, 20, 1, f.f), 1u);
    EXPECT_EQ(buf[19], 20);
}

TEST(FieldReaders, DecodeWidthsAndByteOrders)
{
    const std::uint8_t bytes[] = {0x7F, 0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF, 0xFF, 0xFF, 0xFE,
                                  0xFF, 0xFF, 0xFE, 0x01, 0x02, 0x03, 0x80, 0x02, 0x03};
    // A 4-byte cache makes fields cross refills: the 32-bit value starts at offset 3 and ends at
    // offset 6.
    Closer f{ShareFILE_OpenMemory(bytes, 4, sizeof bytes)};
    LErr err;
    LErr_Init(&err, nullptr);
    std::uint8_t u8;
    std::uint16_t u16;
    std::uint32_t u32;
    std::int32_t s32;
    EXPECT_EQ(shread_uchar(f.f, &u8, &err), 0);
    EXPECT_EQ(u8, 0x7F);
    EXPECT_EQ(shread_ushort_bigendian(f.f, &u16, &err), 0);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(shread_ulong_bigendian(f.f, &u32, &err), 0);
    EXPECT_EQ(u32, 0x89ABCDEFu);
    // Bit 23 is the sign: 0xFFFFFE - 0x1000000 = -2. The unsigned reader takes the same three
    // bytes as 16777214.
    EXPECT_EQ(shread_big24(f.f, &s32, &err), 0);
    EXPECT_EQ(s32, -2);
    EXPECT_EQ(shread_ubig24(f.f, &u32, &err), 0);
    EXPECT_EQ(u32, 16777214u);
    // The first byte is the highest, but the two behind it are in little-endian order: 01 02 03
    // becomes 0x010302, or 66306. With 0x80 in front the value is sign-extended, as the next read
    // shows.
    EXPECT_EQ(shread_raw24(f.f, &s32, &err), 0);
    EXPECT_EQ(s32, 66306);
    EXPECT_EQ(shread_raw24(f.f, &s32, &err), 0);
    EXPECT_EQ(s32, -0x800000 + 0x0302);
    EXPECT_EQ(err.count, 0);
}

TEST(FieldReaders, TruncatedFileIsReportedThroughTheErrorRecord)
{
    FileSource src({0x01, 0x02, 0x03, 0x04, 0x05});
    Closer f{ShareFILE_OpenHandlePart(src.fd(), 16, 0, 64)};  // the table claims more than there is
    LErr err;
    LErr_Init(&err, nullptr);
    std::uint32_t u32 = 0;
    std::int32_t s32 = 0;
    EXPECT_EQ(shread_ulong_bigendian(f.f, &u32, &err), 0);
    EXPECT_EQ(shread_ulong_bigendian(f.f, &u32, &err), 4);  // one byte, then nothing
    // The count goes down by one with each failed read and is not reset by the reader, so several
    // reads can be made and the record checked once afterwards.
    EXPECT_EQ(err.count, -1);
    EXPECT_EQ(shread_big24(f.f, &s32, &err), 4);
    EXPECT_EQ(err.count, -2);
    EXPECT_EQ(err.causes, 4u);
    EXPECT_NE(shread_uchar(nullptr, nullptr, &err), 0);
}

TEST(FieldReaders, Ucs2WithByteLength)
{
    // The leading byte counts 16-bit codes, not bytes: 3 is followed by six bytes. The second
    // record promises two codes but has a single byte left.
    const std::uint8_t bytes[] = {3, 0x30, 0x42, 0x00, 0x41, 0x4E, 0x9C, 2, 0x00};
    LErr err;
    LErr_Init(&err, nullptr);
    {
        Closer f{ShareFILE_OpenMemory(bytes, 16, sizeof bytes)};
        // The nines show which entries a call writes. Three codes and a closing zero are stored,
        // yet the reader asks for room for count + 2 entries, here exactly 5.
        std::uint32_t out[5] = {9, 9, 9, 9, 9};
        EXPECT_EQ(shread_ucs2bigendian_with_bytelen(f.f, out, 5, &err), 0);
        EXPECT_EQ(out[0], 0x3042u);
        EXPECT_EQ(out[2], 0x4E9Cu);
        EXPECT_EQ(out[3], 0u);
        // Count 2 with only one byte behind it: a short read.
        EXPECT_NE(shread_ucs2bigendian_with_bytelen(f.f, out, 5, &err), 0);
        EXPECT_EQ(out[0], 0u);
    }
    {
        Closer f{ShareFILE_OpenMemory(bytes, 16, sizeof bytes)};
        std::uint32_t out[4] = {9, 9, 9, 9};
        EXPECT_NE(shread_ucs2bigendian_with_bytelen(f.f, out, 4, &err), 0);  // needs 3 + 2 entries
        // A refused call still leaves an empty string, by writing zero to the first entry and
        // nothing behind it.
        EXPECT_EQ(out[0], 0u);
        EXPECT_EQ(out[1], 9u);
    }
}

// Random seeks and reads give what a plain byte array gives, whatever the cache size, and two
// readers interleaved over one descriptor never disturb each other.
TEST(ShareFILE, RandomOperationsMatchAPlainModel)
{
    auto bytes = Counting(3000);
    // The second term breaks the 256-byte period of the first: byte 0 is 0 and byte 256 is 1. A
    // read that is off by exactly 256 would otherwise go unnoticed.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 8));
    FileSource src(bytes);
    std::uint32_t seed = 12345;
    // A fixed seed makes a failing step repeatable, and unsigned overflow is well defined. The low
    // 8 bits are dropped because they repeat quickly in a generator of this kind.
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    struct Reader {
        ShareFILE* f;
        std::uint32_t offset, length;
        // The position the reader should have, counted from the start of its part. It is signed
        // and wide because seeks may put it before the start or far past the end.
        std::int64_t pos;
    };
    for (std::uint32_t cache : {1u, 3u, 16u, 64u, 1000u}) {
        // The first two parts touch at byte 1300, so a read running over the end of the first
        // would pick up bytes of the second.
        std::vector<Reader> readers = {
            {ShareFILE_OpenHandlePart(src.fd(), cache, 100, 1200), 100, 1200, 0},
            {ShareFILE_OpenHandlePart(src.fd(), cache, 1300, 1700), 1300, 1700, 0},
            {ShareFILE_OpenMemoryPart(bytes.data(), cache, 7, 2000), 7, 2000, 0},
        };
        for (int step = 0; step < 3000; ++step) {
            Reader& r = readers[next(3)];
            switch (next(4)) {
            case 0: {
                int whence = static_cast<int>(next(3));
                // Gives -10 up to twice the length plus 9, so seeks from the start land before,
                // inside and behind the part. Relative seeks use a smaller range, -20 to 179,
                // which often stays near the cache.
                std::int32_t o = static_cast<std::int32_t>(next(2 * r.length + 20)) - 10;
                if (whence == 1) o = static_cast<std::int32_t>(next(200)) - 20;
                int rc = ShareFILE_Seek(r.f, o, whence);
                if (whence == 0) r.pos = o;
                // A relative seek fails and moves nothing when the position is already negative.
                // From zero or above it succeeds, even if it ends up before the start.
                if (whence == 1) {
                    ASSERT_EQ(rc, r.pos < 0 ? -1 : 0);
                    if (r.pos >= 0) r.pos += o;
                }
                if (whence == 2) r.pos = r.length;
                break;
            }
            case 1: {
                int c = ShareFILE_Getc(r.f);
                if (r.pos >= 0 && r.pos < r.length) {
                    ASSERT_EQ(c, bytes[r.offset + r.pos]) << cache << " step " << step;
                    ++r.pos;
                } else {
                    ASSERT_EQ(c, -1);
                }
                break;
            }
            default: {
                std::uint32_t size = 1 + next(40), count = next(30);
                // The count may be 0; the extra byte keeps the vector from being empty, so data()
                // has something to point at.
                std::vector<std::uint8_t> buf(size * count + 1);
                std::uint32_t got = ShareFILE_Read(buf.data(), size, count, r.f);
                std::int64_t left = r.pos < 0 ? 0 : std::max<std::int64_t>(0, r.length - r.pos);
                // The division drops an incomplete element: with 10 bytes left and size 4, two
                // elements are expected. The position then moves by 8, not 10.
                std::uint32_t expected = r.pos < 0 ? 0 : static_cast<std::uint32_t>(std::min<std::int64_t>(count, left / size));
                ASSERT_EQ(got, expected) << cache << " step " << step;
                for (std::uint32_t i = 0; i < got * size; ++i)
                    ASSERT_EQ(buf[i], bytes[r.offset + r.pos + i]) << cache << " step " << step;
                r.pos += static_cast<std::int64_t>(got) * size;
                break;
            }
            }
            ASSERT_EQ(ShareFILE_Tell(r.f), r.pos);
            ASSERT_EQ(ShareFILE_Eof(r.f), r.pos < 0 || r.pos >= r.length ? -1 : 0);
        }
        for (Reader& r : readers) ShareFILE_Close(r.f);
    }
}
