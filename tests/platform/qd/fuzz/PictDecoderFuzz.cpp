// Fuzz entry for the picture decoder: check, inspect and draw arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/MacMemory.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/Pictures.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_HAVE_LSAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
// This branch is reached only where the compiler has no __has_feature; there the predefined macro
// tells whether the address sanitizer is on.
#define QM_HAVE_LSAN 1
#endif
#ifdef QM_HAVE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

// Fontconfig's configuration lives until exit; load it once, outside the leak checks.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
#ifdef QM_HAVE_LSAN
    __lsan_disable();
#endif
    // The path itself is not needed. The call is made for what it loads, and allocations made
    // between disable and enable are left out of the leak report.
    qd::FontFilePath(systemFont);
#ifdef QM_HAVE_LSAN
    __lsan_enable();
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs above 1 MiB (1,048,576 bytes) are skipped, which bounds the work of a single run.
    if (size > (1u << 20)) return 0;
    // Both worlds are made on the first call and kept for later ones, so drawings pile up in them
    // and only the decoding of each input is repeated.
    static GWorldPtr deep = nullptr, indexed = nullptr;
    if (!deep) {
        Rect r{0, 0, 48, 64};
        NewGWorld(&deep, 32, &r, nullptr, nullptr, 0);
        NewGWorld(&indexed, 8, &r, nullptr, nullptr, 0);
    }
    Handle h = NewHandle(static_cast<Size>(size));
    if (!h) return 0;
    if (size) std::memcpy(*h, data, size);
    auto pic = reinterpret_cast<PicHandle>(h);
    // The result is ignored on purpose: pictures that fail the check go on to be inspected and
    // drawn as well.
    qd::CheckPicture(pic);
    PictInfo info;
    // The colour table was asked for with returnColorTable and belongs to the caller after
    // success, so it is released here.
    if (GetPictInfo(pic, &info, returnColorTable, 256, systemMethod, 0) == noErr) DisposeCTable(info.theColorTable);
    CGrafPtr savePort;
    GDHandle saveDevice;
    GetGWorld(&savePort, &saveDevice);
    Rect frame;
    QDGetPictureBounds(pic, &frame);
    Rect dst{0, 0, 48, 64};
    SetGWorld(deep, nullptr);
    // The first drawing uses the picture's own frame and so does not scale. The second one fits it
    // into 48 by 64 pixels and goes through the 8-bit world.
    DrawPicture(pic, &frame);
    SetGWorld(indexed, nullptr);
    DrawPicture(pic, &dst);
    SetGWorld(savePort, saveDevice);
    if (PicHandle fromFile = qd::PictureFromFileBytes(data, size)) KillPicture(fromFile);
    DisposeHandle(h);
    return 0;
}
