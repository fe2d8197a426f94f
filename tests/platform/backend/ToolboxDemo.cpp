// A small program on the toolbox: a menu bar, one window with a button and a check box. Runs on
// either back end and prints what it is given, so scripted runs can be checked.

#include <cstdio>
#include <string>

#include "platform/backend/Platform.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Controls.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Windows.h"

#if defined(__SANITIZE_ADDRESS__)
// The window system's libraries keep allocations until the process ends; the toolbox's own
// leaks are checked by the test binaries.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

namespace {

// Set by Quit and tested at the top of the event loop, so the event in hand is finished and its
// output flushed before the program ends.
bool gDone = false;

// Serves as the Apple event handler and is also called directly by the menu code with null events,
// so it must not touch its arguments.
OSErr Quit(const AppleEvent*, AppleEvent*, RefCon)
{
    std::printf("quit\n");
    gDone = true;
    return noErr;
}

OSErr OpenDocs(const AppleEvent* ev, AppleEvent*, RefCon)
{
    AEDescList list;
    // An event without a document list is accepted silently. Once the list has been fetched it
    // belongs to this function, which must dispose of it.
    if (AEGetParamDesc(ev, keyDirectObject, typeAEList, &list) != noErr) return noErr;
    SInt32 n = 0;
    AECountItems(&list, &n);
    std::printf("open %d\n", static_cast<int>(n));
    AEDisposeDesc(&list);
    return noErr;
}

}  // namespace

int main(int argc, char** argv)
{
    backend::Options options;
    std::string err;
    if (!backend::ParseOptions(argc, argv, &options, &err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 2;
    }
    auto platform = backend::Platform::Start(options, &err);
    if (!platform) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 2;
    }
    InitWindows();
    AEInstallEventHandler(kCoreEventClass, kAEQuitApplication, Quit, 0, false);
    AEInstallEventHandler(kCoreEventClass, kAEOpenDocuments, OpenDocs, 0, false);
    // The events posted here are handled in the loop below through AEProcessAppleEvent, when both
    // handlers are in place.
    ae::PostLaunchEvents(options.files);

    // Pascal strings start with their length. The literal is split after the length because F is a
    // hex digit and would otherwise be read as part of the escape; "Demo" and "Check" need the
    // same.
    MenuHandle file = NewMenu(128, reinterpret_cast<ConstStr255Param>("\x04" "File"));
    AppendMenu(file, reinterpret_cast<ConstStr255Param>("\x06" "Quit/Q"));
    InsertMenu(file, 0);
    DrawMenuBar();
    // Rect order is top, left, bottom, right, so the content is 300 wide and 200 high with its
    // corner at x 40, y 60. The control rectangles below are relative to that corner: the button
    // covers x 60 to 160 and y 80 to 100 on the screen.
    Rect r{60, 40, 260, 340};
    WindowPtr w = NewCWindow(nullptr, &r, reinterpret_cast<ConstStr255Param>("\x04" "Demo"), true, documentProc,
                             kFirstWindowOfClass, true, 0);
    Rect b{20, 20, 40, 120};
    ControlHandle button = NewControl(w, &b, reinterpret_cast<ConstStr255Param>("\x04" "Push"), true, 0, 0, 1,
                                      kControlPushButtonProc, 0);
    Rect c{60, 20, 76, 200};
    ControlHandle check = NewControl(w, &c, reinterpret_cast<ConstStr255Param>("\x05" "Check"), true, 0, 0, 1,
                                     kControlCheckBoxProc, 0);
    std::printf("window\n");
    std::fflush(stdout);

    while (!gDone) {
        EventRecord e;
        WaitNextEventIn(everyEvent, &e, 10, {});
        if (events::QuitRequested() || events::TerminationRequested()) {
            std::printf("closed\n");
            // This leaves the loop past its flush, so the one after the loop is needed to get the
            // line out.
            break;
        }
        switch (e.what) {
        case mouseDown: {
            WindowPtr hit;
            switch (FindWindow(e.where, &hit)) {
            case inMenuBar:
                // The menu ID is in the high half of the result and the item number in the low
                // half, so this is item 1 of menu 128.
                if (MenuSelect(e.where) == ((128 << 16) | 1)) Quit(nullptr, nullptr, 0);
                HiliteMenu(0);
                break;
            case inDrag: DragWindow(hit, e.where, nullptr); break;
            case inContent: {
                // GlobalToLocal converts for the current port, so the clicked window must be made
                // current first.
                SetPortWindowPort(hit);
                Point p = e.where;
                GlobalToLocal(&p);
                ControlHandle ctl;
                if (FindControl(p, hit, &ctl) && TrackControl(ctl, p, nullptr)) {
                    if (ctl == button) std::printf("button\n");
                    if (ctl == check) {
                        SetControlValue(check, static_cast<SInt16>(!GetControlValue(check)));
                        std::printf("check %d\n", GetControlValue(check));
                    }
                }
                break;
            }
            default: break;
            }
            break;
        }
        case keyDown:
        case autoKey:
            if (e.modifiers & cmdKey) {
                if (MenuEvent(&e) == ((128u << 16) | 1)) Quit(nullptr, nullptr, 0);
                HiliteMenu(0);
            } else {
                std::printf("key %02x\n", static_cast<unsigned>(e.message & charCodeMask));
            }
            break;
        case updateEvt: {
            // An update event carries its window in the message. BeginUpdate clears the area
            // waiting to be redrawn; without it the same event would keep coming.
            auto* win = reinterpret_cast<WindowPtr>(e.message);
            BeginUpdate(win);
            DrawControls(win);
            EndUpdate(win);
            break;
        }
        case kHighLevelEvent: AEProcessAppleEvent(&e); break;
        default: break;
        }
        std::fflush(stdout);
    }
    std::fflush(stdout);
    return 0;
}
