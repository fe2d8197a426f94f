#pragma once
// Shows one of several full-size sub-views at a time: an ordered list of view-resource IDs, each
// with the view built from it once it has been shown.

#include <vector>

#include "PowerPlantLibX/Panes/CView.h"
#include "platform/framework/LCommander.h"

class CViewSwitcher {
public:
    struct SViewAndID {
        LView* view = nullptr;
        SInt16 viewID = 0;
    };

    // Null arguments take the framework's default view and commander of this moment.
    CViewSwitcher(LView* inContainer, LCommander* inCommander);
    virtual ~CViewSwitcher() = default;
    CViewSwitcher(const CViewSwitcher&) = delete;
    CViewSwitcher& operator=(const CViewSwitcher&) = delete;

    virtual SInt16 Add(SInt16 inViewID);
    virtual SInt16 AddAt(SInt16 inIndex, SInt16 inViewID);
    virtual LView* Remove(SInt16 inViewID);
    virtual LView* RemoveAt(SInt16 inIndex);
    virtual void RemoveAllViews(Boolean inDeleteViews);
    virtual void Switch(SInt16 inIndex, Boolean inDeleteOld);
    virtual void SwitchByViewID(SInt16 inViewID, Boolean inDeleteOld);
    virtual LView* GetCurrentView() const;
    virtual SInt16 GetCurrentIndex() const { return mCurrentIndex; }
    virtual SInt16 GetViewCount() const { return static_cast<SInt16>(mEntries.size()); }
    virtual SInt16 GetViewID(SInt16 inIndex) const;
    virtual SInt16 GetCurrentViewID() const { return GetViewID(mCurrentIndex); }
    virtual SInt16 GetViewIndex(SInt16 inViewID) const;
    virtual LView* GetView(SInt16 inIndex) const;

protected:
    void SetSwitcherTargets(LView* inContainer, LCommander* inCommander)
    {
        mContainer = inContainer;
        mCommander = inCommander;
    }

private:
    bool Valid(SInt16 inIndex) const { return inIndex >= 0 && inIndex < GetViewCount(); }

    LView* mContainer;
    LCommander* mCommander;
    SInt16 mCurrentIndex = -1;
    std::vector<SViewAndID> mEntries;
};

// A view that is its own switcher; its view-resource data lists the view IDs after the view
// data (SInt16 count, then the IDs).
class CSwitcherView : public CView, public LCommander, public CViewSwitcher {
public:
    explicit CSwitcherView(LStream* inStream);
    ~CSwitcherView() override = default;
};

// Hides the pen of the current port for a block and gives the saved port back afterwards.
class CHidePen {
public:
    CHidePen();
    ~CHidePen();
    CHidePen(const CHidePen&) = delete;
    CHidePen& operator=(const CHidePen&) = delete;

private:
    GrafPtr mPort = nullptr;
};
