#pragma once
// The framework passes event records by reference only; these tests never look inside one.
struct EventRecord;

inline const EventRecord& AnyEvent()
{
    alignas(16) static unsigned char storage[64] = {};
    return *reinterpret_cast<const EventRecord*>(storage);
}
