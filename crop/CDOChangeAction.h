#pragma once
// A change of one object, kept as copies of it before and after. An action that saw no change
// records nothing when posted.

#include <memory>

#include "crop/CDOActionBase.h"
#include "platform/framework/LListener.h"

class CDOChangeAction : public CDOActionBase, public LListener {
public:
    CDOChangeAction(CDrawObject& inObject, ConstStr255Param inName);
    ~CDOChangeAction() override;

    void Post() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    Boolean IsChanged() const { return mChanged; }

protected:
    void RedoSelf() override;
    void UndoSelf() override;

private:
    std::unique_ptr<CDrawObject> mBefore;
    CDrawObject& mObject;
    std::unique_ptr<CDrawObject> mAfter;
    Boolean mChanged = false;
};
