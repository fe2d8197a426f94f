/*
 * Takes one undoable edit from posting through undo and redo: the site's selection is cleared,
 * LAction does the work through the derived class's RedoSelf or UndoSelf, and MakePivots then runs
 * for what is selected. An action inside a group leaves the selection to the group, whose own Redo
 * or Undo wraps those of its members.
 */
#include "crop/CDOActionBase.h"

#include "crop/CDOActionGroup.h"
#include "crop/CDrawObject.h"
#include "crop/CDrawSiteView.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LCommander.h"
#include "platform/resources/Resources.h"

namespace {
std::string NameOf(ConstStr255Param inName) { return pstr::ToStd(inName); }
}

CDOActionBase::CDOActionBase(ConstStr255Param inName, CDrawObject* inObject)
    : LAction(STRx_RedoEdit, 2, false), mName(NameOf(inName))
{
    // Marked as done, so undo comes first; CDOAddDelAction's destructor also reads this state to
    // decide who owns the object.
    mIsDone = true;
    if (inObject) mSite = inObject->GetSite();
}

void CDOActionBase::Post()
{
    if (CDOActionGroup::mCurrent) {
        // If each member cleared the selection, it would drop what the members before it had
        // selected.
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
    // With the word "Undo", a space as joiner and the name "Move", the English order gives "Undo
    // Move".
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
