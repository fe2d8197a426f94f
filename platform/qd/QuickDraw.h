#pragma once
// QuickDraw: the current port, pen and colours, shapes, regions, polygons, pixel copies and
// geometry. Everything draws through our own rasterizer into the port's pixel map: frames lie
// inside their rectangle, the pen hangs below and to the right of the point, XOR is a bitwise
// XOR of the pixel value, so drawing twice restores every pixel.

#include <functional>
#include <vector>

#include "platform/qd/QDTypes.h"

// ---- ports ----
void SetPort(GrafPtr port);
void GetPort(GrafPtr* port);
GrafPtr GetQDGlobalsThePort();
void InitGraf(void* globalPtr);
void OpenPort(GrafPtr port);
void OpenCPort(CGrafPtr port);
void InitPort(GrafPtr port);
void InitCPort(CGrafPtr port);
void ClosePort(GrafPtr port);
void CloseCPort(CGrafPtr port);
CGrafPtr CreateNewPort();
void DisposePort(CGrafPtr port);
void SetOrigin(SInt16 h, SInt16 v);
void SetPortBits(const BitMap* bm);
void SetPortPix(PixMapHandle pm);
void PortSize(SInt16 width, SInt16 height);
void MovePortTo(SInt16 leftGlobal, SInt16 topGlobal);
void SetClip(RgnHandle rgn);
void GetClip(RgnHandle rgn);
void ClipRect(const Rect* r);
Rect* GetPortBounds(CGrafPtr port, Rect* rect);
void SetPortBounds(CGrafPtr port, const Rect* rect);
RgnHandle GetPortVisibleRegion(CGrafPtr port, RgnHandle visRgn);
void SetPortVisibleRegion(CGrafPtr port, RgnHandle visRgn);
RgnHandle GetPortClipRegion(CGrafPtr port, RgnHandle clipRgn);
void SetPortClipRegion(CGrafPtr port, RgnHandle clipRgn);
PixMapHandle GetPortPixMap(CGrafPtr port);
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port);
SInt16 GetPixDepth(PixMapHandle pm);
SInt16 GetPortTextFont(CGrafPtr port);
Style GetPortTextFace(CGrafPtr port);
SInt16 GetPortTextMode(CGrafPtr port);
SInt16 GetPortTextSize(CGrafPtr port);
RGBColor* GetPortForeColor(CGrafPtr port, RGBColor* color);
RGBColor* GetPortBackColor(CGrafPtr port, RGBColor* color);
RGBColor* GetPortHiliteColor(CGrafPtr port, RGBColor* color);
Point* GetPortPenLocation(CGrafPtr port, Point* loc);
Point* GetPortPenSize(CGrafPtr port, Point* size);
SInt32 GetPortPenMode(CGrafPtr port);
Boolean IsPortOffscreen(CGrafPtr port);
Boolean QDIsPortBuffered(CGrafPtr port);
void QDFlushPortBuffer(CGrafPtr port, RgnHandle region);
void LocalToGlobal(Point* pt);
void GlobalToLocal(Point* pt);
void AddPt(Point src, Point* dst);
void SubPt(Point src, Point* dst);
OSErr QDError();

// ---- globals ----
Pattern* GetQDGlobalsWhite(Pattern* pat);
Pattern* GetQDGlobalsBlack(Pattern* pat);
Pattern* GetQDGlobalsGray(Pattern* pat);
Pattern* GetQDGlobalsLightGray(Pattern* pat);
Pattern* GetQDGlobalsDarkGray(Pattern* pat);
BitMap* GetQDGlobalsScreenBits(BitMap* screenBits);
const Pattern* GetWhitePat();
const Pattern* GetBlackPat();
const Pattern* GetGrayPat();
const Pattern* GetLightGrayPat();
const Pattern* GetDarkGrayPat();

// ---- devices ----
GDHandle GetMainDevice();
GDHandle GetGDevice();
void SetGDevice(GDHandle gd);
GDHandle GetDeviceList();
GDHandle GetNextDevice(GDHandle gd);
PixMapHandle GetGDevPixMap(GDHandle gd);
Boolean TestDeviceAttribute(GDHandle gd, SInt16 attribute);
SInt16 GetScreenDepth();
Rect GetMainScreenBounds();

// ---- pen ----
void HidePen();
void ShowPen();
void GetPen(Point* pt);
void GetPenState(PenState* pnState);
void SetPenState(const PenState* pnState);
void PenSize(SInt16 width, SInt16 height);
void PenMode(SInt16 mode);
void PenPat(const Pattern* pat);
void PenNormal();
void MoveTo(SInt16 h, SInt16 v);
void Move(SInt16 dh, SInt16 dv);
void LineTo(SInt16 h, SInt16 v);
void Line(SInt16 dh, SInt16 dv);
void BackPat(const Pattern* pat);
void GetIndPattern(Pattern* thePat, SInt16 patternListID, SInt16 index);

// ---- colour ----
void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);
void GetForeColor(RGBColor* color);
void GetBackColor(RGBColor* color);
void ForeColor(SInt32 color);
void BackColor(SInt32 color);
void OpColor(const RGBColor* color);
void HiliteColor(const RGBColor* color);
void LMSetHiliteMode(UInt8 value);
UInt8 LMGetHiliteMode();
void LMGetHiliteRGB(RGBColor* color);
void LMSetHiliteRGB(const RGBColor* color);
void SetHiliteMode();  // the next invert swaps background and hilite colours
void SetCPixel(SInt16 h, SInt16 v, const RGBColor* color);
void GetCPixel(SInt16 h, SInt16 v, RGBColor* color);
Boolean GetPixel(SInt16 h, SInt16 v);
SInt32 Color2Index(const RGBColor* color);
void Index2Color(SInt32 index, RGBColor* color);
void InvertColor(RGBColor* color);
Boolean RealColor(const RGBColor* color);

// ---- rectangles, ovals, round rectangles, arcs ----
void FrameRect(const Rect* r);
void PaintRect(const Rect* r);
void EraseRect(const Rect* r);
void InvertRect(const Rect* r);
void FillRect(const Rect* r, const Pattern* pat);
void FrameOval(const Rect* r);
void PaintOval(const Rect* r);
void EraseOval(const Rect* r);
void InvertOval(const Rect* r);
void FillOval(const Rect* r, const Pattern* pat);
void FrameRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void PaintRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void EraseRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void InvertRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void FillRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight, const Pattern* pat);
void FrameArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void PaintArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void EraseArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void InvertArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void FillArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle, const Pattern* pat);
void FillCRect(const Rect* r, PixPatHandle pp);

// ---- regions ----
RgnHandle NewRgn();
void DisposeRgn(RgnHandle rgn);
void OpenRgn();
void CloseRgn(RgnHandle dstRgn);
void CopyRgn(RgnHandle srcRgn, RgnHandle dstRgn);
void SetEmptyRgn(RgnHandle rgn);
void SetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void RectRgn(RgnHandle rgn, const Rect* r);
void OffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
void InsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
void SectRgn(RgnHandle srcRgnA, RgnHandle srcRgnB, RgnHandle dstRgn);
void UnionRgn(RgnHandle srcRgnA, RgnHandle srcRgnB, RgnHandle dstRgn);
void DiffRgn(RgnHandle srcRgnA, RgnHandle srcRgnB, RgnHandle dstRgn);
void XorRgn(RgnHandle srcRgnA, RgnHandle srcRgnB, RgnHandle dstRgn);
Boolean RectInRgn(const Rect* r, RgnHandle rgn);
Boolean PtInRgn(Point pt, RgnHandle rgn);
Boolean EqualRgn(RgnHandle rgnA, RgnHandle rgnB);
Boolean EmptyRgn(RgnHandle rgn);
Rect* GetRegionBounds(RgnHandle region, Rect* bounds);
Boolean IsRegionRectangular(RgnHandle region);
void MapRgn(RgnHandle rgn, const Rect* srcRect, const Rect* dstRect);
OSErr BitMapToRegion(RgnHandle region, const BitMap* bMap);
void FrameRgn(RgnHandle rgn);
void PaintRgn(RgnHandle rgn);
void EraseRgn(RgnHandle rgn);
void InvertRgn(RgnHandle rgn);
void FillRgn(RgnHandle rgn, const Pattern* pat);

// ---- polygons ----
PolyHandle OpenPoly();
void ClosePoly();
void KillPoly(PolyHandle poly);
void OffsetPoly(PolyHandle poly, SInt16 dh, SInt16 dv);
void MapPoly(PolyHandle poly, const Rect* srcRect, const Rect* dstRect);
void FramePoly(PolyHandle poly);
void PaintPoly(PolyHandle poly);
void ErasePoly(PolyHandle poly);
void InvertPoly(PolyHandle poly);
void FillPoly(PolyHandle poly, const Pattern* pat);

// ---- pixel copies ----
void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect,
              SInt16 mode, RgnHandle maskRgn);
void CopyMask(const BitMap* srcBits, const BitMap* maskBits, const BitMap* dstBits, const Rect* srcRect,
              const Rect* maskRect, const Rect* dstRect);
void CopyDeepMask(const BitMap* srcBits, const BitMap* maskBits, const BitMap* dstBits, const Rect* srcRect,
                  const Rect* maskRect, const Rect* dstRect, SInt16 mode, RgnHandle maskRgn);
void ScrollRect(const Rect* r, SInt16 dh, SInt16 dv, RgnHandle updateRgn);

// ---- device loop: one device here, 32 bits deep ----
using DeviceLoopDrawingProcPtr = void (*)(SInt16 depth, SInt16 deviceFlags, GDHandle targetDevice, RefCon userData);
void DeviceLoop(RgnHandle drawingRgn, DeviceLoopDrawingProcPtr drawingProc, RefCon userData, UInt32 flags);

// ---- geometry ----
void SetRect(Rect* r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void OffsetRect(Rect* r, SInt16 dh, SInt16 dv);
void InsetRect(Rect* r, SInt16 dh, SInt16 dv);
Boolean SectRect(const Rect* src1, const Rect* src2, Rect* dstRect);
void UnionRect(const Rect* src1, const Rect* src2, Rect* dstRect);
Boolean PtInRect(Point pt, const Rect* r);
void Pt2Rect(Point pt1, Point pt2, Rect* dstRect);
void PtToAngle(const Rect* r, Point pt, SInt16* angle);
Boolean EqualRect(const Rect* rect1, const Rect* rect2);
Boolean EmptyRect(const Rect* r);
Boolean EqualPt(Point pt1, Point pt2);
void SetPt(Point* pt, SInt16 h, SInt16 v);
void ScalePt(Point* pt, const Rect* srcRect, const Rect* dstRect);
void MapPt(Point* pt, const Rect* srcRect, const Rect* dstRect);
void MapRect(Rect* r, const Rect* srcRect, const Rect* dstRect);
SInt32 DeltaPoint(Point ptA, Point ptB);

// ---- colour tables ----
CTabHandle GetCTable(SInt16 ctID);
void DisposeCTable(CTabHandle cTable);
SInt32 GetCTSeed();
void CTabChanged(CTabHandle ctab);

namespace qd {

// The screen is one 32-bit pixel map owned here; the back ends present it.
void SetMainScreenSize(SInt16 width, SInt16 height);
PixMapHandle ScreenPixMap();
// Called by QDFlushPortBuffer so a back end can present what changed.
using FlushHook = std::function<void(CGrafPtr port, RgnHandle region)>;
void SetFlushHook(FlushHook hook);

// Makes port draw into an existing pixel map (its record is copied, the pixels are shared).
void SetPortPixMap(CGrafPtr port, PixMapHandle pm);

// The rectangles of a region (for presenting and tests), in band order.
std::vector<Rect> RegionRects(RgnHandle rgn);

// Standard colour table for an indexed depth (1, 2, 4 or 8): a new handle.
CTabHandle NewStandardColorTable(SInt16 depth);
// New colour table with the given colours.
CTabHandle NewColorTable(const std::vector<RGBColor>& colors);

// Pixel maps in memory that QuickDraw owns: allocate the record and its pixels.
PixMapHandle NewPixMapWithPixels(SInt16 depth, const Rect& bounds, CTabHandle ctab /* copied; null = standard */);
void DisposePixMapWithPixels(PixMapHandle pm);

// Raw stride of a bit or pixel map.
SInt32 RowBytesOf(const BitMap* bm);
inline bool IsPixMap(const BitMap* bm) { return (bm->rowBytes & kPixMapFlag) != 0; }

// Colour of one pixel of a bit or pixel map (coordinates in the map's bounds), as 0x00RRGGBB.
UInt32 GetPixelRGB(const BitMap* bm, SInt32 h, SInt32 v);

}  // namespace qd
