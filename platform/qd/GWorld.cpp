// Offscreen graphics worlds.

#include <new>

#include "platform/core/MacMemory.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QDInternal.h"

namespace {

// The cleared handle is raw memory until the placement new below builds a GDevice in it, so the
// fields are set only after that. gdPMap shares the world's pixel map instead of copying it, which
// is why DisposeGWorld frees the device and the pixel map as two separate steps.
GDHandle NewOffscreenDevice(PixMapHandle pm)
{
    Handle h = NewHandleClear(sizeof(GDevice));
    if (!h) return nullptr;
    auto gd = reinterpret_cast<GDHandle>(h);
    new (*h) GDevice;
    (**gd).gdType = (**pm).pixelSize >= 16 ? directType : clutType;
    (**gd).gdPMap = pm;
    (**gd).gdRect = (**pm).bounds;
    return gd;
}

// Pixel maps the world owns with their memory are marked so DisposeGWorld frees them.
constexpr UInt32 kOwnsPixels = 1u << 0;

// Wraps an existing pixel map in a port with its own device. On cNoMemErr the pixel map has not
// been taken over, so the caller still has to free it; own ends up in gwFlags and decides what
// DisposeGWorld releases.
QDErr MakeWorld(GWorldPtr* out, PixMapHandle pm, UInt32 own)
{
    auto* world = new (std::nothrow) GWorld;
    if (!world) return cNoMemErr;
    // The current port and device are saved here and put back at the end, so that creating a world
    // does not redirect the caller's drawing.
    GrafPtr savePort = qd::detail::CurrentPort();
    GDHandle saveDevice = GetGDevice();
    world->portPixMap = pm;
    world->ownsPixMap = false;
    world->isOffscreen = true;
    world->gwDevice = NewOffscreenDevice(pm);
    InitCPort(world);
    world->portRect = (**pm).bounds;
    RectRgn(world->visRgn, &world->portRect);
    world->gwFlags = own;
    SetPort(savePort);
    SetGDevice(saveDevice);
    *out = world;
    return noErr;
}

}  // namespace

// The device and flags arguments are ignored. A reversed rectangle is refused, but one with equal
// edges gets past the checks here.
QDErr NewGWorld(GWorldPtr* offscreenGWorld, SInt16 pixelDepth, const Rect* boundsRect, CTabHandle cTable, GDHandle,
                GWorldFlags)
{
    if (!offscreenGWorld || !boundsRect) return paramErr;
    *offscreenGWorld = nullptr;
    if (pixelDepth == 0) pixelDepth = 32;
    if (pixelDepth == 24) pixelDepth = 32;
    if (pixelDepth != 1 && pixelDepth != 2 && pixelDepth != 4 && pixelDepth != 8 && pixelDepth != 16 && pixelDepth != 32)
        return paramErr;
    if (boundsRect->right < boundsRect->left || boundsRect->bottom < boundsRect->top) return paramErr;
    PixMapHandle pm = qd::NewPixMapWithPixels(pixelDepth, *boundsRect, cTable);
    if (!pm) return cNoMemErr;
    QDErr err = MakeWorld(offscreenGWorld, pm, kOwnsPixels);
    if (err) qd::DisposePixMapWithPixels(pm);
    return err;
}

// Builds the pixel map record by hand around the caller's buffer. Since 0 is passed as the
// ownership flag, disposal frees the record and its colour table but not the buffer, which must
// outlive the world.
QDErr NewGWorldFromPtr(GWorldPtr* offscreenGWorld, UInt32 pixelFormat, const Rect* boundsRect, CTabHandle cTable,
                       GDHandle, GWorldFlags, Ptr buffer, SInt32 rowBytes)
{
    if (!offscreenGWorld || !boundsRect || !buffer || rowBytes <= 0) return paramErr;
    *offscreenGWorld = nullptr;
    // A format other than the two named ones is taken as the depth itself, so 8 gives an 8-bit
    // indexed world.
    SInt16 depth = static_cast<SInt16>(pixelFormat == k32ARGBPixelFormat ? 32 : pixelFormat == k16BE555PixelFormat ? 16 : pixelFormat);
    Handle h = NewHandleClear(sizeof(PixMap));
    if (!h) return cNoMemErr;
    auto pm = reinterpret_cast<PixMapHandle>(h);
    new (*h) PixMap;
    PixMap& p = **pm;
    p.baseAddr = buffer;
    p.rowBytesLong = rowBytes;
    // The 16-bit field carries the pixel map flag and can hold only strides up to the mask. A
    // longer stride leaves 0 there and is found in rowBytesLong alone.
    p.rowBytes = static_cast<SInt16>(kPixMapFlag | (rowBytes <= kRowBytesMask ? rowBytes : 0));
    p.bounds = *boundsRect;
    p.pixelSize = depth;
    p.pixelType = depth >= 16 ? RGBDirect : 0;
    // Direct pixels have three components: 3 x 8 bits at depth 32 and 3 x 5 at depth 16. Indexed
    // pixels have one component as wide as the pixel.
    p.cmpCount = depth >= 16 ? 3 : 1;
    p.cmpSize = depth == 32 ? 8 : depth == 16 ? 5 : depth;
    p.pixelFormat = pixelFormat;
    // Indexed pixels need a colour table. HandToHand swaps the handle in copy for a duplicate, so
    // the world can dispose of its table without touching the caller's.
    if (depth < 16) {
        if (cTable) {
            Handle copy = reinterpret_cast<Handle>(cTable);
            if (HandToHand(&copy) == noErr) p.pmTable = reinterpret_cast<CTabHandle>(copy);
        } else {
            p.pmTable = qd::NewStandardColorTable(depth);
        }
    }
    if (!qd::detail::SurfaceOf(reinterpret_cast<BitMap*>(*pm)).valid) {
        DisposeCTable(p.pmTable);
        DisposeHandle(h);
        return paramErr;
    }
    QDErr err = MakeWorld(offscreenGWorld, pm, 0);
    if (err) DisposeHandle(h);
    return err;
}

void DisposeGWorld(GWorldPtr world)
{
    if (!world) return;
    // The port and device are unhooked while they still exist; otherwise the current port or
    // device would be left pointing at freed memory.
    if (qd::detail::CurrentPort() == world) SetPort(nullptr);
    if (GetGDevice() == world->gwDevice) SetGDevice(nullptr);
    PixMapHandle pm = world->portPixMap;
    // Detached before CloseCPort so that closing the port cannot reach the pixel map, which is
    // released below according to gwFlags.
    world->portPixMap = nullptr;
    CloseCPort(world);
    if (world->gwDevice) DisposeHandle(reinterpret_cast<Handle>(world->gwDevice));
    if (pm) {
        if (world->gwFlags & kOwnsPixels) {
            qd::DisposePixMapWithPixels(pm);
        } else {
            DisposeCTable((**pm).pmTable);
            DisposeHandle(reinterpret_cast<Handle>(pm));
        }
    }
    delete world;
}

// Returns 0 when the world was kept, reallocPix when it was replaced, and gwFlagErr on failure
// with the old world still in place. After reallocPix, pointers to the old world, its pixel map or
// its device are dead and must be fetched again.
GWorldFlags UpdateGWorld(GWorldPtr* world, SInt16 pixelDepth, const Rect* boundsRect, CTabHandle cTable, GDHandle gd,
                         GWorldFlags flags)
{
    if (!world || !*world || !boundsRect) return gwFlagErr;
    PixMapHandle old = (*world)->portPixMap;
    SInt16 depth = pixelDepth ? (pixelDepth == 24 ? 32 : pixelDepth) : (**old).pixelSize;
    Rect oldBounds = (**old).bounds;
    if (depth == (**old).pixelSize && oldBounds.right - oldBounds.left == boundsRect->right - boundsRect->left &&
        oldBounds.bottom - oldBounds.top == boundsRect->bottom - boundsRect->top) {
        // Only moved: the pixels stay, the coordinates change.
        (**old).bounds = *boundsRect;
        (*world)->portRect = *boundsRect;
        RectRgn((*world)->visRgn, boundsRect);
        if ((*world)->gwDevice) (**(*world)->gwDevice).gdRect = *boundsRect;
        return 0;
    }
    GWorldPtr fresh = nullptr;
    if (NewGWorld(&fresh, depth, boundsRect, cTable ? cTable : (**old).pmTable, gd, flags) != noErr) return gwFlagErr;
    if (flags & (clipPix | stretchPix)) {
        Rect src = oldBounds;
        Rect dst = *boundsRect;
        if (flags & clipPix) {
            // Clipping keeps the old size and only moves it to the new top left corner, so pixels
            // are copied one to one. Going from 100 x 50 to 200 x 80, clipPix fills the first 100
            // x 50 and stretchPix scales to the full 200 x 80; with both flags clipPix wins.
            dst = oldBounds;
            OffsetRect(&dst, static_cast<SInt16>(boundsRect->left - oldBounds.left), static_cast<SInt16>(boundsRect->top - oldBounds.top));
        }
        GrafPtr save = qd::detail::CurrentPort();
        SetPort(fresh);
        CopyBits(GetPortBitMapForCopyBits(*world), GetPortBitMapForCopyBits(fresh), &src, &dst, srcCopy, nullptr);
        // If the old world was the current port, its replacement becomes current, because the old
        // one is disposed of next.
        SetPort(save == *world ? fresh : save);
    } else if (qd::detail::CurrentPort() == *world) {
        SetPort(fresh);
    }
    DisposeGWorld(*world);
    *world = fresh;
    return reallocPix;
}

void GetGWorld(CGrafPtr* port, GDHandle* gdh)
{
    if (port) *port = qd::detail::CurrentPort();
    if (gdh) *gdh = GetGDevice();
}

// An offscreen port brings its own device, so gdh counts only for other ports and for null.
void SetGWorld(CGrafPtr port, GDHandle gdh)
{
    SetPort(port);
    if (port && port->isOffscreen) SetGDevice(static_cast<GWorldPtr>(port)->gwDevice);
    else SetGDevice(gdh);
}

GDHandle GetGWorldDevice(GWorldPtr world) { return world ? world->gwDevice : nullptr; }
PixMapHandle GetGWorldPixMap(GWorldPtr world) { return world ? world->portPixMap : nullptr; }
// Nothing is pinned here; the result only tells whether the map has pixel memory.
Boolean LockPixels(PixMapHandle pm) { return pm && *pm && (**pm).baseAddr; }
void UnlockPixels(PixMapHandle) {}
GWorldFlags GetPixelsState(PixMapHandle pm) { return pm && *pm && (**pm).packSize ? GWorldFlags{pixelsLocked} : GWorldFlags{0}; }
void SetPixelsState(PixMapHandle pm, GWorldFlags state)
{
    // The lock bit is remembered (in the unused pack size) so savers can restore it.
    if (pm && *pm) (**pm).packSize = (state & pixelsLocked) ? 1 : 0;
}
void AllowPurgePixels(PixMapHandle) {}
void NoPurgePixels(PixMapHandle) {}
Ptr GetPixBaseAddr(PixMapHandle pm) { return pm && *pm ? (**pm).baseAddr : nullptr; }
SInt32 GetPixRowBytes(PixMapHandle pm) { return pm && *pm ? qd::RowBytesOf(reinterpret_cast<BitMap*>(*pm)) : 0; }
SInt32 GetPixMapRowBytes(PixMapHandle pm) { return GetPixRowBytes(pm); }
Rect* GetPixBounds(PixMapHandle pm, Rect* bounds)
{
    if (bounds) *bounds = pm && *pm ? (**pm).bounds : Rect{};
    return bounds;
}
Boolean PixMap32Bit(PixMapHandle) { return true; }

PixMapHandle NewPixMap()
{
    Handle h = NewHandleClear(sizeof(PixMap));
    if (!h) return nullptr;
    new (*h) PixMap;
    return reinterpret_cast<PixMapHandle>(h);
}

// Frees the colour table and the record but not the memory at baseAddr.
void DisposePixMap(PixMapHandle pm)
{
    if (!pm) return;
    DisposeCTable((**pm).pmTable);
    DisposeHandle(reinterpret_cast<Handle>(pm));
}

// Afterwards both maps point at the same pixel memory, while each has a colour table of its own.
void CopyPixMap(PixMapHandle src, PixMapHandle dst)
{
    if (!src || !dst || !*src || !*dst) return;
    CTabHandle keep = (**dst).pmTable;
    **dst = **src;
    (**dst).pmTable = keep;
    // The destination's old table is given up only once the duplicate exists. If the source has no
    // table or copying fails, the destination keeps the one it had.
    if ((**src).pmTable) {
        Handle copy = reinterpret_cast<Handle>((**src).pmTable);
        if (HandToHand(&copy) == noErr) {
            DisposeCTable(keep);
            (**dst).pmTable = reinterpret_cast<CTabHandle>(copy);
        }
    }
}

Boolean QDIsPortBufferDirty(CGrafPtr) { return false; }
