#pragma once
// Writes a 32-bit length placeholder and, when the block is closed, the number of bytes
// written after it.

#include "platform/core/MacTypes.h"

class LStream;

class CLengthMarker {
public:
    explicit CLengthMarker(LStream& s);
    // Closes the block if close() was not called (never throws).
    ~CLengthMarker();
    CLengthMarker(const CLengthMarker&) = delete;
    CLengthMarker& operator=(const CLengthMarker&) = delete;

    void close();

private:
    LStream& mStream;
    SInt32 mPlace;
    Boolean mClosed = false;
};
