/*
 * Keeps an image as its original bytes and an importer that reads them. The file, picture and
 * stream loaders all end in LoadFromHandle, which replaces both together. Queries and drawing go
 * to the importer and give an empty result or do nothing without one. A picture is made from the
 * importer on first demand and cached until the next load. Saving writes the bytes with a tag and
 * the image type behind them, which lets LoadFromStream tell an image block from a bare picture.
 */
#include "card/CSharedGraphicsData.h"

#include <cstring>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/framework/LException.h"
#include "platform/framework/LFileStream.h"
#include "platform/framework/LStream.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

namespace {

constexpr OSType kImageTag = 'GIID';
constexpr SInt32 kPictHeaderSize = 512;

Handle NewBytes(SInt32 inSize)
{
    OSErr err = noErr;
    Handle h = TempNewHandle(inSize, &err);
    // Callers never see a null handle; where the allocator reports no error of its own, memFullErr
    // stands in.
    if (!h) Throw_(err != noErr ? err : static_cast<OSErr>(memFullErr));
    return h;
}

}  // namespace

CSharedGraphicsData::~CSharedGraphicsData() { Forget(); }

void CSharedGraphicsData::Forget()
{
    if (mBytes) DisposeHandle(mBytes);
    mBytes = nullptr;
    mSourceFile = FSSpec{};
    mImporter.reset();
    mPictureCache = nullptr;
}

void CSharedGraphicsData::GetNaturalBounds(Rect& outBounds) const
{
    outBounds = Rect{};
    if (mImporter) mImporter->GetNaturalBounds(outBounds);
}

bool CSharedGraphicsData::IsReadable() const
{
    if (!mImporter) return false;
    Rect bounds;
    GetNaturalBounds(bounds);
    Boolean valid = false;
    // Empty bounds end the test before the decode. The call must succeed and also report the data
    // valid.
    return !EmptyRect(&bounds) && GraphicsImportValidate(mImporter->GetImporter(), &valid) == noErr && valid;
}

bool CSharedGraphicsData::IsTransparentPNG() const { return mImporter && mImporter->IsTransparentPNG(); }

OSType CSharedGraphicsData::GetImageType() const { return mImporter ? mImporter->GetImageType() : 0; }

void CSharedGraphicsData::Draw(const Rect& inDest, SInt32 inAngle, const Rect& inClip, Boolean inTransparent)
{
    if (mImporter) mImporter->DrawEx(inDest, inAngle, inClip, inTransparent);
}

CSharedPicture* CSharedGraphicsData::GetSharedPicture()
{
    if (!mPictureCache && mImporter) {
        mImporter->ResetImporter();
        PicHandle pict = mImporter->GetAsPicture(true);
        // A failed conversion is not cached, so the next call tries again.
        if (pict) mPictureCache = new CSharedPicture(pict);
    }
    return mPictureCache.GetObject();
}

PicHandle CSharedGraphicsData::GetPicture()
{
    CSharedPicture* shared = GetSharedPicture();
    return shared ? shared->GetPict() : nullptr;
}

void CSharedGraphicsData::LoadFromFile(const FSSpec& inFile)
{
    // The importer for the file names the image type; the bytes it will draw are ours.
    OSType type = 0;
    {
        CGraphicsImporterEx probe(inFile);
        type = probe.GetImageType();
    }
    if (type == 0) Throw_(cantFindHandler);

    LFileStream file(inFile);
    file.OpenDataFork(fsRdPerm);
    const SInt32 length = file.GetLength();
    StHandleBlock bytes(NewBytes(length));
    file.ReadBlock(*bytes.Get(), length);
    file.CloseDataFork();

    LoadFromHandle(bytes.Release(), type);
    // This has to follow LoadFromHandle, whose Forget clears the source file.
    mSourceFile = inFile;

    Rect bounds;
    GetNaturalBounds(bounds);
    Boolean valid = false;
    if (EmptyRect(&bounds) || GraphicsImportValidate(mImporter->GetImporter(), &valid) != noErr || !valid) {
        // By now the former image is gone too, so a file that fails here leaves the data empty.
        Forget();
        Throw_(codecErr);
    }
}

void CSharedGraphicsData::LoadFromHandle(Handle inData, OSType inType)
{
    // The handle is owned from the first line, so it is disposed of if the importer throws. Forget
    // has run by then, and a failed load leaves the data empty rather than with the old image.
    StHandleBlock owner(inData);
    Forget();
    auto importer = std::make_unique<CGraphicsImporterEx>();
    importer->LoadFromHandle(inData, inType);
    // The pixel limit is in place before the importer becomes a member, so no drawing or
    // validation through this object runs without it.
    GraphicsImportSetMaxDecodedPixels(importer->GetImporter(), kMaxImagePixels);
    mImporter = std::move(importer);
    mBytes = owner.Release();
}

void CSharedGraphicsData::LoadFromPicture(PicHandle inPict)
{
    if (!inPict) Throw_(paramErr);
    const SInt32 pictSize = static_cast<SInt32>(GetHandleSize(reinterpret_cast<Handle>(inPict)));
    Handle h = NewBytes(kPictHeaderSize + pictSize);
    // A PICT file carries 512 bytes ahead of the picture itself, so zeros fill that space. A
    // picture of 1000 bytes becomes a block of 1512.
    std::memset(*h, 0, kPictHeaderSize);
    std::memcpy(*h + kPictHeaderSize, *inPict, static_cast<size_t>(pictSize));
    LoadFromHandle(h, 'PICT');
}

void CSharedGraphicsData::LoadFromStream(LStream& inStream)
{
    SInt32 n = 0;
    inStream >> n;
    if (n == -1) {
        Forget();
        return;
    }
    // The length comes from the file: it must fit in what the stream still holds.
    if (n < 0 || n > inStream.GetLength() - inStream.GetMarker()) Throw_(readErr);
    StHandleBlock block(NewBytes(n));
    inStream.ReadBlock(*block.Get(), n);
    const auto* p = reinterpret_cast<const UInt8*>(*block.Get());
    // The tag and type are the last 8 bytes. For an image of 1000 bytes n is 1008, the tag is at
    // 1000 and the type at 1004, and the handle is cut back to 1000 before the importer gets it.
    if (n >= 8 && endian::ReadBE32(p + n - 8) == kImageTag) {
        const OSType type = endian::ReadBE32(p + n - 4);
        SetHandleSize(block.Get(), n - 8);
        LoadFromHandle(block.Release(), type);
        return;
    }
    // The block keeps its handle here, because LoadFromPicture makes its own copy.
    LoadFromPicture(reinterpret_cast<PicHandle>(block.Get()));
}

void CSharedGraphicsData::SaveToStream(LStream& outStream)
{
    if (mBytes) {
        const SInt32 size = static_cast<SInt32>(GetHandleSize(mBytes));
        // The length counts the tag and type as well as the image, matching what LoadFromStream
        // takes off again.
        outStream << static_cast<SInt32>(size + 8);
        outStream.WriteBlock(*mBytes, size);
        outStream << static_cast<SInt32>(kImageTag) << static_cast<SInt32>(GetImageType());
        return;
    }
    // Data without an importer gives a null picture here, written as the length -1 that
    // LoadFromStream reads as empty.
    PicHandle pict = GetPicture();
    outStream.WriteHandle(reinterpret_cast<Handle>(pict));
}
