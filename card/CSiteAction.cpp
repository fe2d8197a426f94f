/*
 * Carries out undo and redo for moving, adding, deleting, changing and reordering objects on a
 * site. The actions hold pointers to the objects, so an object taken off the site stays alive in
 * its action for a later return. Move and order actions record the state when constructed, before
 * the change, and need their save method called after it to have something to redo. A change
 * action swaps the object with a clone, and add and delete actions pass ownership between the site
 * and themselves. The paths that alter a site finish by rebuilding its handles.
 */
#include "card/CAddAction.h"
#include "card/CAddDelAction.h"
#include "card/CChangeAction.h"
#include "card/CDeleteAction.h"
#include "card/CMoveAction.h"
#include "card/COrderAction.h"
#include "card/CSiteAction.h"

#include <algorithm>

#include "card/CDisplayObject.h"
#include "card/CPostcardSite.h"
#include "card/CSiteView.h"

namespace {

constexpr ResIDT kActionStrings = 150;
constexpr SInt16 kActionIndex = 2;

// 1-based place of a pane in its view's sub-panes (0 when it is in none).
SInt16 OrderOf(const LView& inView, const LPane* inPane)
{
    const auto& subs = inView.GetSubPanes();
    const auto it = std::find(subs.begin(), subs.end(), inPane);
    return it == subs.end() ? 0 : static_cast<SInt16>(it - subs.begin() + 1);
}

// Hidden only for the way out: Show runs once the object is in no view, so it is visible when it
// is put back.
void TakeOut(CDisplayObject& inObject)
{
    inObject.Hide();
    inObject.PutInside(nullptr, false);
    inObject.Show();
}

}  // namespace

CSiteAction::CSiteAction(const CTPtrArray<CDisplayObject>& inObjects, Boolean inDone)
    : LAction(kActionStrings, kActionIndex, inDone), mSite(nullptr)
{
    mObjects.append(inObjects);
    // The first object speaks for the whole list. With an empty list the site stays null, which
    // the later methods test for.
    if (mObjects.count() > 0) mSite = mObjects[0]->getSite();
}

CSiteAction::CSiteAction(CDisplayObject& inObject, Boolean inDone)
    : LAction(kActionStrings, kActionIndex, inDone), mSite(inObject.getSite())
{
    mObjects.Add(&inObject);
}

// Clearing comes first because makePivots returns early when nothing is selected and would leave
// the old handles standing.
void CSiteAction::syncPivots()
{
    if (mSite == nullptr) return;
    mSite->clearPivots(true);
    mSite->makePivots();
}

// ---- moving and resizing

CMoveAction::CMoveAction(const CTPtrArray<CDisplayObject>& inObjects) : CSiteAction(inObjects, true) { record(mOldFrames); }

CMoveAction::CMoveAction(CDisplayObject& inObject) : CSiteAction(inObject, true) { record(mOldFrames); }

// Entry i belongs to object i, and apply relies on that match. Both the pixel frame and the frame
// in tenths are kept, with a flag for whether the second could be had.
void CMoveAction::record(std::vector<SFrame>& outFrames) const
{
    outFrames.clear();
    for (SInt32 i = 0; i < mObjects.count(); ++i) {
        SFrame f{};
        mObjects[i]->CalcLocalFrameRect(f.pixels);
        f.haveDeciMilli = mObjects[i]->getDeciMilliFrame(f.deciMilli);
        outFrames.push_back(f);
    }
}

void CMoveAction::saveProperty() { record(mNewFrames); }

void CMoveAction::getFrameRect(std::vector<Rect>& outFrames) const
{
    for (SInt32 i = 0; i < mObjects.count(); ++i) {
        Rect r;
        mObjects[i]->CalcLocalFrameRect(r);
        outFrames.push_back(r);
    }
}

void CMoveAction::apply(const std::vector<SFrame>& inFrames)
{
    // The second limit covers a redo before saveProperty has run: the list is empty and nothing
    // moves.
    for (SInt32 i = 0; i < mObjects.count() && i < static_cast<SInt32>(inFrames.size()); ++i) {
        CDisplayObject& obj = *mObjects[i];
        const SFrame& f = inFrames[static_cast<size_t>(i)];
        // Where the site has been zoomed since, the place in tenths is the one that holds.
        if (f.haveDeciMilli && obj.getSite()) {
            // Marks the area the object is about to leave, while its frame still describes it.
            obj.Refresh();
            obj.setFrameByDeciMilli(f.deciMilli, true);
        } else {
            obj.PlaceInSuperImageAt(f.pixels.left, f.pixels.top, true);
            obj.ResizeFrameTo(static_cast<SInt16>(f.pixels.right - f.pixels.left), static_cast<SInt16>(f.pixels.bottom - f.pixels.top), true);
        }
    }
    syncPivots();
}

void CMoveAction::UndoSelf() { apply(mOldFrames); }
void CMoveAction::RedoSelf() { apply(mNewFrames); }

// ---- adding and deleting

CAddDelAction::~CAddDelAction()
{
    // mInSite says who owns the objects. While it is true they are left alone; otherwise they are
    // in no view and must be deleted here.
    if (mInSite) return;
    for (SInt32 i = 0; i < mObjects.count(); ++i) delete mObjects[i];
}

void CAddDelAction::addObjects()
{
    mInSite = true;
    if (mSite == nullptr) return;
    for (SInt32 i = 0; i < mObjects.count(); ++i) mSite->addObject(*mObjects[i], true);
    // Objects that come back take their old places in the drawing order, lowest first.
    if (mPlaces.size() == static_cast<size_t>(mObjects.count())) {
        // Indexes are sorted instead of the places themselves, so that mObjects and mPlaces go on
        // matching.
        std::vector<SInt32> order(mPlaces.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<SInt32>(i);
        std::sort(order.begin(), order.end(), [this](SInt32 a, SInt32 b) { return mPlaces[static_cast<size_t>(a)] < mPlaces[static_cast<size_t>(b)]; });
        for (SInt32 i : order) {
            const SInt16 now = OrderOf(*mSite, mObjects[i]);
            // With panes A B C D, deleting B and D records 2 and 4. If they come back as A C D B,
            // B moves from 4 to 2, which gives A B C D, and D is then already at 4. The minimum
            // keeps a place within range when the site now holds fewer panes.
            const SInt32 place = std::min<SInt32>(mPlaces[static_cast<size_t>(i)], mSite->CountSubPanes());
            if (now > 0 && place > 0 && now != place) mSite->MoveSubPane(now, place);
        }
        if (auto* postcard = dynamic_cast<CPostcardSite*>(mSite)) postcard->sortOrder();
        mSite->Refresh();
    }
    syncPivots();
}

void CAddDelAction::deleteObjects()
{
    mInSite = false;
    mPlaces.clear();
    if (mSite) {
        // The handles are not objects; they must not count in the places.
        mSite->clearPivots(false);
        // Every place is read before any object leaves. Taking out places 2 and 4 one at a time
        // would record 2 and 3, since the first removal moves the rest down.
        for (SInt32 i = 0; i < mObjects.count(); ++i) mPlaces.push_back(OrderOf(*mSite, mObjects[i]));
    }
    for (SInt32 i = 0; i < mObjects.count(); ++i) TakeOut(*mObjects[i]);
    syncPivots();
}

CAddAction::CAddAction(CDisplayObject& inObject) : CAddDelAction(inObject, false) {}

CDeleteAction::CDeleteAction(const CTPtrArray<CDisplayObject>& inObjects) : CAddDelAction(inObjects, false)
{
    // The objects are still on the site until the action runs, so destroying it before then must
    // not delete them.
    mInSite = true;
}

// ---- changing properties

CChangeAction::CChangeAction(CDisplayObject& inObject) : CSiteAction(inObject, true)
{
    // The clones are taken before the property changes, so they hold the old state and the
    // originals go on to hold the new one.
    for (SInt32 i = 0; i < mObjects.count(); ++i) mClones.Add(mObjects[i]->makeClone());
}

CChangeAction::~CChangeAction()
{
    // The set that is not on the site belongs to the action.
    const CObjectList& off = IsDone() ? mClones : mObjects;
    for (SInt32 i = 0; i < off.count(); ++i) delete off[i];
}

void CChangeAction::swap(const CObjectList& inOut, const CObjectList& inIn)
{
    for (SInt32 i = 0; i < inOut.count() && i < inIn.count(); ++i) {
        CDisplayObject& out = *inOut[i];
        CDisplayObject& in = *inIn[i];
        CSiteView* site = out.getSite() ? out.getSite() : mSite;
        if (site == nullptr) continue;
        // The one coming in takes the other's place in the drawing order, so it stays in its layer.
        const SInt16 place = OrderOf(*site, &out);
        TakeOut(out);
        in.PutInside(site, true);
        const SInt16 now = OrderOf(*site, &in);
        if (place > 0 && now != place) site->MoveSubPane(now, place);
        // The incoming object was last placed on whatever scale the site had then; its place in
        // tenths puts it right for the present one.
        site->placeByDeciMilli(in, false);
        in.Refresh();
    }
    syncPivots();
}

void CChangeAction::UndoSelf() { swap(mObjects, mClones); }
void CChangeAction::RedoSelf() { swap(mClones, mObjects); }

// ---- the drawing order

COrderAction::COrderAction(const CTPtrArray<CDisplayObject>& inObjects) : CSiteAction(inObjects, true) { GetOrder(mOldOrder); }

void COrderAction::GetOrder(std::vector<SInt16>& outOrder) const
{
    outOrder.clear();
    // An object that is in no site gets 0, which reorder skips.
    for (SInt32 i = 0; i < mObjects.count(); ++i) outOrder.push_back(mSite ? OrderOf(*mSite, mObjects[i]) : 0);
}

void COrderAction::SaveProperty() { GetOrder(mNewOrder); }

void COrderAction::reorder(const std::vector<SInt16>& inFrom, const std::vector<SInt16>& inTo)
{
    if (mSite == nullptr || inTo.empty()) return;
    const SInt32 n = static_cast<SInt32>(std::min(inTo.size(), static_cast<size_t>(mObjects.count())));
    // Taken in the order that keeps each move from disturbing the places still to be reached.
    const bool forward = inFrom[0] < inTo[0];
    for (SInt32 k = 0; k < n; ++k) {
        const SInt32 i = forward ? k : n - 1 - k;
        // The place is looked up afresh because the moves before it may have shifted this object.
        const SInt16 now = OrderOf(*mSite, mObjects[i]);
        if (now > 0 && inTo[static_cast<size_t>(i)] > 0) mSite->MoveSubPane(now, inTo[static_cast<size_t>(i)]);
    }
    mSite->Refresh();
    syncPivots();
}

void COrderAction::UndoSelf() { reorder(mNewOrder, mOldOrder); }
void COrderAction::RedoSelf() { reorder(mOldOrder, mNewOrder); }
