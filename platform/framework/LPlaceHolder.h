#pragma once
// A view that takes in another pane (its occupant) for a while, e.g. to print a view in a
// printout, and gives it back to where it came from afterwards.

#include "platform/framework/LView.h"

class LPlaceHolder : public LView {
public:
    enum { class_ID = 'plac' };
    enum : SInt16 { align_None = 0, align_Center = 1, align_Fit = 2 };

    explicit LPlaceHolder(LStream* inStream);
    ~LPlaceHolder() override;

    // inAlignment -1 uses the record's.
    virtual void InstallOccupant(LPane* inOccupant, SInt16 inAlignment = -1);
    virtual LPane* RemoveOccupant();
    LPane* GetOccupant() const { return mOccupant; }
    void RemoveSubPane(LPane* inSub) override;

protected:
    SInt16 mOccupantAlign = align_None;
    LPane* mOccupant = nullptr;
    LView* mOccupantSuperView = nullptr;
    SPoint32 mOccupantLocation{};  // in its old super view's image
    SDimension16 mOccupantSize{};
    Boolean mOccupantWasVisible = false;
};
