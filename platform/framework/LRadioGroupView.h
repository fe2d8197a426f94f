#pragma once
// A view whose radio buttons turn each other off: when one turns on (msg_ControlClicked from
// it), the one that was on goes off.

#include "platform/framework/LListener.h"
#include "platform/framework/LView.h"

class LControl;

class LRadioGroupView : public LView, public LListener {
public:
    enum { class_ID = 'rgpv' };

    explicit LRadioGroupView(LStream* inStream);
    LRadioGroupView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);

    LControl* GetCurrentRadio() const { return mCurrentRadio; }
    PaneIDT GetCurrentRadioID() const;
    void SetCurrentRadioID(PaneIDT inRadioID);
    // Listens to a control and makes it part of the group.
    void AddRadio(LControl* inRadio);
    void RemoveSubPane(LPane* inSub) override;

    void ListenToMessage(MessageT inMessage, void* ioParam) override;

protected:
    void FinishCreateSelf() override;

    PaneIDT mInitialRadioID = 0;
    LControl* mCurrentRadio = nullptr;
};
