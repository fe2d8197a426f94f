#pragma once
// Streams that move another stream's bytes through a memory buffer, so that byte-by-byte reads
// and small writes become block transfers of the inner stream. The inner stream is not owned
// and must outlive the buffered one. Errors of the inner stream are answered as codes.

#include <memory>

#include "platform/framework/LStream.h"

class CBufferedStream : public LStream {
public:
    static constexpr SInt32 kMinimumBuffer = 1024;

    ~CBufferedStream() override;

    void SetLength(SInt32 inLength) override;
    // Positions the inner stream at pos from its start unless it is there already; a failure
    // comes back as its code (posErr when it carried none).
    ExceptionCode AdjustStreamMarker(SInt32 pos);
    virtual ExceptionCode FlushBuffer() = 0;

    SInt32 GetBufferCapacity() const { return mCapacity; }
    LStream& GetInnerStream() const { return mInner; }

protected:
    // With a null buffer (or no room) the stream allocates its own, at least 1024 bytes.
    CBufferedStream(LStream& inner, void* buffer, SInt32 size);
    void TakeInnerPosition();

    LStream& mInner;
    char* mBuffer = nullptr;
    SInt32 mCapacity = 0;
    SInt32 mOffset = 0;  // current offset inside the buffer

private:
    std::unique_ptr<char[]> mOwnedBuffer;
};

// Reading: the buffer holds the inner stream's bytes from (marker - offset) on.
class CReadBufferedStream : public CBufferedStream {
public:
    CReadBufferedStream(LStream& inner, void* buffer = nullptr, SInt32 size = 0);

    void SetMarker(SInt32 inOffset, EStreamFrom inFromWhere) override;
    // A read past the end delivers the bytes that exist and answers readErr.
    ExceptionCode GetBytes(void* outBuffer, SInt32& ioByteCount) override;
    // Forgets the buffered bytes.
    ExceptionCode FlushBuffer() override;

private:
    SInt32 mValid = 0;  // bytes of the buffer holding data
};

// Writing: the offset counts the bytes written but not yet passed on; they belong at
// (marker - offset) of the inner stream. Close passes them on and reports every failure since
// the stream was made; the destructor passes them on too but can report nothing.
class CWriteBufferedStream : public CBufferedStream {
public:
    CWriteBufferedStream(LStream& inner, void* buffer = nullptr, SInt32 size = 0);
    ~CWriteBufferedStream() override;

    void SetMarker(SInt32 inOffset, EStreamFrom inFromWhere) override;
    ExceptionCode PutBytes(const void* inBuffer, SInt32& ioByteCount) override;
    ExceptionCode FlushBuffer() override;
    // The first failure of any write or flush, or of this last flush; 0 when all reached the
    // inner stream.
    ExceptionCode Close();

private:
    ExceptionCode Remember(ExceptionCode err);

    ExceptionCode mFirstError = 0;
};
