#pragma once
// A stream over a caller's buffer: transfers with a null buffer or a zero length move nothing
// and answer readErr or writErr; writes into a real buffer stop at its end.

#include "platform/framework/LDataStream.h"

class CDataStream : public LDataStream {
public:
    CDataStream(void* buffer, SInt32 length);

    ExceptionCode PutBytes(const void* inBuffer, SInt32& ioByteCount) override;
    ExceptionCode GetBytes(void* outBuffer, SInt32& ioByteCount) override;

private:
    bool mNoBuffer;
};
