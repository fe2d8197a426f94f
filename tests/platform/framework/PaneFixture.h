/*
 * Gives pane tests a root view that draws into a 32-bit offscreen world, and a way to read the
 * pixels back. A test hangs panes under the root, refreshes and updates or clicks through it, then
 * checks pixels.
 */
#pragma once
// A root view over an offscreen world, so panes live, draw and take clicks without a window.

#include <gtest/gtest.h>

#include <memory>

#include "platform/framework/LGrafPortView.h"
#include "platform/qd/GWorld.h"

class OffscreenRoot {
public:
    explicit OffscreenRoot(SInt16 width = 200, SInt16 height = 150)
    {
        const Rect bounds{0, 0, height, width};
        NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
        root = std::make_unique<LGrafPortView>(reinterpret_cast<GrafPtr>(mWorld), SDimension16{width, height});
    }
    ~OffscreenRoot()
    {
        // The view goes first because it was built on the world's port, which must outlive it.
        root.reset();
        DisposeGWorld(mWorld);
    }
    OffscreenRoot(const OffscreenRoot&) = delete;
    OffscreenRoot& operator=(const OffscreenRoot&) = delete;

    // 0x00RRGGBB of a pixel in port coordinates.
    UInt32 Pixel(SInt16 h, SInt16 v) const
    {
        PixMapHandle pm = GetGWorldPixMap(mWorld);
        return qd::GetPixelRGB(reinterpret_cast<const BitMap*>(*pm), h, v);
    }
    GWorldPtr World() const { return mWorld; }

    std::unique_ptr<LGrafPortView> root;

private:
    GWorldPtr mWorld = nullptr;
};

// The position is in the super view's image, and with the default bindings the pane keeps its
// place and size when that view is resized.
inline SPaneInfo PaneAt(PaneIDT id, SInt32 left, SInt32 top, SInt16 width, SInt16 height, LView* super,
                        SBooleanRect bindings = {})
{
    SPaneInfo info;
    info.paneID = id;
    info.left = left;
    info.top = top;
    info.width = width;
    info.height = height;
    info.superView = super;
    info.bindings = bindings;
    return info;
}
