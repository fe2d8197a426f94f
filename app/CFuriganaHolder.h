#pragma once
// Watches the inline input of one field and keeps the last all-kana stage of what is being
// composed; when the composition is confirmed it hands that reading to its listeners.

#include "platform/framework/LBroadcaster.h"
#include "platform/framework/LListener.h"
#include "platform/toolbox/TextServices.h"

class CTSMTEDoc;

class CFuriganaHolder : public LBroadcaster, public LListener {
public:
    // A null document: 'nilP'. The listeners get inMessage with the holder as parameter.
    CFuriganaHolder(CTSMTEDoc* inDocument, MessageT inMessage, bool inHalfWidth);
    ~CFuriganaHolder() override;
    CFuriganaHolder(const CFuriganaHolder&) = delete;
    CFuriganaHolder& operator=(const CFuriganaHolder&) = delete;

    // Forgets the reading; fresh when the watched text is empty now.
    void Reset();
    ConstStringPtr GetReading() const { return mReading; }
    // The watched text was empty when this reading began: it replaces, not adds to, the reading.
    bool IsFresh() const { return mFresh; }
    void BroadcastFuriganaMessage();
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    static void PreUpdateProc(TEHandle inTextH, RefCon inRefCon);
    static void PostUpdateProc(TEHandle inTextH, SInt32 inFixLen, SInt32 inInputAreaStart, SInt32 inInputAreaEnd,
                               SInt32 inPinStart, SInt32 inPinEnd, RefCon inRefCon);

private:
    void PreUpdate(TEHandle inTextH);
    void PostUpdate(TEHandle inTextH, SInt32 inFixLen, SInt32 inInputAreaStart, SInt32 inInputAreaEnd,
                    SInt32 inPinStart, SInt32 inPinEnd);

    CTSMTEDoc* mDocument;
    Str255 mReading{};
    MessageT mMessage;
    bool mHalfWidth;
    bool mFresh = false;
    TSMTEPreUpdateUPP mPrevPreUpdate = nullptr;
    TSMTEPostUpdateUPP mPrevPostUpdate = nullptr;
    RefCon mPrevRefCon = 0;
};
