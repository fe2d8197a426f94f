#pragma once
// Receives the messages of the broadcasters it is added to.

#include <vector>

#include "platform/framework/FrameworkTypes.h"

class LBroadcaster;

class LListener {
public:
    LListener() = default;
    // A copy listens to nobody: broadcasters hold their listeners by identity.
    LListener(const LListener& inOriginal) : mIsListening(inOriginal.mIsListening) {}
    LListener& operator=(const LListener&) = delete;
    virtual ~LListener();

    virtual void ListenToMessage(MessageT inMessage, void* ioParam) = 0;

    Boolean HasBroadcaster(const LBroadcaster* inBroadcaster) const;
    void StartListening() { mIsListening = true; }
    void StopListening() { mIsListening = false; }
    Boolean IsListening() const { return mIsListening; }

private:
    friend class LBroadcaster;
    std::vector<LBroadcaster*> mBroadcasters;
    Boolean mIsListening = true;
};
