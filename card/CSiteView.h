#pragma once
// The view that holds display objects: their selection and handles, the mouse-tracking loop in
// which a drag ghost moves, resizes or rubber-bands, the conversion between tenths of a
// millimetre and its pixels, proportional rescaling and a printable clone.

#include <memory>

#include "PowerPlantLibX/Array/CTPtrArray.h"
#include "PowerPlantLibX/Headers/TPointer.h"
#include "PowerPlantLibX/Utilities/CRatio.h"
#include "card/CDeciMilli.h"
#include "platform/framework/LView.h"
#include "platform/framework/StSavers.h"

class CDisplayObject;
class CGhost;
class CPivots;

class CSiteView : public LView {
public:
    enum { class_ID = 'Csvw' };

    // Key-state bits (the event modifiers for the five modifier keys).
    enum : SInt32 {
        key_Button = 0x0080,
        key_Command = 0x0100,
        key_Shift = 0x0200,
        key_CapsLock = 0x0400,
        key_Option = 0x0800,
        key_Control = 0x1000,
        key_Escape = 0x10000,
        key_Clear = 0x20000
    };

    explicit CSiteView(LStream* inStream);
    // The view's state without its objects; the copy counts as modified.
    CSiteView(const CSiteView& inOriginal);
    ~CSiteView() override;

    void Click(SMouseDownEvent& inMouseDown) override;

    virtual void getLimitRect(Rect& outRect);
    virtual void addObject(CDisplayObject& inObject, Boolean inRefresh);
    // A clone with clones of every object; the caller deletes it.
    virtual CSiteView* getPrintView();
    virtual void getRealSize(CDMPoint& outSize) const;
    virtual CSiteView* makeClone() const;

    // Fails with 'asrt' for a name without a creator; nothing is added then.
    CDisplayObject& addObjectByName(const char* inClassName, Boolean inRefresh);
    void deleteAllObject();
    // Front-most first; answers the list's count.
    SInt32 makeObjectList(CTPtrArray<CDisplayObject>& ioList, Boolean inSelectedOnly) const;

    void clearAllSelected(Boolean inRefresh);
    void selectArea(const Rect& inArea);
    Boolean isMultiSelected() const;
    void makePivots();
    void clearPivots(Boolean inRefresh);
    Boolean hasPivots() const { return mPivots.assigned(); }

    void addGhost(CGhost* inGhost);
    CGhost* getGhost() const { return mGhost.get(); }
    void handleMousePress(const SMouseDownEvent& inMouseDown);
    void onMouseMove(SInt16 inKeys, Point inWhere);
    void onMouseUp(SInt16 inKeys, Point inWhere);
    void cancelDragMode();
    static SInt32 getKeyState();

    // Pixels per tenth of a millimetre in each direction.
    void DMtoLocalRatio(CRatio& outX, CRatio& outY) const;
    // Resizes the site and every object with it; objects keep their place in tenths of a
    // millimetre, so resizing back and forth moves nothing.
    void adjustSizeTo(Point inNewSize, Boolean inRefresh);
    // Places an object from its frame in tenths of a millimetre.
    void placeByDeciMilli(CDisplayObject& inObject, Boolean inRefresh);
    // True while the site itself moves its objects (their places in tenths stay as they are).
    Boolean isRescaling() const { return mRescaling; }

    Boolean isModified() const { return mModified; }
    void setModified(Boolean inModified) { mModified = inModified; }
    Boolean isPrintingSite() const { return mPrinting; }
    // Sets the printing flag until the returned saver goes.
    std::unique_ptr<StValueChanger<Boolean>> ChangePrinting(bool inOn);

protected:
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;

    TPointer<CGhost> mGhost;
    TPointer<CPivots> mPivots;
    Boolean mModified = false;
    Boolean mPrinting = false;
    Boolean mRescaling = false;
};
