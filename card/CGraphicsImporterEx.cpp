/*
 * Draws an image through a matrix that scales, turns and places it in one step. DrawEx sets the
 * mode, source rectangle and matrix on the importer, where they stay until the next DrawEx or
 * ResetImporter.
 */
#include "card/CGraphicsImporterEx.h"

#include "platform/core/MacMemory.h"
#include "platform/qd/QuickDraw.h"

CGraphicsImporterEx::~CGraphicsImporterEx() = default;

void CGraphicsImporterEx::ResetImporter()
{
    if (!mImporter) return;
    MatrixRecord identity;
    SetIdentityMatrix(&identity);
    GraphicsImportSetMatrix(mImporter, &identity);
    GraphicsImportSetSourceRect(mImporter, nullptr);
}

OSType CGraphicsImporterEx::GetImageType() const
{
    if (!mImporter) return 0;
    ComponentDescription cd;
    if (GetComponentInfo(mImporter, &cd, nullptr, nullptr, nullptr) != noErr) return 0;
    return cd.componentSubType;
}

bool CGraphicsImporterEx::IsTransparentPNG() const
{
    if (!mImporter) return false;
    ImageDescriptionHandle desc = nullptr;
    if (GraphicsImportGetImageDescription(mImporter, &desc) != noErr || !desc) return false;
    // A PNG with an alpha channel is described with depth 32, one without it with a smaller depth.
    const bool alpha = (**desc).cType == kPNGCodecType && (**desc).depth == 32;
    DisposeHandle(reinterpret_cast<Handle>(desc));
    return alpha;
}

void CGraphicsImporterEx::DrawEx(const Rect& inDest, SInt32 inAngle, const Rect& inClip, Boolean inTransparent)
{
    if (!mImporter) return;
    Rect source = inClip;
    // The matrix needs a real source rectangle to map from, even when the whole image is drawn.
    if (EmptyRect(&inClip)) GraphicsImportGetNaturalBounds(mImporter, &source);

    MatrixRecord m;
    SetIdentityMatrix(&m);
    MapMatrix(&m, &source, &inDest);
    const SInt32 cx = (inDest.left + inDest.right) / 2;
    const SInt32 cy = (inDest.top + inDest.bottom) / 2;
    // RotateMatrix below turns about 0,0, so the destination's centre is moved there first and
    // moved back afterwards. A destination from 10 to 110 across and 20 to 80 down moves by -60,
    // -50 and later by 60, 50.
    TranslateMatrix(&m, IntToFixed(-cx), IntToFixed(-cy));

    GraphicsImportSetGWorld(mImporter, nullptr, nullptr);
    if (inTransparent) {
        if (GetImageType() == kQTFileTypePicture) {
            const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
            GraphicsImportSetGraphicsMode(mImporter, transparent, &white);
        } else {
            GraphicsImportSetGraphicsMode(mImporter, graphicsModeStraightAlpha, nullptr);
        }
    } else {
        GraphicsImportSetGraphicsMode(mImporter, srcCopy, nullptr);
    }
    GraphicsImportSetSourceRect(mImporter, EmptyRect(&inClip) ? nullptr : &inClip);
    if (inAngle != 0) RotateMatrix(&m, IntToFixed(inAngle), 0, 0);
    TranslateMatrix(&m, IntToFixed(cx), IntToFixed(cy));
    GraphicsImportSetMatrix(mImporter, &m);
    GraphicsImportDraw(mImporter);
}
