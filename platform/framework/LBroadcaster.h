#pragma once
// Sends messages to its listeners, in the order they were added.

#include <memory>
#include <vector>

#include "platform/framework/FrameworkTypes.h"

class LListener;

class LBroadcaster {
public:
    LBroadcaster() = default;
    // A copy has no listeners.
    LBroadcaster(const LBroadcaster& inOriginal) : mIsBroadcasting(inOriginal.mIsBroadcasting) {}
    LBroadcaster& operator=(const LBroadcaster&) = delete;
    // Tells the listeners with msg_BroadcasterDied (the parameter is this broadcaster).
    virtual ~LBroadcaster();

    void AddListener(LListener* inListener);
    void RemoveListener(LListener* inListener);
    void RemoveAllListeners();
    Boolean HasListener(const LListener* inListener) const;
    SInt32 CountListeners() const { return static_cast<SInt32>(mListeners.size()); }

    // Listeners may remove themselves, others or delete this broadcaster while they hear it.
    virtual void BroadcastMessage(MessageT inMessage, void* ioParam = nullptr);

    void StartBroadcasting() { mIsBroadcasting = true; }
    void StopBroadcasting() { mIsBroadcasting = false; }
    Boolean IsBroadcasting() const { return mIsBroadcasting; }

private:
    std::vector<LListener*> mListeners;
    Boolean mIsBroadcasting = true;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
