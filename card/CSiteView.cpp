/*
 * Runs a site of display objects: adding and ordering them, selecting, dragging and scaling. A
 * click goes to the front-most pane under the mouse or to the site itself, and if it leaves a
 * ghost behind, Click enters a polling loop that feeds the ghost until the button goes up or a key
 * cancels it. Handles are removed before the drag and rebuilt from the selection after it. Later
 * sub-panes lie in front of earlier ones, which the searches and lists depend on. Objects keep
 * their place in tenths of a millimetre, and pixel frames are worked out from it when the scale
 * changes.
 */
#include "card/CSiteView.h"

#include "card/CDispObjRegistrar.h"
#include "card/CDisplayObject.h"
#include "card/CGhost.h"
#include "card/CObjectList.h"
#include "card/CPivots.h"
#include "card/CSelectGhost.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LException.h"
#include "platform/framework/LGrafPortView.h"
#include "platform/framework/LWindow.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Events.h"

namespace {

constexpr UInt8 kKeyCommand = 55, kKeyShift = 56, kKeyCapsLock = 57, kKeyOption = 58, kKeyControl = 59;
constexpr UInt8 kKeyEscape = 53, kKeyClear = 71;

// Repaints the window (or port view) the view is in at once.
void UpdateRoot(LView& inView)
{
    LView* top = &inView;
    while (top->GetSuperView()) top = top->GetSuperView();
    if (auto* window = dynamic_cast<LWindow*>(top))
        window->UpdatePort();
    else if (auto* port = dynamic_cast<LGrafPortView*>(top))
        port->UpdatePort();
}

}  // namespace

CSiteView::CSiteView(LStream* inStream) : LView(inStream) {}

// The ghost, the handles and the printing and rescaling flags are not copied; they start at their
// defaults.
CSiteView::CSiteView(const CSiteView& inOriginal) : LAttachable(inOriginal), LView(inOriginal), mModified(true) {}

CSiteView::~CSiteView()
{
    // The handles were made with a reference to this view, so they go while it is still a whole
    // CSiteView.
    mPivots = nullptr;
    mGhost = nullptr;
}

// ---- objects

void CSiteView::addObject(CDisplayObject& inObject, Boolean inRefresh)
{
    CDMRect dm;
    // An object coming back (an undo, a clone) takes its place in tenths on this site's scale.
    const bool hadPlace = inObject.GetSuperView() == nullptr && inObject.getDeciMilliFrame(dm);
    // An object added again comes to the front, as a new one does.
    if (inObject.GetSuperView() == this) RemoveSubPane(&inObject);
    inObject.PutInside(this, true);
    if (hadPlace) placeByDeciMilli(inObject, false);
    inObject.FinishCreate();
    if (inRefresh) inObject.Refresh();
    mModified = true;
}

CDisplayObject& CSiteView::addObjectByName(const char* inClassName, Boolean inRefresh)
{
    CDisplayObject& obj = CDispObjRegistrar::createObject(inClassName);
    try {
        addObject(obj, inRefresh);
    } catch (...) {
        // Until addObject returns, the new object has no certain owner, so a failure deletes it
        // here.
        delete &obj;
        throw;
    }
    return obj;
}

void CSiteView::deleteAllObject()
{
    // The handles go before the objects they were made for. The loop then deletes every sub-pane,
    // not only display objects, and ends because a deleted pane takes itself out of mSubPanes.
    clearAllSelected(false);
    while (!mSubPanes.empty()) delete mSubPanes.back();
}

SInt32 CSiteView::makeObjectList(CTPtrArray<CDisplayObject>& ioList, Boolean inSelectedOnly) const
{
    for (auto it = mSubPanes.rbegin(); it != mSubPanes.rend(); ++it) {
        auto* obj = dynamic_cast<CDisplayObject*>(*it);
        if (obj && (!inSelectedOnly || obj->isSelected())) ioList.Add(obj);
    }
    // Objects are appended, so the count includes whatever the list held before the call.
    return static_cast<SInt32>(ioList.GetCount());
}

// ---- selection

void CSiteView::clearAllSelected(Boolean inRefresh)
{
    for (LPane* p : mSubPanes)
        if (auto* obj = dynamic_cast<CDisplayObject*>(p)) obj->setSelected(false);
    clearPivots(inRefresh);
}

void CSiteView::selectArea(const Rect& inArea)
{
    for (LPane* p : mSubPanes) {
        auto* obj = dynamic_cast<CDisplayObject*>(p);
        // Hidden objects (a hidden sender block, deleted ones kept for undo) are never taken.
        if (obj == nullptr || !obj->IsEnabled() || obj->GetVisibleState() == triState_Off) continue;
        Rect f;
        obj->CalcLocalFrameRect(f);
        // Touching edges count as enclosed: with a right edge of 100, an object ending at 100 is
        // selected and one ending at 101 is not. Objects outside are deselected. The handles are
        // not rebuilt here; onMouseUp does that after the ghost's fix.
        obj->setSelected(f.left >= inArea.left && f.top >= inArea.top && f.right <= inArea.right && f.bottom <= inArea.bottom);
    }
}

Boolean CSiteView::isMultiSelected() const
{
    int n = 0;
    for (LPane* p : mSubPanes)
        if (auto* obj = dynamic_cast<CDisplayObject*>(p); obj && obj->isSelected() && ++n > 1) return true;
    return false;
}

// With nothing selected the existing handles stay, so a caller that may have emptied the selection
// calls clearPivots first.
void CSiteView::makePivots()
{
    // The commands that act on the selection follow it.
    LCommander::SetUpdateCommandStatus(true);
    CObjectList list;
    if (makeObjectList(list, true) == 0) return;
    // The old set is let go before the new one is built, so the two are never in the view
    // together.
    mPivots = nullptr;
    mPivots = new CPivots(list, *this);
}

void CSiteView::clearPivots(Boolean inRefresh)
{
    LCommander::SetUpdateCommandStatus(true);
    if (!mPivots.assigned()) return;
    mPivots = nullptr;
    if (inRefresh) {
        // The repaint happens at once, so a ghost that draws by inverting starts on finished
        // pixels. It may leave the drawing focus elsewhere, hence the FocusDraw after it.
        UpdateRoot(*this);
        FocusDraw();
    }
}

// ---- the mouse

void CSiteView::addGhost(CGhost* inGhost) { mGhost = inGhost; }

void CSiteView::Click(SMouseDownEvent& inMouseDown)
{
    if (!IsEnabled()) return;
    // The front-most visible and enabled sub-pane under the mouse takes the click.
    LPane* hit = nullptr;
    for (auto it = mSubPanes.rbegin(); it != mSubPanes.rend() && hit == nullptr; ++it)
        if ((*it)->IsEnabled() && (*it)->IsHitBy(inMouseDown.wherePort.h, inMouseDown.wherePort.v)) hit = *it;
    if (hit)
        hit->Click(inMouseDown);
    else
        LPane::Click(inMouseDown);
    if (mGhost.assigned()) {
        SMouseDownEvent local = inMouseDown;
        // The pane that was hit may have put its own coordinates in whereLocal, so the point is
        // worked out again from the port position for this view.
        local.whereLocal = inMouseDown.wherePort;
        PortToLocalPoint(local.whereLocal);
        handleMousePress(local);
    }
}

void CSiteView::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    // Only the first click of a series starts a rubber band; the second press of a double click
    // does not.
    if (GetClickCount() == 1) addGhost(new CSelectGhost(*this, inMouseDown.whereLocal));
}

SInt32 CSiteView::getKeyState()
{
    KeyMap keys;
    GetKeys(keys);
    SInt32 state = 0;
    if (Button()) state |= key_Button;
    if (IsKeyInMap(keys, kKeyCommand)) state |= key_Command;
    if (IsKeyInMap(keys, kKeyShift)) state |= key_Shift;
    if (IsKeyInMap(keys, kKeyCapsLock)) state |= key_CapsLock;
    if (IsKeyInMap(keys, kKeyOption)) state |= key_Option;
    if (IsKeyInMap(keys, kKeyControl)) state |= key_Control;
    if (IsKeyInMap(keys, kKeyEscape)) state |= key_Escape;
    if (IsKeyInMap(keys, kKeyClear)) state |= key_Clear;
    return state;
}

// Needs a ghost in place, which Click checks before calling. The handles are cleared and the limit
// read before the ghost starts.
void CSiteView::handleMousePress(const SMouseDownEvent& inMouseDown)
{
    clearPivots(true);
    Rect limit;
    getLimitRect(limit);
    FocusDraw();
    mGhost->start(limit);
    Point point = inMouseDown.whereLocal;
    SInt16 keys = static_cast<SInt16>(getKeyState());
    bool cancelled = false;
    try {
        while (StillDown()) {
            // GetMouse answers in the coordinates of the current port, so the view is focused
            // again on every pass.
            FocusDraw();
            Point now;
            GetMouse(&now);
            const SInt32 state = getKeyState();
            // Escape and Clear are tested on the full 32 bits, because the cast to SInt16 below
            // drops 0x10000 and 0x20000. The modifier bits, up to 0x1000, survive it.
            if (state & (key_Escape | key_Clear)) {
                cancelDragMode();
                cancelled = true;
                break;
            }
            const SInt16 nowKeys = static_cast<SInt16>(state);
            // A modifier pressed with the mouse at rest still counts as a change, so the ghost can
            // respond to it. With no change the ghost is not redrawn.
            if (nowKeys == keys && now.h == point.h && now.v == point.v) continue;
            keys = nowKeys;
            point = now;
            onMouseMove(keys, point);
        }
    } catch (...) {
        cancelDragMode();
        // The handles were taken away at the start of the drag, so they are put back before the
        // error goes on.
        makePivots();
        throw;
    }
    FocusDraw();
    if (!cancelled) {
        // Where the button went up, should it have moved since the last poll.
        Point now;
        GetMouse(&now);
        if (now.h != point.h || now.v != point.v) {
            point = now;
            onMouseMove(keys, point);
        }
    }
    // After a cancel the ghost is already gone, and this call only brings back the handles.
    onMouseUp(keys, point);
}

void CSiteView::onMouseMove(SInt16 inKeys, Point inWhere)
{
    if (mGhost.assigned()) mGhost->move(inKeys, inWhere);
}

void CSiteView::onMouseUp(SInt16 inKeys, Point inWhere)
{
    if (mGhost.assigned()) {
        // The ghost goes even when applying its change fails.
        TPointer<CGhost> ghost(mGhost.release());
        ghost->fix(inKeys, inWhere);
    }
    // The handles come after fix, which may have changed the selection or the frames they are
    // built from.
    makePivots();
}

void CSiteView::cancelDragMode()
{
    // With no ghost this does nothing, so a second cancel is harmless.
    if (!mGhost.assigned()) return;
    TPointer<CGhost> ghost(mGhost.release());
    ghost->cancel();
}

// ---- units and size

void CSiteView::getLimitRect(Rect& outRect) { CalcLocalFrameRect(outRect); }

void CSiteView::getRealSize(CDMPoint& outSize) const
{
    // At 72 pixels to the inch and 254 tenths of a millimetre to the inch, a width of 720 pixels
    // gives 720 * 254 / 72 = 2540 tenths.
    outSize.set(CRatio(mFrameSize.width * 254, 72).ToInteger(), CRatio(mFrameSize.height * 254, 72).ToInteger());
}

void CSiteView::DMtoLocalRatio(CRatio& outX, CRatio& outY) const
{
    // getRealSize is virtual, so a site that overrides it with a fixed size gets a ratio that
    // follows its zoom. With the version above, 720 pixels over 2540 tenths is 72/254.
    CDMPoint real;
    getRealSize(real);
    outX = CRatio(mFrameSize.width, real.h.value);
    outY = CRatio(mFrameSize.height, real.v.value);
}

void CSiteView::placeByDeciMilli(CDisplayObject& inObject, Boolean inRefresh)
{
    CDMRect dm;
    if (!inObject.getDeciMilliFrame(dm)) return;
    // The flag tells the object that the site is moving it, so its stored tenths are not replaced
    // by values from rounded pixels. The saver restores the flag on every way out, including a
    // throw.
    StValueChanger<Boolean> rescaling(mRescaling, true);
    inObject.setFrameByDeciMilli(dm, inRefresh);
}

void CSiteView::adjustSizeTo(Point inNewSize, Boolean inRefresh)
{
    // Every object's place in tenths is taken on the old scale before anything moves.
    for (LPane* p : mSubPanes)
        if (auto* obj = dynamic_cast<CDisplayObject*>(p)) {
            CDMRect dm;
            obj->getDeciMilliFrame(dm);
        }
    // Both ratios need the old frame size, so they are taken before ResizeFrameTo changes it.
    const CRatio x(inNewSize.h, mFrameSize.width), y(inNewSize.v, mFrameSize.height);
    StValueChanger<Boolean> rescaling(mRescaling, true);
    ResizeFrameTo(inNewSize.h, inNewSize.v, inRefresh);
    ResizeImageTo(inNewSize.h, inNewSize.v, inRefresh);
    // The loop runs over a copy, so a change to the sub-pane list while panes are being placed
    // cannot upset it.
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* p : subs) {
        if (auto* obj = dynamic_cast<CDisplayObject*>(p)) {
            CDMRect dm;
            if (obj->getDeciMilliFrame(dm)) {
                obj->setFrameByDeciMilli(dm, inRefresh);
                continue;
            }
        }
        // Panes without a place in tenths are scaled from their pixels. When the site goes from
        // 400 to 600 wide, a left edge of 50 becomes 75 and a width of 100 becomes 150.
        Rect f;
        p->CalcLocalFrameRect(f);
        auto scale = [](SInt32 v, const CRatio& k) {
            return CRatio(static_cast<SInt32>(v * k.numerator()), static_cast<SInt32>(k.denominator())).ToInteger();
        };
        p->PlaceInSuperImageAt(scale(f.left, x), scale(f.top, y), false);
        p->ResizeFrameTo(static_cast<SInt16>(scale(f.right - f.left, x)), static_cast<SInt16>(scale(f.bottom - f.top, y)), inRefresh);
    }
}

// ---- printing

CSiteView* CSiteView::makeClone() const { return new CSiteView(*this); }

CSiteView* CSiteView::getPrintView()
{
    std::unique_ptr<CSiteView> clone(makeClone());
    for (LPane* p : mSubPanes)
        if (auto* obj = dynamic_cast<CDisplayObject*>(p)) {
            // The copy is held here until the clone has taken it in, so a throw in addObject does
            // not leak it. Going through mSubPanes from the back keeps the drawing order, as each
            // added object goes in front.
            std::unique_ptr<CDisplayObject> copy(obj->makeClone());
            clone->addObject(*copy, false);
            copy.release();
        }
    return clone.release();
}

std::unique_ptr<StValueChanger<Boolean>> CSiteView::ChangePrinting(bool inOn)
{
    // The saver refers to mPrinting itself, so it must not outlive the view. Nested savers each
    // put back the value they found.
    return std::make_unique<StValueChanger<Boolean>>(mPrinting, inOn);
}
