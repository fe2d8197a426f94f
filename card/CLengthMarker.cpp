#include "card/CLengthMarker.h"

#include "platform/framework/LStream.h"

CLengthMarker::CLengthMarker(LStream& s) : mStream(s), mPlace(s.GetMarker()) { s << static_cast<SInt32>(-1); }

void CLengthMarker::close()
{
    if (mClosed) return;
    mClosed = true;
    const SInt32 end = mStream.GetMarker();
    mStream.SetMarker(mPlace, streamFrom_Start);
    mStream << static_cast<SInt32>(end - mPlace - 4);
    mStream.SetMarker(end, streamFrom_Start);
}

CLengthMarker::~CLengthMarker()
{
    try {
        close();
    } catch (...) {
        // The write that failed has been reported by whoever threw past this block.
    }
}
