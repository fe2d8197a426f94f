#pragma once
// Deleting objects: posting it takes them off the site; undo puts them back.

#include "card/CAddDelAction.h"

class CDeleteAction : public CAddDelAction {
public:
    explicit CDeleteAction(const CTPtrArray<CDisplayObject>& inObjects);

protected:
    void RedoSelf() override { deleteObjects(); }
    void UndoSelf() override { addObjects(); }
};
