#pragma once
// A window with a default and a cancel button: Return and Enter press the one, Escape and
// Command-period the other.

#include "platform/framework/LWindow.h"

class LDialogBox : public LWindow {
public:
    enum { class_ID = 'dlog' };

    LDialogBox(const SWindowInfo& inInfo, LCommander* inSuperCommander);
    explicit LDialogBox(LStream* inStream);

    PaneIDT GetDefaultButtonID() const { return mDefaultButtonID; }
    PaneIDT GetCancelButtonID() const { return mCancelButtonID; }
    void SetDefaultButton(PaneIDT inButtonID);
    void SetCancelButton(PaneIDT inButtonID) { mCancelButtonID = inButtonID; }

    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;

protected:
    void FinishCreateSelf() override;
    // Presses the button as a click would; false when it is missing or disabled.
    Boolean PressButton(PaneIDT inButtonID);

    PaneIDT mDefaultButtonID = 0;
    PaneIDT mCancelButtonID = 0;
};
