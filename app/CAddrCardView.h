#pragma once
// The address book's card mode: one record at a time in a form of fields, with its number,
// stepping to the previous and next record, a new card after the last one, saving by updating
// the record shown or adding a new one, deletion, and the reading of the name filled in from
// the input method as the name is typed.

#include <memory>

#include "app/CAddrViewBase.h"
#include "platform/framework/LListener.h"

struct SAddressData;
class CFuriganaHolder;

class CAddrCardView : public CAddrViewBase, public LListener {
public:
    enum { class_ID = 'AdCV' };
    // The answers of the save question (dialog 3210); kSaveWithoutAsking saves as an update.
    enum : CommandT { cmd_Update = 'Updt', cmd_AddCard = 'Add ', cmd_DontSave = 'Dont', cmd_CancelSave = 'Cncl' };
    static constexpr CommandT kSaveWithoutAsking = 10;

    explicit CAddrCardView(LStream* inStream);
    ~CAddrCardView() override;

    void UpdateView(bool inAll) override;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    // Leaving a changed card asks Yes/No/Cancel; Yes (also told, as at a signal) saves it as an
    // update of the card shown, or as a new record on a new card.
    SInt32 AskQuitSelf() override;
    Boolean AttemptQuitSelf(SInt32 inSaveOption) override;

    // Saves the card when it changed: asks how unless inCommand is kSaveWithoutAsking; false
    // when the card stays (cancelled, or neither a name nor a company).
    bool FixData(CommandT inCommand);
    SInt16 GetCardNumber() const { return mCardNumber; }
    bool IsModified() const { return mModified; }

protected:
    void FinishCreateSelf() override;

private:
    void ReadRecord(SAddressData& outRecord);
    void ShowCardNumber();
    // The number field names the card shown: a number typed there goes to that card (asking
    // about a changed one as 次へ does), anything else gives the field the shown card's number.
    void TakeCardNumber();
    void GoToCard(SInt32 inNumber);
    // The answer of dialog 3210.
    MessageT AskHowToSave();

    SInt16 mCardNumber = 0;
    bool mModified = false;
    std::unique_ptr<CFuriganaHolder> mFuriganaHolder;
    bool mOwnsHolder = false;
    bool mShowing = false;  // filling the fields is no change by the user
};
