#pragma once
// A ghost that edits a working copy of its object and copies it into the object at the end,
// recording the change for undo under its action name.

#include <memory>
#include <string>

#include "crop/COLGhost.h"

class CDrawObject;

class CUniversalGhost : public COLGhost {
public:
    CUniversalGhost(CDrawObject& inObject, long inGhostType);
    ~CUniversalGhost() override;

    void Start(const SLogPoint& inPoint, UInt16 inModifiers) override;
    void Invert() override;
    void Fix(UInt16 inModifiers) override;

    Boolean ShouldBeAdsorb(UInt16 inModifiers) const;
    Boolean ShouldBeAdsorb(const SLogPoint& inOffset, UInt16 inModifiers) const;

    CDrawObject& GetWorkingCopy() const { return *mWorking; }
    CDrawObject& GetObject() const { return *mObject; }
    long GetGhostType() const { return mGhostType; }
    const std::string& GetActionName() const { return mActionName; }

protected:
    // The name from string list 30001.
    void SetActionName(SInt16 inIndex);
    static void LoadActionName(SInt16 inIndex, std::string& outName);

    std::unique_ptr<CDrawObject> mWorking;
    CDrawObject* mObject;
    SLogPoint mStartPoint{0, 0};
    long mGhostType;
    std::string mActionName;
};
