#pragma once
// Several actions undone and redone as one step; it owns them.

#include <memory>
#include <vector>

#include "crop/CDOActionBase.h"

class CDOGroupedAction : public CDOActionBase {
public:
    explicit CDOGroupedAction(ConstStr255Param inName);

    void Add(CDOActionBase& inAction);
    void Post() override;
    SInt32 GetCount() const { return static_cast<SInt32>(mActions.size()); }

protected:
    void RedoSelf() override;
    void UndoSelf() override;

private:
    std::vector<std::unique_ptr<CDOActionBase>> mActions;
};
