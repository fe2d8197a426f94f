#pragma once
// Keeps a reserve block that the Memory Manager's grow zone gives up when an allocation fails,
// and takes it back at idle time once memory is available again.

#include "platform/core/MacTypes.h"
#include "platform/framework/LPeriodical.h"

class LGrowZone : public LPeriodical {
public:
    explicit LGrowZone(Size inReserveSize);
    ~LGrowZone() override;

    static LGrowZone* GetGrowZone() { return sGrowZone; }

    // Frees the reserve for an allocation of inBytesNeeded; answers the bytes freed.
    virtual SInt32 DoGrowZone(Size inBytesNeeded);
    Boolean MemoryIsLow() const { return mReserve == nullptr; }
    Size GetReserveSize() const { return mReserveSize; }

    void SpendTime(const EventRecord& inMacEvent) override;

private:
    static SInt32 GrowZoneCallback(Size inBytesNeeded);

    Size mReserveSize;
    Handle mReserve = nullptr;
    Boolean mInGrowZone = false;
    static LGrowZone* sGrowZone;
};
