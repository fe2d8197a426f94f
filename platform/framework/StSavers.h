#pragma once
// Stack-scoped savers: each restores on every path what it changed of the port or a value.

#include <memory>
#include <utility>

#include "platform/core/MacMemory.h"
#include "platform/qd/QDTypes.h"
#include "platform/qd/QuickDraw.h"

// An owned region.
class StRegion {
public:
    StRegion() : mRgn(NewRgn()) {}
    explicit StRegion(const Rect& inRect) : mRgn(NewRgn()) { RectRgn(mRgn, &inRect); }
    explicit StRegion(RgnHandle inAdopted) : mRgn(inAdopted) {}
    StRegion(const StRegion&) = delete;
    StRegion& operator=(const StRegion&) = delete;
    ~StRegion()
    {
        if (mRgn) DisposeRgn(mRgn);
    }
    operator RgnHandle() const { return mRgn; }
    RgnHandle Get() const { return mRgn; }
    RgnHandle Release() { return std::exchange(mRgn, nullptr); }

private:
    RgnHandle mRgn;
};

// The current port, restored at the end.
class StGrafPortSaver {
public:
    StGrafPortSaver() { GetPort(&mSaved); }
    explicit StGrafPortSaver(GrafPtr inPort) : StGrafPortSaver() { SetPort(inPort); }
    StGrafPortSaver(const StGrafPortSaver&) = delete;
    StGrafPortSaver& operator=(const StGrafPortSaver&) = delete;
    ~StGrafPortSaver() { SetPort(mSaved); }

private:
    GrafPtr mSaved = nullptr;
};

// The current port's clip region.
class StClipRgnState {
public:
    StClipRgnState() { GetClip(mSaved); }
    explicit StClipRgnState(RgnHandle inClip) : StClipRgnState() { SetClip(inClip); }
    StClipRgnState(const StClipRgnState&) = delete;
    StClipRgnState& operator=(const StClipRgnState&) = delete;
    ~StClipRgnState() { SetClip(mSaved); }

    void ClipToRect(const Rect& inRect) { ClipRect(&inRect); }
    // Clips to the intersection of the saved clip and a rectangle (local coordinates).
    void ClipToIntersection(const Rect& inRect)
    {
        StRegion rect(inRect);
        SectRgn(mSaved, rect, rect);
        SetClip(rect);
    }

private:
    StRegion mSaved;
};

// Foreground and background colours.
class StColorState {
public:
    StColorState()
    {
        GetForeColor(&mFore);
        GetBackColor(&mBack);
    }
    StColorState(const StColorState&) = delete;
    StColorState& operator=(const StColorState&) = delete;
    ~StColorState()
    {
        RGBForeColor(&mFore);
        RGBBackColor(&mBack);
    }
    static void Normalize()
    {
        const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
        RGBForeColor(&black);
        RGBBackColor(&white);
    }

private:
    RGBColor mFore{}, mBack{};
};

// Pen and colours.
class StColorPenState {
public:
    StColorPenState() { GetPenState(&mPen); }
    StColorPenState(const StColorPenState&) = delete;
    StColorPenState& operator=(const StColorPenState&) = delete;
    ~StColorPenState() { SetPenState(&mPen); }
    void Normalize()
    {
        PenNormal();
        StColorState::Normalize();
    }

private:
    StColorState mColors;
    PenState mPen{};
};

// The port's origin.
class StPortOriginState {
public:
    explicit StPortOriginState(GrafPtr inPort) : mPort(inPort)
    {
        GetPortBounds(inPort, &mBounds);
    }
    StPortOriginState(const StPortOriginState&) = delete;
    StPortOriginState& operator=(const StPortOriginState&) = delete;
    ~StPortOriginState()
    {
        StGrafPortSaver saver(mPort);
        SetOrigin(mBounds.left, mBounds.top);
    }

private:
    GrafPtr mPort;
    Rect mBounds{};
};

// A variable set for the scope and restored after it.
template <class T>
class StValueChanger {
public:
    StValueChanger(T& ioVariable, T inNewValue) : mVariable(ioVariable), mSaved(ioVariable) { ioVariable = inNewValue; }
    StValueChanger(const StValueChanger&) = delete;
    StValueChanger& operator=(const StValueChanger&) = delete;
    ~StValueChanger() { mVariable = mSaved; }

private:
    T& mVariable;
    T mSaved;
};

// An owned object.
template <class T>
class StDeleter {
public:
    explicit StDeleter(T* inObject = nullptr) : mObject(inObject) {}
    StDeleter(const StDeleter&) = delete;
    StDeleter& operator=(const StDeleter&) = delete;
    ~StDeleter() { delete mObject; }
    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    operator T*() const { return mObject; }  // NOLINT
    T* Release() { return std::exchange(mObject, nullptr); }
    void Adopt(T* inObject)
    {
        if (inObject != mObject) delete std::exchange(mObject, inObject);
    }

private:
    T* mObject;
};

// An owned handle.
class StHandleBlock {
public:
    explicit StHandleBlock(Size inSize) : mHandle(NewHandle(inSize)) {}
    explicit StHandleBlock(Handle inHandle) : mHandle(inHandle) {}
    StHandleBlock(const StHandleBlock&) = delete;
    StHandleBlock& operator=(const StHandleBlock&) = delete;
    ~StHandleBlock()
    {
        if (mHandle) DisposeHandle(mHandle);
    }
    Handle Get() const { return mHandle; }
    operator Handle() const { return mHandle; }
    Handle Release() { return std::exchange(mHandle, nullptr); }

private:
    Handle mHandle;
};

// Drawing procedures of the port: ours has none to replace, so this only marks the scope.
class StCQDProcsState {
public:
    StCQDProcsState() = default;
    StCQDProcsState(const StCQDProcsState&) = delete;
    StCQDProcsState& operator=(const StCQDProcsState&) = delete;
};

// The port's text font, size, face and mode.
class StTextState {
public:
    StTextState();
    StTextState(const StTextState&) = delete;
    StTextState& operator=(const StTextState&) = delete;
    ~StTextState();
    // The system font, 12 pixels, plain, srcOr.
    static void Normalize();

private:
    SInt16 mFont = 0, mSize = 0, mMode = 0;
    Style mFace = 0;
};

class LPane;

// Focuses a pane for drawing; while the pane cannot be seen, the clip is empty so nothing shows.
class StFocusAndClipIfHidden {
public:
    explicit StFocusAndClipIfHidden(LPane* inPane);
    StFocusAndClipIfHidden(const StFocusAndClipIfHidden&) = delete;
    StFocusAndClipIfHidden& operator=(const StFocusAndClipIfHidden&) = delete;
    ~StFocusAndClipIfHidden();

private:
    StRegion mSavedClip;
    bool mClipped = false;
};

// The per-device drawing loop: the screen is one 32-bit colour device, so the body runs once.
class StColorDrawLoop {
public:
    explicit StColorDrawLoop(const Rect& inLocalRect) : mRect(inLocalRect) {}
    StColorDrawLoop(const StColorDrawLoop&) = delete;
    StColorDrawLoop& operator=(const StColorDrawLoop&) = delete;
    Boolean NextDepth(SInt16& outDepth)
    {
        if (mDone) return false;
        mDone = true;
        outDepth = 32;
        return true;
    }
    const Rect& GetRect() const { return mRect; }

private:
    Rect mRect;
    Boolean mDone = false;
};
