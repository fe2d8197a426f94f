#pragma once
// The undoable changes of a site's objects. Each remembers its objects and their site and puts
// the handles back in line with the selection after undo and redo.

#include <vector>

#include "card/CDeciMilli.h"
#include "card/CObjectList.h"
#include "platform/framework/LAction.h"

class CSiteView;

class CSiteAction : public LAction {
public:
    CSiteAction(const CTPtrArray<CDisplayObject>& inObjects, Boolean inDone);
    CSiteAction(CDisplayObject& inObject, Boolean inDone);

    void syncPivots();
    CSiteView* getSite() const { return mSite; }
    const CObjectList& getObjects() const { return mObjects; }

protected:
    CObjectList mObjects;
    CSiteView* mSite;
};
