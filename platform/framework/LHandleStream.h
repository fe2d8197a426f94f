#pragma once
// A stream over a handle that it owns and grows as it is written.

#include "platform/framework/LStream.h"

class LHandleStream : public LStream {
public:
    LHandleStream();                         // a new empty handle
    explicit LHandleStream(Handle inHandle);  // takes the handle over
    ~LHandleStream() override;

    // Resizes the handle; memFullErr is thrown when it cannot grow.
    void SetLength(SInt32 inLength) override;
    ExceptionCode PutBytes(const void* inBuffer, SInt32& ioByteCount) override;
    ExceptionCode GetBytes(void* outBuffer, SInt32& ioByteCount) override;

    Handle GetDataHandle() const { return mDataH; }
    // Disposes the old handle and takes the new one over (marker 0).
    void SetDataHandle(Handle inHandle);
    // Gives the handle to the caller; the stream goes on with a new empty one.
    Handle DetachDataHandle();

protected:
    Handle mDataH = nullptr;
};
