#pragma once
// A picture pane that draws its picture once into an offscreen image and afterwards only copies
// the damaged part from it: the background of the screens built on it. Picture ID 0x7FFF is
// none.

#include "PowerPlantLibX/Headers/TPointer.h"
#include "platform/framework/LGWorld.h"
#include "widgets/CPicture.h"

class CPictBaseView : public CPicture {
public:
    enum { class_ID = 'PBsV' };
    static constexpr ResIDT kNoPicture = 0x7FFF;

    // A missing picture throws 'nilP'.
    explicit CPictBaseView(LStream* inStream);
    ~CPictBaseView() override = default;

    void InitPictBaseView();
    void SetPictureID(ResIDT inPictureID) override;
    const LGWorld* GetOffscreen() const { return mOffscreen.get(); }

protected:
    void DrawSelf() override;
    void FinishCreateSelf() override {}

private:
    TPointer<LGWorld> mOffscreen;
};
