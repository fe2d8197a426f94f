#pragma once
// Adding one object: undo takes it off the site again.

#include "card/CAddDelAction.h"

class CAddAction : public CAddDelAction {
public:
    explicit CAddAction(CDisplayObject& inObject);

protected:
    void RedoSelf() override { addObjects(); }
    void UndoSelf() override { deleteObjects(); }
};
