#pragma once
// What a drag on a site would do, shown as XOR outlines over the site until the button is
// released; every drawInvert toggles the outlines, so the calls come in pairs.

#include "platform/core/MacTypes.h"
#include "platform/qd/QDTypes.h"

class CGhost {
public:
    CGhost() = default;
    virtual ~CGhost() = default;
    CGhost(const CGhost&) = delete;
    CGhost& operator=(const CGhost&) = delete;

    virtual void move(SInt16 inKeys, Point inWhere) = 0;
    virtual void fix(SInt16 inKeys, Point inWhere) = 0;
    virtual void drawInvert() = 0;

    void start(const Rect& inLimit);
    void cancel() { drawInvert(); }
    static void penSetup();
    const Rect& getLimit() const { return mLimit; }

protected:
    // Frames each rectangle in XOR, saving and restoring the pen.
    static void frameInvert(const Rect* inRects, SInt32 inCount);

    Rect mLimit{0, 0, 0, 0};
};
