/*
 * Records additions, deletions and changes of drawing objects as undoable actions. Post hands a
 * finished action to the open group or, without one, to the target commander. A change action
 * keeps a clone from before and one from after the edit, while an add or delete action moves the
 * object itself in and out of the site. Groups nest through mCurrent, and closing one posts what
 * it collected as a single step.
 */
#include <algorithm>
#include <cstring>

#include "crop/CDOActionGroup.h"
#include "crop/CDOAddAction.h"
#include "crop/CDOChangeAction.h"
#include "crop/CDrawObject.h"
#include "crop/CDrawSiteView.h"
#include "crop/XCDOAddDelAction.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LCommander.h"
#include "platform/resources/Resources.h"

namespace {
std::string NameOf(ConstStr255Param inName) { return pstr::ToStd(inName); }
}

XCDOAddDelAction::XCDOAddDelAction()
    : Exception(reinterpret_cast<const unsigned char*>("\x1bmObject is already deleted."))
{
}

// ---- base

CDOActionBase::CDOActionBase(ConstStr255Param inName, CDrawObject* inObject)
    : LAction(STRx_RedoEdit, 2, false), mName(NameOf(inName))
{
    // An action is posted after its edit is made, so it starts as done and undo is the first step.
    mIsDone = true;
    if (inObject) mSite = inObject->GetSite();
}

// The action may delete itself here, so callers must not touch it afterwards.
void CDOActionBase::Post()
{
    if (CDOActionGroup::mCurrent) {
        // The group clears the selection once for its members; a member doing so itself would drop
        // what earlier ones selected.
        mManagesSelection = false;
        CDOActionGroup::mCurrent->GetAction()->Add(*this);
        return;
    }
    if (LCommander* target = LCommander::GetTarget()) target->PostAction(this);
    else delete this;
}

void CDOActionBase::Redo()
{
    if (mManagesSelection && CanRedo() && mSite) {
        // Clear first, because the action's own step selects the objects it touches.
        mSite->SelectAll(false);
        LAction::Redo();
        mSite->MakePivots(true);
    } else {
        LAction::Redo();
    }
}

void CDOActionBase::Undo()
{
    if (mManagesSelection && CanUndo() && mSite) {
        mSite->SelectAll(false);
        LAction::Undo();
        mSite->MakePivots(true);
    } else {
        LAction::Undo();
    }
}

void CDOActionBase::MakeDescription(SInt16 inWordIndex, const char* inEnglishWord, const std::string& inName,
                                    Str255 outText)
{
    Str255 word, joiner;
    GetIndString(word, STRx_DOActionNames, inWordIndex);
    GetIndString(joiner, STRx_DOActionNames, 3);
    std::string text;
    // Byte comparison: the English list puts the word first, any other the name.
    if (inName.empty()) text = pstr::ToStd(word);
    else if (pstr::View(word) == inEnglishWord) text = pstr::ToStd(word) + pstr::ToStd(joiner) + inName;
    else text = inName + pstr::ToStd(joiner) + pstr::ToStd(word);
    pstr::Assign(outText, text);
}

void CDOActionBase::GetDescription(Str255 outRedoString, Str255 outUndoString) const
{
    MakeDescription(2, "Redo", mName, outRedoString);
    MakeDescription(1, "Undo", mName, outUndoString);
}

// ---- change

CDOChangeAction::CDOChangeAction(CDrawObject& inObject, ConstStr255Param inName)
    : CDOActionBase(inName, &inObject), mBefore(inObject.MakeClone()), mObject(inObject)
{
    mBefore->Dormant();
    inObject.AddListener(this);
}

CDOChangeAction::~CDOChangeAction() = default;

void CDOChangeAction::ListenToMessage(MessageT inMessage, void* ioParam)
{
    if (inMessage == msg_DOModified && ioParam == &mObject) {
        mChanged = true;
        mObject.RemoveListener(this);
    } else if (inMessage == msg_BroadcasterDied) {
        StopListening();
    }
}

// Drops the action if the object never reported a change, so an edit without effect leaves no undo
// step. The after state is cloned here because the edit is complete by now.
void CDOChangeAction::Post()
{
    if (!mChanged) {
        delete this;
        return;
    }
    if (IsListening()) mObject.RemoveListener(this);
    mAfter.reset(mObject.MakeClone());
    mAfter->Dormant();
    CDOActionBase::Post();
}

void CDOChangeAction::UndoSelf()
{
    mObject.Assign(*mBefore, true);
    mObject.SetSelect(true);
}

void CDOChangeAction::RedoSelf()
{
    if (!mAfter) return;
    mObject.Assign(*mAfter, true);
    mObject.SetSelect(true);
}

// ---- addition

CDOAddDelAction::CDOAddDelAction(CDrawObject& inObject, ConstStr255Param inName)
    : CDOActionBase(inName, &inObject), mObject(&inObject)
{
    inObject.AddListener(this);
    if (LView* super = inObject.GetSuperView()) {
        const auto& subs = super->GetSubPanes();
        // Positions count from 1: an object found at offset 2 gets 3.
        mIndex = static_cast<SInt32>(std::find(subs.begin(), subs.end(), &inObject) - subs.begin()) + 1;
    }
}

CDOAddDelAction::~CDOAddDelAction()
{
    if (mObject == nullptr) return;
    mObject->RemoveListener(this);
    // Done, an addition leaves the object on the site; undone, it is the action's.
    const Boolean actionOwns = mDelete ? IsDone() : !IsDone();
    if (actionOwns && mOwnsObject && mObject->GetSuperView() == nullptr) delete mObject;
}

void CDOAddDelAction::ListenToMessage(MessageT inMessage, void* ioParam)
{
    // With the pointer cleared, the destructor leaves the dead object alone and Toggle throws.
    if (inMessage == msg_BroadcasterDied && ioParam == static_cast<LBroadcaster*>(mObject)) {
        mObject = nullptr;
        mOwnsObject = false;
    }
}

// Undo and redo share this one move: an object in a view is taken out, one outside goes back in.
// The superview decides the direction.
void CDOAddDelAction::Toggle()
{
    if (mObject == nullptr) throw XCDOAddDelAction();
    if (mObject->GetSuperView()) {
        // Refresh while the object is still in the view, so that the area it covered gets redrawn.
        mObject->Refresh();
        mObject->PutInside(nullptr);
        mObject->Dormant();
    } else if (mSite) {
        mSite->AddObject(*mObject);
        const auto& subs = mSite->GetSubPanes();
        const SInt32 now = static_cast<SInt32>(std::find(subs.begin(), subs.end(), mObject) - subs.begin()) + 1;
        // The site may hold fewer panes than when the index was taken: index 5 among 3 panes
        // becomes 3.
        const SInt32 to = std::clamp<SInt32>(mIndex, 1, static_cast<SInt32>(subs.size()));
        if (now != to) mSite->MoveSubPane(now, to);
        mObject->SetSelect(true);
    }
}

void CDOAddDelAction::RedoSelf() { Toggle(); }
void CDOAddDelAction::UndoSelf() { Toggle(); }

// ---- groups

CDOGroupedAction::CDOGroupedAction(ConstStr255Param inName) : CDOActionBase(inName, nullptr) {}

void CDOGroupedAction::Add(CDOActionBase& inAction)
{
    if (mName.empty()) mName = inAction.GetName();
    mActions.emplace_back(&inAction);
    if (mSite == nullptr) mSite = inAction.GetSite();
}

void CDOGroupedAction::RedoSelf()
{
    for (auto& a : mActions) a->Redo();
}

void CDOGroupedAction::UndoSelf()
{
    // Reverse order, because a later action may build on the state an earlier one left.
    for (auto it = mActions.rbegin(); it != mActions.rend(); ++it) (*it)->Undo();
}

void CDOGroupedAction::Post()
{
    if (mActions.empty()) {
        delete this;
        return;
    }
    CDOActionBase::Post();
}

CDOActionGroup* CDOActionGroup::mCurrent = nullptr;

namespace {
const unsigned char kNoName[] = {0};
}

CDOActionGroup::CDOActionGroup(ConstStr255Param inName)
    : mEnclosing(mCurrent), mAction(new CDOGroupedAction(inName ? inName : kNoName))
{
    mCurrent = this;
}

void CDOActionGroup::Close()
{
    // Restored before Post, which looks at mCurrent: an inner group must be added to the enclosing
    // one, not to itself.
    if (mCurrent == this) mCurrent = mEnclosing;
    CDOGroupedAction* action = mAction;
    // Cleared so that the destructor's Close posts nothing after an explicit one.
    mAction = nullptr;
    if (action) action->Post();
}

CDOActionGroup::~CDOActionGroup()
{
    // No exception may leave the destructor; a caller that wants to see one calls Close itself.
    try {
        Close();
    } catch (...) {
    }
}
