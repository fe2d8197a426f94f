#pragma once
// A grid that no picture source is ever attached to: it draws the grid view's frame, fixed
// band and lines, scrolls and resizes like the grid view, and shows no content or selection.

#include "platform/framework/LBroadcaster.h"
#include "widgets/CGridView.h"

class CPictureGrid : public CGridView, public LBroadcaster {
public:
    enum { class_ID = 'PicG' };

    explicit CPictureGrid(LStream* inStream);

    virtual SInt32 CellToIndex(const SCell32& inCell) const;
    virtual void IndexToCell(SInt32 inIndex, SCell32& outCell) const;
    virtual void SetPictureList(void* inList) { mPictureSource = inList; }
    virtual SInt16 GetCellMargin() const { return 0; }
    virtual bool CalcItemRect(SInt32 inIndex, Rect& outRect) const;

    void FindCellHitBy(const Point& inLocal, SCell32& outCell) const override;
    MessageT GetDoubleClickMessage() const { return mDoubleClickMessage; }

protected:
    void DrawCell(const SCell32&, const Rect&) override {}
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void ActivateSelection() override {}
    void DeactivateSelection() override {}

    void* mPictureSource = nullptr;
    bool mLayout = false;
    MessageT mDoubleClickMessage = msg_Nothing;
};
