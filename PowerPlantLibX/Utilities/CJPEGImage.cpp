/*
 * Pairs a handle of compressed bytes with an image description, and needs both to draw or to
 * record a picture. Loading stores the bytes and then searches them for the size, depth and
 * resolution; compressing a pixel map lets QuickTime fill in the description instead. Saving
 * writes the bytes as they are and needs no QuickTime, while drawing and converting insist on it.
 * New data is held by a local owner until it is complete, so a failure on the way does not leak
 * it.
 */
#include "PowerPlantLibX/Utilities/CJPEGImage.h"

#include <cstring>

#include "PowerPlantLibX/Utilities/CPictBuilder.h"
#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/framework/LException.h"
#include "platform/framework/LFileStream.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UUtilities.h"
#include "platform/qd/QuickDraw.h"

namespace {

// MemError can answer noErr even though an allocation failed, so memFullErr stands in and the
// throw never carries a zero code.
[[noreturn]] void ThrowMemory()
{
    OSErr err = MemError();
    Throw_(err != noErr ? err : static_cast<OSErr>(memFullErr));
}

Handle NewDataHandle(Size inSize, bool inTemp)
{
    OSErr err = noErr;
    Handle h = inTemp ? TempNewHandle(inSize, &err) : NewHandle(inSize);
    if (!h) ThrowMemory();
    return h;
}

void RequireQuickTime()
{
    if (!UEnvironment::HasFeature(env_HasQuickTime)) Throw_(err_AssertFailed);
}

// A frame header of any coding process (not a marker of the huffman, arithmetic or other tables).
bool IsFrameHeader(UInt8 inCode)
{
    return inCode >= 0xC0 && inCode <= 0xCF && inCode != 0xC4 && inCode != 0xC8 && inCode != 0xCC;
}

// Makes a 16.16 number, so 72 becomes 0x00480000. The shift is made unsigned because large values
// reach the sign bit.
Fixed ToFixed(SInt32 inValue) { return static_cast<Fixed>(static_cast<UInt32>(inValue) << 16); }
// The product of two 16.16 numbers has 32 fraction bits and needs 64 bits; shifting by 16 brings
// it back.
Fixed MulFixed(Fixed inA, Fixed inB) { return static_cast<Fixed>((static_cast<SInt64>(inA) * inB) >> 16); }

}  // namespace

CJPEGImage::CJPEGImage(bool inUseTempMem) : mUseTempMem(inUseTempMem)
{
    Handle h = NewHandleClear(sizeof(ImageDescription));
    if (!h) ThrowMemory();
    mDescription = reinterpret_cast<ImageDescriptionHandle>(h);
    **mDescription = ImageDescription{};
    std::memset(*h, 0, sizeof(ImageDescription));
}

CJPEGImage::~CJPEGImage()
{
    FreeData();
    DisposeHandle(reinterpret_cast<Handle>(mDescription));
}

void CJPEGImage::FreeData()
{
    if (mData) DisposeHandle(mData);
    mData = nullptr;
}

void CJPEGImage::LoadFromStream(LStream& inStream, SInt32 inLength)
{
    FreeData();
    SInt64 length = inLength;
    if (inLength < 0) length = inStream.GetLength() - inStream.GetMarker();
    if (length < 0) length = 0;
    Handle h = NewDataHandle(static_cast<Size>(length), mUseTempMem);
    // Disposes of the new handle if the read throws; only complete data becomes the member.
    StHandleBlock owner(h);
    inStream.ReadBlock(*h, static_cast<SInt32>(length));
    mData = owner.Release();
    try {
        MakeImageDescription();
    } catch (...) {
        // Data whose header was rejected is not kept, so the image is empty again after the throw.
        FreeData();
        throw;
    }
}

void CJPEGImage::SaveToStream(LStream& outStream) const
{
    if (!mData) return;
    outStream.WriteBlock(*mData, static_cast<SInt32>(GetHandleSize(mData)));
}

// Walks the bytes looking for 0xFF markers. The resolution is found in the JFIF header and held in
// hRes and vRes until a frame header stores it, so it counts only when the JFIF header comes
// first; without one it stays 0.
void CJPEGImage::MakeImageDescription()
{
    const auto* p = reinterpret_cast<const UInt8*>(*mData);
    const size_t size = static_cast<size_t>(GetHandleSize(mData));
    Fixed hRes = 0, vRes = 0;
    ImageDescription& d = **mDescription;
    size_t i = 0;
    while (i + 1 < size) {
        if (p[i] != 0xFF) {
            ++i;
            continue;
        }
        const UInt8 code = p[i + 1];
        // Needs ten bytes from the marker on. For FF C0 00 11 08 01 E0 02 80 03 the height at +5
        // is 480, the width at +7 is 640 and the 3 components at +9 give depth 32.
        if (IsFrameHeader(code) && i + 9 < size) {
            const UInt16 height = endian::ReadBE16(p + i + 5);
            const UInt16 width = endian::ReadBE16(p + i + 7);
            const UInt8 components = p[i + 9];
            // A frame without a size leaves the description untouched.
            if (width != 0 && height != 0) {
                d.idSize = 86;
                d.cType = 'jpeg';
                d.version = 0;
                d.revisionLevel = 0;
                d.vendor = 0;
                d.temporalQuality = 0;
                d.spatialQuality = 512;
                d.width = static_cast<SInt16>(width);
                d.height = static_cast<SInt16>(height);
                d.hRes = hRes;
                d.vRes = vRes;
                d.dataSize = static_cast<SInt32>(size);
                static const char kName[] = "Photo - JPEG";
                d.name[0] = sizeof(kName) - 1;
                std::memcpy(d.name + 1, kName, sizeof(kName) - 1);
                // QuickTime writes 8-bit gray as depth 40, that is 32 + 8.
                if (components == 1) d.depth = 40;
                else if (components == 3) d.depth = 32;
                d.clutID = -1;
            }
            i += 10;
            continue;
        }
        // The last byte used is the end of the vertical density at +15, hence the bound. The name
        // is checked because other data may use the same marker.
        if (code == 0xE0 && i + 15 < size && std::memcmp(p + i + 4, "JFIF", 4) == 0) {
            const size_t q = i + 1;
            const UInt16 version = endian::ReadBE16(p + q + 8);
            if (version < 0x0100) Throw_(paramErr);
            const UInt8 units = p[q + 10];
            const SInt32 xd = endian::ReadBE16(p + q + 11);
            const SInt32 yd = endian::ReadBE16(p + q + 13);
            switch (units) {
            case 1:
                hRes = ToFixed(xd);
                vRes = ToFixed(yd);
                break;
            case 2:
                // Dots per centimetre become dots per inch: 166461 is 2.54 in 16.16, so 118 gives
                // about 299.7.
                hRes = MulFixed(ToFixed(xd), 166461);
                vRes = MulFixed(ToFixed(yd), 166461);
                break;
            case 0:
                // Without a unit the densities are only a ratio; 1 to 1 becomes 72 by 72 dots per
                // inch.
                hRes = ToFixed(xd * 72);
                vRes = ToFixed(yd * 72);
                break;
            default:
                hRes = xd;
                vRes = yd;
                break;
            }
            i = q + 15;
            continue;
        }
        i += 2;
    }
}

void CJPEGImage::GetBounds(Rect& outBounds) const
{
    outBounds = Rect{0, 0, (**mDescription).height, (**mDescription).width};
}

OSErr CJPEGImage::Draw(PixMapHandle inDest, const Rect& inDestRect, SInt16 inMode, RgnHandle inMask) const
{
    RequireQuickTime();
    // An empty image draws nothing and counts as success.
    if (!mData) return noErr;
    Rect bounds;
    GetBounds(bounds);
    return DecompressImage(*mData, mDescription, inDest, &bounds, &inDestRect, inMode, inMask);
}

PicHandle CJPEGImage::ConvertToPicture() const
{
    RequireQuickTime();
    // Declared before the port is made, so the caller's port comes back only after the temporary
    // one is disposed of, on the error path too.
    StGrafPortSaver savePort;
    CGrafPtr port = CreateNewPort();
    if (!port) ThrowMemory();
    PicHandle pict = nullptr;
    try {
        SetPort(port);
        Rect bounds;
        GetBounds(bounds);
        // Lives inside the try block, so it is gone before the port it records in.
        CPictBuilder builder;
        builder.StartRecording(bounds);
        if (mData) {
            qd::RecordCompressedImage(**mDescription, reinterpret_cast<const UInt8*>(*mData),
                                      static_cast<SInt32>(GetHandleSize(mData)), bounds, bounds);
        }
        pict = builder.StopRecording();
    } catch (...) {
        DisposePort(port);
        throw;
    }
    DisposePort(port);
    return pict;
}

OSErr CJPEGImage::ConvertFromPixMap(PixMapHandle inSource, const Rect& inSourceRect, CodecQ inQuality,
                                    CompressorComponent inCodec)
{
    RequireQuickTime();
    const SInt16 depth = (**inSource).pixelSize;
    // Only indexed pixels need a colour table; deeper ones hold their colours directly.
    CTabHandle table = depth <= 15 ? (**inSource).pmTable : nullptr;
    SInt32 maxSize = 0;
    // Asked before the old data is freed, so a failure here leaves the present image whole.
    ThrowIfOSErr_(GetMaxCompressionSize(inSource, &inSourceRect, depth, inQuality, 'jpeg', inCodec, &maxSize));
    FreeData();
    Handle h = NewDataHandle(maxSize, mUseTempMem);
    StHandleBlock owner(h);
    ThrowIfOSErr_(FCompressImage(inSource, &inSourceRect, depth, inQuality, 'jpeg', inCodec, table, 16, maxSize, nullptr,
                                 nullptr, mDescription, *h));
    // The handle was made for the worst case and is cut to the size the compressor reported.
    // SaveToStream depends on this, since it writes the whole handle.
    SetHandleSize(h, (**mDescription).dataSize);
    if (MemError() != noErr) ThrowMemory();
    mData = owner.Release();
    return noErr;
}

PicHandle LoadJPEGFile(const FSSpec& inFile)
{
    LFileStream file(inFile);
    file.OpenDataFork(fsRdPerm);
    CJPEGImage image(true);
    image.LoadFromStream(file, -1);
    // The picture carries the compressed bytes itself, so the image and the file may go when this
    // returns.
    return image.ConvertToPicture();
}
