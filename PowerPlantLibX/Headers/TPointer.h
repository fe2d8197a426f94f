#pragma once
// The owning pointer: holds one object, or none, and deletes it when replaced or destroyed.
// Move-only, so that no two pointers own one object; assigning the object already held keeps it.

#include <utility>

template <class T>
class TPointerBase {
public:
    TPointerBase() = default;
    explicit TPointerBase(T* object) : mObject(object) {}
    ~TPointerBase() { delete mObject; }

    TPointerBase(const TPointerBase&) = delete;
    TPointerBase& operator=(const TPointerBase&) = delete;
    TPointerBase(TPointerBase&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    TPointerBase& operator=(TPointerBase&& other) noexcept
    {
        if (this != &other) Reset(std::exchange(other.mObject, nullptr));
        return *this;
    }

    bool assigned() const { return mObject != nullptr; }
    T* get() const { return mObject; }
    operator T*() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }

    // Gives up ownership without deleting.
    T* release() { return std::exchange(mObject, nullptr); }

protected:
    void Reset(T* object)
    {
        if (object == mObject) return;
        T* old = std::exchange(mObject, object);
        delete old;
    }

private:
    T* mObject = nullptr;
};

template <class T>
class TPointer : public TPointerBase<T> {
public:
    TPointer() = default;
    explicit TPointer(T* object) : TPointerBase<T>(object) {}
    TPointer(TPointer&&) noexcept = default;
    TPointer& operator=(TPointer&&) noexcept = default;

    T* operator=(T* object)
    {
        this->Reset(object);
        return object;
    }
};
