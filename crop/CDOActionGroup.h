#pragma once
// While one is open, posted actions of draw objects join its group, which is posted as one
// step when the scope ends.

#include "crop/CDOGroupedAction.h"

class CDOActionGroup {
public:
    explicit CDOActionGroup(ConstStr255Param inName);
    // Posts the group; a failure while posting is dropped (the edit stays, its undo is lost).
    ~CDOActionGroup();
    CDOActionGroup(const CDOActionGroup&) = delete;
    CDOActionGroup& operator=(const CDOActionGroup&) = delete;

    // Posts now, failures passed on; the destructor then does nothing more.
    void Close();
    CDOGroupedAction* GetAction() const { return mAction; }

    static CDOActionGroup* mCurrent;

private:
    CDOActionGroup* mEnclosing;
    CDOGroupedAction* mAction;
};
