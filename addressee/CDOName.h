#pragma once
// The name with its honorific and a joint name, laid out by the name drawer.

#include "addressee/CDOAddrBase.h"
#include "addressee/CNameDrawer.h"

class CDOName : public CDOAddrBase {
public:
    CDOName() { SetPaneID('oNam'); }
    CDOName(LStream* inStream, SInt16 inVersion) : CDOAddrBase(inStream, inVersion) {}
    CDOName(const CDOName&) = default;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion);
    CDisplayObject* makeClone() const override { return new CDOName(*this); }
    void SetAddressData(const SAddressData& inRecord) override;
    // Without a job title the name draws above its frame: the whole site is repainted.
    void MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh) override;

    const CNameDrawer& getDrawer() const { return mDrawer; }
    // Without a job title the name may draw into the job title's place, ahead of its frame.
    Boolean CalcPortExposedRect(Rect& outRect) const override;

protected:
    void drawText(const Rect& inFrame, STextSpec& ioSpec) override;

    CNameDrawer mDrawer;
};
