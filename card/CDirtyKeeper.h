#pragma once
// Changes made to a site's objects inside this scope do not leave the site marked modified.

#include "platform/core/MacTypes.h"

class CSiteView;
class LView;

class CDirtyKeeper {
public:
    explicit CDirtyKeeper(LView& inView);
    ~CDirtyKeeper();
    CDirtyKeeper(const CDirtyKeeper&) = delete;
    CDirtyKeeper& operator=(const CDirtyKeeper&) = delete;

private:
    CSiteView* mSite;
    Boolean mModified = false;
};
