#pragma once
// Intrusive reference counting: the object goes away when its last user lets go.

#include <utility>

#include "platform/core/MacTypes.h"

class LSharable {
public:
    LSharable() = default;
    LSharable(const LSharable&) {}  // a copy has users of its own
    LSharable& operator=(const LSharable&) { return *this; }
    virtual ~LSharable() = default;

    void AddUser(const void* inUser = nullptr);
    void RemoveUser(const void* inUser = nullptr);
    SInt32 GetUseCount() const { return mUseCount; }

protected:
    virtual void NoMoreUsers();

private:
    SInt32 mUseCount = 0;
};

// A holder that counts as one user of the object it points to.
template <class T>
class TSharablePtr {
public:
    TSharablePtr() = default;
    TSharablePtr(T* inObject) { Reset(inObject); }  // NOLINT: implicit like a raw pointer
    TSharablePtr(const TSharablePtr& inOther) { Reset(inOther.mObject); }
    TSharablePtr(TSharablePtr&& inOther) noexcept : mObject(std::exchange(inOther.mObject, nullptr)) {}
    TSharablePtr& operator=(const TSharablePtr& inOther)
    {
        Reset(inOther.mObject);
        return *this;
    }
    TSharablePtr& operator=(TSharablePtr&& inOther) noexcept
    {
        if (this != &inOther) {
            Reset(nullptr);
            mObject = std::exchange(inOther.mObject, nullptr);
        }
        return *this;
    }
    TSharablePtr& operator=(T* inObject)
    {
        Reset(inObject);
        return *this;
    }
    ~TSharablePtr() { Reset(nullptr); }

    void Reset(T* inObject)
    {
        if (inObject) inObject->AddUser(this);
        T* old = std::exchange(mObject, inObject);
        if (old) old->RemoveUser(this);
    }
    T* GetObject() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    operator T*() const { return mObject; }  // NOLINT

private:
    T* mObject = nullptr;
};
