#pragma once
// Reads a 32-bit length and, when the block's scope ends, sets the stream to the block's end
// whatever was read inside it. A length that runs backwards or past the end of the stream (or
// of the enclosing block) is refused with 'asrt'.

#include "platform/core/MacTypes.h"

class LStream;

class CLengthAdjuster {
public:
    CLengthAdjuster(LStream& s, SInt32 inOuterEnd = -1);
    ~CLengthAdjuster();
    CLengthAdjuster(const CLengthAdjuster&) = delete;
    CLengthAdjuster& operator=(const CLengthAdjuster&) = delete;

    SInt32 end() const { return mEnd; }

private:
    LStream& mStream;
    SInt32 mEnd;
};
