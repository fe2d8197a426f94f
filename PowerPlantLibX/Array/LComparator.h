#pragma once
// Item comparison for the array family. Compare answers negative, zero or positive; the key
// forms compare an item with a key of another type. The defaults know no keys: every key
// comparison answers "greater", so key look-ups with them find nothing.

#include "platform/core/MacTypes.h"

class LComparator {
public:
    LComparator() = default;
    virtual ~LComparator();

    virtual SInt32 Compare(const void* itemA, const void* itemB, UInt32 sizeA, UInt32 sizeB) const;
    virtual bool IsEqualTo(const void* itemA, const void* itemB, UInt32 sizeA, UInt32 sizeB) const;
    virtual SInt32 CompareToKey(const void* item, UInt32 size, const void* key) const;
    virtual bool IsEqualToKey(const void* item, UInt32 size, const void* key) const;

    // The shared byte comparator; never deleted.
    static LComparator* GetComparator();
};

// Signed 32-bit integer order.
class LLongComparator : public LComparator {
public:
    SInt32 Compare(const void* itemA, const void* itemB, UInt32 sizeA, UInt32 sizeB) const override;

    static LLongComparator* GetComparator();
};
