#pragma once
#include "crop/CDOAddDelAction.h"

// The addition of a created or duplicated object.
class CDOAddAction : public CDOAddDelAction {
public:
    using CDOAddDelAction::CDOAddDelAction;
};
