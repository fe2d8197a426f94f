/*
 * Keeps one process-wide list of event handlers and runs wheel movements through it.
 * InstallEventHandler appends to the list and hooks the wheel source, whose callback leads to
 * DispatchWheel. That builds an event for a moved axis and gives it to Offer, which calls matching
 * procs until one answers something other than eventNotHandledErr. A running proc reads the event
 * with GetEventParameter and can pass it on itself through CallNextEventHandler, which resumes
 * Offer at the index kept in the call reference.
 */
#include "platform/toolbox/CarbonEvents.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/MacErrors.h"
#include "platform/toolbox/Events.h"

struct OpaqueEventRef {
    UInt32 eventClass = kEventClassMouse;
    UInt32 kind = kEventMouseWheelMoved;
    UInt32 modifiers = 0;
    EventMouseWheelAxis axis = kEventMouseWheelAxisY;
    SInt32 delta = 0;
    Point where{};
};

struct OpaqueEventHandlerRef {
    EventHandlerUPP proc = nullptr;
    std::vector<EventTypeSpec> types;
    void* userData = nullptr;
};

// Lives on Offer's stack, so a handler can use it during its own call but must not keep it.
struct OpaqueEventHandlerCallRef {
    std::size_t next = 0;  // index of the next handler to try, counting from the newest
};

namespace {

std::vector<OpaqueEventHandlerRef*>& Handlers()
{
    static std::vector<OpaqueEventHandlerRef*> v;
    return v;
}

bool Wants(const OpaqueEventHandlerRef* h, const OpaqueEventRef* e)
{
    return std::any_of(h->types.begin(), h->types.end(),
                       [e](const EventTypeSpec& t) { return t.eventClass == e->eventClass && t.eventKind == e->kind; });
}

// Offers the event to handlers from `from` on (newest first).
OSStatus Offer(OpaqueEventRef* e, std::size_t from)
{
    auto& hs = Handlers();
    for (std::size_t i = from; i < hs.size(); ++i) {
        // Counting back from the end gives the newest first: with three handlers, i = 0 picks
        // index 2 and i = 2 picks index 0.
        OpaqueEventHandlerRef* h = hs[hs.size() - 1 - i];
        if (!Wants(h, e)) continue;
        OpaqueEventHandlerCallRef call{i + 1};
        const OSStatus r = h->proc(&call, e, h->userData);
        if (r != eventNotHandledErr) return r;
    }
    return eventNotHandledErr;
}

void InstallHook()
{
    // The hook is set once and stays when handlers are removed; with an empty list Offer simply
    // answers eventNotHandledErr.
    static bool installed = false;
    if (installed) return;
    installed = true;
    events::SetWheelHook([](const toolbox::RawEvent& r) {
        return carbonevents::DispatchWheel(r.wheelX, r.wheelY, r.where, r.modifiers);
    });
}

// A marker that is compared by address and not dereferenced here.
OpaqueEventTargetRef* const kAppTarget = reinterpret_cast<OpaqueEventTargetRef*>(0x1);

}  // namespace

EventTargetRef GetApplicationEventTarget() { return kAppTarget; }

OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, UInt32 numTypes, const EventTypeSpec* list,
                             void* userData, EventHandlerRef* outRef)
{
    // A zero count with a null list is accepted; such a handler matches no event.
    if (target != kAppTarget || !handler || (numTypes && !list)) return paramErr;
    auto* h = new OpaqueEventHandlerRef;
    h->proc = handler;
    h->types.assign(list, list + numTypes);
    h->userData = userData;
    Handlers().push_back(h);
    if (outRef) *outRef = h;
    InstallHook();
    return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef ref)
{
    auto& hs = Handlers();
    auto it = std::find(hs.begin(), hs.end(), ref);
    // A null or unlisted reference ends here, before anything is deleted.
    if (it == hs.end()) return paramErr;
    hs.erase(it);
    delete ref;
    return noErr;
}

OSStatus CallNextEventHandler(EventHandlerCallRef call, EventRef e)
{
    if (!call || !e) return paramErr;
    return Offer(e, call->next);
}

OSStatus GetEventParameter(EventRef e, EventParamName name, EventParamType desired, EventParamType* actualType,
                           UInt32 bufferSize, UInt32* actualSize, void* out)
{
    if (!e) return paramErr;
    const void* src = nullptr;
    UInt32 size = 0;
    EventParamType type = 0;
    switch (name) {
    case kEventParamKeyModifiers: src = &e->modifiers; size = 4; type = typeUInt32; break;
    case kEventParamMouseWheelAxis: src = &e->axis; size = 2; type = typeMouseWheelAxis; break;
    case kEventParamMouseWheelDelta: src = &e->delta; size = 4; type = typeLongInteger; break;
    case kEventParamMouseLocation: src = &e->where; size = sizeof(Point); type = typeQDPoint; break;
    default: return eventParameterNotFoundErr;
    }
    if (desired != type && desired != '****') return paramErr;
    if (actualType) *actualType = type;
    if (actualSize) *actualSize = size;
    // A null buffer skips the copy, so a caller can ask for the type and size alone.
    if (out) {
        if (bufferSize < size) return paramErr;
        std::memcpy(out, src, size);
    }
    return noErr;
}

UInt32 GetEventClass(EventRef e) { return e ? e->eventClass : 0; }
UInt32 GetEventKind(EventRef e) { return e ? e->kind : 0; }

namespace carbonevents {

bool DispatchWheel(SInt32 dx, SInt32 dy, Point where, UInt32 modifiers)
{
    bool handled = false;
    // One event per axis that moved.
    for (int axis = 1; axis >= 0; --axis) {
        const SInt32 delta = axis == 1 ? dy : dx;
        if (delta == 0) continue;
        // The event is a local, so a handler must not hold on to its EventRef after returning.
        OpaqueEventRef e;
        e.axis = static_cast<EventMouseWheelAxis>(axis);
        e.delta = delta;
        e.where = where;
        e.modifiers = modifiers;
        // The |= still evaluates Offer when an earlier axis was handled, so a diagonal movement
        // delivers Y and then X. A handler's error code also counts as handled, unless it is
        // eventNotHandledErr.
        handled |= Offer(&e, 0) != eventNotHandledErr;
    }
    return handled;
}

}  // namespace carbonevents
