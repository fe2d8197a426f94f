#pragma once
// The undoable changes of a site's objects. Each remembers its objects and their site and puts
// the handles back in line with the selection after undo and redo.

#include <vector>

#include "card/CDeciMilli.h"
#include "card/CObjectList.h"
#include "platform/framework/LAction.h"

class CSiteView;

class CSiteAction : public LAction {
public:
    CSiteAction(const CTPtrArray<CDisplayObject>& inObjects, Boolean inDone);
    CSiteAction(CDisplayObject& inObject, Boolean inDone);

    void syncPivots();
    CSiteView* getSite() const { return mSite; }
    const CObjectList& getObjects() const { return mObjects; }

protected:
    CObjectList mObjects;
    CSiteView* mSite;
};

// Moving or resizing: the frames before and after, in pixels and in tenths of a millimetre.
class CMoveAction : public CSiteAction {
public:
    explicit CMoveAction(const CTPtrArray<CDisplayObject>& inObjects);
    explicit CMoveAction(CDisplayObject& inObject);

    void saveProperty();
    void getFrameRect(std::vector<Rect>& outFrames) const;

protected:
    void UndoSelf() override;
    void RedoSelf() override;

private:
    struct SFrame {
        Rect pixels;
        CDMRect deciMilli;
        Boolean haveDeciMilli;
    };
    void record(std::vector<SFrame>& outFrames) const;
    void apply(const std::vector<SFrame>& inFrames);

    std::vector<SFrame> mOldFrames;
    std::vector<SFrame> mNewFrames;
};

// Adding and deleting: the objects belong to the action while they are off the site.
class CAddDelAction : public CSiteAction {
public:
    using CSiteAction::CSiteAction;
    ~CAddDelAction() override;

    void addObjects();
    void deleteObjects();
    Boolean isInSite() const { return mInSite; }

protected:
    Boolean mInSite = false;
    // Where each object stood in the drawing order when it was taken out.
    std::vector<SInt32> mPlaces;
};

class CAddAction : public CAddDelAction {
public:
    explicit CAddAction(CDisplayObject& inObject);

protected:
    void RedoSelf() override { addObjects(); }
    void UndoSelf() override { deleteObjects(); }
};

class CDeleteAction : public CAddDelAction {
public:
    explicit CDeleteAction(const CTPtrArray<CDisplayObject>& inObjects);

protected:
    void RedoSelf() override { deleteObjects(); }
    void UndoSelf() override { addObjects(); }
};

// A change of properties: a clone keeps the state before; undo and redo swap object and clone
// on the site, each in the other's place in the drawing order.
class CChangeAction : public CSiteAction {
public:
    explicit CChangeAction(CDisplayObject& inObject);
    ~CChangeAction() override;

    CDisplayObject* getClone(SInt32 i) const { return mClones[i]; }

protected:
    void UndoSelf() override;
    void RedoSelf() override;

private:
    void swap(const CObjectList& inOut, const CObjectList& inIn);
    CObjectList mClones;
};

// A change of the drawing order.
class COrderAction : public CSiteAction {
public:
    explicit COrderAction(const CTPtrArray<CDisplayObject>& inObjects);

    void SaveProperty();
    void GetOrder(std::vector<SInt16>& outOrder) const;

protected:
    void UndoSelf() override;
    void RedoSelf() override;

private:
    void reorder(const std::vector<SInt16>& inFrom, const std::vector<SInt16>& inTo);
    std::vector<SInt16> mNewOrder;
    std::vector<SInt16> mOldOrder;
};
