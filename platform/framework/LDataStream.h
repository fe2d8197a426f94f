#pragma once
// A stream over a caller's buffer of fixed size. Transfers stop at the buffer's end (the rest of
// a write is dropped with writErr, a read past the end gives readErr); with a null buffer or a
// zero length nothing moves.

#include "platform/framework/LStream.h"

class LDataStream : public LStream {
public:
    LDataStream() = default;
    LDataStream(void* inBuffer, SInt32 inLength);

    void SetBuffer(void* inBuffer, SInt32 inLength);
    void* GetBuffer() const { return mBuffer; }
    // The length never grows past the buffer.
    void SetLength(SInt32 inLength) override;

    ExceptionCode PutBytes(const void* inBuffer, SInt32& ioByteCount) override;
    ExceptionCode GetBytes(void* outBuffer, SInt32& ioByteCount) override;

private:
    char* mBuffer = nullptr;
    SInt32 mCapacity = 0;
};
