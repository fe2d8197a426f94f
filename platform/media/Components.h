#pragma once
// Graphics importers and exporters as components, 2-D matrices, and image compression.
//
// Importers read JPEG, PNG, GIF, TIFF and PICT from a file path or a handle, answer the natural
// bounds and the image description, draw through a matrix with a source rectangle, a clip and a
// graphics mode (copy, transparent colour, straight alpha), and make pictures. Exporters write
// JPEG (quality and resolution), PICT and PNG. Image compression encodes and decodes JPEG for
// pixel maps.

#include <string>

#include "platform/files/Files.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"

using ComponentResult = SInt32;
struct ComponentRecord;
using ComponentInstance = ComponentRecord*;
using Component = ComponentRecord*;
using GraphicsImportComponent = ComponentInstance;
using GraphicsExportComponent = ComponentInstance;

struct ComponentDescription {
    OSType componentType = 0;
    OSType componentSubType = 0;
    OSType componentManufacturer = 0;
    UInt32 componentFlags = 0;
    UInt32 componentFlagsMask = 0;
};

enum : OSType {
    GraphicsImporterComponentType = 'grip',
    GraphicsExporterComponentType = 'grex',
    kQTFileTypeJPEG = 'JPEG',
    kQTFileTypePNG = 'PNGf',
    kQTFileTypeGIF = 'GIFf',
    kQTFileTypeTIFF = 'TIFF',
    kQTFileTypePicture = 'PICT',
    kJPEGCodecType = 'jpeg',
    kPNGCodecType = 'png ',
};

enum : SInt32 {
    graphicsModeStraightAlpha = 256,
    graphicsModePreWhiteAlpha = 257,
    graphicsModePreBlackAlpha = 258,
};

enum : OSErr { badComponentInstance = static_cast<OSErr>(-2147), noDataHandler = -2004 };

OSErr OpenADefaultComponent(OSType componentType, OSType componentSubType, ComponentInstance* ci);
OSErr CloseComponent(ComponentInstance ci);
OSErr GetComponentInfo(Component c, ComponentDescription* cd, Handle componentName, Handle componentInfo, Handle componentIcon);
// The importers in turn, for choosers: start with null.
Component FindNextComponent(Component previous, const ComponentDescription* looking);

// ---- matrices ----
struct MatrixRecord {
    Fixed matrix[3][3]{};
};
void SetIdentityMatrix(MatrixRecord* m);
void TranslateMatrix(MatrixRecord* m, Fixed dx, Fixed dy);
void ScaleMatrix(MatrixRecord* m, Fixed sx, Fixed sy, Fixed aboutX, Fixed aboutY);
void RotateMatrix(MatrixRecord* m, Fixed degrees, Fixed aboutX, Fixed aboutY);
void ConcatMatrix(const MatrixRecord* a, MatrixRecord* b);  // b = a then b
void MapMatrix(MatrixRecord* m, const Rect* fromRect, const Rect* toRect);
Boolean InverseMatrix(const MatrixRecord* m, MatrixRecord* inverse);
void TransformFixedPoint(const MatrixRecord* m, Fixed* x, Fixed* y);

// ---- importers ----
// An importer for a file found by its contents; none (null, noErr) when no importer reads it.
OSErr GetGraphicsImporterForPath(const std::string& path, GraphicsImportComponent* gi);
ComponentResult GraphicsImportSetDataHandle(GraphicsImportComponent gi, Handle h);
ComponentResult GraphicsImportSetDataFile(GraphicsImportComponent gi, const std::string& path);
// The same through file specifications.
OSErr GetGraphicsImporterForFile(const FSSpec* file, GraphicsImportComponent* gi);
ComponentResult GraphicsImportSetDataFile(GraphicsImportComponent gi, const FSSpec* file);
ComponentResult GraphicsImportGetNaturalBounds(GraphicsImportComponent gi, Rect* naturalBounds);
ComponentResult GraphicsImportGetImageDescription(GraphicsImportComponent gi, ImageDescriptionHandle* desc);
ComponentResult GraphicsImportGetAsPicture(GraphicsImportComponent gi, PicHandle* picture);
ComponentResult GraphicsImportSetMatrix(GraphicsImportComponent gi, const MatrixRecord* matrix);
ComponentResult GraphicsImportGetMatrix(GraphicsImportComponent gi, MatrixRecord* matrix);
ComponentResult GraphicsImportSetBoundsRect(GraphicsImportComponent gi, const Rect* bounds);
ComponentResult GraphicsImportGetBoundsRect(GraphicsImportComponent gi, Rect* bounds);
ComponentResult GraphicsImportSetSourceRect(GraphicsImportComponent gi, const Rect* sourceRect);  // null: whole image
ComponentResult GraphicsImportGetSourceRect(GraphicsImportComponent gi, Rect* sourceRect);
ComponentResult GraphicsImportSetGWorld(GraphicsImportComponent gi, CGrafPtr port, GDHandle gd);  // null: current port
ComponentResult GraphicsImportSetGraphicsMode(GraphicsImportComponent gi, SInt32 graphicsMode, const RGBColor* opColor);
ComponentResult GraphicsImportSetClip(GraphicsImportComponent gi, RgnHandle clipRgn);
ComponentResult GraphicsImportSetQuality(GraphicsImportComponent gi, UInt32 quality);
ComponentResult GraphicsImportDraw(GraphicsImportComponent gi);
// Whether the whole image decodes without damage (a JPEG that ends early or is corrupt is not valid).
ComponentResult GraphicsImportValidate(GraphicsImportComponent gi, Boolean* valid);
// Images of more pixels are decoded at a reduced size where the format allows it (JPEG at 1/2,
// 1/4 or 1/8), and not at all otherwise; 0 (the default) sets no limit. The natural bounds and
// the coordinates of source rectangles and matrices stay those of the full image.
ComponentResult GraphicsImportSetMaxDecodedPixels(GraphicsImportComponent gi, SInt64 maxPixels);
// The decoded image (32-bit, alpha in the first byte), owned by the importer.
PixMapHandle GraphicsImportGetDecodedPixMap(GraphicsImportComponent gi);

// ---- exporters ----
ComponentResult GraphicsExportSetInputGWorld(GraphicsExportComponent ge, GWorldPtr world);
ComponentResult GraphicsExportSetInputPixmap(GraphicsExportComponent ge, PixMapHandle pm);
ComponentResult GraphicsExportSetInputPicture(GraphicsExportComponent ge, PicHandle picture);
ComponentResult GraphicsExportSetCompressionQuality(GraphicsExportComponent ge, UInt32 codecQ);
ComponentResult GraphicsExportSetResolution(GraphicsExportComponent ge, Fixed horizontal, Fixed vertical);
ComponentResult GraphicsExportSetOutputFile(GraphicsExportComponent ge, const std::string& path);
ComponentResult GraphicsExportSetOutputFile(GraphicsExportComponent ge, const FSSpec* file);
ComponentResult GraphicsExportSetOutputHandle(GraphicsExportComponent ge, Handle h);
// Writes the image; a file is replaced only once the new one is complete.
ComponentResult GraphicsExportDoExport(GraphicsExportComponent ge, UInt32* actualSizeWritten);

// ---- image compression ----
using CodecType = OSType;
using CodecQ = UInt32;
using CodecFlags = UInt16;
using CompressorComponent = ComponentInstance;
enum : CodecQ {
    codecMinQuality = 0x000,
    codecLowQuality = 0x100,
    codecNormalQuality = 0x200,
    codecHighQuality = 0x300,
    codecMaxQuality = 0x3FF,
    codecLosslessQuality = 0x400,
};
inline CompressorComponent const bestCompressionCodec = reinterpret_cast<CompressorComponent>(static_cast<std::intptr_t>(-1));
inline CompressorComponent const anyCodec = nullptr;
enum : OSErr { codecSpoolErr = -8966, codecImageBufErr = -8963 };

// libjpeg quality for a codec quality (normal 0x200 gives 53, max 100).
SInt32 JpegQualityFor(CodecQ quality);
OSErr GetMaxCompressionSize(PixMapHandle src, const Rect* srcRect, SInt16 colorDepth, CodecQ quality, CodecType cType,
                            CompressorComponent codec, SInt32* size);
OSErr FCompressImage(PixMapHandle src, const Rect* srcRect, SInt16 colorDepth, CodecQ quality, CodecType cType,
                     CompressorComponent codec, CTabHandle ctable, CodecFlags flags, SInt32 bufferSize, void* flushProc,
                     void* progressProc, ImageDescriptionHandle desc, Ptr data);
OSErr CompressImage(PixMapHandle src, const Rect* srcRect, CodecQ quality, CodecType cType, ImageDescriptionHandle desc, Ptr data);
OSErr DecompressImage(Ptr data, ImageDescriptionHandle desc, PixMapHandle dst, const Rect* srcRect, const Rect* dstRect,
                      SInt16 mode, RgnHandle mask);
