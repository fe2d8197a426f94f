/*
 * Declares an action on a site that holds an old and a new drawing order as lists of 16-bit
 * numbers and overrides undo and redo.
 */
#pragma once

#include <vector>

#include "card/CSiteAction.h"

// A change of the drawing order.
class COrderAction : public CSiteAction {
public:
    explicit COrderAction(const CTPtrArray<CDisplayObject>& inObjects);

    void SaveProperty();
    void GetOrder(std::vector<SInt16>& outOrder) const;

protected:
    void UndoSelf() override;
    void RedoSelf() override;

private:
    void reorder(const std::vector<SInt16>& inFrom, const std::vector<SInt16>& inTo);
    std::vector<SInt16> mNewOrder;
    std::vector<SInt16> mOldOrder;
};
