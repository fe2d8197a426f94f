#pragma once
// Records a picture of what is drawn into the current port between StartRecording and
// StopRecording. A recording still open when the builder goes is closed and thrown away.

#include "platform/qd/Pictures.h"

class CPictBuilder {
public:
    // The growth step is kept for callers; pictures grow as they need here.
    explicit CPictBuilder(SInt32 inGrowthStep = 0);
    virtual ~CPictBuilder();
    CPictBuilder(const CPictBuilder&) = delete;
    CPictBuilder& operator=(const CPictBuilder&) = delete;

    // At 72 dpi both ways, extended version 2.
    virtual void StartRecording(const Rect& inFrame);
    virtual void StartRecording(const OpenCPicParams& inParams);
    // The picture, now the caller's; null when nothing was being recorded.
    virtual PicHandle StopRecording();
    virtual void PutPic();

    bool IsRecording() const { return mPict != nullptr; }

private:
    PicHandle mPict = nullptr;
};
