#pragma once
// An object added to a site (or taken off it): undo and redo take it off and put it back at
// its place in the drawing order. While it is off the site, the action owns it.

#include "crop/CDOActionBase.h"
#include "platform/framework/LListener.h"

class CDOAddDelAction : public CDOActionBase, public LListener {
public:
    CDOAddDelAction(CDrawObject& inObject, ConstStr255Param inName);
    ~CDOAddDelAction() override;

    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    CDrawObject* GetObject() const { return mObject; }

protected:
    void RedoSelf() override;
    void UndoSelf() override;

private:
    void Toggle();

    Boolean mOwnsObject = true;
    CDrawObject* mObject;
    SInt32 mIndex = 0;
    Boolean mDelete = false;
};
