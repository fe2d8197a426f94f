/*
 * Hands out region handles from a shared free list and takes them back emptied, so NewRgn runs
 * only when the list is empty. CRegion takes a handle on first use and returns it on dispose.
 * CClipRgnState holds the saved clip in such a region and derives narrower clips from it.
 */
#include "PowerPlantLibX/Utilities/CRegion.h"

#include "PowerPlantLibX/Headers/UFailure.h"
#include "platform/qd/Fonts.h"

CRgnPool::~CRgnPool()
{
    for (UInt32 i = 0; i < mFree.GetCount(); ++i) DisposeRgn(mFree[static_cast<SInt32>(i)]);
}

CRgnPool& CRgnPool::Shared()
{
    static CRgnPool sPool;
    return sPool;
}

RgnHandle CRgnPool::Allocate()
{
    const SInt32 n = static_cast<SInt32>(mFree.GetCount());
    if (n > 0) {
        RgnHandle h = mFree[n - 1];
        mFree.RemoveAt(1, n - 1);
        return h;
    }
    RgnHandle h = NewRgn();
    if (!h) ThrowErrorCode(memFullErr);
    return h;
}

void CRgnPool::Release(RgnHandle rgn)
{
    if (!rgn) return;
    // Allocate hands a pooled handle out as it is, so it has to be emptied here.
    SetEmptyRgn(rgn);
    try {
        mFree.Add(rgn);
    } catch (...) {
        DisposeRgn(rgn);  // no room to keep it: let it go
    }
}

CRegion::CRegion(const Rect& r) { RectRgn(getHandle(), &r); }

RgnHandle CRegion::getHandle()
{
    if (!mHandle) mHandle = CRgnPool::Shared().Allocate();
    return mHandle;
}

CRegion& CRegion::operator&=(RgnHandle other)
{
    SectRgn(getHandle(), other, getHandle());
    return *this;
}

void CRegion::offset(SInt16 dh, SInt16 dv) { OffsetRgn(getHandle(), dh, dv); }

void CRegion::close()
{
    if (mRecording && mHandle) CloseRgn(mHandle);
    mRecording = false;
}

void CRegion::dispose()
{
    close();
    if (mHandle) CRgnPool::Shared().Release(mHandle);
    mHandle = nullptr;
}

void CClipRgnState::Save() { GetClip(mSaved.getHandle()); }

void CClipRgnState::ClipToIntersection(RgnHandle rgn)
{
    CRegion clip;
    // Working on a copy leaves mSaved whole, for further calls and for Restore.
    CopyRgn(mSaved.getHandle(), clip.getHandle());
    clip &= rgn;
    SetClip(clip.getHandle());
}

void CClipRgnState::ClipToIntersection(const Rect& r)
{
    CRegion rect(r);
    ClipToIntersection(rect.getHandle());
}

void CClipRgnState::Restore() { SetClip(mSaved.getHandle()); }

CFontInfo::~CFontInfo() = default;

void CFontInfo::InitFontInfo()
{
    // Fills the inherited fields from the current port; call again after a font change.
    GetFontInfo(this);
    mTextHeight = static_cast<SInt16>(ascent + descent);
}
