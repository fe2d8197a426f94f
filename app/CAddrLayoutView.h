#pragma once
// The address book's addressee-side mode: one selected record at a time on the addressee side of
// a postcard, its fields dragged into place; one layout per writing direction is kept in the
// address file's resource fork and written when the view is left.

#include "address/SAddressData.h"
#include "app/CAddrViewBase.h"

class CAddressSite;

class CAddrLayoutView : public CAddrViewBase {
public:
    enum { class_ID = 'AdPV' };
    static constexpr ResType kDirectionType = 'LDIR';
    static constexpr ResType kLayoutType = 'LYOT';
    static constexpr ResIDT kDirectionID = 128;
    static constexpr ResIDT kVerticalLayoutID = 128;
    static constexpr ResIDT kHorizontalLayoutID = 129;
    static constexpr CommandT kShowSenderCommand = 'SdSh';
    static constexpr CommandT kHideSenderCommand = 'SdHd';

    explicit CAddrLayoutView(LStream* inStream);
    // Saves nothing: leaving the view saves, where a failure can be said.
    ~CAddrLayoutView() override;

    void UpdateView(bool inAll) override;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    // Saves the layout and the writing direction without a question (kAENo keeps them as they
    // were saved); false (after saying so) when they could not be written.
    SInt32 AskQuitSelf() override { return kAEYes; }
    Boolean AttemptQuitSelf(SInt32 inSaveOption) override;

    CAddressSite* GetSite() const { return mSite; }
    SInt32 GetCurrentPosition() const { return mCurrent; }

    void LoadDirection();
    Boolean SaveDirection();
    void LoadLayout();
    Boolean SaveLayout();
    void changeDirection(bool inVertical);
    void changeFont(bool inSender);
    // The sender block: shown again (made at its default places the first time) or hidden; a
    // hidden block stays in the layout and is saved with it.
    void pasteSender();
    void deleteSender();
    bool senderIsVisible() const;
    // The sender's postal code is the seven-digit one; older layouts' five-digit one stays hidden.
    void changePostCard();
    void ResetLayout();
    // The addressee side of every selected record, one card a page, after the user agreed to
    // the number of cards.
    void DoPrint();

protected:
    void FinishCreateSelf() override;

private:
    void currentRecord(SAddressData& outRecord) const;
    void buildDefaultLayout();
    // The writing-direction radio buttons and the sender block's show/hide ones follow the site.
    void showChoices();

    CAddressSite* mSite = nullptr;
    Str255 mFontName{};
    UInt8 mStyle = 0;
    SInt32 mCurrent = -1;
};
