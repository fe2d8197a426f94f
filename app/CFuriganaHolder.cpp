/*
 * Hooks into a text document's update procs to catch the reading of what is being typed, before
 * conversion replaces it. PreUpdate notes whether the field was empty, and PostUpdate stores each
 * kana stage in mReading and broadcasts it once text is fixed. The document's refcon leads the
 * static procs back to the holder. The hooks found at construction are still called, and the
 * destructor puts them back.
 */
#include "app/CFuriganaHolder.h"

#include <algorithm>
#include <cstring>

#include "PowerPlantLibX/TSMSupport/CTSMTEDoc.h"
#include "PowerPlantLibX/Utilities/JString.h"
#include "platform/framework/LException.h"
#include "platform/framework/LView.h"
#include "platform/framework/StSavers.h"

CFuriganaHolder::CFuriganaHolder(CTSMTEDoc* inDocument, MessageT inMessage, bool inHalfWidth)
    : mDocument(inDocument), mMessage(inMessage), mHalfWidth(inHalfWidth)
{
    if (!mDocument) Throw_(err_NilPointer);
    // The old hooks are read before the new ones are set; the other way round, the holder would
    // chain to itself without end.
    mPrevPreUpdate = mDocument->GetPreUpdateProc();
    mPrevPostUpdate = mDocument->GetPostUpdateProc();
    mPrevRefCon = mDocument->GetRefCon();
    mDocument->SetPreUpdateProc(&CFuriganaHolder::PreUpdateProc);
    mDocument->SetPostUpdateProc(&CFuriganaHolder::PostUpdateProc);
    mDocument->SetRefCon(reinterpret_cast<RefCon>(this));
    mDocument->AddListener(this);
    Reset();
}

CFuriganaHolder::~CFuriganaHolder()
{
    // Null once the document has died, so a holder that outlives its document leaves it alone.
    if (mDocument) {
        mDocument->SetPreUpdateProc(mPrevPreUpdate);
        mDocument->SetPostUpdateProc(mPrevPostUpdate);
        mDocument->SetRefCon(mPrevRefCon);
    }
}

void CFuriganaHolder::Reset()
{
    mReading[0] = 0;
    TEHandle te = mDocument ? mDocument->GetTextHandle() : nullptr;
    mFresh = !te || (**te).teLength == 0;
}

void CFuriganaHolder::ListenToMessage(MessageT inMessage, void* ioParam)
{
    // Compared as an LBroadcaster pointer, because a base part can lie at another address than the
    // whole object.
    if (inMessage == msg_BroadcasterDied && ioParam == static_cast<LBroadcaster*>(mDocument)) mDocument = nullptr;
}

void CFuriganaHolder::BroadcastFuriganaMessage()
{
    // Message 0 mutes the holder, and the reading then stays. Otherwise the listeners read
    // GetReading and IsFresh during the broadcast, since both are cleared right after it; they
    // must not delete the holder there.
    if (mMessage == 0) return;
    BroadcastMessage(mMessage, this);
    mReading[0] = 0;
    mFresh = false;
}

void CFuriganaHolder::PreUpdateProc(TEHandle inTextH, RefCon inRefCon)
{
    if (auto* holder = reinterpret_cast<CFuriganaHolder*>(inRefCon)) holder->PreUpdate(inTextH);
}

void CFuriganaHolder::PostUpdateProc(TEHandle inTextH, SInt32 inFixLen, SInt32 inInputAreaStart,
                                     SInt32 inInputAreaEnd, SInt32 inPinStart, SInt32 inPinEnd, RefCon inRefCon)
{
    if (auto* holder = reinterpret_cast<CFuriganaHolder*>(inRefCon))
        holder->PostUpdate(inTextH, inFixLen, inInputAreaStart, inInputAreaEnd, inPinStart, inPinEnd);
}

void CFuriganaHolder::PreUpdate(TEHandle inTextH)
{
    // Only ever sets the flag. The first composed characters fill the field, yet the reading stays
    // fresh until it is broadcast.
    if (inTextH && (**inTextH).teLength == 0) mFresh = true;
    if (mPrevPreUpdate) mPrevPreUpdate(inTextH, mPrevRefCon);
}

void CFuriganaHolder::PostUpdate(TEHandle inTextH, SInt32 inFixLen, SInt32 inInputAreaStart, SInt32 inInputAreaEnd,
                                 SInt32 inPinStart, SInt32 inPinEnd)
{
    // The field's own hook may delete this holder's owner; keep what it needs first.
    const TSMTEPostUpdateUPP prev = mPrevPostUpdate;
    const RefCon prevRefCon = mPrevRefCon;
    try {
        const SInt32 length = inTextH ? (**inTextH).teLength : 0;
        // Points straight into the handle's block, so it is read only before the broadcast, whose
        // listeners may change the field.
        const auto* text = inTextH ? reinterpret_cast<const UInt8*>(*(**inTextH).hText) : nullptr;
        if (inFixLen == 0) {
            if (text && inInputAreaStart >= 0 && inInputAreaStart < inInputAreaEnd && inInputAreaEnd <= length) {
                Str255 area, narrow;
                area[0] = static_cast<UInt8>(std::min<SInt32>(inInputAreaEnd - inInputAreaStart, 255));
                std::memcpy(area + 1, text + inInputAreaStart, area[0]);
                // Narrowed text is easy to test byte by byte: half-width kana are 0xA1 to 0xDF in
                // Shift-JIS. A kanji such as 0x8A 0xBF fails on its first byte, so the kana stage
                // before the conversion is kept.
                ZenToHan(area, narrow, true);
                const bool kana = std::all_of(narrow + 1, narrow + 1 + narrow[0], [](UInt8 b) {
                    return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
                });
                if (kana) std::memcpy(mReading, mHalfWidth ? narrow : area, static_cast<size_t>((mHalfWidth ? narrow : area)[0]) + 1);
            } else if (inPinStart == inPinEnd) {
                mReading[0] = 0;
            }
        } else {
            if ((inFixLen == 1 || inFixLen == 2) && mReading[0] == 0 && text && inPinStart >= inFixLen &&
                inPinStart <= length) {
                // A space typed directly has no kana stage, so it is made into a reading here. The
                // fixed bytes end at inPinStart: with inFixLen 2 and inPinStart 6 they are bytes 4
                // and 5, and 0x81 0x40 there is the full-width space.
                const UInt8* fixed = text + inPinStart - inFixLen;
                const bool wide = inFixLen == 2 && fixed[0] == 0x81 && fixed[1] == 0x40;
                const bool narrowSpace = inFixLen == 1 && fixed[0] == 0x20;
                if (wide || narrowSpace) {
                    if (mHalfWidth || narrowSpace) {
                        mReading[0] = 1;
                        mReading[1] = 0x20;
                    } else {
                        mReading[0] = 2;
                        mReading[1] = 0x81;
                        mReading[2] = 0x40;
                    }
                }
            }
            if (mReading[0] != 0) {
                StGrafPortSaver savePort;
                StColorPenState savePen;
                BroadcastFuriganaMessage();
            }
        }
    } catch (...) {
        // The reading is a convenience; the typing stands.
    }
    // Listeners may have drawn elsewhere, so the framework's remembered focus is dropped; this
    // runs after a failure too.
    LView::OutOfFocus(nullptr);
    if (prev) prev(inTextH, inFixLen, inInputAreaStart, inInputAreaEnd, inPinStart, inPinEnd, prevRefCon);
}
