#pragma once
// The program's one document window: a view switcher over the four top-level views (start
// menu, address book, design-side start view, card design view), moved by their buttons'
// commands; it also opens card files.

#include <memory>

#include "PowerPlantLibX/Utilities/CViewSwitcher.h"
#include "platform/files/Files.h"
#include "platform/framework/LWindow.h"

enum : ResIDT {
    kStartMenuViewID = 2000,
    kAddressBookViewID = 3000,
    kDesignStartViewID = 2100,
    kCardDesignViewID = 4000,
};

enum : CommandT {
    cmd_AddressBook = 'Addr',
    cmd_StartMenu = 'Menu',
    cmd_NewYearsCard = 'NYCD',
    cmd_BlankDesign = 'Page',
    cmd_SampleDesign = 'Srch',
};

class CMainWindow : public LWindow {
public:
    enum { class_ID = 'MaiW' };

    explicit CMainWindow(LStream* inStream);
    ~CMainWindow() override;

    // Shows another of the four views once the one shown agreed to be left (the address book
    // asks its mode view and saves its file, the card design view asks about its changes);
    // false when it stays.
    bool SwitchView(SInt16 inViewID);
    // Opens a card file into the card design view; false only when the view shown refused to
    // be left.
    virtual Boolean OpenFile(const FSSpec& inSpec);

    CViewSwitcher* GetSwitcher() const { return mSwitcher.get(); }

    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    void ClickInContent(const EventRecord& inMacEvent) override;

    // The first activation of the run switches to the start menu; tests start a new run.
    static void ResetFirstActivation();

protected:
    void FinishCreateSelf() override;
    void ActivateSelf() override;

private:
    void ChooseAndOpenFile();
    // Reads the card file into the card design view, once the view shown may be left.
    Boolean LoadCardFile(const FSSpec& inSpec);
    void StartSampleDesign();
    void StartBlankDesign();

    std::unique_ptr<CViewSwitcher> mSwitcher;
};
