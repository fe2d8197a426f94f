/*
 * Gives the Memory Manager's grow-zone hook a spare handle to dispose of, and allocates it again
 * at idle time. The hook is a plain function, so it reaches the object through sGrowZone, which
 * holds the instance made last.
 */
#include "platform/framework/LGrowZone.h"

#include "platform/core/MacMemory.h"
#include "platform/framework/LException.h"

LGrowZone* LGrowZone::sGrowZone = nullptr;

LGrowZone::LGrowZone(Size inReserveSize) : mReserveSize(inReserveSize)
{
    mReserve = NewHandle(inReserveSize);
    ThrowIfMemFail_(mReserve);
    sGrowZone = this;
    SetGrowZone(&LGrowZone::GrowZoneCallback);
    StartIdling();
}

LGrowZone::~LGrowZone()
{
    // A newer instance may own the hook by now; clearing it here would cut that one off.
    if (sGrowZone == this) {
        sGrowZone = nullptr;
        SetGrowZone(nullptr);
    }
    if (mReserve) DisposeHandle(mReserve);
}

SInt32 LGrowZone::GrowZoneCallback(Size inBytesNeeded)
{
    return sGrowZone ? sGrowZone->DoGrowZone(inBytesNeeded) : 0;
}

SInt32 LGrowZone::DoGrowZone(Size)
{
    if (mReserve == nullptr || mInGrowZone) return 0;
    mInGrowZone = true;
    DisposeHandle(mReserve);
    mReserve = nullptr;
    mInGrowZone = false;
    return mReserveSize;
}

void LGrowZone::SpendTime(const EventRecord&)
{
    if (mReserve) return;
    mInGrowZone = true;  // asking for the reserve must not free what is left of it
    mReserve = NewHandle(mReserveSize);
    mInGrowZone = false;
}
