#pragma once
// Work that rides on the event loop: repeaters get time after every event, idlers on null
// events. A periodical may start or stop itself or others, or delete itself, while it runs.

#include <functional>

#include "platform/core/MacTypes.h"

struct EventRecord;

class LPeriodical {
public:
    LPeriodical() = default;
    LPeriodical(const LPeriodical&) = delete;
    LPeriodical& operator=(const LPeriodical&) = delete;
    virtual ~LPeriodical();

    virtual void SpendTime(const EventRecord& inMacEvent) = 0;

    virtual void StartIdling();
    virtual void StopIdling();
    Boolean IsIdling() const;
    virtual void StartRepeating();
    virtual void StopRepeating();
    Boolean IsRepeating() const;

    static void DevoteTimeToIdlers(const EventRecord& inMacEvent);
    static void DevoteTimeToRepeaters(const EventRecord& inMacEvent);

    // The idlers from the most recently started back to the first; the first one for which
    // inMatch answers true, or null.
    static LPeriodical* FindIdlerFromEnd(const std::function<bool(LPeriodical*)>& inMatch);
    static SInt32 CountIdlers();
    static SInt32 CountRepeaters();
};
