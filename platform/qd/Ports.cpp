// Ports, the current port and device, pen and colour state, the screen device.

#include <algorithm>
#include <new>

#include "platform/core/MacMemory.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QDInternal.h"
#include "platform/qd/VectorSink.h"

using namespace qd::detail;

namespace {

// Keeps the current port, the current device and the highlight settings in globals, and holds the
// calls that set up, change and query ports. Most drawing state lives in the port record, and
// calls without a port argument work on the current one, doing nothing or returning a default when
// there is none. The screen device is built on first need; a port opened on a device gets its own
// copy of the device's pixel map record but shares its pixels. Moving a port's coordinate system
// therefore changes that copy's bounds, which SetCPixel, LocalToGlobal and DrawingClip all read.
GrafPtr gThePort = nullptr;
GDHandle gMainDevice = nullptr;
// Null until MainDevice first succeeds or SetGDevice picks a device; port setup falls back to the
// main device while it is null.
GDHandle gCurDevice = nullptr;
// Holds the last value given to SetQDError. Reading it through QDError does not reset it.
OSErr gQDError = noErr;
// The top bit starts set and SetHiliteMode clears it; the other bits are kept.
UInt8 gHiliteMode = 0x80;
RGBColor gHiliteRGB{0xB5B5, 0xD5D5, 0xFFFF};
qd::FlushHook gFlushHook;
// Rect fields run top, left, bottom, right, so this is 1024 wide and 768 high.
Rect gScreenBounds{0, 0, 768, 1024};

const Pattern kWhite{{0, 0, 0, 0, 0, 0, 0, 0}};
const Pattern kBlack{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
const Pattern kGray{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
const Pattern kLightGray{{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
const Pattern kDarkGray{{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};
// A broad diagonal hatch: what marks an area that could not be drawn.
const Pattern kHatch{{0x81, 0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0}};

// Builds the screen device once and hands back the same handle afterwards. A failed handle
// allocation leaves gMainDevice null, so the next call tries again, and callers have to allow for
// a null result.
GDHandle MainDevice()
{
    if (gMainDevice) return gMainDevice;
    Handle h = NewHandleClear(sizeof(GDevice));
    if (!h) return nullptr;
    auto gd = reinterpret_cast<GDHandle>(h);
    // The handle is only zeroed memory; constructing the record in place applies its default
    // member values.
    new (*h) GDevice;
    (**gd).gdType = directType;
    (**gd).gdRect = gScreenBounds;
    (**gd).gdPMap = qd::NewPixMapWithPixels(32, gScreenBounds, nullptr);
    gMainDevice = gd;
    // A device already chosen through SetGDevice stays current when the main device is created
    // later.
    if (!gCurDevice) gCurDevice = gd;
    return gd;
}

// Covers nearly the whole 16-bit coordinate range, so as a clip it leaves the visible region and
// the pixel map's bounds to set the limits.
RgnHandle WideOpenRgn()
{
    RgnHandle r = NewRgn();
    SetRectRgn(r, -32767, -32767, 32767, 32767);
    return r;
}

// Copies the record but not the pixels, so a port can shift its own bounds while the device's stay
// put. A null source still gives a valid default record, one with no pixel memory.
PixMapHandle CopyPixMapRecord(PixMapHandle src)
{
    Handle h = NewHandleClear(sizeof(PixMap));
    if (!h) return nullptr;
    auto pm = reinterpret_cast<PixMapHandle>(h);
    // Zeroed memory is not enough here: the defaults include the high bit in rowBytes that marks a
    // pixel map, and the 72 dpi resolutions.
    new (*h) PixMap;
    if (src && *src) {
        **pm = **src;
        // The colour table stays the source's: the record shares the pixels and their meaning.
    }
    return pm;
}

}  // namespace

namespace qd::detail {
GrafPtr CurrentPort() { return gThePort; }
void SetQDError(OSErr err) { gQDError = err; }

Region32 DrawingClip(GrafPtr port)
{
    Region32 clip;
    // A new Region32 is empty, so a port without a pixel map clips everything away.
    if (!port || !port->portPixMap || !*port->portPixMap) return clip;
    const Rect& b = (**port->portPixMap).bounds;
    clip = Region32(b);
    // ToRegion32 turns a null handle into an empty region, which would block all drawing. Skipping
    // a missing region makes it no restriction instead.
    if (port->visRgn && *port->visRgn) clip.Intersect(ToRegion32(port->visRgn));
    if (port->clipRgn && *port->clipRgn) clip.Intersect(ToRegion32(port->clipRgn));
    return clip;
}
}  // namespace qd::detail

// ---- ports ----

void SetPort(GrafPtr port) { gThePort = port; }
void GetPort(GrafPtr* port)
{
    if (port) *port = gThePort;
}
GrafPtr GetQDGlobalsThePort() { return gThePort; }
// The argument is ignored. Calling this merely creates the screen early, since other calls create
// it on demand.
void InitGraf(void*) { MainDevice(); }

// Works on a fresh record and on a port already open: existing region and pixel map handles are
// reused, and only missing ones are allocated. Fields not assigned here, such as rgbOpColor,
// refCon and vectorSink, keep their values.
void InitCPort(CGrafPtr port)
{
    if (!port) return;
    qd::InstallTextMeasure();
    // The current device comes first, so a port opened while an offscreen device is set draws into
    // that device's pixels.
    GDHandle gd = gCurDevice ? gCurDevice : MainDevice();
    PixMapHandle devPM = gd ? (**gd).gdPMap : nullptr;
    if (!port->portPixMap) {
        port->portPixMap = CopyPixMapRecord(devPM);
        port->ownsPixMap = true;
    }
    // The port's rectangle comes from the device even when the port kept a pixel map it already
    // had.
    port->portRect = devPM ? (**devPM).bounds : gScreenBounds;
    if (!port->visRgn) port->visRgn = NewRgn();
    RectRgn(port->visRgn, &port->portRect);
    if (!port->clipRgn) port->clipRgn = WideOpenRgn();
    else SetRectRgn(port->clipRgn, -32767, -32767, 32767, 32767);
    port->bkPat = kWhite;
    port->pnPat = kBlack;
    port->fillPat = kBlack;
    port->rgbFgColor = RGBColor{0, 0, 0};
    port->rgbBkColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    // Taken from the global at this moment; a later LMSetHiliteRGB does not reach ports already
    // set up.
    port->rgbHiliteColor = gHiliteRGB;
    port->pnLoc = Point{};
    port->pnSize = Point{1, 1};
    port->pnMode = patCopy;
    port->pnVis = 0;
    port->txFont = 0;
    port->txFace = 0;
    port->txMode = srcOr;
    port->txSize = 0;
    port->spExtra = 0;
    port->chExtra = 0;
}

void OpenCPort(CGrafPtr port)
{
    if (!port) return;
    InitCPort(port);
    SetPort(port);
}
void OpenPort(GrafPtr port) { OpenCPort(port); }
void InitPort(GrafPtr port) { InitCPort(port); }

// Releases what InitCPort allocated but not the port record itself, which DisposePort deletes.
void CloseCPort(CGrafPtr port)
{
    if (!port) return;
    DisposeRgn(port->visRgn);
    DisposeRgn(port->clipRgn);
    port->visRgn = port->clipRgn = nullptr;
    // Only an owned record is freed, and only the record: the pixels belong to whoever supplied
    // the map. A borrowed map is just let go.
    if (port->ownsPixMap && port->portPixMap) DisposeHandle(reinterpret_cast<Handle>(port->portPixMap));
    port->portPixMap = nullptr;
    port->ownsPixMap = false;
    // Leaves no current port, so later calls that use it do nothing instead of touching a closed
    // one.
    if (gThePort == port) gThePort = nullptr;
}
void ClosePort(GrafPtr port) { CloseCPort(port); }

// The new port is set up but not made current. OpenCPort switches to it, hence the save and
// restore around the call.
CGrafPtr CreateNewPort()
{
    auto* port = new (std::nothrow) GrafPort;
    if (!port) return nullptr;
    GrafPtr save = gThePort;
    OpenCPort(port);
    gThePort = save;
    return port;
}

// The record has no destructor to free its handles, so it must be closed before deletion. The port
// must have come from new, as in CreateNewPort.
void DisposePort(CGrafPtr port)
{
    if (!port) return;
    CloseCPort(port);
    delete port;
}

namespace qd {
// Gives the port the contents of a map, never the caller's handle. A borrowed record is replaced
// by a private copy so that its owner's is not overwritten; an owned one is overwritten in place,
// keeping its handle the same. A null map leaves an owned record unchanged. portRect and the
// regions are not adjusted.
void SetPortPixMap(CGrafPtr port, PixMapHandle pm)
{
    if (!port) return;
    if (!port->portPixMap || !port->ownsPixMap) {
        port->portPixMap = CopyPixMapRecord(pm);
        port->ownsPixMap = true;
    } else if (pm && *pm) {
        **port->portPixMap = **pm;
    }
}

void SetMainScreenSize(SInt16 width, SInt16 height)
{
    // Set before MainDevice runs, because a device created by that call takes its size from here.
    gScreenBounds = Rect{0, 0, height, width};
    GDHandle gd = MainDevice();
    if (!gd) return;
    PixMapHandle old = (**gd).gdPMap;
    (**gd).gdPMap = NewPixMapWithPixels(32, gScreenBounds, nullptr);
    (**gd).gdRect = gScreenBounds;
    // Released only after the device points at the new map. Copies of the old record held by ports
    // are not updated here.
    DisposePixMapWithPixels(old);
}

// This is the device's live handle, and SetMainScreenSize replaces it, so fetch it again after a
// resize.
PixMapHandle ScreenPixMap()
{
    GDHandle gd = MainDevice();
    return gd ? (**gd).gdPMap : nullptr;
}

// An empty hook turns flushing off, since QDFlushPortBuffer tests it before calling.
void SetFlushHook(FlushHook hook) { gFlushHook = std::move(hook); }
}  // namespace qd

void SetPortPix(PixMapHandle pm) { qd::SetPortPixMap(gThePort, pm); }
void SetPortBits(const BitMap* bm)
{
    if (!gThePort || !bm || !gThePort->portPixMap) return;
    PixMap& p = **gThePort->portPixMap;
    if (qd::IsPixMap(bm)) {
        // The high bit of rowBytes marks a full PixMap behind the BitMap pointer, so all of its
        // fields can be copied.
        p = *reinterpret_cast<const PixMap*>(bm);
    } else {
        // Starting from a default record drops the previous map's colour table, format and depth
        // before the 1-bit description is filled in.
        p = PixMap{};
        p.baseAddr = bm->baseAddr;
        p.rowBytesLong = bm->rowBytes & 0x7FFF;
        // The real stride goes into rowBytesLong, and the short field gets its low 14 bits plus
        // the pixel map flag: 128 bytes per row becomes 0x8080.
        p.rowBytes = static_cast<SInt16>(kPixMapFlag | (p.rowBytesLong & kRowBytesMask));
        p.bounds = bm->bounds;
        p.pixelSize = 1;
        p.cmpSize = 1;
    }
}

// Renumbers local coordinates without moving anything on the screen. From an origin of 0,0,
// SetOrigin(10, 20) shifts portRect, the map's bounds and visRgn by 10 and 20, so local point
// 10,20 now lands on the pixel that 0,0 used to. clipRgn is not shifted: it keeps its local
// numbers and so covers different pixels.
void SetOrigin(SInt16 h, SInt16 v)
{
    GrafPtr p = gThePort;
    if (!p) return;
    SInt16 dh = static_cast<SInt16>(h - p->portRect.left), dv = static_cast<SInt16>(v - p->portRect.top);
    if (!dh && !dv) return;
    OffsetRect(&p->portRect, dh, dv);
    if (p->portPixMap && *p->portPixMap) OffsetRect(&(**p->portPixMap).bounds, dh, dv);
    OffsetRgn(p->visRgn, dh, dv);
}

// Changes only portRect. DrawingClip does not read it, so the drawable area stays the same until
// visRgn is changed.
void PortSize(SInt16 width, SInt16 height)
{
    if (!gThePort) return;
    gThePort->portRect.right = static_cast<SInt16>(gThePort->portRect.left + width);
    gThePort->portRect.bottom = static_cast<SInt16>(gThePort->portRect.top + height);
}

void MovePortTo(SInt16 leftGlobal, SInt16 topGlobal)
{
    GrafPtr p = gThePort;
    if (!p || !p->portPixMap) return;
    Rect& b = (**p->portPixMap).bounds;
    SInt16 w = static_cast<SInt16>(b.right - b.left), hgt = static_cast<SInt16>(b.bottom - b.top);
    b.left = static_cast<SInt16>(p->portRect.left - leftGlobal);
    b.top = static_cast<SInt16>(p->portRect.top - topGlobal);
    b.right = static_cast<SInt16>(b.left + w);
    b.bottom = static_cast<SInt16>(b.top + hgt);
}

// The region's contents are copied, so the caller still owns the handle it passed.
void SetClip(RgnHandle rgn)
{
    if (gThePort) CopyRgn(rgn, gThePort->clipRgn);
}
void GetClip(RgnHandle rgn)
{
    if (gThePort) CopyRgn(gThePort->clipRgn, rgn);
}
void ClipRect(const Rect* r)
{
    if (gThePort) RectRgn(gThePort->clipRgn, r);
}

Rect* GetPortBounds(CGrafPtr port, Rect* rect)
{
    if (rect) *rect = port ? port->portRect : Rect{};
    return rect;
}
// Sets the rectangle alone, unlike SetOrigin, which also shifts the pixel map's bounds and visRgn.
void SetPortBounds(CGrafPtr port, const Rect* rect)
{
    if (port && rect) port->portRect = *rect;
}
RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle visRgn)
{
    if (port) CopyRgn(port->visRgn, visRgn);
    return visRgn;
}
void SetPortVisibleRegion(CGrafPtr port, RgnHandle visRgn)
{
    if (port) CopyRgn(visRgn, port->visRgn);
}
RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle clipRgn)
{
    if (port) CopyRgn(port->clipRgn, clipRgn);
    return clipRgn;
}
void SetPortClipRegion(CGrafPtr port, RgnHandle clipRgn)
{
    if (port) CopyRgn(clipRgn, port->clipRgn);
}
// Returns the port's own handle, so changes made through it affect the port.
PixMapHandle GetPortPixMap(CGrafPtr port) { return port ? port->portPixMap : nullptr; }
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port)
{
    // A pixel map begins with the same fields as a bit map, so its address can serve as one. The
    // pointer goes straight into the handle's block and must not outlive it.
    return port && port->portPixMap ? reinterpret_cast<const BitMap*>(*port->portPixMap) : nullptr;
}
SInt16 GetPixDepth(PixMapHandle pm) { return pm && *pm ? (**pm).pixelSize : 0; }
SInt16 GetPortTextFont(CGrafPtr port) { return port ? port->txFont : 0; }
Style GetPortTextFace(CGrafPtr port) { return port ? port->txFace : 0; }
SInt16 GetPortTextMode(CGrafPtr port) { return port ? port->txMode : 0; }
SInt16 GetPortTextSize(CGrafPtr port) { return port ? port->txSize : 0; }
// With a null port the caller's colour is left untouched; the pointer comes back either way. The
// other getters below that fill a caller's record behave the same.
RGBColor* GetPortForeColor(CGrafPtr port, RGBColor* c)
{
    if (c && port) *c = port->rgbFgColor;
    return c;
}
RGBColor* GetPortBackColor(CGrafPtr port, RGBColor* c)
{
    if (c && port) *c = port->rgbBkColor;
    return c;
}
RGBColor* GetPortHiliteColor(CGrafPtr port, RGBColor* c)
{
    if (c && port) *c = port->rgbHiliteColor;
    return c;
}
Point* GetPortPenLocation(CGrafPtr port, Point* loc)
{
    if (loc && port) *loc = port->pnLoc;
    return loc;
}
Point* GetPortPenSize(CGrafPtr port, Point* size)
{
    if (size && port) *size = port->pnSize;
    return size;
}
SInt32 GetPortPenMode(CGrafPtr port) { return port ? port->pnMode : 0; }
Boolean IsPortOffscreen(CGrafPtr port) { return port && port->isOffscreen; }
Boolean QDIsPortBuffered(CGrafPtr port) { return port != nullptr; }
void QDFlushPortBuffer(CGrafPtr port, RgnHandle region)
{
    if (gFlushHook) gFlushHook(port, region);
}

// Subtracts the top left of the map's bounds, so global means an offset from the map's first
// pixel. With bounds.left at -100, local 5 becomes 105, and GlobalToLocal adds -100 to get 5
// again.
void LocalToGlobal(Point* pt)
{
    if (!pt || !gThePort || !gThePort->portPixMap) return;
    const Rect& b = (**gThePort->portPixMap).bounds;
    pt->h = static_cast<SInt16>(pt->h - b.left);
    pt->v = static_cast<SInt16>(pt->v - b.top);
}
void GlobalToLocal(Point* pt)
{
    if (!pt || !gThePort || !gThePort->portPixMap) return;
    const Rect& b = (**gThePort->portPixMap).bounds;
    pt->h = static_cast<SInt16>(pt->h + b.left);
    pt->v = static_cast<SInt16>(pt->v + b.top);
}
void AddPt(Point src, Point* dst)
{
    if (!dst) return;
    dst->h = static_cast<SInt16>(dst->h + src.h);
    dst->v = static_cast<SInt16>(dst->v + src.v);
}
void SubPt(Point src, Point* dst)
{
    if (!dst) return;
    dst->h = static_cast<SInt16>(dst->h - src.h);
    dst->v = static_cast<SInt16>(dst->v - src.v);
}
OSErr QDError() { return gQDError; }

// ---- globals ----
Pattern* GetQDGlobalsWhite(Pattern* p) { return p ? (*p = kWhite, p) : p; }
Pattern* GetQDGlobalsBlack(Pattern* p) { return p ? (*p = kBlack, p) : p; }
Pattern* GetQDGlobalsGray(Pattern* p) { return p ? (*p = kGray, p) : p; }
Pattern* GetQDGlobalsLightGray(Pattern* p) { return p ? (*p = kLightGray, p) : p; }
Pattern* GetQDGlobalsDarkGray(Pattern* p) { return p ? (*p = kDarkGray, p) : p; }
// These return pointers to the shared constants, while the GetQDGlobals calls above fill in a copy
// the caller may change.
const Pattern* GetWhitePat() { return &kWhite; }
const Pattern* GetBlackPat() { return &kBlack; }
const Pattern* GetGrayPat() { return &kGray; }
const Pattern* GetLightGrayPat() { return &kLightGray; }
const Pattern* GetDarkGrayPat() { return &kDarkGray; }
BitMap* GetQDGlobalsScreenBits(BitMap* bits)
{
    if (!bits) return bits;
    PixMapHandle pm = qd::ScreenPixMap();
    *bits = BitMap{};
    // Copies just the leading fields a bit map shares with a pixel map; rowBytes keeps its high
    // bit.
    if (pm) *bits = *reinterpret_cast<BitMap*>(*pm);
    return bits;
}

// ---- devices ----
GDHandle GetMainDevice() { return MainDevice(); }
GDHandle GetGDevice()
{
    if (!gCurDevice) MainDevice();
    return gCurDevice;
}
// Null selects the main device, creating it if needed.
void SetGDevice(GDHandle gd) { gCurDevice = gd ? gd : MainDevice(); }
GDHandle GetDeviceList() { return MainDevice(); }
// The device list holds only the main device, so there is never a next one.
GDHandle GetNextDevice(GDHandle) { return nullptr; }
PixMapHandle GetGDevPixMap(GDHandle gd) { return gd && *gd ? (**gd).gdPMap : nullptr; }
Boolean TestDeviceAttribute(GDHandle gd, SInt16 attribute)
{
    if (!gd || !*gd) return false;
    if (attribute == 0) return true;  // gdDevType: colour
    if (attribute == 11) return gd == gMainDevice;  // mainScreen
    if (attribute == 13 || attribute == 15) return gd == gMainDevice;  // screenDevice, screenActive
    return false;
}
// Matches the depth MainDevice and SetMainScreenSize ask for when they allocate the screen.
SInt16 GetScreenDepth() { return 32; }
Rect GetMainScreenBounds() { return gScreenBounds; }

// ---- pen ----
void HidePen()
{
    // A counter rather than a flag, so nested HidePen calls need as many ShowPen calls to undo
    // them.
    if (gThePort) --gThePort->pnVis;
}
void ShowPen()
{
    if (gThePort) ++gThePort->pnVis;
}
void GetPen(Point* pt)
{
    if (pt && gThePort) *pt = gThePort->pnLoc;
}
// Saves location, size, mode and pattern. The visibility count is not included, so SetPenState
// does not undo a HidePen.
void GetPenState(PenState* s)
{
    if (!s || !gThePort) return;
    s->pnLoc = gThePort->pnLoc;
    s->pnSize = gThePort->pnSize;
    s->pnMode = gThePort->pnMode;
    s->pnPat = gThePort->pnPat;
}
void SetPenState(const PenState* s)
{
    if (!s || !gThePort) return;
    gThePort->pnLoc = s->pnLoc;
    gThePort->pnSize = s->pnSize;
    gThePort->pnMode = s->pnMode;
    gThePort->pnPat = s->pnPat;
}
void PenSize(SInt16 width, SInt16 height)
{
    // Point stores the vertical value first, so height comes before width; MoveTo swaps its
    // arguments for the same reason.
    if (gThePort) gThePort->pnSize = Point{height, width};
}
void PenMode(SInt16 mode)
{
    if (gThePort) gThePort->pnMode = mode;
}
void PenPat(const Pattern* pat)
{
    if (gThePort && pat) gThePort->pnPat = *pat;
}
// Location and visibility are left alone.
void PenNormal()
{
    if (!gThePort) return;
    gThePort->pnSize = Point{1, 1};
    gThePort->pnMode = patCopy;
    gThePort->pnPat = kBlack;
}
void MoveTo(SInt16 h, SInt16 v)
{
    if (gThePort) gThePort->pnLoc = Point{v, h};
}
void Move(SInt16 dh, SInt16 dv)
{
    if (gThePort) {
        gThePort->pnLoc.h = static_cast<SInt16>(gThePort->pnLoc.h + dh);
        gThePort->pnLoc.v = static_cast<SInt16>(gThePort->pnLoc.v + dv);
    }
}
// Turns the offset into an absolute end point and leaves the drawing to LineTo.
void Line(SInt16 dh, SInt16 dv)
{
    if (gThePort) LineTo(static_cast<SInt16>(gThePort->pnLoc.h + dh), static_cast<SInt16>(gThePort->pnLoc.v + dv));
}
void BackPat(const Pattern* pat)
{
    if (gThePort && pat) gThePort->bkPat = *pat;
}
// The list number is ignored; only the index chooses the pattern.
void GetIndPattern(Pattern* thePat, SInt16, SInt16 index)
{
    // The system pattern list: a few standard ones by index; the rest grey.
    if (!thePat) return;
    switch (index) {
    case 1: *thePat = kBlack; break;
    case 2: *thePat = kDarkGray; break;
    case 3: *thePat = kGray; break;
    case 4: *thePat = kLightGray; break;
    case 12: *thePat = kWhite; break;
    case 28: *thePat = kHatch; break;
    default: *thePat = kGray; break;
    }
}

// ---- colour ----
void RGBForeColor(const RGBColor* c)
{
    if (gThePort && c) gThePort->rgbFgColor = *c;
}
void RGBBackColor(const RGBColor* c)
{
    if (gThePort && c) gThePort->rgbBkColor = *c;
}
void GetForeColor(RGBColor* c)
{
    if (gThePort && c) *c = gThePort->rgbFgColor;
}
void GetBackColor(RGBColor* c)
{
    if (gThePort && c) *c = gThePort->rgbBkColor;
}
// Maps the old colour constants to RGB. blackColor has no case of its own: it and unknown values
// fall through to black.
static RGBColor OldColor(SInt32 color)
{
    switch (color) {
    case whiteColor: return {0xFFFF, 0xFFFF, 0xFFFF};
    case yellowColor: return {0xFC00, 0xF37D, 0x052F};
    case magentaColor: return {0xF2D7, 0x0856, 0x84EC};
    case redColor: return {0xDD6B, 0x08C2, 0x06A2};
    case cyanColor: return {0x0241, 0xAB54, 0xEAFF};
    case greenColor: return {0x0000, 0x8000, 0x11B0};
    case blueColor: return {0x0000, 0x0000, 0xD400};
    default: return {0, 0, 0};
    }
}
void ForeColor(SInt32 color)
{
    RGBColor c = OldColor(color);
    RGBForeColor(&c);
}
void BackColor(SInt32 color)
{
    RGBColor c = OldColor(color);
    RGBBackColor(&c);
}
void OpColor(const RGBColor* c)
{
    if (gThePort && c) gThePort->rgbOpColor = *c;
}
void HiliteColor(const RGBColor* c)
{
    if (gThePort && c) gThePort->rgbHiliteColor = *c;
}
void LMSetHiliteMode(UInt8 value) { gHiliteMode = value; }
UInt8 LMGetHiliteMode() { return gHiliteMode; }
void LMGetHiliteRGB(RGBColor* c)
{
    if (c) *c = gHiliteRGB;
}
void LMSetHiliteRGB(const RGBColor* c)
{
    if (c) gHiliteRGB = *c;
}
// Clears the top bit only: 0x80 becomes 0x00, and 0xFF becomes 0x7F.
void SetHiliteMode() { gHiliteMode = static_cast<UInt8>(gHiliteMode & 0x7F); }

void SetCPixel(SInt16 h, SInt16 v, const RGBColor* color)
{
    GrafPtr port = gThePort;
    if (!port || !color || !port->portPixMap) return;
    Region32 clip = DrawingClip(port);
    // Both the clip and the point are in local coordinates, so this test comes before any
    // conversion to pixel positions.
    if (!pixman_region32_contains_point(&clip.r, h, v, nullptr)) return;
    if (port->vectorSink) {
        // Boxes exclude their right and bottom edges, so adding 1 covers exactly one pixel. The
        // sink takes local coordinates, and the return keeps the pixels untouched.
        const pixman_box32_t dot{h, v, h + 1, v + 1};
        port->vectorSink->FillBoxes(port, &dot, 1, PackRGB(*color));
        return;
    }
    Surface s = SurfaceOf(reinterpret_cast<BitMap*>(*port->portPixMap));
    if (!s.valid) return;
    // Surface counts pixels from 0, so the bounds' origin is subtracted: with bounds.left at -100,
    // h of 5 is column 105. FromRGB picks the raw value nearest to the colour at the map's depth.
    s.Set(h - s.bounds.left, v - s.bounds.top, s.FromRGB(PackRGB(*color)));
}

// Reads without consulting the clip, so a pixel hidden from drawing can still be read. The result
// is reset first, which gives callers a defined colour when there is no port.
void GetCPixel(SInt16 h, SInt16 v, RGBColor* color)
{
    if (!color) return;
    *color = RGBColor{};
    if (!gThePort || !gThePort->portPixMap) return;
    *color = UnpackRGB(qd::GetPixelRGB(reinterpret_cast<BitMap*>(*gThePort->portPixMap), h, v));
}

Boolean GetPixel(SInt16 h, SInt16 v)
{
    RGBColor c;
    GetCPixel(h, v, &c);
    // True for anything but pure white. The exact comparison works because UnpackRGB multiplies
    // each byte by 0x101, so 0xFF comes back as 0xFFFF.
    return !(c.red == 0xFFFF && c.green == 0xFFFF && c.blue == 0xFFFF);
}

SInt32 Color2Index(const RGBColor* color)
{
    if (!color) return 0;
    GDHandle gd = GetGDevice();
    // The current port's map decides the pixel format; the current device's map is used only when
    // there is none.
    PixMapHandle pm = gThePort && gThePort->portPixMap ? gThePort->portPixMap : (gd ? (**gd).gdPMap : nullptr);
    if (!pm) return 0;
    Surface s = SurfaceOf(reinterpret_cast<BitMap*>(*pm));
    return static_cast<SInt32>(s.FromRGB(PackRGB(*color)));
}

void Index2Color(SInt32 index, RGBColor* color)
{
    if (!color) return;
    PixMapHandle pm = gThePort ? gThePort->portPixMap : nullptr;
    // ctSize is the entry count minus 1, so an index equal to it is still valid: with 256 entries,
    // 255 passes and 256 is refused. A map without a colour table gives the default colour, with
    // no fallback to the device.
    if (!pm || !(**pm).pmTable || index < 0 || index > (**(**pm).pmTable).ctSize) {
        *color = RGBColor{};
        return;
    }
    *color = (**(**pm).pmTable).ctTable[index].rgb;
}

void InvertColor(RGBColor* color)
{
    if (!color) return;
    // The operand is promoted to int before the complement, so the cast cuts it back to 16 bits:
    // 0xFC00 becomes 0x03FF.
    color->red = static_cast<UInt16>(~color->red);
    color->green = static_cast<UInt16>(~color->green);
    color->blue = static_cast<UInt16>(~color->blue);
}

Boolean RealColor(const RGBColor*) { return true; }

// With a single screen the procedure runs once, whatever the region or flags, and a null procedure
// is skipped.
void DeviceLoop(RgnHandle, DeviceLoopDrawingProcPtr drawingProc, RefCon userData, UInt32)
{
    GDHandle gd = MainDevice();
    if (drawingProc) drawingProc(32, gd ? (**gd).gdFlags : 0, gd, userData);
}
