#include "PowerPlantLibX/Utilities/CPictInfo.h"

#include "platform/core/MacMemory.h"
#include "platform/framework/LException.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UUtilities.h"
#include "platform/qd/QuickDraw.h"

namespace {

// What the replaced drawing procedures see while the picture is played into an empty port.
struct SSeen {
    bool wantTable = false;
    CTabHandle table = nullptr;
    OSType codec = 0;
    SInt16 codecDepth = 0;
};
SSeen* sSeen = nullptr;

void NoText(SInt16, const void*, Point, Point) {}
void NoLine(Point) {}
void NoRect(GrafVerbParam, const Rect*) {}
void NoRRect(GrafVerbParam, const Rect*, SInt16, SInt16) {}
void NoArc(GrafVerbParam, const Rect*, SInt16, SInt16) {}
void NoPoly(GrafVerbParam, PolyHandle) {}
void NoRgn(GrafVerbParam, RgnHandle) {}

void SeeBits(const BitMap* inBits, const Rect*, const Rect*, SInt16, RgnHandle)
{
    if (!sSeen || !sSeen->wantTable || !inBits) return;
    if ((inBits->rowBytes & kPixMapFlag) == 0) return;
    const auto* pm = reinterpret_cast<const PixMap*>(inBits);
    if (!pm->pmTable) return;
    Handle copy = reinterpret_cast<Handle>(pm->pmTable);
    if (HandToHand(&copy) != noErr) return;
    if (sSeen->table) DisposeCTable(sSeen->table);
    sSeen->table = reinterpret_cast<CTabHandle>(copy);
}

void SeeCompressed(const ImageDescription* inDesc, const UInt8*, SInt32, const Rect*, const Rect*, SInt16, RgnHandle)
{
    if (!sSeen || !inDesc) return;
    sSeen->codec = inDesc->cType;
    sSeen->codecDepth = inDesc->depth;
}

}  // namespace

CPictInfo::CPictInfo() : PictInfo() {}

CPictInfo::CPictInfo(PicHandle inPict, SInt16 inVerb, SInt16 inColorsRequested, SInt16 inColorPickMethod,
                     SInt16 inVersion)
    : PictInfo()
{
    GetPictInfo(inPict, inVerb, inColorsRequested, inColorPickMethod, inVersion);
}

CPictInfo::~CPictInfo() { DisposePictInfo(-1); }

void CPictInfo::DisposePictInfo(SInt16 inWhich)
{
    if ((inWhich & returnPalette) && thePalette) {
        DisposeHandle(thePalette);
        thePalette = nullptr;
    }
    if ((inWhich & returnColorTable) && theColorTable) {
        DisposeCTable(theColorTable);
        theColorTable = nullptr;
    }
    if ((inWhich & recordComments) && commentHandle) {
        DisposeHandle(commentHandle);
        commentHandle = nullptr;
    }
    if ((inWhich & recordFontInfo)) {
        if (fontHandle) DisposeHandle(fontHandle);
        if (fontNamesHandle) DisposeHandle(fontNamesHandle);
        fontHandle = nullptr;
        fontNamesHandle = nullptr;
    }
}

void CPictInfo::GetPictInfo(PicHandle inPict, SInt16 inVerb, SInt16 inColorsRequested, SInt16 inColorPickMethod,
                            SInt16 inVersion)
{
    DisposePictInfo(inVerb | returnColorTable);
    StColorState colors;
    StColorState::Normalize();
    codec = 0;

    PictInfo filled;
    ThrowIfOSErr_(::GetPictInfo(inPict, &filled, inVerb, inColorsRequested, inColorPickMethod, inVersion));
    static_cast<PictInfo&>(*this) = filled;

    if (!UEnvironment::HasFeature(env_HasQuickTime)) return;

    SSeen seen;
    seen.wantTable = (inVerb & returnColorTable) != 0;
    seen.table = theColorTable;
    theColorTable = nullptr;
    {
        StGrafPortSaver savePort;
        CGrafPtr port = CreateNewPort();
        if (!port) {
            if (seen.table) DisposeCTable(seen.table);
            OSErr err = MemError();
            Throw_(err != noErr ? err : static_cast<OSErr>(memFullErr));
        }
        CQDProcs procs;
        SetStdCProcs(&procs);
        procs.textProc = NoText;
        procs.lineProc = NoLine;
        procs.rectProc = NoRect;
        procs.rRectProc = NoRRect;
        procs.ovalProc = NoRect;
        procs.arcProc = NoArc;
        procs.polyProc = NoPoly;
        procs.rgnProc = NoRgn;
        procs.bitsProc = SeeBits;
        procs.compressedImageProc = SeeCompressed;
        SetPortGrafProcs(port, &procs);
        SetPort(port);
        SSeen* outer = sSeen;
        sSeen = &seen;
        Rect frame = sourceRect;
        DrawPicture(inPict, &frame);
        sSeen = outer;
        SetPortGrafProcs(port, nullptr);
        DisposePort(port);
    }
    theColorTable = seen.table;
    if (seen.codec != 0) {
        codec = seen.codec;
        if (seen.codecDepth > depth) depth = seen.codecDepth;
    }
}

bool CPictInfo::IsValidPicture(PicHandle inPict)
{
    if (!inPict) return false;
    CPictInfo info(inPict, 0);
    return !EmptyRect(&info.sourceRect);
}
