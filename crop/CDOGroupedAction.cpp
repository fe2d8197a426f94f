/*
 * Replays its members forwards for redo and backwards for undo, so that each one meets the state
 * it left behind.
 */
#include "crop/CDOGroupedAction.h"

CDOGroupedAction::CDOGroupedAction(ConstStr255Param inName) : CDOActionBase(inName, nullptr) {}

void CDOGroupedAction::Add(CDOActionBase& inAction)
{
    // An unnamed group takes the name of its first named member.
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
