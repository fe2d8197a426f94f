/*
 * Saves and puts back two pieces of shared state: a broadcaster's on-off switch and QuickDraw's
 * current port and device.
 */
#include "PowerPlantLibX/Headers/UGuards.h"

#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LView.h"
#include "platform/qd/GWorld.h"

CBroadcastingStopper::CBroadcastingStopper(LBroadcaster* broadcaster) : mBroadcaster(broadcaster)
{
    StopBroadcasting();
}

void CBroadcastingStopper::StopBroadcasting()
{
    mWasBroadcasting = mBroadcaster && mBroadcaster->IsBroadcasting();
    // When guards nest, the inner one finds the broadcaster already silent and leaves restarting
    // it to the outer.
    if (mWasBroadcasting) mBroadcaster->StopBroadcasting();
}

void CBroadcastingStopper::StartBroadcasting()
{
    if (mBroadcaster && mWasBroadcasting) mBroadcaster->StartBroadcasting();
}

void CCurGWorld::Save() { GetGWorld(&mPort, &mDevice); }

void CCurGWorld::Restore()
{
    if (mPort) SetGWorld(mPort, mDevice);
    LView::OutOfFocus(nullptr);
}
