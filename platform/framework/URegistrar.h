#pragma once
// The class registry: four-character class IDs to the functions that build an object of that
// class from its view-resource data. The last registration of an ID wins.

#include <type_traits>

#include "platform/framework/FrameworkTypes.h"

class LStream;
class LPane;
class LView;
class LAttachment;
class LAttachable;
class LCommander;
class LListener;
class LBroadcaster;

// An object a creator made, seen through the framework bases the reanimator links up.
struct SReanimated {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
    LPane* pane = nullptr;
    LView* view = nullptr;
    LAttachment* attachment = nullptr;
    LAttachable* attachable = nullptr;
    LCommander* commander = nullptr;
    LListener* listener = nullptr;
    LBroadcaster* broadcaster = nullptr;

    void Destroy()
    {
        if (object && destroy) destroy(object);
        *this = SReanimated{};
    }
};

template <class T>
SReanimated MakeReanimated(T* inObject)
{
    SReanimated r;
    if (inObject == nullptr) return r;
    r.object = inObject;
    r.destroy = [](void* p) { delete static_cast<T*>(p); };
    if constexpr (std::is_base_of_v<LPane, T>) r.pane = inObject;
    if constexpr (std::is_base_of_v<LView, T>) r.view = inObject;
    if constexpr (std::is_base_of_v<LAttachment, T>) r.attachment = inObject;
    if constexpr (std::is_base_of_v<LAttachable, T>) r.attachable = inObject;
    if constexpr (std::is_base_of_v<LCommander, T>) r.commander = inObject;
    if constexpr (std::is_base_of_v<LListener, T>) r.listener = inObject;
    if constexpr (std::is_base_of_v<LBroadcaster, T>) r.broadcaster = inObject;
    return r;
}

using ClassCreatorFunc = SReanimated (*)(LStream* inStream);

class URegistrar {
public:
    static void RegisterClass(ClassIDT inClassID, ClassCreatorFunc inCreator);
    static void UnregisterClass(ClassIDT inClassID);
    static Boolean ClassIsRegistered(ClassIDT inClassID);
    // Builds an object of the class; the object is null when the class is not registered.
    // A failing constructor's exception passes through.
    static SReanimated CreateObject(ClassIDT inClassID, LStream* inStream);
    static void DisposeClassTable();
};

template <class T>
struct TRegistrar {
    static SReanimated CreateFromStream(LStream* inStream) { return MakeReanimated(new T(inStream)); }
    static void Register(ClassIDT inClassID = T::class_ID)
    {
        URegistrar::RegisterClass(inClassID, &TRegistrar<T>::CreateFromStream);
    }
};

#define RegisterClass_(T) TRegistrar<T>::Register()
