/*
 * Runs one scanning session at a time, from opening the source manager to closing it. Acquire
 * stores the catcher and enables a source; events then pass from ExecuteSelf through DoEvent, and
 * the source's reply goes to ProcessMessage, which has the catcher take an image or closes the
 * session. mOpened and mSource say how far the session has got, and the source has to go before
 * the manager is closed. The catcher is not owned and is forgotten on closing or when it reports
 * its own end.
 */
#include "PowerPlantLibX/TWAIN/CTwainManager.h"

#include <cstring>

#include "PowerPlantLibX/TWAIN/CTwainImageCatcher.h"
#include "PowerPlantLibX/TWAIN/XTwain.h"
#include "platform/core/SysBeep.h"
#include "platform/framework/LEventDispatcher.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UUtilities.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Windows.h"

CTwainManager CTwainManager::sManager;

namespace {

bool IsFailure(TW_UINT16 inResult) { return inResult == TWRC_FAILURE || inResult == TWRC_CHECKSTATUS; }

// Both are Pascal strings, length byte first: 40 characters are cut to 32, and the unused tail is
// zero.
void CopyStr32(TW_STR32& outText, const Str255 inText)
{
    std::memset(outText, 0, sizeof outText);
    const UInt8 n = inText[0] > 32 ? 32 : inText[0];
    outText[0] = n;
    std::memcpy(outText + 1, inText + 1, n);
}

bool SameStr32(const TW_STR32& inText, const char* inName)
{
    const size_t n = std::strlen(inName);
    return inText[0] == n && std::memcmp(inText + 1, inName, n) == 0;
}

// Saves the current resource file and restores it, around calls into the source manager.
class StCurResFile {
public:
    StCurResFile() : mSaved(CurResFile()) {}
    ~StCurResFile() { UseResFile(mSaved); }
    StCurResFile(const StCurResFile&) = delete;
    StCurResFile& operator=(const StCurResFile&) = delete;

private:
    ResFileRefNum mSaved;
};

}  // namespace

CTwainManager::CTwainManager() : LAttachment(msg_AnyMessage, true) {}

// The quiet form, because an exception must not leave a destructor.
CTwainManager::~CTwainManager() { CloseQuietly(); }

// Belongs before Open, since Entry passes mAppIdentity along with every call. GetIndString gives
// an empty string for a missing entry, which leaves that field empty.
void CTwainManager::Initialize(SInt16 inStringListID)
{
    mAppIdentity = TW_IDENTITY{};
    mAppIdentity.Id = 1;
    mAppIdentity.Version.MajorNum = 1;
    mAppIdentity.Version.MinorNum = 0;
    mAppIdentity.Version.Language = 2;
    mAppIdentity.Version.Country = 81;
    Str255 text;
    GetIndString(text, inStringListID, 4);
    CopyStr32(mAppIdentity.Version.Info, text);
    mAppIdentity.ProtocolMajor = 1;
    mAppIdentity.ProtocolMinor = 0;
    mAppIdentity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    GetIndString(text, inStringListID, 1);
    CopyStr32(mAppIdentity.Manufacturer, text);
    GetIndString(text, inStringListID, 2);
    CopyStr32(mAppIdentity.ProductFamily, text);
    GetIndString(text, inStringListID, 3);
    CopyStr32(mAppIdentity.ProductName, text);
}

void CTwainManager::Finalize() { Close(); }

TW_UINT16 CTwainManager::Entry(TW_IDENTITY* inDest, TW_UINT32 inDG, TW_UINT16 inDAT, TW_UINT16 inMSG,
                               TW_MEMREF inData)
{
    // Refuses before the manager is touched. A null inDest addresses the source manager itself
    // rather than a source.
    if (!mOpened) return TWRC_FAILURE;
    StCurResFile keep;
    return DSM_Entry(&mAppIdentity, inDest, inDG, inDAT, inMSG, inData);
}

TW_UINT16 CTwainManager::GetStatus()
{
    TW_STATUS status;
    // Asks the innermost party that is open: the source, else the manager. Callers ask straight
    // after a failure, before another call can replace the condition.
    if (mSource && mSource->IsOpened()) {
        mSource->SendMessage(DG_CONTROL, DAT_STATUS, MSG_GET, &status);
        return status.ConditionCode;
    }
    if (mOpened) {
        Entry(nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
        return status.ConditionCode;
    }
    return 0xFFFF;
}

void CTwainManager::ThrowStatus() { throw XTwain(GetStatus()); }

void CTwainManager::Open()
{
    if (mOpened) return;
    // Set before the call, as Entry would otherwise refuse the very request that opens the
    // manager.
    mOpened = true;
    const TW_UINT16 result = Entry(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, nullptr);
    if (IsFailure(result)) {
        // Read while mOpened is still true, or GetStatus would answer 0xFFFF instead of the
        // reason.
        const TW_UINT16 condition = GetStatus();
        mOpened = false;
        throw XTwain(condition);
    }
}

void CTwainManager::Close()
{
    if (!mOpened) return;
    mSource.reset();
    const TW_UINT16 result = Entry(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, nullptr);
    // On failure mOpened stays true and the catcher is not told; CloseQuietly is the way to give
    // up regardless.
    if (IsFailure(result)) ThrowStatus();
    mOpened = false;
    if (mCatcher) {
        CTwainImageCatcher* catcher = mCatcher;
        // Cleared before the call, so the catcher may delete itself or start another scan in
        // TwainClosed.
        mCatcher = nullptr;
        catcher->TwainClosed();
    }
}

// For destructors and error paths. The catcher hears TwainClosed if closing works; otherwise it is
// dropped without word.
void CTwainManager::CloseQuietly() noexcept
{
    try {
        Close();
    } catch (...) {
        // What could not be closed is left to the end of the process.
        mOpened = false;
        mCatcher = nullptr;
    }
}

CTwainSource* CTwainManager::GetSource()
{
    Open();
    // Made on first need from the chosen identity. A later choice counts only when the next source
    // is made, after a Close; the returned pointer lasts until then.
    if (!mSource) mSource = std::make_unique<CTwainSource>(*this, mSourceIdentity);
    return mSource.get();
}

bool CTwainManager::SelectSource()
{
    StDesktopDeactivator deactivator;
    Open();
    TW_IDENTITY chosen{};
    // The chooser starts at the source chosen before.
    chosen.Id = mSourceIdentity.Id;
    const TW_UINT16 result = Entry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen);
    if (result == TWRC_SUCCESS) {
        // Success with an empty name means nothing was chosen, so the earlier choice stays.
        if (chosen.ProductName[0] == 0) return false;
        mSourceIdentity = chosen;
        return true;
    }
    if (IsFailure(result)) {
        const TW_UINT16 condition = GetStatus();
        // A failure with condition 0 has no reason to report and counts as no choice.
        if (condition != 0) throw XTwain(condition);
    }
    return false;
}

void CTwainManager::Acquire(CTwainImageCatcher* inCatcher, bool inShowUI)
{
    // Stored before the source is enabled, so an image that becomes ready early finds its catcher.
    mCatcher = inCatcher;
    try {
        CTwainSource* source = GetSource();
        if (!source->Enable(inShowUI)) {
            // The user cancelled in the source's own window: nothing to report.
            Close();
            return;
        }
        // One pass with a null event collects the waiting message, then the session ends; if that
        // pass already closed it, Close does nothing. Otherwise the session stays open and later
        // events carry it on.
        if (!inShowUI || source->IsModal()) {
            DoEvent(nullptr);
            Close();
        }
    } catch (...) {
        // Swallows errors from closing, so the caller gets the original exception.
        CloseQuietly();
        throw;
    }
}

void CTwainManager::ImageCatcherDied(CTwainImageCatcher* inCatcher)
{
    // Compared first, so an older catcher's end does not detach the current one.
    if (mCatcher == inCatcher) mCatcher = nullptr;
}

bool CTwainManager::DoEvent(EventRecord* inEvent)
{
    if (!mSource || !mSource->IsOpened()) return false;
    TW_EVENT event;
    event.pEvent = inEvent;
    // A source that sets no message leaves this value, and ProcessMessage then does nothing.
    event.TWMessage = MSG_NULL;
    // Kept in a local, because ProcessMessage may close the session and destroy mSource before the
    // answer is used.
    const TW_UINT16 result = mSource->SendMessage(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    ProcessMessage(event.TWMessage);
    return result != TWRC_NOTDSEVENT;
}

void CTwainManager::ProcessMessage(TW_UINT16 inMessage)
{
    if (!mSource || !mSource->IsOpened()) return;
    switch (inMessage) {
    case MSG_XFERREADY: {
        TW_PENDINGXFERS pending;
        if (mCatcher) {
            try {
                // One image per ready message: the rest of a batch stays with the scanner.
                mCatcher->DoTransfer(*mSource);
                mCatcher->FinishTransfer();
            } catch (...) {
                // Ends the transfer before closing, as a source cannot be closed in the middle of
                // one.
                mSource->SendMessage(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
                CloseQuietly();
                throw;
            }
        }
        // Sent without a catcher too, so the source is not left waiting with its image.
        mSource->SendMessage(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
        // Tested again, since the catcher may have been destroyed in FinishTransfer and cleared
        // through ImageCatcherDied.
        if (mCatcher) mCatcher->FinishTransferAll();
        if (mCloseAfterTransfer) Close();
        break;
    }
    case MSG_CLOSEDSREQ:
        Close();
        break;
    default:
        break;
    }
}

void CTwainManager::ExecuteSelf(MessageT inMessage, void* ioParam)
{
    // By default the host also gets the event; this is turned off where the source has used it or
    // it must be held back.
    SetExecuteHost(true);
    StGrafPortSaver port;
    if (inMessage == msg_AdjustCursor) {
        // The source owns the cursor while it is enabled.
        SetExecuteHost(false);
        return;
    }
    if (inMessage != msg_Event || ioParam == nullptr) return;
    auto* event = static_cast<EventRecord*>(ioParam);
    // The top byte is 0xFA for mouse moved and 1 for suspend or resume. 1 & 0xFA is 0, so only
    // mouse-moved events are kept from the named source; the host still sees them.
    if (event->what == osEvt && ((event->message >> 24) & 0xFA) != 0 &&
        SameStr32(mSourceIdentity.ProductName, kNoMouseMovedSource))
        return;
    // Updates for the program's own windows go to the host alone; those for other windows are
    // offered to the source.
    if (event->what == updateEvt &&
        LWindow::FetchWindowObject(reinterpret_cast<WindowPtr>(event->message)) != nullptr)
        return;
    if (DoEvent(event)) {
        SetExecuteHost(false);
        return;
    }
    if (event->what == mouseDown) {
        WindowPtr window = nullptr;
        const WindowPartCode part = FindWindow(event->where, &window);
        // A click the source did not want is held back with a beep in a program window's content
        // or close box. Menu bar and title bar clicks still reach the host.
        if ((part == inContent || part == inGoAway) && window && LWindow::FetchWindowObject(window)) {
            SysBeep(1);
            SetExecuteHost(false);
        }
    }
}
