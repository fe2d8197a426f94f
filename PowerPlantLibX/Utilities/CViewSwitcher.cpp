/*
 * Keeps an ordered list of view IDs and builds a view the first time its entry is switched to.
 * Switch hides the old view, optionally deletes it, creates the new one if needed and then records
 * the index. Add, insert and remove keep that index on the same entry; -1 stands for no current
 * view.
 */
#include "PowerPlantLibX/Utilities/CViewSwitcher.h"

#include "platform/framework/LStream.h"
#include "platform/qd/QuickDraw.h"

CViewSwitcher::CViewSwitcher(LView* inContainer, LCommander* inCommander)
    : mContainer(inContainer ? inContainer : LPane::GetDefaultView()),
      mCommander(inCommander ? inCommander : LCommander::GetDefaultCommander())
{
}

SInt16 CViewSwitcher::Add(SInt16 inViewID)
{
    mEntries.push_back(SViewAndID{nullptr, inViewID});
    return static_cast<SInt16>(mEntries.size() - 1);
}

// The index is clamped to the list. Inserting at or before the current entry moves it up: with
// current 1, an insert at 1 makes it 2.
SInt16 CViewSwitcher::AddAt(SInt16 inIndex, SInt16 inViewID)
{
    if (inIndex < 0) inIndex = 0;
    if (inIndex > GetViewCount()) inIndex = GetViewCount();
    mEntries.insert(mEntries.begin() + inIndex, SViewAndID{nullptr, inViewID});
    if (mCurrentIndex >= 0 && inIndex <= mCurrentIndex) ++mCurrentIndex;
    return inIndex;
}

LView* CViewSwitcher::Remove(SInt16 inViewID) { return RemoveAt(GetViewIndex(inViewID)); }

// Ownership passes to the caller. Null means a bad index or a view not built yet.
LView* CViewSwitcher::RemoveAt(SInt16 inIndex)
{
    if (!Valid(inIndex)) return nullptr;
    LView* view = mEntries[static_cast<std::size_t>(inIndex)].view;
    if (inIndex == mCurrentIndex) {
        // The view shown leaves the screen and goes back to the caller hidden.
        if (view) view->Hide();
        mCurrentIndex = -1;
    } else if (inIndex < mCurrentIndex) {
        --mCurrentIndex;
    }
    mEntries.erase(mEntries.begin() + inIndex);
    return view;
}

// Without inDeleteViews the views live on and only the list forgets them.
void CViewSwitcher::RemoveAllViews(Boolean inDeleteViews)
{
    while (!mEntries.empty()) {
        LView* view = mEntries.back().view;
        mEntries.pop_back();
        if (inDeleteViews) delete view;
    }
    mCurrentIndex = -1;
}

// An invalid index, such as -1 for an unknown ID, hides the current view and builds nothing.
void CViewSwitcher::Switch(SInt16 inIndex, Boolean inDeleteOld)
{
    if (inIndex == mCurrentIndex) return;
    try {
        if (LView* old = GetCurrentView()) {
            // Focus comes first because CHidePen works on whichever port is current.
            old->FocusDraw(nullptr);
            {
                CHidePen hidePen;
                old->Hide();
            }
            if (inDeleteOld) {
                // Cleared so that a later Switch builds the view again.
                mEntries[static_cast<std::size_t>(mCurrentIndex)].view = nullptr;
                delete old;
            }
        }
        if (Valid(inIndex)) {
            SViewAndID& entry = mEntries[static_cast<std::size_t>(inIndex)];
            if (entry.viewID > 0 && entry.view == nullptr)
                entry.view = CView::CreateViewFromResource(entry.viewID, mContainer, mCommander);
        }
        mCurrentIndex = inIndex;
    } catch (...) {
        // The old view may already be hidden or deleted, so none counts as current.
        mCurrentIndex = -1;
        throw;
    }
}

void CViewSwitcher::SwitchByViewID(SInt16 inViewID, Boolean inDeleteOld) { Switch(GetViewIndex(inViewID), inDeleteOld); }

LView* CViewSwitcher::GetCurrentView() const { return GetView(mCurrentIndex); }

SInt16 CViewSwitcher::GetViewID(SInt16 inIndex) const
{
    return Valid(inIndex) ? mEntries[static_cast<std::size_t>(inIndex)].viewID : SInt16(-1);
}

SInt16 CViewSwitcher::GetViewIndex(SInt16 inViewID) const
{
    for (std::size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].viewID == inViewID) return static_cast<SInt16>(i);
    return -1;
}

LView* CViewSwitcher::GetView(SInt16 inIndex) const
{
    return Valid(inIndex) ? mEntries[static_cast<std::size_t>(inIndex)].view : nullptr;
}

// Reading only lists the IDs; no view is built until a Switch.
CSwitcherView::CSwitcherView(LStream* inStream)
    : CView(inStream), LCommander(LCommander::GetDefaultCommander()), CViewSwitcher(this, this)
{
    SInt16 count = 0;
    *inStream >> count;
    for (SInt16 i = 0; i < count; ++i) {
        SInt16 id = 0;
        *inStream >> id;
        Add(id);
    }
}

CHidePen::CHidePen()
{
    GetPort(&mPort);
    HidePen();
}

CHidePen::~CHidePen()
{
    // The pen was hidden in this port, so the port must be back before ShowPen balances it.
    if (mPort) SetPort(mPort);
    ShowPen();
}
