/*
 * Links broadcasters and listeners in both directions and delivers messages over those links. Each
 * side lists the other, and AddListener and RemoveListener edit both lists, so either object can
 * be destroyed first. Delivery walks a copy of the list and checks membership again before each
 * call, because a listener may change the list while it runs.
 */
#include "platform/framework/LBroadcaster.h"

#include <algorithm>

#include "platform/framework/LListener.h"

LListener::~LListener()
{
    // Each broadcaster forgets us; copy first since RemoveListener edits our list.
    const std::vector<LBroadcaster*> broadcasters = mBroadcasters;
    for (LBroadcaster* b : broadcasters) b->RemoveListener(this);
}

Boolean LListener::HasBroadcaster(const LBroadcaster* inBroadcaster) const
{
    return std::find(mBroadcasters.begin(), mBroadcasters.end(), inBroadcaster) != mBroadcasters.end();
}

LBroadcaster::~LBroadcaster()
{
    *mAlive = false;
    // The alive flag is already false here, so a broadcast still running further up the stack
    // stops. StopBroadcasting does not hold back the message of our death.
    const std::vector<LListener*> listeners = mListeners;
    for (LListener* l : listeners) {
        if (!HasListener(l)) continue;
        try {
            if (l->IsListening()) l->ListenToMessage(msg_BroadcasterDied, this);
        } catch (...) {
            // A destructor never throws; the listener's failure stops at us.
        }
    }
    // Takes us out of the listeners' lists too, or their destructors would call a dead
    // broadcaster.
    RemoveAllListeners();
}

void LBroadcaster::AddListener(LListener* inListener)
{
    // A listener added twice is kept once and hears each message once.
    if (inListener == nullptr || HasListener(inListener)) return;
    mListeners.push_back(inListener);
    inListener->mBroadcasters.push_back(this);
}

void LBroadcaster::RemoveListener(LListener* inListener)
{
    if (inListener == nullptr) return;
    std::erase(mListeners, inListener);
    std::erase(inListener->mBroadcasters, this);
}

void LBroadcaster::RemoveAllListeners()
{
    while (!mListeners.empty()) RemoveListener(mListeners.back());
}

Boolean LBroadcaster::HasListener(const LListener* inListener) const
{
    return std::find(mListeners.begin(), mListeners.end(), inListener) != mListeners.end();
}

void LBroadcaster::BroadcastMessage(MessageT inMessage, void* ioParam)
{
    if (!mIsBroadcasting) return;
    // This local share keeps the flag readable after we are deleted. It must be tested before
    // HasListener, which touches our members.
    const std::shared_ptr<bool> alive = mAlive;
    const std::vector<LListener*> listeners = mListeners;
    for (LListener* l : listeners) {
        if (!*alive) return;  // a listener deleted us
        if (!HasListener(l) || !l->IsListening()) continue;
        l->ListenToMessage(inMessage, ioParam);
    }
}
