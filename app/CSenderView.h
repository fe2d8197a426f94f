#pragma once
// The address book's sender mode: the three sender records, chosen with a pop-up, edited in
// place and written to the preferences file.

#include <memory>

#include "app/CAddrViewBase.h"
#include "platform/framework/LListener.h"

class CSenderDoc;

class CSenderView : public CAddrViewBase, public LListener {
public:
    enum { class_ID = 'SdVw' };

    explicit CSenderView(LStream* inStream);
    ~CSenderView() override;

    void UpdateView(bool inAll) override;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    // Leaving a changed sender asks Yes/No/Cancel; Yes (also told, as at a signal) writes it.
    SInt32 AskQuitSelf() override;
    Boolean AttemptQuitSelf(SInt32 inSaveOption) override;

    void SetSenderData();
    void GetSenderData();
    SInt16 GetSenderNumber() const { return mSenderNumber; }
    bool IsModified() const { return mModified; }

protected:
    void FinishCreateSelf() override;

private:
    // Writes the record shown; false (with the message) when it has neither name nor company.
    bool WriteSender();
    void SetPopup(SInt16 inNumber);

    bool mModified = false;
    SInt16 mSenderNumber = 1;
    bool mPopupGuard = false;
    std::unique_ptr<CSenderDoc> mSender;
};
