#pragma once
// A stream over the data fork of a file; the marker and length are the fork's own.

#include "platform/framework/LFile.h"
#include "platform/framework/LStream.h"

class LFileStream : public LFile, public LStream {
public:
    LFileStream() = default;
    explicit LFileStream(const FSSpec& inFileSpec) : LFile(inFileSpec) {}

    void SetMarker(SInt32 inOffset, EStreamFrom inFromWhere) override;
    SInt32 GetMarker() const override;
    // Truncates or extends the fork; errors are thrown.
    void SetLength(SInt32 inLength) override;
    SInt32 GetLength() const override;

    ExceptionCode PutBytes(const void* inBuffer, SInt32& ioByteCount) override;
    ExceptionCode GetBytes(void* outBuffer, SInt32& ioByteCount) override;
};
