/*
 * Pulls a scan out of the source strip by strip and copies it into offscreen pixels. DoTransfer
 * asks for the image's form, has MakeImage build a matching world, then copies until the source
 * says it is done; once it has begun a new image, it leaves either a complete mImage or none.
 * MakePicture then uses up mImage to make mPicture, which this object frees unless DetachPicture
 * has handed it over. Source errors are thrown as XTwain, while a cancel just leaves no image.
 */
#include "PowerPlantLibX/TWAIN/CStandardImageCatcher.h"

#include <algorithm>
#include <cstring>

#include "PowerPlantLibX/Headers/UGWorldGuards.h"
#include "platform/core/MacMemory.h"
#include "PowerPlantLibX/TWAIN/CTwainManager.h"
#include "PowerPlantLibX/TWAIN/CTwainXfer.h"
#include "PowerPlantLibX/TWAIN/XTwain.h"
#include "PowerPlantLibX/Utilities/UPictUtils.h"
#include "platform/core/MacErrors.h"
#include "platform/framework/LException.h"
#include "platform/framework/UCursor.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"

namespace {

constexpr SInt16 kGreyTableID = 0x5457;
constexpr SInt16 kPaletteTableID = 72;

bool IsFailure(TW_UINT16 inResult) { return inResult == TWRC_FAILURE || inResult == TWRC_CHECKSTATUS; }

// Puts the signed whole part in the high word and the fraction in the low one: Whole 300 and Frac
// 32768 give 0x012C8000, which is 300.5.
Fixed ToFixed(TW_FIX32 inValue) { return static_cast<Fixed>((static_cast<SInt32>(inValue.Whole) << 16) | inValue.Frac); }

// A colour table the caller disposes of.
struct StColorTable {
    CTabHandle table = nullptr;
    bool fromResource = false;
    ~StColorTable()
    {
        // Runs at the end of MakeImage, so the table is there for both attempts at creating the
        // world.
        if (table) DisposeCTable(table);
    }
};

// Answers null when memory is short, and MakeImage then takes a standard table. The count is held
// to 1 through 256, so an empty palette still gives one entry.
CTabHandle TableFromPalette(const TW_PALETTE8& inPalette)
{
    const SInt32 count = std::clamp<SInt32>(inPalette.NumColors, 1, 256);
    // ColorTable already holds one ColorSpec, so 4 colours add only 3. ctSize likewise holds the
    // last index, not the count.
    const Size size = static_cast<Size>(sizeof(ColorTable) + (count - 1) * sizeof(ColorSpec));
    auto table = reinterpret_cast<CTabHandle>(NewHandleClear(size));
    if (table == nullptr) return nullptr;
    (*table)->ctSeed = GetCTSeed();
    (*table)->ctFlags = static_cast<SInt16>(0x8000);
    (*table)->ctSize = static_cast<SInt16>(count - 1);
    // Numbers every entry first, so one that the palette leaves out still has its index, with
    // black from the cleared handle.
    for (SInt32 i = 0; i < count; ++i) (*table)->ctTable[i].value = static_cast<SInt16>(i);
    for (SInt32 i = 0; i < count; ++i) {
        const TW_ELEMENT8& e = inPalette.Colors[i];
        // An index past the table is the source's mistake: that entry is left out.
        if (e.Index >= count) continue;
        ColorSpec& spec = (*table)->ctTable[e.Index];
        spec.value = e.Index;
        // Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080 and 255 becomes
        // 65535, so full white is reached.
        spec.rgb = RGBColor{static_cast<UInt16>(e.Channel1 * 257), static_cast<UInt16>(e.Channel2 * 257),
                            static_cast<UInt16>(e.Channel3 * 257)};
    }
    return table;
}

}  // namespace

CStandardImageCatcher::~CStandardImageCatcher()
{
    KillPict();
    // The manager keeps a plain pointer to its catcher; without this a later close would call into
    // a dead object.
    CTwainManager::GetManager().ImageCatcherDied(this);
    mImage.reset();
}

void CStandardImageCatcher::KillPict()
{
    if (mPicture) KillPicture(mPicture);
    mPicture = nullptr;
}

PicHandle CStandardImageCatcher::DetachPicture()
{
    PicHandle picture = mPicture;
    // From here KillPict and the destructor find null and leave the picture alone.
    mPicture = nullptr;
    return picture;
}

void CStandardImageCatcher::MakeImage(CTwainSource& inSource, const TW_IMAGEINFO& inInfo)
{
    StColorTable table;
    if (inInfo.PixelType == TWPT_GRAY || inInfo.PixelType == TWPT_PALETTE) {
        auto palette = std::make_unique<TW_PALETTE8>();
        if (inSource.SendMessage(DG_IMAGE, DAT_PALETTE8, MSG_GET, palette.get()) == TWRC_SUCCESS)
            table.table = TableFromPalette(*palette);
        // Reached when the source has no palette to give or its table could not be allocated.
        if (table.table == nullptr) table.table = GetCTable(inInfo.PixelType == TWPT_GRAY ? kGreyTableID : kPaletteTableID);
    }
    // Rect coordinates are 16-bit, hence the limit of 32767. DoTransfer applies the same limit
    // when copying, so pixels beyond it are dropped.
    const Rect bounds{0, 0, static_cast<SInt16>(std::min<TW_INT32>(inInfo.ImageLength, 32767)),
                      static_cast<SInt16>(std::min<TW_INT32>(inInfo.ImageWidth, 32767))};
    // QuickDraw has no three-byte pixels, so 24-bit scans get a 32-bit world and DoTransfer widens
    // each pixel.
    const SInt16 depth = inInfo.BitsPerPixel == 24 ? 32 : inInfo.BitsPerPixel;
    try {
        // Temporary memory is tried first, then the application's own heap; a second failure goes
        // to the caller.
        mImage = std::make_unique<LGWorld>(bounds, depth, useTempMem, table.table);
    } catch (...) {
        mImage = std::make_unique<LGWorld>(bounds, depth, 0, table.table);
    }
}

void CStandardImageCatcher::DoTransfer(CTwainSource& inSource)
{
    UCursor::SetWatch();
    mSource = &inSource;
    // Clears mSource on every way out, exceptions included, as the source belongs to the manager
    // and may be gone afterwards.
    struct StForget {
        CTwainSource*& source;
        ~StForget() { source = nullptr; }
    } forget{mSource};
    CTwainManager& manager = CTwainManager::GetManager();

    TW_IMAGEINFO info;
    if (IsFailure(inSource.SendMessage(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info))) throw XTwain(manager.GetStatus());
    // Sixteen-bit grey has no offscreen form that keeps its levels: it is not taken.
    const TW_INT16 bits = info.BitsPerPixel;
    // Width and length must be known beforehand, since the world is allocated before the first
    // strip arrives.
    if (!(bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 24) || info.ImageWidth <= 0 ||
        info.ImageLength <= 0)
        throw XTwain(twain_UnsupportedPixelSize);
    mHRes = ToFixed(info.XResolution);
    mVRes = ToFixed(info.YResolution);

    TW_SETUPMEMXFER setup;
    if (IsFailure(inSource.SendMessage(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup)))
        throw XTwain(manager.GetStatus());

    // The old image goes first, so its memory is free for the new one.
    mImage.reset();
    MakeImage(inSource, info);

    // A preferred size of nothing, or past the source's own limits, is brought inside them.
    TW_UINT32 size = setup.Preferred;
    // With limits 4096 to 65536, a preferred 0 becomes 4096 and 200000 becomes 65536.
    // Contradictory limits skip this, because std::clamp needs low not above high.
    if (setup.MaxBufSize >= setup.MinBufSize && setup.MaxBufSize > 0)
        size = std::clamp<TW_UINT32>(size, std::max<TW_UINT32>(1, setup.MinBufSize), setup.MaxBufSize);
    // Zero is left only when the limits were unusable.
    if (size == 0) size = std::max<TW_UINT32>(setup.MinBufSize, 64u * 1024u);
    CTwainXfer xfer(size);
    if (!xfer.IsValid()) {
        mImage.reset();
        throw XTwain(TWCC_LOWMEMORY);
    }

    TW_UINT16 result = TWRC_SUCCESS;
    {
        // The base address holds only while the pixels are locked. The block ends the lock before
        // any reset below frees the image.
        CPixelLocker lock(*mImage);
        PixMapHandle pixmap = mImage->GetPixMap();
        auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pixmap));
        const SInt32 rowBytes = GetPixMapRowBytes(pixmap);
        const SInt32 width = mImage ? (info.ImageWidth > 32767 ? 32767 : info.ImageWidth) : 0;
        const SInt32 height = info.ImageLength > 32767 ? 32767 : info.ImageLength;
        const bool widen = bits == 24;
        int idleStrips = 0;
        do {
            // Cleared each time, so a source that leaves them untouched does not have the last
            // strip counted again.
            xfer.Rows = 0;
            xfer.BytesWritten = 0;
            result = inSource.SendMessage(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &xfer);
            if (result != TWRC_SUCCESS && result != TWRC_XFERDONE) break;
            // A strip is copied only where it lies inside the image and the buffer.
            const TW_UINT32 perRow = xfer.BytesPerRow;
            // Whole rows that fit the buffer: 65536 bytes at 2552 per row allow 25, whatever Rows
            // claims.
            const TW_UINT32 rowsInBuffer = perRow ? xfer.Memory.Length / perRow : 0;
            const SInt32 rows = static_cast<SInt32>(std::min<TW_UINT32>(xfer.Rows, rowsInBuffer));
            idleStrips = rows > 0 ? 0 : idleStrips + 1;
            for (SInt32 r = 0; r < rows; ++r) {
                // Worked out in 64 bits, so a large offset cannot wrap round to a row inside the
                // image.
                const SInt64 y = SInt64{xfer.YOffset} + r;
                if (y < 0 || y >= height) break;
                const UInt8* from = xfer.Data() + static_cast<size_t>(r) * perRow;
                UInt8* to = base + static_cast<size_t>(y) * static_cast<size_t>(rowBytes);
                if (widen) {
                    // Takes the least of the claimed columns, the whole pixels in a row and the
                    // room to the right edge: 800, 800 and 700 for a strip at column 100 of 800. A
                    // negative result copies nothing.
                    const SInt64 columns = std::min<SInt64>({SInt64{xfer.Columns}, SInt64{perRow} / 3, width - SInt64{xfer.XOffset}});
                    UInt8* p = to + static_cast<size_t>(xfer.XOffset) * 4;
                    for (SInt64 x = 0; x < columns; ++x, p += 4, from += 3) {
                        // The extra byte comes first, then the three colour bytes in the source's
                        // order.
                        p[0] = 0xFF;
                        p[1] = from[0];
                        p[2] = from[1];
                        p[3] = from[2];
                    }
                } else {
                    const SInt64 offset = SInt64{xfer.XOffset} * bits / 8;
                    // Cuts the copy at the end of the destination row; an offset beyond it leaves
                    // nothing to copy.
                    const SInt64 n = std::min<SInt64>(SInt64{perRow}, rowBytes - offset);
                    if (n > 0) std::memcpy(to + offset, from, static_cast<size_t>(n));
                }
            }
            // A source that keeps answering without delivering rows ends the transfer.
            if (result == TWRC_SUCCESS && idleStrips > 16) {
                // Reached at the seventeenth empty strip in a row, since a strip with rows sets
                // the count back to 0. Failure makes the code below drop the image and throw.
                result = TWRC_FAILURE;
                break;
            }
        } while (result == TWRC_SUCCESS);

        // One-bit QuickDraw pixels take 1 as black. A chocolate source sends 0 for black, so its
        // bits are flipped; if the flavour cannot be learned, they stay as they came.
        if (result == TWRC_XFERDONE && bits == 1 && info.PixelType == TWPT_BW) {
            TW_CAPABILITY cap;
            cap.Cap = ICAP_PIXELFLAVOR;
            cap.ConType = TWON_ONEVALUE;
            if (inSource.SendMessage(DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, &cap) == TWRC_SUCCESS &&
                cap.hContainer) {
                TW_ONEVALUE value;
                // Copied out before the container is disposed of, which TWAIN leaves to the
                // application.
                std::memcpy(&value, *cap.hContainer, sizeof value);
                DisposeHandle(cap.hContainer);
                if (value.Item == TWPF_CHOCOLATE)
                    for (SInt32 y = 0; y < height; ++y) {
                        UInt8* row = base + static_cast<size_t>(y) * static_cast<size_t>(rowBytes);
                        for (SInt32 i = 0; i < rowBytes; ++i) row[i] = static_cast<UInt8>(~row[i]);
                    }
            }
        }
    }
    if (result == TWRC_XFERDONE) return;
    // A partly filled image is not kept, whether the scan was cancelled or failed.
    mImage.reset();
    if (result == TWRC_CANCEL) return;
    // The condition says what went wrong; the return code alone would name another message.
    const TW_UINT16 condition = IsFailure(result) ? manager.GetStatus() : TW_UINT16{TWCC_BUMMER};
    // Neither 0 nor 0xFFFF, GetStatus's answer with nothing open, names an error, so the general
    // one stands in.
    throw XTwain(condition == 0 || condition == 0xFFFF ? TW_UINT16{TWCC_BUMMER} : condition);
}

void CStandardImageCatcher::MakePicture()
{
    if (!mImage) return;
    KillPict();
    mPicture = GWorldToPict(mImage.get(), mHRes, mVRes, true);
    // Freed before the check, so after a failure neither image nor picture is left.
    mImage.reset();
    if (mPicture == nullptr) throw XTwain(TWCC_LOWMEMORY);
}
