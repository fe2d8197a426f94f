#pragma once

#include <vector>

#include "card/CDeciMilli.h"
#include "card/CSiteAction.h"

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
