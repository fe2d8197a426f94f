#pragma once
// The address list, mode 0 of the address book: the sortable table of the records with a
// sender filter, selection commands, deleting the selected records and the way to the other
// modes. The same view lets the user pick the addressees of a net-print order, with fewer
// buttons and a decision button.

#include "app/CAddrViewBase.h"
#include "platform/framework/LListener.h"

class CAddressTable;
class LPane;

enum : CommandT {
    cmd_ClearSelection = 'Clea',
    cmd_SelectAllRecords = 'SAll',
    cmd_InvertSelection = 'Rvrs',
    cmd_DeleteRecords = 'Del ',
    cmd_SenderFilter = 'PSdr',
    cmd_Decision = 'Dcsn',
    cmd_CancelPicking = 'Cncl',
    // The sender filter from the menu: every record, or sender 1, 2 or 3.
    cmd_FilterAll = 'SdrA',
    cmd_FilterSender1 = 'Sdr1',
    cmd_FilterSender2 = 'Sdr2',
    cmd_FilterSender3 = 'Sdr3',
    // Sorting from the menu, as a click on that column's header: again reverses the order.
    cmd_SortByEntry = 'SrtE',
    cmd_SortByReading = 'SrtR',
    cmd_SortByName = 'SrtN',
    cmd_SortByZip = 'SrtZ',
    cmd_SortByAddress = 'SrtA',
    cmd_SortByCompany = 'SrtC',
};

// Set by the card design view before it makes the book for an order; cleared by the list view.
extern UInt8 gTellomarMode;
// The sender filter last chosen in a list view: -1 all records, 0 to 2 that sender's.
extern SInt16 gListExtractNo;

class CAddrListView : public CAddrViewBase, public LListener {
public:
    enum { class_ID = 'AdLV' };

    explicit CAddrListView(LStream* inStream);
    ~CAddrListView() override;

    void UpdateView(bool inAll) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    // Delete and Backspace delete the selected records (after asking).
    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    void AdjustControls();

    CAddressTable* GetTable() const { return mTable; }
    static void SetPaneVisible(LPane* inPane, bool inVisible);

protected:
    void FinishCreateSelf() override;

private:
    void DeleteSelected();
    void InvertSelection();
    bool HasSelection() const;

    CAddressTable* mTable = nullptr;
};
