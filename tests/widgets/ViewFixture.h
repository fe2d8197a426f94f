/*
 * Packs pane, view, window and colour fields into byte records and opens windows from them for the
 * tests. ViewData extends the record of PaneData, and ColorData appends to the record it is given,
 * so the calls must follow the order in which the fields are read. WidgetWindow::Build stores the
 * finished stream as a resource, creates the window from it and runs five event turns.
 */
#pragma once
// View-resource data of the framework's panes and a window on the headless screen whose content
// starts at (100, 100), for the widget tests.

#include "platform/framework/LApplication.h"
#include "platform/framework/LWindow.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/platform/framework/WindowHarness.h"

namespace widget_tests {

inline FieldBytes PaneData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top, bool visible = true)
{
    FieldBytes f;
    f.S32(id).S16(w).S16(h).U8(visible).U8(1).U8(0).U8(0).U8(0).U8(0).S32(left).S32(top).S32(0).S32(-1);
    return f;
}

inline FieldBytes ViewData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top, SInt32 imageW = 0,
                           SInt32 imageH = 0, SInt32 unit = 1)
{
    FieldBytes f = PaneData(id, w, h, left, top);
    // A zero image size falls back to the pane's own width or height.
    f.S32(imageW ? imageW : w).S32(imageH ? imageH : h).S32(0).S32(0).S32(unit).S32(unit).U8(0);
    return f;
}

inline FieldBytes WindowData(Rect bounds)
{
    FieldBytes f;
    f.S32(0).PStr("Widgets").S16(bounds.top).S16(bounds.left).S16(bounds.bottom).S16(bounds.right).S16(0).S32(0x0FC3);
    f.S16(50).S16(50).S16(2000).S16(2000).S32(0);
    return f;
}

inline FieldBytes ColorData(FieldBytes f, UInt32 fore, UInt32 back)
{
    // Multiplying by 0x101 spreads 8 bits over 16, so 0x80 becomes 0x8080.
    for (UInt32 c : {fore, back})
        f.S16(static_cast<SInt16>(((c >> 16) & 0xFF) * 0x101))
            .S16(static_cast<SInt16>(((c >> 8) & 0xFF) * 0x101))
            .S16(static_cast<SInt16>((c & 0xFF) * 0x101));
    return f;
}

struct App : LApplication {};

class WidgetWindow : public WindowHarness {
protected:
    LWindow* Build(ViewResourceBuilder& r, ResIDT inID = 128)
    {
        // Stop is called here, so callers pass a builder they have not stopped.
        AddResourceBytes('PPob', inID, r.Stop().bytes);
        LWindow* window = LWindow::CreateWindow(inID, &app);
        Turns(5);
        return window;
    }
    void Turns(int n)
    {
        for (int i = 0; i < n; ++i) app.ProcessNextEvent();
    }
    UInt32 At(SInt16 h, SInt16 v) const { return ScreenPixel(static_cast<SInt16>(100 + h), static_cast<SInt16>(100 + v)); }

    App app;
};

}  // namespace widget_tests
