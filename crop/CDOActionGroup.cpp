/*
 * Keeps the open groups as a stack linked through mEnclosing, with the innermost in mCurrent.
 */
#include "crop/CDOActionGroup.h"

namespace {
const unsigned char kNoName[] = {0};
}

CDOActionGroup* CDOActionGroup::mCurrent = nullptr;

CDOActionGroup::CDOActionGroup(ConstStr255Param inName)
    : mEnclosing(mCurrent), mAction(new CDOGroupedAction(inName ? inName : kNoName))
{
    mCurrent = this;
}

void CDOActionGroup::Close()
{
    // Restored before posting; otherwise the group would be added to itself.
    if (mCurrent == this) mCurrent = mEnclosing;
    CDOGroupedAction* action = mAction;
    mAction = nullptr;
    if (action) action->Post();
}

CDOActionGroup::~CDOActionGroup()
{
    try {
        Close();
    } catch (...) {
    }
}
