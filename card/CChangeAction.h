#pragma once

#include "card/CSiteAction.h"

// A change of properties: a clone keeps the state before; undo and redo swap object and clone
// on the site, each in the other's place in the drawing order.
class CChangeAction : public CSiteAction {
public:
    explicit CChangeAction(CDisplayObject& inObject);
    ~CChangeAction() override;

    CDisplayObject* getClone(SInt32 i) const { return mClones[i]; }

protected:
    void UndoSelf() override;
    void RedoSelf() override;

private:
    void swap(const CObjectList& inOut, const CObjectList& inIn);
    CObjectList mClones;
};
