#pragma once
// An address site built in code on an offscreen root view of its own, with the sender fields
// given placed at their default rectangles, as the layout view's site has them.

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "addressee/CAddressSite.h"
#include "addressee/CDOAddrBase.h"
#include "design/RegisterDisplayObjects.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LGrafPortView.h"
#include "platform/qd/GWorld.h"
#include "tests/support/SiteData.h"

namespace bench_support {

struct SenderField {
    const char* cls;
    EAddressRectNo rect;
};

class OffscreenAddressSite {
public:
    OffscreenAddressSite(SInt16 inWidth, SInt16 inHeight, std::initializer_list<SenderField> inSender)
    {
        RegisterAllDisplayObjects();
        const Rect bounds{0, 0, inHeight, inWidth};
        NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
        root = std::make_unique<LGrafPortView>(reinterpret_cast<GrafPtr>(mWorld), SDimension16{inWidth, inHeight});
        std::string data = testing_support::SiteData('Site', inWidth, inHeight);
        LDataStream s(data.data(), static_cast<SInt32>(data.size()));
        LPane::SetDefaultView(root.get());
        site = new CAddressSite(&s);
        LPane::SetDefaultView(nullptr);
        site->FinishCreate();
        for (const SenderField& f : inSender) {
            CDOAddrBase& field = site->createField(f.cls);
            field.SetPaneID(CDOAddrBase::kSenderID);
            // The sender's postal code is always written across.
            if (std::strcmp(f.cls, "CDOZipCode7") != 0) field.setVertical(true);
            CDMRect frame;
            site->getDefaultRect(f.rect, frame);
            field.setFrameByDeciMilli(frame, false);
        }
    }
    ~OffscreenAddressSite()
    {
        root.reset();
        DisposeGWorld(mWorld);
        UnregisterAllDisplayObjects();
    }
    OffscreenAddressSite(const OffscreenAddressSite&) = delete;
    OffscreenAddressSite& operator=(const OffscreenAddressSite&) = delete;

    std::unique_ptr<LGrafPortView> root;
    CAddressSite* site = nullptr;  // owned by root

private:
    GWorldPtr mWorld = nullptr;
};

}  // namespace bench_support
