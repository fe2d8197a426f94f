#pragma once
// The query for a draw object's optional capabilities: every object answers itself, and the
// caller's cast decides whether it offers the interface asked for.

#include <typeinfo>

class IUnknownObject {
public:
    virtual ~IUnknownObject() = default;
    virtual IUnknownObject* GetInterfaceObject(const std::type_info&) { return this; }
};

template <class T>
bool HasInterface(IUnknownObject& inObject, T*& outInterface)
{
    IUnknownObject* server = inObject.GetInterfaceObject(typeid(T));
    outInterface = server ? dynamic_cast<T*>(server) : nullptr;
    return outInterface != nullptr;
}
