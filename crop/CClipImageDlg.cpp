/*
 * Lets the user crop a picture, then resizes the picture object to match. DlgClipImage runs the
 * dialog, cuts the chosen crop to the picture and calls WriteBack once the dialog is gone.
 * Meanwhile mClip holds the crop in the editing site's coordinates, which are the picture's
 * shifted by the margins; GetClipRect takes the margins off again. The sites call back through the
 * handler methods: a cleared ghost in the editing site re-fits the preview, and drawing the
 * preview paints the cropped part. The dialog owns mClip, so its destructor detaches the sites
 * before freeing it.
 */
#include "crop/CClipImageDlg.h"

#include <algorithm>

#include "PowerPlantLibX/Utilities/UCommandUtils.h"
#include "card/CChangeAction.h"
#include "card/CDOPicture.h"
#include "crop/CDOClipRect.h"
#include "crop/CLOImage.h"
#include "platform/framework/LException.h"
#include "platform/framework/LUndoer.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/QuickDraw.h"

namespace {
constexpr PaneIDT kEditSiteID = 'DSVw';
constexpr PaneIDT kPreviewSiteID = 'Prvw';

void StartCrop(CDOPicture& inPicture, Rect& outCrop)
{
    inPicture.GetClipRect(outCrop);
    // A stored crop that is empty or inverted counts as no crop, and the default one is used
    // instead.
    if (outCrop.right <= outCrop.left || outCrop.bottom <= outCrop.top) inPicture.GetDefaultClipRect(outCrop);
}

// The frame of a pane in its super view's own coordinates.
void FrameInSuper(LPane& inPane, LView& inSuper, Rect& outRect)
{
    inPane.CalcPortFrameRect(outRect);
    Point tl{outRect.top, outRect.left}, br{outRect.bottom, outRect.right};
    inSuper.PortToLocalPoint(tl);
    inSuper.PortToLocalPoint(br);
    outRect = Rect{tl.v, tl.h, br.v, br.h};
}

// Keeps a crop edge within 16 bits, so that the cast in GetClipRect cannot wrap: 40000 becomes
// 32767.
SInt32 Clamp16(SInt64 v) { return static_cast<SInt32>(std::clamp<SInt64>(v, -32767, 32767)); }
}  // namespace

CClipImageDlg::CClipImageDlg(CDOPicture& inPicture, LCommander* inCommander)
    : CTSMModalDialog(PPob_ClipImageDialog, inCommander)
{
    // The dialog's edits are undone here and go with it.
    mUndoer = new LUndoer;
    mDialog->AddAttachment(mUndoer, nullptr, true);

    mPicture = inPicture.GetPicture();
    mData = inPicture.GetData();
    Rect whole;
    inPicture.GetDefaultClipRect(whole);
    mImageWidth = whole.right - whole.left;
    mImageHeight = whole.bottom - whole.top;
    // A tenth of the picture on each side: a width of 800 gets margins of 80 and a site 960 wide.
    // Below 10 units the division gives no margin.
    mHorizMargin = mImageWidth / 10;
    mVertMargin = mImageHeight / 10;

    mEditSite.Assign(mDialog, kEditSiteID, true);
    AdjustDrawSite(*mEditSite, mImageWidth + 2 * mHorizMargin, mImageHeight + 2 * mVertMargin);

    Rect start;
    StartCrop(inPicture, start);
    SLogRect crop(start);
    // From picture to site coordinates; with a margin of 80, a crop starting at 0 lies at 80 in
    // the site.
    crop.OffsetBy(mHorizMargin, mVertMargin);
    mClip = std::make_unique<CDOClipRect>(false);
    mClip->SetHandler(this);
    mClip->SetFrame(crop);
    mClip->SetSelect(true);
    // The site gets a reference while mClip keeps ownership, unlike the image below, which is
    // released to the site.
    mEditSite->AddObject(*mClip);

    auto image = std::make_unique<CLOImage>();
    if (mPicture) image->SetPicture(*mPicture);
    image->SetFrame(SLogRect(mHorizMargin, mVertMargin, mHorizMargin + mImageWidth, mVertMargin + mImageHeight));
    image->Disable();
    // Out of reach of the rubber band too: the picture itself is never edited here.
    image->SetSelectable(false);
    image->SetLayer(-100);
    mEditSite->AddObject(*image);
    mImage = image.release();  // the site's

    mEditSite->MakePivots(false);
    mEditSite->SetDrawSiteHandler(this, false);

    mPreviewSite.Assign(mDialog, kPreviewSiteID, true);
    // The preview's logical size is the crop's own, so the crop fills it exactly.
    AdjustDrawSite(*mPreviewSite, start.right - start.left, start.bottom - start.top);
    mPreviewSite->SetDrawSiteHandler(this, false);

    // The editing site is the target while the dialog is up, so that its edits reach the
    // dialog's undoer and Undo reaches them.
    if (mEditSite->GetSuperCommander() == nullptr) mEditSite->SetSuperCommander(mDialog);
    mDialog->SetLatentSub(mEditSite.Get());
    // The starting size against which ProcessMessage notices a resized window.
    mDialog->GetFrameSize(mWindowSize);
}

CClipImageDlg::~CClipImageDlg()
{
    // Undo steps point at the crop rectangle; they go before it does.
    if (mUndoer) mUndoer->PostAction(nullptr);
    if (mEditSite) {
        // Ghosts, handler and pivots go while the crop rectangle still exists, so nothing in the
        // site calls back or refers to it after the reset below.
        mEditSite->GetGhostList().Cancel();
        mEditSite->SetDrawSiteHandler(nullptr, false);
        mEditSite->ClearPivots(false);
    }
    if (mPreviewSite) mPreviewSite->SetDrawSiteHandler(nullptr, false);
    mClip.reset();
}

void CClipImageDlg::GetClipRect(SLogRect& outRect) const
{
    mClip->GetFrame(outRect);
    outRect.OffsetBy(-mHorizMargin, -mVertMargin);
}

void CClipImageDlg::GetClipRect(Rect& outRect) const
{
    SLogRect r;
    GetClipRect(r);
    outRect = Rect{static_cast<SInt16>(Clamp16(r.top)), static_cast<SInt16>(Clamp16(r.left)),
                   static_cast<SInt16>(Clamp16(r.bottom)), static_cast<SInt16>(Clamp16(r.right))};
}

void CClipImageDlg::ResetClipRect()
{
    // The same frame as the image object's, so the crop covers the whole picture again.
    mClip->SetFrame(SLogRect(mHorizMargin, mVertMargin, mHorizMargin + mImageWidth, mVertMargin + mImageHeight));
    // The handles and the preview were laid out for the old crop and must follow the new one.
    mEditSite->MakePivots(true);
    AdjustPreview();
}

void CClipImageDlg::AdjustDrawSite(CDrawSiteView& inSite, long inWidth, long inHeight)
{
    // A crop never reaches nothing, but the fit must not divide by it either.
    inSite.SetLogSize(static_cast<SInt32>(std::max(1L, inWidth)), static_cast<SInt32>(std::max(1L, inHeight)), true);
    LView* super = inSite.GetSuperView();
    if (super == nullptr) Throw_(err_NilPointer);
    Rect inSuper;
    super->CalcPortFrameRect(inSuper);
    // The super view's frame in its own coordinates.
    Point tl{inSuper.top, inSuper.left};
    super->PortToLocalPoint(tl);
    const Rect r{tl.v, tl.h, static_cast<SInt16>(tl.v + (inSuper.bottom - inSuper.top)),
             static_cast<SInt16>(tl.h + (inSuper.right - inSuper.left))};
    CScaler scaler = inSite.GetScaler();
    // Needs the logical size set above, as the fit is worked out from it.
    scaler.SetScale(inSite.CalcFitScale(r, true, true));
    inSite.SetScaler(scaler, true);
    Rect frame;
    // Read only after the new scale is in, because the scale changes the pane's size.
    FrameInSuper(inSite, *super, frame);
    Rect centred = frame;
    CenterRect(r, centred);
    // MoveBy takes a distance: a frame at 10 whose centred place is 40 moves by 30.
    inSite.MoveBy(centred.left - frame.left, centred.top - frame.top, true);
}

void CClipImageDlg::AdjustPreview()
{
    SLogRect c;
    GetClipRect(c);
    AdjustDrawSite(*mPreviewSite, c.Width(), c.Height());
    mPreviewSite->Refresh();
}

bool CClipImageDlg::ProcessMessage(SInt32 inMessage)
{
    // Nothing is written here; DlgClipImage reads the crop after OK and drops it after Cancel.
    if (inMessage == msg_OK || inMessage == msg_Cancel) return true;
    if (inMessage == msg_ResetClip) {
        ResetClipRect();
        return false;
    }
    SDimension16 size;
    mDialog->GetFrameSize(size);
    // Any other message doubles as the moment to notice a new window size; both sites are then
    // fitted again.
    if (size.width != mWindowSize.width || size.height != mWindowSize.height) {
        AdjustDrawSite(*mEditSite, mImageWidth + 2 * mHorizMargin, mImageHeight + 2 * mVertMargin);
        AdjustPreview();
        mWindowSize = size;
    }
    return false;
}

void CClipImageDlg::OnClearGhost(CDrawSiteView* inSite)
{
    // The ghost goes when a drag in the editing site ends, so the crop may have changed.
    if (inSite == mEditSite.Get()) AdjustPreview();
}

void CClipImageDlg::OnDrawAfter(CDrawSiteView* inSite)
{
    // Both sites share this handler, but only the preview has something to paint here.
    if (inSite != mPreviewSite.Get() || !mData) return;
    SLogRect c;
    GetClipRect(c);
    // Also keeps the divisors in the mapping below from being zero.
    if (c.IsEmpty()) return;
    Rect f;
    inSite->CalcLocalFrameRect(f);
    // Only the part of the crop that lies on the picture is drawn, mapped in wide arithmetic
    // so that a small crop of a large picture stays in range.
    const SLogRect onImage(std::max(c.left, 0), std::max(c.top, 0), std::min(c.right, mImageWidth),
                           std::min(c.bottom, mImageHeight));
    if (onImage.IsEmpty()) return;
    auto map = [](SInt64 v, SInt64 s0, SInt64 s1, SInt64 d0, SInt64 d1) {
        // With a crop from 100 to 300 and a frame from 0 to 100, picture position 200 lands at 0 +
        // (200 - 100) * 100 / 200 = 50.
        return static_cast<SInt16>(d0 + (v - s0) * (d1 - d0) / (s1 - s0));
    };
    const Rect dest{map(onImage.top, c.top, c.bottom, f.top, f.bottom), map(onImage.left, c.left, c.right, f.left, f.right),
                    map(onImage.bottom, c.top, c.bottom, f.top, f.bottom),
                    map(onImage.right, c.left, c.right, f.left, f.right)};
    const Rect src{static_cast<SInt16>(onImage.top), static_cast<SInt16>(onImage.left),
                   static_cast<SInt16>(onImage.bottom), static_cast<SInt16>(onImage.right)};
    // Saves the clip region before FocusDraw can change it and restores it on return.
    StClipRgnState clip;
    inSite->FocusDraw();
    mData->Draw(dest, 0, src, false);
}

void CClipImageDlg::OnDrawClip(CDOClipRect& inClip, bool inMarching, bool inInverting)
{
    if (!inMarching && !inInverting) return;
    SLogRect frame;
    inClip.GetFrame(frame);
    Rect r;
    mEditSite->ToDevice(frame, r);
    FrameRect(&r);
}

void CClipImageDlg::WriteBack(CDOPicture& inPicture, const Rect& inNewClip)
{
    Rect oldClip;
    // Must be read before SetClipRect replaces it, as the scale shown so far is the pane's size
    // over the old crop's.
    StartCrop(inPicture, oldClip);
    // The card's undo gets the crop as one step.
    auto* action = new CChangeAction(inPicture);
    inPicture.SetClipRect(inNewClip);
    Rect f;
    inPicture.CalcPortFrameRect(f);
    const SInt64 ow = std::max(1, oldClip.right - oldClip.left), oh = std::max(1, oldClip.bottom - oldClip.top);
    const SInt64 nw = inNewClip.right - inNewClip.left, nh = inNewClip.bottom - inNewClip.top;
    // Keeps that scale: a pane 200 wide showing a crop of 400 becomes 200 * 100 / 400 = 50 wide
    // for a new crop of 100.
    SInt64 w = (SInt64(f.right) - f.left) * nw / ow, h = (SInt64(f.bottom) - f.top) * nh / oh;
    if (LView* super = inPicture.GetSuperView()) {
        SDimension16 room;
        super->GetFrameSize(room);
        // A pane that would outgrow its super view in either direction is fitted into the room
        // there.
        if (w > room.width || h > room.height) {
            SLogRect fitted;
            SLogRect::FitSize(SLogRect(0, 0, static_cast<SInt32>(std::min<SInt64>(w, 0x7FFFFFFF)),
                                       static_cast<SInt32>(std::min<SInt64>(h, 0x7FFFFFFF))),
                              room.width, room.height, fitted);
            w = fitted.Width();
            h = fitted.Height();
        }
    }
    // Integer division can give 0 for a thin crop; the pane keeps at least one pixel and stays
    // within 16 bits.
    w = std::clamp<SInt64>(w, 1, 0x7FFF);
    h = std::clamp<SInt64>(h, 1, 0x7FFF);
    // The pane keeps its centre: from 100 to 300 the centre is 200, so a new width of 50 starts at
    // 175.
    const SInt32 cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2;
    const SInt32 left = static_cast<SInt32>(cx - w / 2), top = static_cast<SInt32>(cy - h / 2);
    inPicture.ResizeFrameTo(static_cast<SInt16>(w), static_cast<SInt16>(h), true);
    // The distance is counted from the old corner, which resizing leaves in place.
    inPicture.MoveBy(left - f.left, top - f.top, true);
    // To the undo of the card the picture lies on, whoever is the target now.
    LCommander* chain = nullptr;
    for (LView* v = inPicture.GetSuperView(); v && chain == nullptr; v = v->GetSuperView())
        chain = dynamic_cast<LCommander*>(v);
    // With no commander among the super views the current target takes the action; if there is
    // none either, the action is deleted, as nobody else would own it.
    if (chain == nullptr) chain = LCommander::GetTarget();
    if (chain) chain->PostAction(action);
    else delete action;
}

Boolean DlgClipImage(CDOPicture& inPicture, LCommander* inCommander)
{
    Rect newClip;
    {
        // Held so that a failure inside the dialog still takes it down.
        auto dialog = std::make_unique<CClipImageDlg>(inPicture, inCommander);
        if (dialog->DoDialog() != msg_OK) return false;
        SLogRect c;
        dialog->GetClipRect(c);
        Rect whole;
        inPicture.GetDefaultClipRect(whole);
        // What is kept is the part of the crop that lies on the picture.
        const SLogRect kept(std::max<SInt32>(c.left, whole.left), std::max<SInt32>(c.top, whole.top),
                            std::min<SInt32>(c.right, whole.right), std::min<SInt32>(c.bottom, whole.bottom));
        // A crop wholly off the picture changes nothing and counts as not confirmed. One from -50
        // to 300 on a picture 800 wide keeps 0 to 300.
        if (kept.IsEmpty()) return false;
        newClip = Rect{static_cast<SInt16>(kept.top), static_cast<SInt16>(kept.left), static_cast<SInt16>(kept.bottom),
                       static_cast<SInt16>(kept.right)};
    }
    // The block above has destroyed the dialog, so its undoer and sites are gone before the card
    // changes.
    CClipImageDlg::WriteBack(inPicture, newClip);
    return true;
}
