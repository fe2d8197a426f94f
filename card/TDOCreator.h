#pragma once
// Creates a display object of a class on a site, by the class's registered name; the site owns
// the object, the holder only points at it.

#include <typeinfo>

#include "platform/core/MacTypes.h"

class CDisplayObject;
class CSiteView;

class TDOHolderBase {
public:
    void assign(CSiteView& inSite, const std::type_info& inType);
    CDisplayObject* get() const { return mObject; }

protected:
    CDisplayObject* mObject = nullptr;
};

template <class T>
class TDOCreator : public TDOHolderBase {
public:
    TDOCreator(CSiteView& inSite, Boolean inRequired);
    T* operator->() const { return static_cast<T*>(mObject); }
    T* get() const { return static_cast<T*>(mObject); }
};
