#pragma once
// Pictures: PICT version 2 bytes in handles. Recording (OpenPicture/OpenCPicture ...
// ClosePicture) writes the opcodes of what is drawn; DrawPicture plays them back into the
// current port, scaled from the picture's frame to a rectangle. The decoder checks every length
// and offset: a damaged picture draws what it can and reports pictureDataErr through QDError,
// never reads outside its handle.

#include <vector>

#include "platform/qd/QDTypes.h"

struct OpenCPicParams {
    Rect srcRect{};
    Fixed hRes = 72 << 16;
    Fixed vRes = 72 << 16;
    SInt16 version = -2;
    SInt16 reserved1 = 0;
    SInt32 reserved2 = 0;
};

// The compressed-image description that the compressed-image opcode carries (86 bytes, big-endian
// in picture bytes; native here).
struct ImageDescription {
    SInt32 idSize = 86;
    OSType cType = 0;
    SInt32 resvd1 = 0;
    SInt16 resvd2 = 0;
    SInt16 dataRefIndex = 0;
    SInt16 version = 0;
    SInt16 revisionLevel = 0;
    OSType vendor = 0;
    UInt32 temporalQuality = 0;
    UInt32 spatialQuality = 0;
    SInt16 width = 0;
    SInt16 height = 0;
    Fixed hRes = 72 << 16;
    Fixed vRes = 72 << 16;
    SInt32 dataSize = 0;
    SInt16 frameCount = 1;
    Str31 name{};
    SInt16 depth = 32;
    SInt16 clutID = -1;
};
using ImageDescriptionPtr = ImageDescription*;
using ImageDescriptionHandle = ImageDescription**;

enum GrafVerb : SInt16 { kQDGrafVerbFrame = 0, kQDGrafVerbPaint = 1, kQDGrafVerbErase = 2, kQDGrafVerbInvert = 3, kQDGrafVerbFill = 4 };
using GrafVerbParam = SInt16;
enum : GrafVerbParam { frame = 0, paint = 1, erase = 2, invert = 3, fill = 4 };

// Drawing procedures a port can replace; DrawPicture calls them for what it plays back.
using QDTextProcPtr = void (*)(SInt16 byteCount, const void* textBuf, Point numer, Point denom);
using QDLineProcPtr = void (*)(Point newPt);
using QDRectProcPtr = void (*)(GrafVerbParam verb, const Rect* r);
using QDRRectProcPtr = void (*)(GrafVerbParam verb, const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
using QDOvalProcPtr = void (*)(GrafVerbParam verb, const Rect* r);
using QDArcProcPtr = void (*)(GrafVerbParam verb, const Rect* r, SInt16 startAngle, SInt16 arcAngle);
using QDPolyProcPtr = void (*)(GrafVerbParam verb, PolyHandle poly);
using QDRgnProcPtr = void (*)(GrafVerbParam verb, RgnHandle rgn);
using QDBitsProcPtr = void (*)(const BitMap* srcBits, const Rect* srcRect, const Rect* dstRect, SInt16 mode, RgnHandle maskRgn);
using QDCommentProcPtr = void (*)(SInt16 kind, SInt16 dataSize, Handle dataHandle);
// A compressed image: its description, its data, the source rectangle and where it lands.
using QDCompressedImageProcPtr = void (*)(const ImageDescription* desc, const UInt8* data, SInt32 dataSize,
                                          const Rect* srcRect, const Rect* dstRect, SInt16 mode, RgnHandle maskRgn);

struct CQDProcs {
    QDTextProcPtr textProc = nullptr;
    QDLineProcPtr lineProc = nullptr;
    QDRectProcPtr rectProc = nullptr;
    QDRRectProcPtr rRectProc = nullptr;
    QDOvalProcPtr ovalProc = nullptr;
    QDArcProcPtr arcProc = nullptr;
    QDPolyProcPtr polyProc = nullptr;
    QDRgnProcPtr rgnProc = nullptr;
    QDBitsProcPtr bitsProc = nullptr;
    QDCommentProcPtr commentProc = nullptr;
    QDCompressedImageProcPtr compressedImageProc = nullptr;
};

void SetStdCProcs(CQDProcs* procs);
void SetPortGrafProcs(CGrafPtr port, CQDProcs* procs);
CQDProcs* GetPortGrafProcs(CGrafPtr port);
void StdText(SInt16 byteCount, const void* textBuf, Point numer, Point denom);
void StdLine(Point newPt);
void StdRect(GrafVerbParam verb, const Rect* r);
void StdRRect(GrafVerbParam verb, const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void StdOval(GrafVerbParam verb, const Rect* r);
void StdArc(GrafVerbParam verb, const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void StdPoly(GrafVerbParam verb, PolyHandle poly);
void StdRgn(GrafVerbParam verb, RgnHandle rgn);
void StdBits(const BitMap* srcBits, const Rect* srcRect, const Rect* dstRect, SInt16 mode, RgnHandle maskRgn);
void StdComment(SInt16 kind, SInt16 dataSize, Handle dataHandle);
void StdCompressedImage(const ImageDescription* desc, const UInt8* data, SInt32 dataSize, const Rect* srcRect,
                        const Rect* dstRect, SInt16 mode, RgnHandle maskRgn);

PicHandle OpenPicture(const Rect* picFrame);
PicHandle OpenCPicture(const OpenCPicParams* newHeader);
void ClosePicture();
void KillPicture(PicHandle pic);
void DrawPicture(PicHandle pic, const Rect* dstRect);
void PicComment(SInt16 kind, SInt16 dataSize, Handle dataHandle);
Rect* QDGetPictureBounds(PicHandle pic, Rect* bounds);
// The 'PICT' resource of that ID through the Resource Manager; null when there is none. Give it
// back with ReleaseResource.
PicHandle GetPicture(SInt16 pictureID);

// Picture Utilities.
struct PictInfo {
    SInt16 version = 0;
    SInt32 uniqueColors = 0;
    Handle thePalette = nullptr;
    CTabHandle theColorTable = nullptr;
    Fixed hRes = 0;
    Fixed vRes = 0;
    SInt16 depth = 0;
    Rect sourceRect{};
    SInt32 textCount = 0;
    SInt32 lineCount = 0;
    SInt32 rectCount = 0;
    SInt32 rRectCount = 0;
    SInt32 ovalCount = 0;
    SInt32 arcCount = 0;
    SInt32 polyCount = 0;
    SInt32 regionCount = 0;
    SInt32 bitMapCount = 0;
    SInt32 pixMapCount = 0;
    SInt32 commentCount = 0;
    SInt32 uniqueComments = 0;
    Handle commentHandle = nullptr;
    SInt32 uniqueFonts = 0;
    Handle fontHandle = nullptr;
    Handle fontNamesHandle = nullptr;
    SInt32 reserved1 = 0;
    SInt32 reserved2 = 0;
};
enum : SInt16 { returnColorTable = 1, returnPalette = 2, recordComments = 4, recordFontInfo = 8, suppressBlackAndWhite = 16 };
enum : SInt16 { systemMethod = 0, popularMethod = 1, medianMethod = 2 };
OSErr GetPictInfo(PicHandle pic, PictInfo* info, SInt16 verb, SInt16 colorsRequested, SInt16 colorPickMethod, SInt16 version);

namespace qd {

// Records a compressed image (such as JPEG bytes) into the picture being recorded.
void RecordCompressedImage(const ImageDescription& desc, const UInt8* data, SInt32 dataSize, const Rect& srcRect,
                           const Rect& dstRect);

// Checks a picture's structure without drawing: noErr, or pictureDataErr for damage.
OSErr CheckPicture(PicHandle pic);
// Plays a picture into the current port; answers what went wrong (noErr when all of it drew).
OSErr DrawPictureChecked(PicHandle pic, const Rect* dstRect);

// PICT files carry 512 bytes of header before the picture.
inline constexpr size_t kPictFileHeaderSize = 512;
// A picture from PICT file bytes (with or without the 512-byte header); null when not a picture.
PicHandle PictureFromFileBytes(const UInt8* data, size_t size);
// The bytes of a PICT file: 512 zero bytes and the picture.
std::vector<UInt8> PictFileBytes(PicHandle pic);

// Big-endian bytes of an image description and back (the decoder checks idSize).
void WriteImageDescription(const ImageDescription& desc, UInt8* out86);
bool ReadImageDescription(const UInt8* data, size_t size, ImageDescription& desc);

}  // namespace qd
