#pragma once
// A draw object that can be kept off paper.

#include "crop/CDrawObject.h"
#include "crop/IDODontPrint.h"

class CLabelObject : public CDrawObject, public IDODontPrint {
public:
    CLabelObject();
    CLabelObject(const CLabelObject& inOriginal) = default;

    bool GetDontPrint() override { return mDontPrint; }
    void SetDontPrint(bool inDontPrint) override;
    void Assign(const CDrawObject& inSource, Boolean inRefresh) override;
    void SaveToStream(LStream& ioStream) override;
    void PrintTo(const PanelSpec& inPanel, RgnHandle inRegion) override;

protected:
    // Prints the object and, after the last band that covers it, drops its caches.
    virtual void PrintPanelSelf(const PanelSpec& inPanel, RgnHandle inRegion);

private:
    Boolean mDontPrint = false;
};
