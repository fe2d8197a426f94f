#pragma once
// The address book: one view that owns the address document while it exists, loads the address
// file when it is made and saves it when it is left, and shows one of five mode views (list,
// single record, addressee layout, list printing, senders).

#include <memory>

#include "PowerPlantLibX/Utilities/CViewSwitcher.h"
#include "address/CAddressDoc.h"
#include "platform/files/Files.h"

enum : CommandT {
    cmd_ListMode = 'List',
    cmd_CardMode = 'Card',
    cmd_LayoutMode = 'Layo',
    cmd_ListPrintMode = 'LtPt',
    cmd_SenderMode = 'Sndr',
    cmd_LeaveBook = 'Menu',
    cmd_ShowLoadReport = 'LdRp',
};

enum : ResIDT {
    kAddressBookStrings = 3000,
    kAddressLoadStrings = 3020,
    kSaveFailedStrings = 1000,
};

class CAddrBookView : public CSwitcherView {
public:
    enum { class_ID = 'AdBV' };
    enum : SInt16 { kListMode = 0, kCardMode = 1, kLayoutMode = 2, kListPrintMode = 3, kSenderMode = 4 };

    // Reads the address file into a new document of at most 999 records.
    explicit CAddrBookView(LStream* inStream);
    ~CAddrBookView() override;

    CAddressDoc* GetDocument() const { return mDocument.get(); }
    SInt16 GetCurrentMode() const { return mCurrentMode; }
    const SAddressLoadReport& GetLoadReport() const { return mLoadReport; }

    // Shows the mode's view in place of the one shown, once that one agreed to be left (it saves
    // or asks as when it is left otherwise); false when it stays. An unknown mode throws 'asrt'.
    bool SwitchMode(SInt16 inMode);
    void UpdateView(bool inAll);

    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    // Saves the address file, after the mode view was asked. Where it cannot be written the user
    // stays (Cancel) or leaves without saving (Don't save): the book then stays in memory, is the
    // book when it is opened again, and is saved once more before the program ends.
    SInt32 AskQuitSelf() override { return kAEYes; }
    Boolean AttemptQuitSelf(SInt32 inSaveOption) override;
    // Before the program ends: saves a book left unsaved, asking as above where that fails.
    // False when the user stays (or the program, asked to end, cannot ask).
    static Boolean LeaveKeptBook();
    static bool HasKeptBook();
    // Drops a book left unsaved without a word (for a test's end).
    static void ForgetKeptBook();

    // The view resource of each mode.
    static ResIDT ModeViewID(SInt16 inMode);

protected:
    void FinishCreateSelf() override;

private:
    void ShowLoadReport();

    SInt16 mCurrentMode = -1;
    std::unique_ptr<CAddressDoc> mDocument;
    bool mKeepDocument = false;  // not saved: kept for the next book view
    SAddressLoadReport mLoadReport;
};

// The address file's place (it need not exist yet).
OSErr makeAddrDataFileSpec(FSSpec& outSpec);
