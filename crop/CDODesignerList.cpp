#include "crop/CDODesignerList.h"

CDODesignerList CDODesignerList::sList;

void CDODesignerList::Add(CDODesigner* inDesigner)
{
    std::unique_ptr<CDODesigner> owned(inDesigner);
    if (owned) mDesigners.push_back(std::move(owned));
}

void CDODesignerList::Flush() { mDesigners.clear(); }
