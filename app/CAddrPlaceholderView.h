#pragma once
// A mode of the address book whose screen is not there yet: it says so and offers the way to
// the list and back to the start menu.

#include "app/CAddrViewBase.h"

class CAddrPlaceholderView : public CAddrViewBase {
public:
    enum { class_ID = 'AdPh' };

    explicit CAddrPlaceholderView(LStream* inStream) : CAddrViewBase(inStream) {}
    ~CAddrPlaceholderView() override = default;

    void UpdateView(bool) override {}

protected:
    void FinishCreateSelf() override { SwitchTarget(this); }
};
