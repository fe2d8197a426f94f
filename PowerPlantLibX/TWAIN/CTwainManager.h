#pragma once
// The one link to the scanners: opens and closes the source manager, keeps the chosen source,
// runs a scan into an image catcher and, while a source is enabled, rides on the event
// dispatcher so that events reach it. Every scan ends with everything closed again.

#include <memory>

#include "PowerPlantLibX/TWAIN/CTwainSource.h"
#include "platform/framework/LAttachment.h"
#include "platform/scan/Twain.h"

class CTwainImageCatcher;

class CTwainManager : public LAttachment {
public:
    CTwainManager();
    ~CTwainManager() override;

    static CTwainManager& GetManager() { return sManager; }

    // The application's identity from the string list (manufacturer, family, product, version).
    void Initialize(SInt16 inStringListID);
    void Finalize();

    // The source chooser; true when a source was chosen.
    bool SelectSource();
    // Scans one image into the catcher.
    void Acquire(CTwainImageCatcher* inCatcher, bool inShowUI);
    void ImageCatcherDied(CTwainImageCatcher* inCatcher);

    TW_UINT16 Entry(TW_IDENTITY* inDest, TW_UINT32 inDG, TW_UINT16 inDAT, TW_UINT16 inMSG, TW_MEMREF inData);
    // The condition code of the source when it is open, else of the manager; 0xFFFF when
    // neither is open.
    TW_UINT16 GetStatus();

    void Open();
    void Close();
    CTwainSource* GetSource();
    bool DoEvent(EventRecord* inEvent);
    void ProcessMessage(TW_UINT16 inMessage);

    bool IsOpened() const { return mOpened; }
    const TW_IDENTITY& GetAppIdentity() const { return mAppIdentity; }
    const TW_IDENTITY& GetSourceIdentity() const { return mSourceIdentity; }
    CTwainImageCatcher* GetCatcher() const { return mCatcher; }

    // The source's name that never gets mouse-moved events (its driver mistakes them).
    static constexpr const char* kNoMouseMovedSource = "Orvane KX-2000";

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;

private:
    friend class CTwainSource;
    void CloseQuietly() noexcept;
    [[noreturn]] void ThrowStatus();

    TW_IDENTITY mAppIdentity;
    TW_IDENTITY mSourceIdentity;
    bool mOpened = false;
    std::unique_ptr<CTwainSource> mSource;
    CTwainImageCatcher* mCatcher = nullptr;
    bool mTransferAll = false;
    bool mCloseAfterTransfer = true;

    static CTwainManager sManager;
};
