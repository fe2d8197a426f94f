#pragma once

#include "card/CSiteAction.h"

// Adding and deleting: the objects belong to the action while they are off the site.
class CAddDelAction : public CSiteAction {
public:
    using CSiteAction::CSiteAction;
    ~CAddDelAction() override;

    void addObjects();
    void deleteObjects();
    Boolean isInSite() const { return mInSite; }

protected:
    Boolean mInSite = false;
    // Where each object stood in the drawing order when it was taken out.
    std::vector<SInt32> mPlaces;
};
