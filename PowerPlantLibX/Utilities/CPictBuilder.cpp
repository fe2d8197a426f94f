#include "PowerPlantLibX/Utilities/CPictBuilder.h"

#include "platform/framework/LException.h"
#include "platform/qd/QuickDraw.h"

CPictBuilder::CPictBuilder(SInt32) {}

CPictBuilder::~CPictBuilder()
{
    if (mPict) {
        ClosePicture();
        KillPicture(mPict);
    }
}

void CPictBuilder::StartRecording(const Rect& inFrame)
{
    OpenCPicParams params;
    params.srcRect = inFrame;
    params.hRes = 0x480000;
    params.vRes = 0x480000;
    params.version = -2;
    params.reserved1 = 0;
    params.reserved2 = 0;
    StartRecording(params);
}

void CPictBuilder::StartRecording(const OpenCPicParams& inParams)
{
    if (mPict) {
        ClosePicture();
        KillPicture(mPict);
        mPict = nullptr;
    }
    mPict = OpenCPicture(&inParams);
    if (!mPict) {
        OSErr err = QDError();
        Throw_(err != noErr ? err : static_cast<OSErr>(memFullErr));
    }
}

PicHandle CPictBuilder::StopRecording()
{
    if (!mPict) return nullptr;
    ClosePicture();
    PicHandle pict = mPict;
    mPict = nullptr;
    return pict;
}

// The recording is written as it is drawn; nothing is left to flush.
void CPictBuilder::PutPic() {}
