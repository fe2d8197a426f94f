#include <gtest/gtest.h>

#include <string>

#include "PowerPlantLibX/Utilities/CBufferedStream.h"
#include "platform/framework/LHandleStream.h"

namespace {

// An inner stream that counts its transfers and can be told to fail.
class CountingStream : public LHandleStream {
public:
    ExceptionCode GetBytes(void* out, SInt32& n) override
    {
        ++reads;
        return LHandleStream::GetBytes(out, n);
    }
    ExceptionCode PutBytes(const void* in, SInt32& n) override
    {
        ++writes;
        if (failWrites) {
            n = 0;
            return -34;  // disk full
        }
        return LHandleStream::PutBytes(in, n);
    }
    std::string Contents() const
    {
        return std::string(*GetDataHandle(), static_cast<std::size_t>(GetLength()));
    }
    int reads = 0;
    int writes = 0;
    bool failWrites = false;
};

CountingStream* Filled(const std::string& bytes)
{
    auto* s = new CountingStream;
    s->WriteBlock(bytes.data(), static_cast<SInt32>(bytes.size()));
    s->SetMarker(0, streamFrom_Start);
    s->writes = 0;
    return s;
}

}  // namespace

TEST(CBufferedStream, BufferSizes)
{
    CountingStream inner;
    char mine[100];
    EXPECT_EQ(CReadBufferedStream(inner, nullptr, 100).GetBufferCapacity(), 1024);
    EXPECT_EQ(CReadBufferedStream(inner, mine, 100).GetBufferCapacity(), 100);
    EXPECT_EQ(CWriteBufferedStream(inner, nullptr, 5000).GetBufferCapacity(), 5000);
    EXPECT_EQ(CWriteBufferedStream(inner, mine, 0).GetBufferCapacity(), 1024);
}

TEST(CReadBufferedStream, ReadsThroughTheBufferAndStopsAtTheEnd)
{
    std::string data;
    for (int i = 0; i < 3000; ++i) data.push_back(static_cast<char>('a' + i % 26));
    std::unique_ptr<CountingStream> inner(Filled(data));
    CReadBufferedStream s(*inner);

    std::string got;
    for (int i = 0; i < 3000; ++i) {
        char c;
        SInt32 n = 1;
        ASSERT_EQ(s.GetBytes(&c, n), 0);
        got.push_back(c);
    }
    EXPECT_EQ(got, data);
    EXPECT_EQ(inner->reads, 3);  // 1024-byte blocks

    // Stepping back one byte costs no read.
    const int reads = inner->reads;
    s.SetMarker(-1, streamFrom_Marker);
    char c;
    SInt32 n = 1;
    s.GetBytes(&c, n);
    EXPECT_EQ(c, data.back());
    EXPECT_EQ(inner->reads, reads);

    // Ten bytes at length - 4: four bytes and readErr, the marker at the end.
    s.SetMarker(-4, streamFrom_End);
    char ten[10];
    n = 10;
    EXPECT_EQ(s.GetBytes(ten, n), -19);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::string(ten, 4), data.substr(2996));
    EXPECT_EQ(s.GetMarker(), s.GetLength());
    n = 1;
    EXPECT_EQ(s.GetBytes(ten, n), -19);
    EXPECT_EQ(n, 0);

    // A request larger than the buffer goes straight through.
    s.SetMarker(0, streamFrom_Start);
    std::string all(3000, 0);
    n = 3000;
    EXPECT_EQ(s.GetBytes(all.data(), n), 0);
    EXPECT_EQ(all, data);
}

TEST(CReadBufferedStream, AShortInnerReadEndsTheRead)
{
    // The inner stream says it is longer than what it delivers.
    struct Liar : CountingStream {
        SInt32 GetLength() const override { return 100; }
    } inner;
    inner.WriteBlock("0123456789", 10);
    inner.SetMarker(0, streamFrom_Start);
    CReadBufferedStream s(inner);
    char buf[50];
    SInt32 n = 50;
    EXPECT_EQ(s.GetBytes(buf, n), -19);
    EXPECT_EQ(n, 10);
}

TEST(CWriteBufferedStream, CollectsSmallWritesAndFlushesInOrder)
{
    CountingStream inner;
    {
        CWriteBufferedStream s(inner, nullptr, 1024);
        std::string piece(1023, 'x');
        s.WriteBlock(piece.data(), 1023);
        EXPECT_EQ(inner.writes, 0);  // capacity - 1 stays buffered
        EXPECT_EQ(s.GetLength(), 1023);
        s.WriteBlock("y", 1);  // reaches the capacity: the pending bytes go first
        EXPECT_EQ(inner.writes, 1);
        EXPECT_EQ(inner.GetLength(), 1023);
        EXPECT_EQ(s.Close(), 0);
    }
    EXPECT_EQ(inner.GetLength(), 1024);
    EXPECT_EQ(inner.Contents().back(), 'y');

    CountingStream second;
    {
        CWriteBufferedStream s(second);
        s.WriteBlock("abc", 3);
        s.SetMarker(0, streamFrom_Start);
        s.WriteBlock("Z", 1);
    }  // the destructor passes the last byte on
    EXPECT_EQ(second.Contents(), "Zbc");
}

TEST(CWriteBufferedStream, CloseReportsAFailedLastFlush)
{
    CountingStream inner;
    CWriteBufferedStream s(inner);
    s.WriteBlock("abc", 3);
    inner.failWrites = true;
    EXPECT_EQ(s.Close(), -34);
    inner.failWrites = false;
    EXPECT_EQ(s.Close(), -34);  // the first failure stays reported
}
