/*
 * Remembers the site's modified flag and restores it at scope end; other views are ignored.
 */
#include "card/CDirtyKeeper.h"

#include "card/CSiteView.h"

CDirtyKeeper::CDirtyKeeper(LView& inView) : mSite(dynamic_cast<CSiteView*>(&inView))
{
    if (mSite) mModified = mSite->isModified();
}

CDirtyKeeper::~CDirtyKeeper()
{
    if (mSite) mSite->setModified(mModified);
}
