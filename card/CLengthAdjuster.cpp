/*
 * Checks a block's length as it is read and moves the stream to the block's end on destruction.
 */
#include "card/CLengthAdjuster.h"

#include "platform/framework/LException.h"
#include "platform/framework/LStream.h"

CLengthAdjuster::CLengthAdjuster(LStream& s, SInt32 inOuterEnd) : mStream(s), mEnd(0)
{
    SInt32 length = 0;
    s >> length;
    // Added in 64 bits, so a huge length cannot wrap round and pass the checks below.
    const SInt64 end = static_cast<SInt64>(s.GetMarker()) + length;
    const SInt64 limit = inOuterEnd >= 0 ? inOuterEnd : s.GetLength();
    if (length < 0 || end > s.GetLength() || end > limit) Throw_(err_AssertFailed);
    mEnd = static_cast<SInt32>(end);
}

CLengthAdjuster::~CLengthAdjuster()
{
    try {
        mStream.SetMarker(mEnd, streamFrom_Start);
    } catch (...) {
        // Positioning inside a stream's length does not fail.
    }
}
