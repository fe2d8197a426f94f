/*
 * Answers TWAIN calls by driving SANE scanners. DSM_Entry sends a call without a destination to
 * ManagerEntry, which lists, selects, opens and closes sources, and the others to SourceEntry for
 * the opened source named by Id. A source moves from kOpen through kEnabled and kReady to
 * kTransferring, and calls made in the wrong state fail with TWCC_SEQERROR. The scan itself starts
 * late, at the first request for image info or data. Failures leave a condition code in the
 * manager or the source, which the next DAT_STATUS call reads and clears.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "platform/core/MacMemory.h"
#include "platform/scan/SaneDevice.h"
#include "platform/scan/SourceChooser.h"
#include "platform/toolbox/Backend.h"
#include "platform/scan/Twain.h"
#include "platform/text/CP932.h"

namespace twain {

// Rounds to the nearest 1/65536 and splits the result. The shift rounds down, so Frac is a
// positive part even for negative values: -0.5 becomes -32768, stored as Whole -1 and Frac 0x8000,
// which FromFix32 reads as -1 + 0.5.
TW_FIX32 ToFix32(double v)
{
    const SInt32 value = static_cast<SInt32>(std::lround(v * 65536.0));
    TW_FIX32 f;
    f.Whole = static_cast<TW_INT16>(value >> 16);
    f.Frac = static_cast<TW_UINT16>(value & 0xFFFF);
    return f;
}

namespace {

SourceChooserFunc gChooser = nullptr;

// Source states of the protocol.
enum State { kOpen = 4, kEnabled = 5, kReady = 6, kTransferring = 7 };

// The length byte counts Shift-JIS bytes, not characters, so the text is converted first and then
// cut to what FitLength grants within 32 bytes.
void SetStr32(TW_STR32& out, const std::string& utf8)
{
    std::string sjis = cp932::FromUTF8(utf8, true);
    sjis.resize(cp932::FitLength(sjis, 32));
    std::memset(out, 0, sizeof out);
    out[0] = static_cast<unsigned char>(sjis.size());
    std::memcpy(out + 1, sjis.data(), sjis.size());
}

// Lengths are compared first, so memcmp covers the same count in both strings and bytes behind the
// text play no part.
bool SameStr32(const TW_STR32& a, const TW_STR32& b) { return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0; }

// The SANE name is kept beside the identity because opening needs it whole, while the identity
// holds only converted text of at most 32 bytes.
struct Known {
    TW_IDENTITY identity;
    std::string saneName;
};

// One opened source. The state says which calls are allowed; started says whether the scan runs
// and format is valid. They differ: asking for the image info starts the scan while the state
// stays kReady.
struct Source {
    TW_IDENTITY identity;
    std::unique_ptr<scan::SaneDevice> device;
    State state = kOpen;
    TW_UINT16 condition = TWCC_SUCCESS;
    // Set by MSG_ENABLEDS and used up by the event call that announces the image.
    bool pending = false;
    bool started = false;
    scan::SaneImageFormat format;
    double resolution = 72;  // of the running scan: the device answers no questions meanwhile
    SInt32 rowsDone = 0;
    bool ended = false;
};

// State shared by the whole process. An entry in opened owns its device, and the key is the Id
// that the application passes as destination.
struct Manager {
    bool open = false;
    TW_IDENTITY app;
    // SANE stays initialised for the rest of the run once it is: it reads its configuration
    // once a process anyway, and its backends may still hold memory when they are unloaded.
    scan::SaneLibrary* sane = nullptr;
    TW_UINT16 condition = TWCC_SUCCESS;
    std::vector<Known> sources;
    // The place MSG_GETNEXT goes on from; only MSG_GETFIRST sets it back.
    size_t nextIndex = 0;
    std::map<TW_UINT32, Source> opened;
    // Ids stay the same for a device during the run.
    std::map<std::string, TW_UINT32> ids;
    // Counted up before use, so the first device gets 1 and 0 can mean "no Id".
    TW_UINT32 lastId = 0;
};

Manager& M()
{
    static Manager m;
    return m;
}

// Stores the reason for a later DAT_STATUS call and gives the return code, so callers can fail in
// one statement.
TW_UINT16 Fail(TW_UINT16& condition, TW_UINT16 code)
{
    condition = code;
    return TWRC_FAILURE;
}

// Rebuilds the list from SANE. It needs m.sane, so the manager must have been opened, and it
// invalidates pointers into m.sources.
void RefreshSources()
{
    Manager& m = M();
    m.sources.clear();
    for (const scan::SaneDeviceInfo& d : m.sane->Devices()) {
        // A new name is inserted with 0 and gets the next Id; a known one keeps its own. If device
        // 1 vanishes, device 2 is still 2.
        TW_UINT32& id = m.ids[d.name];
        if (id == 0) id = ++m.lastId;
        Known k;
        k.saneName = d.name;
        TW_IDENTITY& t = k.identity;
        t.Id = id;
        t.Version.MajorNum = 1;
        t.Version.MinorNum = 0;
        SetStr32(t.Version.Info, d.name);
        t.ProtocolMajor = 1;
        t.ProtocolMinor = 9;
        t.SupportedGroups = DG_CONTROL | DG_IMAGE;
        SetStr32(t.Manufacturer, d.vendor);
        SetStr32(t.ProductFamily, d.type);
        // The name must not be empty: the chooser shows it and OpenSource can look a source up by
        // it.
        SetStr32(t.ProductName, d.model.empty() ? d.name : d.model);
        m.sources.push_back(k);
    }
}

// ---- scanner settings as capabilities ----

bool IsColor(const Source& s)
{
    std::string mode;
    // A device without a readable mode option counts as not colour.
    return s.device->GetString("mode", mode) && mode == "Color";
}

SInt32 Depth(const Source& s)
{
    // GetNumber leaves its argument alone on failure, so a device without a depth option counts as
    // 8 bits.
    double depth = 8;
    s.device->GetNumber("depth", depth);
    return static_cast<SInt32>(depth);
}

TW_UINT16 PixelType(const Source& s)
{
    if (IsColor(s)) return TWPT_RGB;
    return Depth(s) == 1 ? TWPT_BW : TWPT_GRAY;
}

// Sets a mode only if the device lists it, so a device that gives no list of modes is refused
// here.
bool SetMode(Source& s, const char* mode)
{
    const std::vector<std::string> modes = s.device->StringChoices("mode");
    if (std::find(modes.begin(), modes.end(), mode) == modes.end()) return false;
    return s.device->SetString("mode", mode);
}

// The mode is set before the depth, since the options a device has active can depend on its mode.
// Black and white has two routes: a Lineart mode, or else Gray at one bit. For grey and colour a
// missing depth option is accepted.
bool SetPixelType(Source& s, TW_UINT16 type)
{
    switch (type) {
    case TWPT_BW:
        if (SetMode(s, "Lineart")) return true;
        return SetMode(s, "Gray") && s.device->SetNumber("depth", 1);
    case TWPT_GRAY:
        return SetMode(s, "Gray") && (!s.device->HasOption("depth") || s.device->SetNumber("depth", 8));
    case TWPT_RGB:
        return SetMode(s, "Color") && (!s.device->HasOption("depth") || s.device->SetNumber("depth", 8));
    default:
        return false;
    }
}

double Resolution(const Source& s)
{
    double r = 72;
    s.device->GetNumber("resolution", r);
    return r;
}

// Copies the two halves as they lie in memory instead of building a 16.16 number. On a
// little-endian machine 300 dpi gives 300 and not 300 << 16, so values must be read back with
// UnpackFix32.
TW_UINT32 PackFix32(double v)
{
    const TW_FIX32 f = ToFix32(v);
    TW_UINT32 item = 0;
    std::memcpy(&item, &f, sizeof f);
    return item;
}

double UnpackFix32(TW_UINT32 item)
{
    TW_FIX32 f;
    std::memcpy(static_cast<void*>(&f), &item, sizeof f);
    return FromFix32(f);
}

// Answers with the current setting as a single value, also when asked for the default. The handle
// is made only after the capability is recognised, so an unknown one allocates nothing and leaves
// the container fields untouched.
TW_UINT16 GetCapability(Source& s, TW_CAPABILITY& cap)
{
    TW_ONEVALUE v;
    switch (cap.Cap) {
    case ICAP_PIXELTYPE: v = {TWTY_UINT16, PixelType(s)}; break;
    case ICAP_BITDEPTH: v = {TWTY_UINT16, static_cast<TW_UINT32>(IsColor(s) ? 8 : Depth(s))}; break;
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION: v = {TWTY_FIX32, PackFix32(Resolution(s))}; break;
    // SANE's one-bit pixels are 1 for black; its grey levels grow from black.
    case ICAP_PIXELFLAVOR: v = {TWTY_UINT16, PixelType(s) == TWPT_BW ? TW_UINT32{TWPF_VANILLA} : TW_UINT32{TWPF_CHOCOLATE}}; break;
    case ICAP_UNITS: v = {TWTY_UINT16, TWUN_INCHES}; break;
    case ICAP_XFERMECH: v = {TWTY_UINT16, TWSX_MEMORY}; break;
    case CAP_XFERCOUNT: v = {TWTY_INT16, 1}; break;
    default: return Fail(s.condition, TWCC_BADCAP);
    }
    Handle h = NewHandle(sizeof(TW_ONEVALUE));
    if (h == nullptr) return Fail(s.condition, TWCC_LOWMEMORY);
    std::memcpy(*h, &v, sizeof v);
    cap.ConType = TWON_ONEVALUE;
    cap.hContainer = h;
    return TWRC_SUCCESS;
}

// Settings can change only before MSG_ENABLEDS. The container must be a single value and its
// handle large enough for the copy below.
TW_UINT16 SetCapability(Source& s, const TW_CAPABILITY& cap)
{
    if (s.state != kOpen) return Fail(s.condition, TWCC_SEQERROR);
    if (cap.ConType != TWON_ONEVALUE || cap.hContainer == nullptr || *cap.hContainer == nullptr ||
        GetHandleSize(cap.hContainer) < static_cast<Size>(sizeof(TW_ONEVALUE)))
        return Fail(s.condition, TWCC_BADVALUE);
    TW_ONEVALUE v;
    std::memcpy(&v, *cap.hContainer, sizeof v);
    bool ok = false;
    switch (cap.Cap) {
    case ICAP_PIXELTYPE: ok = SetPixelType(s, static_cast<TW_UINT16>(v.Item)); break;
    // Colour takes 8, meaning bits per sample, and also 24, meaning bits per pixel; neither
    // changes the device. One bit is accepted only outside colour.
    case ICAP_BITDEPTH:
        if (v.Item == 8) ok = IsColor(s) || !s.device->HasOption("depth") || s.device->SetNumber("depth", 8);
        else if (v.Item == 1 && !IsColor(s)) ok = s.device->SetNumber("depth", 1);
        else if (v.Item == 24 && IsColor(s)) ok = true;
        break;
    case ICAP_XRESOLUTION:
    case ICAP_YRESOLUTION: {
        // A resolution may come as TW_FIX32 or as a plain integer. SANE's one "resolution" option
        // is set for either axis, so the axis set last decides both.
        const double r = v.ItemType == TWTY_FIX32 ? UnpackFix32(v.Item) : static_cast<double>(v.Item);
        ok = r >= 1 && s.device->SetNumber("resolution", r);
        break;
    }
    case ICAP_PIXELFLAVOR:
        // The flavour follows from the pixel type, so this can confirm the present value but not
        // change it.
        ok = v.Item == (PixelType(s) == TWPT_BW ? TWPF_VANILLA : TWPF_CHOCOLATE);
        break;
    case ICAP_UNITS: ok = v.Item == TWUN_INCHES; break;
    case ICAP_XFERMECH: ok = v.Item == TWSX_MEMORY; break;
    // The cast to 16 bits lets -1 through whether the caller stored 0xFFFF or 0xFFFFFFFF.
    case CAP_XFERCOUNT: ok = static_cast<TW_INT16>(v.Item) == 1 || static_cast<TW_INT16>(v.Item) == -1; break;
    default: return Fail(s.condition, TWCC_BADCAP);
    }
    return ok ? TW_UINT16{TWRC_SUCCESS} : Fail(s.condition, TWCC_BADVALUE);
}

// Reads or sets the scan area. TWAIN frames are in inches and the device's corners are handled in
// millimetres: a right edge of 8.5 is sent as 215.9.
TW_UINT16 Layout(Source& s, TW_UINT16 msg, TW_IMAGELAYOUT& layout)
{
    const char* names[4] = {"tl-x", "tl-y", "br-x", "br-y"};
    TW_FIX32* fields[4] = {&layout.Frame.Left, &layout.Frame.Top, &layout.Frame.Right, &layout.Frame.Bottom};
    if (msg == MSG_SET) {
        if (s.state != kOpen) return Fail(s.condition, TWCC_SEQERROR);
        const double l = FromFix32(layout.Frame.Left), t = FromFix32(layout.Frame.Top);
        const double r = FromFix32(layout.Frame.Right), b = FromFix32(layout.Frame.Bottom);
        // Empty or reversed frames and negative origins are turned away before the device is
        // touched.
        if (!(r > l && b > t && l >= 0 && t >= 0)) return Fail(s.condition, TWCC_BADVALUE);
        // Bottom-right first, so a frame moved right or down never passes through an empty one.
        const double mm[4] = {l * 25.4, t * 25.4, r * 25.4, b * 25.4};
        bool ok = s.device->SetNumber(names[2], mm[2]) && s.device->SetNumber(names[3], mm[3]) &&
                  s.device->SetNumber(names[0], mm[0]) && s.device->SetNumber(names[1], mm[1]);
        return ok ? TW_UINT16{TWRC_SUCCESS} : Fail(s.condition, TWCC_BADVALUE);
    }
    for (int i = 0; i < 4; ++i) {
        double mm = 0;
        if (!s.device->GetNumber(names[i], mm)) return Fail(s.condition, TWCC_BADCAP);
        *fields[i] = ToFix32(mm / 25.4);
    }
    layout.DocumentNumber = layout.PageNumber = layout.FrameNumber = 1;
    return TWRC_SUCCESS;
}

// ---- the transfer ----

TW_UINT16 ConditionOf(SInt32 saneStatus)
{
    return saneStatus == scan::kNoMemory ? TWCC_LOWMEMORY : TWCC_OPERATIONERROR;
}

// Starts the scan once per image; the format is then fixed.
TW_UINT16 StartImage(Source& s)
{
    // Image info and memory transfer both call this, in either order, so the second caller must
    // not start the scan again.
    if (s.started) return TWRC_SUCCESS;
    // Must be read before Start, as the device can't be asked while it scans.
    s.resolution = Resolution(s);
    const SInt32 status = s.device->Start();
    if (status == scan::kCancelled) return TWRC_CANCEL;
    if (status != scan::kGood) return Fail(s.condition, ConditionOf(status));
    scan::SaneImageFormat f;
    const SInt32 p = s.device->Parameters(f);
    // SANE may report -1 lines when the height is unknown. Such a scan is refused, because the
    // transfer counts rows up to a fixed total.
    if (p != scan::kGood || f.lines <= 0 || f.pixelsPerLine <= 0 || f.bytesPerLine <= 0 ||
        !(f.depth == 1 || f.depth == 8) || (f.color && f.depth != 8)) {
        // The scan is already running here but started is not set yet, so it has to be stopped on
        // the spot.
        s.device->Cancel();
        return Fail(s.condition, p == scan::kGood ? TW_UINT16{TWCC_BADVALUE} : ConditionOf(p));
    }
    s.format = f;
    s.started = true;
    s.rowsDone = 0;
    s.ended = false;
    return TWRC_SUCCESS;
}

// Reports the real format of the running scan, and starts that scan if no earlier call did.
// Eight-bit colour gives 3 samples and 24 bits per pixel.
TW_UINT16 ImageInfo(Source& s, TW_IMAGEINFO& info)
{
    if (s.state != kReady && s.state != kTransferring) return Fail(s.condition, TWCC_SEQERROR);
    const TW_UINT16 rc = StartImage(s);
    if (rc != TWRC_SUCCESS) return rc;
    const scan::SaneImageFormat& f = s.format;
    info = TW_IMAGEINFO{};
    info.XResolution = info.YResolution = ToFix32(s.resolution);
    info.ImageWidth = f.pixelsPerLine;
    info.ImageLength = f.lines;
    info.SamplesPerPixel = f.color ? 3 : 1;
    for (int i = 0; i < info.SamplesPerPixel; ++i) info.BitsPerSample[i] = static_cast<TW_INT16>(f.depth);
    info.BitsPerPixel = static_cast<TW_INT16>(f.depth * info.SamplesPerPixel);
    info.PixelType = static_cast<TW_INT16>(f.color ? TWPT_RGB : f.depth == 1 ? TWPT_BW : TWPT_GRAY);
    info.Compression = TWCP_NONE;
    return TWRC_SUCCESS;
}

TW_UINT16 SetupMemXfer(Source& s, TW_SETUPMEMXFER& setup)
{
    if (s.state < kOpen) return Fail(s.condition, TWCC_SEQERROR);
    // Works on a copy, so that figures asked for before the scan don't end up in s.format.
    scan::SaneImageFormat f = s.format;
    if (!s.started && s.device->Parameters(f) != scan::kGood) return Fail(s.condition, TWCC_OPERATIONERROR);
    // At least 1, because row is a divisor below.
    const TW_UINT32 row = static_cast<TW_UINT32>(std::max<SInt32>(1, f.bytesPerLine));
    const TW_UINT32 lines = static_cast<TW_UINT32>(std::max<SInt32>(1, f.lines));
    setup.MinBufSize = row;
    // One row up to the whole image, capped at 16 MiB unless a single row is larger. With 7440
    // bytes by 3508 lines the image is 26099520 bytes, so the limit is 16777216. The product is
    // taken in 64 bits so it can't wrap before the cap.
    setup.MaxBufSize = std::max<TW_UINT32>(row, static_cast<TW_UINT32>(std::min<UInt64>(UInt64{row} * lines, 16u << 20)));
    // As many whole rows as fit in 256 KiB, but at least one: 262144 / 7440 gives 35 rows, or
    // 260400 bytes. A small image lowers this to its full size.
    setup.Preferred = std::clamp<TW_UINT32>(row * std::max<TW_UINT32>(1, (256u << 10) / row), setup.MinBufSize,
                                            setup.MaxBufSize);
    return TWRC_SUCCESS;
}

// Fills the caller's buffer with the next strip of whole rows. rowsDone carries the position from
// call to call, so repeated calls walk down the image.
TW_UINT16 MemXfer(Source& s, TW_IMAGEMEMXFER& xfer)
{
    if (s.state != kReady && s.state != kTransferring) return Fail(s.condition, TWCC_SEQERROR);
    TW_UINT16 rc = StartImage(s);
    if (rc != TWRC_SUCCESS) return rc;
    s.state = kTransferring;
    UInt8* buffer = nullptr;
    // TheMem is either a handle, which needs one more dereference, or the buffer's own address.
    if (xfer.Memory.Flags & TWMF_HANDLE) {
        auto h = static_cast<Handle>(xfer.Memory.TheMem);
        buffer = h ? reinterpret_cast<UInt8*>(*h) : nullptr;
    } else {
        buffer = static_cast<UInt8*>(xfer.Memory.TheMem);
    }
    const scan::SaneImageFormat& f = s.format;
    const TW_UINT32 row = static_cast<TW_UINT32>(f.bytesPerLine);
    // A strip holds at least one row. StartImage has made sure that row is above zero, so the
    // division below is valid.
    if (buffer == nullptr || xfer.Memory.Length < row) return Fail(s.condition, TWCC_BADVALUE);

    // The last strip is cut to the rows that remain: with room for 35 and 3500 of 3508 done, 8 are
    // read.
    const SInt32 wanted = std::min<SInt32>(static_cast<SInt32>(xfer.Memory.Length / row), f.lines - s.rowsDone);
    const SInt32 bytes = wanted * static_cast<SInt32>(row);
    SInt32 got = 0;
    // One Read may bring less than asked for, even part of a row, and SaneDevice::Read holds back
    // the image's last byte for a call of its own. So the loop goes on until the strip is full or
    // the image ends.
    while (got < bytes && !s.ended) {
        SInt32 n = 0;
        const SInt32 status = s.device->Read(buffer + got, bytes - got, n);
        if (status == scan::kCancelled) return TWRC_CANCEL;
        if (status != scan::kGood) return Fail(s.condition, ConditionOf(status));
        if (n == 0) s.ended = true;  // the device gave fewer lines than it said
        got += n;
    }
    // Rounds down, which matters only when the image ended early: an incomplete row is not
    // counted.
    const SInt32 rows = got / static_cast<SInt32>(row);
    xfer.Compression = TWCP_NONE;
    xfer.BytesPerRow = row;
    xfer.Columns = static_cast<TW_UINT32>(f.pixelsPerLine);
    xfer.Rows = static_cast<TW_UINT32>(rows);
    xfer.XOffset = 0;
    // The strip's top row, so it has to be taken before rowsDone moves on.
    xfer.YOffset = static_cast<TW_UINT32>(s.rowsDone);
    xfer.BytesWritten = static_cast<TW_UINT32>(rows) * row;
    s.rowsDone += rows;
    if (s.rowsDone >= f.lines && !s.ended) {
        // Read on to the device's end of the image, so that it finishes the scan itself.
        UInt8 rest[256];
        // The count bounds the wait: after 64 reads of up to 256 bytes the loop gives up, even if
        // the device still sends data.
        for (int i = 0; i < 64 && !s.ended; ++i) {
            SInt32 n = 0;
            if (s.device->Read(rest, sizeof rest, n) != scan::kGood || n == 0) s.ended = true;
        }
    }
    // The done code comes together with the last rows, so the caller must still use this strip.
    // The state stays kTransferring until the caller ends the transfer.
    return (s.rowsDone >= f.lines || s.ended) ? TWRC_XFERDONE : TWRC_SUCCESS;
}

// Goes back to kEnabled with pending cleared, so no second image is announced. For another one the
// application must disable the source and enable it again.
void EndImage(Source& s)
{
    s.device->Cancel();
    s.started = false;
    s.pending = false;
    s.state = kEnabled;
}

TW_UINT16 SourceEntry(Source& s, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData)
{
    // Handled ahead of the other checks, because a Fail there would overwrite the very code being
    // asked for. Reading resets it.
    if (DG == DG_CONTROL && DAT == DAT_STATUS && MSG == MSG_GET) {
        if (pData == nullptr) return TWRC_FAILURE;
        auto* status = static_cast<TW_STATUS*>(pData);
        status->ConditionCode = s.condition;
        status->Reserved = 0;
        s.condition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    // The casts below rely on this check. DAT_NULL passes it and ends as TWCC_BADPROTOCOL.
    if (pData == nullptr && !(DAT == DAT_NULL)) return Fail(s.condition, TWCC_BADVALUE);
    if (DG == DG_CONTROL) {
        switch (DAT) {
        case DAT_USERINTERFACE: {
            auto* ui = static_cast<TW_USERINTERFACE*>(pData);
            if (MSG == MSG_ENABLEDS) {
                if (s.state != kOpen) return Fail(s.condition, TWCC_SEQERROR);
                ui->ModalUI = 1;  // nothing of our own to show: the image is ready at once
                s.state = kEnabled;
                s.pending = true;
                return TWRC_SUCCESS;
            }
            if (MSG == MSG_DISABLEDS) {
                // A ready or running image must first be ended through DAT_PENDINGXFERS. An image
                // not yet announced is simply dropped.
                if (s.state != kEnabled) return Fail(s.condition, TWCC_SEQERROR);
                s.device->Cancel();
                s.pending = false;
                s.state = kOpen;
                return TWRC_SUCCESS;
            }
            return Fail(s.condition, TWCC_BADPROTOCOL);
        }
        case DAT_EVENT: {
            if (MSG != MSG_PROCESSEVENT) return Fail(s.condition, TWCC_BADPROTOCOL);
            auto* event = static_cast<TW_EVENT*>(pData);
            // The first event call after enabling announces the image, whatever the event is.
            // Later ones are handed back as not ours.
            if (s.state == kEnabled && s.pending) {
                s.pending = false;
                s.state = kReady;
                event->TWMessage = MSG_XFERREADY;
                return TWRC_DSEVENT;
            }
            event->TWMessage = MSG_NULL;
            return TWRC_NOTDSEVENT;
        }
        case DAT_PENDINGXFERS: {
            auto* pending = static_cast<TW_PENDINGXFERS*>(pData);
            if (MSG == MSG_GET) {
                // Relies on the numeric order of State: kReady and kTransferring count as one
                // pending image.
                pending->Count = s.state >= kReady ? 1 : 0;
                return TWRC_SUCCESS;
            }
            // With one image per enabling, ending the current transfer and dropping the pending
            // ones come to the same.
            if (MSG == MSG_ENDXFER || MSG == MSG_RESET) {
                if (s.state != kReady && s.state != kTransferring) return Fail(s.condition, TWCC_SEQERROR);
                EndImage(s);
                pending->Count = 0;
                return TWRC_SUCCESS;
            }
            return Fail(s.condition, TWCC_BADPROTOCOL);
        }
        case DAT_SETUPMEMXFER:
            if (MSG != MSG_GET) return Fail(s.condition, TWCC_BADPROTOCOL);
            return SetupMemXfer(s, *static_cast<TW_SETUPMEMXFER*>(pData));
        case DAT_CAPABILITY: {
            auto* cap = static_cast<TW_CAPABILITY*>(pData);
            if (MSG == MSG_GET || MSG == MSG_GETCURRENT || MSG == MSG_GETDEFAULT) return GetCapability(s, *cap);
            if (MSG == MSG_SET) return SetCapability(s, *cap);
            return Fail(s.condition, TWCC_BADPROTOCOL);
        }
        default:
            return Fail(s.condition, TWCC_BADPROTOCOL);
        }
    }
    if (DG == DG_IMAGE) {
        switch (DAT) {
        case DAT_IMAGEINFO:
            if (MSG != MSG_GET) return Fail(s.condition, TWCC_BADPROTOCOL);
            return ImageInfo(s, *static_cast<TW_IMAGEINFO*>(pData));
        case DAT_IMAGEMEMXFER:
            if (MSG != MSG_GET) return Fail(s.condition, TWCC_BADPROTOCOL);
            return MemXfer(s, *static_cast<TW_IMAGEMEMXFER*>(pData));
        case DAT_IMAGELAYOUT:
            if (MSG != MSG_GET && MSG != MSG_GETCURRENT && MSG != MSG_GETDEFAULT && MSG != MSG_SET)
                return Fail(s.condition, TWCC_BADPROTOCOL);
            return Layout(s, MSG, *static_cast<TW_IMAGELAYOUT*>(pData));
        default:
            // No palettes: the caller uses a standard table.
            return Fail(s.condition, TWCC_BADPROTOCOL);
        }
    }
    return Fail(s.condition, TWCC_BADPROTOCOL);
}

// Looks for the source by Id, then by product name, and takes the first one only if the caller
// gave neither. On success the caller's identity is filled in completely.
TW_UINT16 OpenSource(TW_IDENTITY& wanted)
{
    Manager& m = M();
    RefreshSources();
    const Known* found = nullptr;
    for (const Known& k : m.sources)
        if (wanted.Id != 0 && k.identity.Id == wanted.Id) found = &k;
    // Ids are counted anew in each process, so a stored identity may match by name only. Of two
    // scanners with the same name the first is taken.
    if (!found)
        for (const Known& k : m.sources)
            if (wanted.ProductName[0] != 0 && SameStr32(k.identity.ProductName, wanted.ProductName)) {
                found = &k;
                break;
            }
    if (!found && wanted.Id == 0 && wanted.ProductName[0] == 0 && !m.sources.empty()) found = &m.sources.front();
    if (!found) return Fail(m.condition, TWCC_NODS);
    if (m.opened.count(found->identity.Id)) return Fail(m.condition, TWCC_MAXCONNECTIONS);
    // The device is opened before the map entry is made, so a failure leaves nothing behind in
    // opened.
    auto device = std::make_unique<scan::SaneDevice>(found->saneName);
    if (!device->ok()) return Fail(m.condition, TWCC_OPERATIONERROR);
    Source& s = m.opened[found->identity.Id];
    s.identity = found->identity;
    s.device = std::move(device);
    // Deeper grey than 8 bits is not offered: bring the device to 8.
    double depth = 8;
    if (s.device->GetNumber("depth", depth) && depth > 8) s.device->SetNumber("depth", 8);
    // Hands back the Id, which the application needs as destination for its next calls.
    wanted = s.identity;
    return TWRC_SUCCESS;
}

// Handles calls addressed to the manager. Status and DAT_PARENT work while it is closed; the
// identity calls need it open.
TW_UINT16 ManagerEntry(pTW_IDENTITY pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData)
{
    Manager& m = M();
    if (DG == DG_CONTROL && DAT == DAT_STATUS && MSG == MSG_GET) {
        if (pData == nullptr) return TWRC_FAILURE;
        auto* status = static_cast<TW_STATUS*>(pData);
        status->ConditionCode = m.condition;
        status->Reserved = 0;
        m.condition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    if (DG != DG_CONTROL) return Fail(m.condition, TWCC_BADPROTOCOL);
    if (DAT == DAT_PARENT) {
        if (MSG == MSG_OPENDSM) {
            if (m.open) return Fail(m.condition, TWCC_SEQERROR);
            // A library kept from an earlier session is used again. One that failed to start is
            // deleted, so the next MSG_OPENDSM tries afresh.
            if (!m.sane) m.sane = new scan::SaneLibrary;
            if (!m.sane->ok()) {
                delete m.sane;
                m.sane = nullptr;
                return Fail(m.condition, TWCC_BUMMER);
            }
            m.open = true;
            if (pOrigin) {
                if (pOrigin->Id == 0) pOrigin->Id = 0x10000;
                m.app = *pOrigin;
            }
            return TWRC_SUCCESS;
        }
        if (MSG == MSG_CLOSEDSM) {
            // Open sources block closing. The ids and the SANE library outlast it.
            if (!m.open || !m.opened.empty()) return Fail(m.condition, TWCC_SEQERROR);
            m.sources.clear();
            m.open = false;
            return TWRC_SUCCESS;
        }
        return Fail(m.condition, TWCC_BADPROTOCOL);
    }
    // Also guarantees that m.sane is set, which RefreshSources depends on.
    if (!m.open) return Fail(m.condition, TWCC_SEQERROR);
    if (DAT != DAT_IDENTITY || pData == nullptr) return Fail(m.condition, TWCC_BADPROTOCOL);
    auto* identity = static_cast<TW_IDENTITY*>(pData);
    switch (MSG) {
    // Takes a new list and falls into MSG_GETNEXT for its first entry; the later calls walk that
    // list without asking SANE again.
    case MSG_GETFIRST:
        RefreshSources();
        m.nextIndex = 0;
        [[fallthrough]];
    case MSG_GETNEXT:
        if (m.nextIndex >= m.sources.size()) return TWRC_ENDOFLIST;
        *identity = m.sources[m.nextIndex++].identity;
        return TWRC_SUCCESS;
    // The default is the first device SANE lists; a choice made by MSG_USERSELECT is not
    // remembered.
    case MSG_GETDEFAULT:
        RefreshSources();
        if (m.sources.empty()) return Fail(m.condition, TWCC_NODS);
        *identity = m.sources.front().identity;
        return TWRC_SUCCESS;
    case MSG_USERSELECT: {
        RefreshSources();
        if (m.sources.empty()) return Fail(m.condition, TWCC_NODS);
        std::vector<TW_IDENTITY> list;
        // Stays at the first source when the caller's Id is 0 or not in the list.
        int current = 0;
        for (size_t i = 0; i < m.sources.size(); ++i) {
            list.push_back(m.sources[i].identity);
            if (identity->Id != 0 && m.sources[i].identity.Id == identity->Id) current = static_cast<int>(i);
        }
        // Without a screen to ask on, the current (or first) source is the choice.
        SourceChooserFunc chooser = gChooser;
        // A chooser set by the program wins over the built-in dialog, which needs a backend to
        // show it.
        if (chooser == nullptr && toolbox::CurrentBackend() != nullptr) chooser = &RunSourceChooser;
        const int chosen = chooser ? chooser(list, current) : current;
        // Covers -1 for cancelled as well as an index out of range; the caller's identity is left
        // as it was.
        if (chosen < 0 || chosen >= static_cast<int>(list.size())) return TWRC_CANCEL;
        *identity = list[static_cast<size_t>(chosen)];
        return TWRC_SUCCESS;
    }
    case MSG_OPENDS:
        return OpenSource(*identity);
    case MSG_CLOSEDS: {
        auto it = m.opened.find(identity->Id);
        if (it == m.opened.end()) return Fail(m.condition, TWCC_NODS);
        // The source must be disabled first. Erasing the entry destroys its SaneDevice, which
        // cancels and closes the device.
        if (it->second.state != kOpen) return Fail(m.condition, TWCC_SEQERROR);
        m.opened.erase(it);
        return TWRC_SUCCESS;
    }
    default:
        return Fail(m.condition, TWCC_BADPROTOCOL);
    }
}

}  // namespace

// Passing nullptr brings back the built-in behaviour.
void SetSourceChooser(SourceChooserFunc chooser) { gChooser = chooser; }

}  // namespace twain

// A null destination means the manager itself. If the manager is closed or the Id isn't open,
// there is no source to hold the error, so it goes into the manager's condition.
TW_UINT16 DSM_Entry(pTW_IDENTITY pOrigin, pTW_IDENTITY pDest, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                    TW_MEMREF pData)
{
    using namespace twain;
    Manager& m = M();
    if (pDest == nullptr) return ManagerEntry(pOrigin, DG, DAT, MSG, pData);
    if (!m.open) return Fail(m.condition, TWCC_SEQERROR);
    auto it = m.opened.find(pDest->Id);
    if (it == m.opened.end()) return Fail(m.condition, TWCC_BADDEST);
    return SourceEntry(it->second, DG, DAT, MSG, pData);
}
