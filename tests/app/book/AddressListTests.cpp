// The address book inside the program: selection commands, the sender filter across modes, the
// modes that need a selection, and a save that fails.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "address/CAddressFile.h"
#include "app/CAddrBookView.h"
#include "app/CAddrListView.h"
#include "app/CAddressTable.h"
#include "app/CApplication.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LString.h"
#include "platform/files/FileSystem.h"
#include "platform/resources/Resources.h"
#include "tests/app/startup/StartupHarness.h"
#include "tests/support/TestSupport.h"

using testing_support::SJP;

namespace {

// Drives the address book of a running application against a file of twelve records in a temporary
// folder. Set-up saves that file, starts the application on it and opens the book in list mode;
// the tests then send commands or switch views and read the result from the table, the document or
// the file loaded afresh. Messages are answered by a script that must be queued before the step
// that raises them, since that step does not return until the answer is in. The view pointers are
// borrowed from the application and go stale when a screen or mode is switched.
class AddressListTest : public StartupHarness {
protected:
    void SetUp() override
    {
        StartupHarness::SetUp();
        std::filesystem::create_directories(dir / "data/Quellmarin");
        // Both variables must be set before the file spec is made and the application starts, so
        // that they use the temporary folder and not the user's own data.
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "data").c_str(), 1);
        // A global outlives the application object, so a sender filter chosen in one test would
        // otherwise still be in force in the next.
        gListExtractNo = -1;
        CAddressDoc doc;
        for (int i = 0; i < 12; ++i) {
            SAddressData r;
            // Readings run from l for entry 1 down to a for entry 12, so sorting by reading gives
            // exactly the reverse of entry order.
            r.SetField(kAddrReading, testing_support::PStr(std::string(1, static_cast<char>('l' - i))));
            r.SetField(kAddrName, SJP("名前" + std::to_string(i)));
            // The remainder spreads twelve records evenly over three senders, four to each, which
            // is the count the filter test expects.
            r.sender = static_cast<UInt8>(i % 3);
            doc.AddData(r);
        }
        ASSERT_EQ(CAddressFile::MakeSpec(spec, SJP("Quellmarin 住所録")), noErr);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
        app = std::make_unique<CApplication>();
        window = app->GetMainWindow();
        window->SwitchView(kAddressBookViewID);
        book = dynamic_cast<CAddrBookView*>(window->GetSwitcher()->GetCurrentView());
        ASSERT_NE(book, nullptr);
        // The mode switch installs a new inner view, so the list and table are looked up only
        // after it.
        book->SwitchMode(CAddrBookView::kListMode);
        Refetch();
    }
    void TearDown() override
    {
        // Commands posted by the last step wait for an idle turn: give them one, so none is left.
        EventRecord idle{};
        LPeriodical::DevoteTimeToIdlers(idle);
        app.reset();
        // The kept book is static and survives the application; left in place, the next test would
        // open it instead of its own file.
        CAddrBookView::ForgetKeptBook();
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        StartupHarness::TearDown();
    }
    // To be called after a mode switch. In a mode other than the list the cast gives null and the
    // table becomes null with it, so a test checks the list before using either.
    void Refetch()
    {
        list = dynamic_cast<CAddrListView*>(book->GetCurrentView());
        table = list ? list->GetTable() : nullptr;
    }
    // Gives table rows, not record indexes: row 1 is the header, so the first record is row 2.
    // Counting only cells of column 1 lists a row once, even when more of its cells are selected.
    std::vector<TableIndexT> Selected() const
    {
        std::vector<TableIndexT> rows;
        STableCell cell;
        // The cell is both the place to go on from and the result; a default cell lies before the
        // first one, so the walk starts at the top.
        while (table->GetNextSelectedCell(cell))
            if (cell.col == 1) rows.push_back(cell.row);
        return rows;
    }
    // Enters at the commander that holds the keyboard, as a menu choice does, and can climb from
    // there to its superiors. The outcome therefore depends on the list having the focus.
    void Command(CommandT inCommand) { LCommander::GetTarget()->ProcessCommand(inCommand, nullptr); }
    // Turns of the loop, in which the main window comes back to the front after a message.
    void Turns(int n)
    {
        for (int i = 0; i < n; ++i) app->ProcessNextEvent();
    }

    // Declared before the application and so destroyed after it: the folder is still there while
    // the application closes.
    testing_support::TempDir dir;
    FSSpec spec{};
    std::unique_ptr<CApplication> app;
    CMainWindow* window = nullptr;
    CAddrBookView* book = nullptr;
    CAddrListView* list = nullptr;
    CAddressTable* table = nullptr;
};

TEST_F(AddressListTest, SelectionCommandsAndInvertingTwiceRestoresTheSelection)
{
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(LCommander::GetTarget(), table) << "the list takes the keyboard";
    Command(cmd_InvertSelection);
    EXPECT_EQ(Selected().size(), 12u) << "inverting nothing selects every record";
    Command(cmd_ClearSelection);
    EXPECT_TRUE(Selected().empty());
    table->SelectCell(STableCell(3, 1));
    table->SelectCell(STableCell(6, 1));
    Command(cmd_InvertSelection);
    EXPECT_EQ(Selected().size(), 10u);
    Command(cmd_InvertSelection);
    EXPECT_EQ(Selected(), (std::vector<TableIndexT>{3, 6}));
    Command(cmd_SelectAll);
    EXPECT_EQ(Selected().size(), 12u) << "Select All of the Edit menu";
    // The header is a row of the table too, but Select All must leave it out, or the count would
    // be 13.
    EXPECT_FALSE(table->CellIsSelected(STableCell(1, 1)));

    // Sorted by reading the entry numbers run backwards; the number header gives entry order.
    SMouseDownEvent click;
    table->ClickCell(STableCell(1, CAddressTable::FieldToCol(kAddrReading)), click);
    LStr255 number;
    table->GetCellText(STableCell(2, 1), number);
    // Row 2 holds the lowest reading, a, which belongs to the entry added last.
    EXPECT_EQ(number.View(), "12");
    table->ClickCell(STableCell(1, 1), click);
    table->GetCellText(STableCell(2, 1), number);
    EXPECT_EQ(number.View(), "1");
    // No field stands for entry order, so the document reports -1 for it.
    EXPECT_EQ(book->GetDocument()->GetSortField(), -1);
    EXPECT_EQ(Selected().size(), 12u) << "the selection stays with its records";

    // The same from the menu: a second choice reverses.
    Command(cmd_SortByReading);
    EXPECT_EQ(book->GetDocument()->GetSortField(), kAddrReading);
    EXPECT_EQ(book->GetDocument()->GetSortOrder(), 0);
    Command(cmd_SortByReading);
    EXPECT_EQ(book->GetDocument()->GetSortOrder(), 1);
    table->GetCellText(STableCell(2, 1), number);
    // Descending by reading puts l first, which is entry 1. Entry order would show the same number
    // here, so the sort order is checked as well.
    EXPECT_EQ(number.View(), "1");
}

TEST_F(AddressListTest, TheSenderFilterComesBackWithTheNextListWhileOtherModesSeeEveryRecord)
{
    auto* popup = dynamic_cast<LControl*>(list->FindPaneByID('PSdr'));
    ASSERT_NE(popup, nullptr);
    // The command carries no sender number, so the pop-up is set first. Its values lie one above
    // the sender: 3 for sender 2, 4 for sender 3.
    popup->SetValue(3);  // sender 2
    Command(cmd_SenderFilter);
    EXPECT_EQ(book->GetDocument()->GetDataCount(), 4);
    TableIndexT rows = 0, cols = 0;
    table->GetTableSize(rows, cols);
    // Four records and the header row.
    EXPECT_EQ(rows, 5u);
    book->SwitchMode(CAddrBookView::kSenderMode);
    EXPECT_EQ(book->GetDocument()->GetDataCount(), 12) << "another mode sees all records";
    book->ProcessCommand(cmd_ListMode, nullptr);
    // The list built on return is a new object; the old pointers must not be used after the two
    // mode switches.
    Refetch();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->FindPaneByID('PSdr')->GetValue(), 3);
    EXPECT_EQ(book->GetDocument()->GetDataCount(), 4);
    // The same filters from the menu, which marks the one in force.
    Command(cmd_FilterAll);
    EXPECT_EQ(book->GetDocument()->GetDataCount(), 12);
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name{};
    // The outputs start as false and zero, so the values checked next can only come from this
    // call.
    table->ProcessCommandStatus(cmd_FilterAll, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled && usesMark && mark != 0);
    Command(cmd_FilterSender3);
    EXPECT_EQ(book->GetDocument()->GetDataCount(), 4);
    EXPECT_EQ(list->FindPaneByID('PSdr')->GetValue(), 4);
}

TEST_F(AddressListTest, TheLayoutAndPrintModesNeedASelection)
{
    MessageRecorder recorder;
    Script("key return\n");
    Command(cmd_LayoutMode);
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], Item(kAddressBookStrings, 3));
    EXPECT_EQ(book->GetCurrentMode(), CAddrBookView::kListMode);
    Turns(5);
    EXPECT_EQ(LCommander::GetTarget(), table) << "the list has the keyboard again";
    table->SelectCell(STableCell(4, 1));
    Command(cmd_ListPrintMode);
    EXPECT_EQ(book->GetCurrentMode(), CAddrBookView::kListPrintMode);
    EXPECT_EQ(book->GetDocument()->GetSelectCount(), 1);
    // Row 4 is record index 2: one off for the header and one because the document counts from
    // zero.
    EXPECT_TRUE(book->GetDocument()->IsSelected(2));
}

TEST_F(AddressListTest, ASaveThatFailsIsShownAndKeepsTheBookOpen)
{
    const std::string path = dir / "data/Quellmarin/Quellmarin 住所録";
    std::filesystem::remove(path);
    // A folder that is not empty takes the file's place, so it can neither be opened for writing
    // nor simply be replaced by a file.
    std::filesystem::create_directories(path + "/in-the-way");
    MessageRecorder recorder;
    // Return is Cancel: the book stays.
    Script("key return\n");
    Command(cmd_LeaveBook);
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], Item(kAddressBookStrings, 9));
    EXPECT_EQ(window->GetSwitcher()->GetCurrentViewID(), kAddressBookViewID);
    EXPECT_EQ(book->GetDocument()->GetRecordCount(), 12) << "the data stays";
    std::filesystem::remove_all(path);
    // The command below goes to the current target, so the main window first gets its turns to
    // come back to the front.
    Turns(5);
    Command(cmd_LeaveBook);
    EXPECT_EQ(window->GetSwitcher()->GetCurrentViewID(), kStartMenuViewID);
    CAddressDoc back;
    CAddressFile::Load(back, spec);
    // The file was deleted above, so twelve records can only come from the second, successful
    // leave.
    EXPECT_EQ(back.GetRecordCount(), 12);
}

TEST_F(AddressListTest, SwitchingToAnotherScreenAndQuittingSaveTheBook)
{
    book->GetDocument()->RemoveData(0);
    window->ProcessCommand(cmd_NewYearsCard, nullptr);
    EXPECT_EQ(window->GetSwitcher()->GetCurrentViewID(), kDesignStartViewID);
    CAddressDoc saved;
    CAddressFile::Load(saved, spec);
    EXPECT_EQ(saved.GetRecordCount(), 11) << "leaving for another screen saved the book";

    window->SwitchView(kAddressBookViewID);
    // Leaving the screen gave up the earlier view; the book has to be fetched again before it is
    // used.
    book = dynamic_cast<CAddrBookView*>(window->GetSwitcher()->GetCurrentView());
    ASSERT_NE(book, nullptr);
    book->GetDocument()->RemoveData(0);
    // The tests turn the event loop by hand, so the running state is set here for the quit to
    // change.
    app->SetState(programState_ProcessingEvents);
    Script("key return\n");
    app->ProcessCommand(cmd_Quit, nullptr);
    EXPECT_EQ(app->GetState(), programState_Quitting);
    CAddressDoc atQuit;
    CAddressFile::Load(atQuit, spec);
    // Twelve records less one removed before each of the two saves.
    EXPECT_EQ(atQuit.GetRecordCount(), 10) << "quitting saved the book";
}

TEST(AddressTableColumnsTest, EveryShownFieldHasItsColumnAndTheJointNameNone)
{
    const SInt16 fields[] = {kAddrReading, kAddrName, kAddrHonorific, kAddrZip, kAddrAddress1, kAddrAddress2,
                             kAddrCompany, kAddrJobTitle, kAddrDepartment, kAddrEmail, kAddrTel, kAddrFax};
    // Column 1 shows the entry number, so the twelve fields fill columns 2 to 13, and both
    // directions of the mapping are checked against the same table.
    for (TableIndexT col = 2; col <= 13; ++col) {
        EXPECT_EQ(CAddressTable::ColToField(col), fields[col - 2]) << col;
        EXPECT_EQ(CAddressTable::FieldToCol(fields[col - 2]), col);
    }
    // Table columns count from 1, which leaves 0 free to mean that a field has no column.
    for (SInt16 none : {SInt16(kAddrJointName), SInt16(kAddrJointHonorific), SInt16(-1)})
        EXPECT_EQ(CAddressTable::FieldToCol(none), 0u) << none;
    for (TableIndexT col : {0u, 1u, 14u}) EXPECT_EQ(CAddressTable::ColToField(col), -1) << col;
}

// Where the address file cannot be written (here a link into a folder that is not there), leaving
// the book asks: Cancel (and Return) stays, Don't save leaves. The book left so stays in memory:
// it is the book when it is opened again, and it is saved once more when it is left again or
// before the program ends.
TEST_F(AddressListTest, ABookWhoseFileCannotBeWrittenCanBeLeftAndStaysInMemoryUntilTheEnd)
{
    std::string path;
    ASSERT_EQ(files::PathFromFSSpec(spec, path), noErr);
    std::filesystem::remove(path);
    // Writing follows the link and fails while its folder is absent. Creating that folder later
    // makes the same path writable without touching the link.
    ASSERT_EQ(::symlink((dir / "gone/book").c_str(), path.c_str()), 0);
    SAddressData added;
    added.SetField(kAddrName, SJP("新しい人"));
    ASSERT_GE(book->GetDocument()->AddData(added), 0);

    // Where the Don't save button of the question is.
    Str255 text;
    GetIndString(text, kAddressBookStrings, 9);
    std::string dontSave;
    {
        // This box is built only to measure the button, because a script clicks by screen
        // position. It is gone before the application shows its own.
        std::unique_ptr<CMessageBox> box(CMessageBoxRegistrar::CreateMessageBox(
            text, nullptr, kMBKindDontSaveCancel | kMBIconStop, kMessageBoxViewID, app.get()));
        LPane* button = box->GetDialogWindow()->FindPaneByID('Cncl');
        ASSERT_NE(button, nullptr);
        Rect frame;
        button->CalcPortFrameRect(frame);
        Point centre{static_cast<SInt16>((frame.top + frame.bottom) / 2), static_cast<SInt16>((frame.left + frame.right) / 2)};
        button->PortToGlobalPoint(centre);
        // A point is built with the vertical part first, but the script takes the horizontal one
        // first.
        dontSave = "click " + std::to_string(centre.h) + " " + std::to_string(centre.v) + "\n";
    }
    MessageRecorder recorder;
    // Looks the view up at each call, since switching screens replaces it, and gives null while
    // another screen is shown.
    const auto shownBook = [&] { return dynamic_cast<CAddrBookView*>(window->GetSwitcher()->GetCurrentView()); };
    // Return is Cancel: the book stays, with its new record.
    Script("wait 3\nkey return\n");
    EXPECT_FALSE(window->SwitchView(kStartMenuViewID));
    ASSERT_NE(shownBook(), nullptr);
    EXPECT_EQ(shownBook()->GetDocument()->GetRecordCount(), 13);
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], std::string(reinterpret_cast<const char*>(text + 1), text[0]));
    recorder.Forget();
    // Don't save leaves; opened again, the book is the one left, not the file.
    Script("wait 3\n" + dontSave);
    EXPECT_TRUE(window->SwitchView(kStartMenuViewID));
    EXPECT_EQ(shownBook(), nullptr);
    EXPECT_TRUE(CAddrBookView::HasKeptBook());
    ASSERT_TRUE(window->SwitchView(kAddressBookViewID));
    ASSERT_NE(shownBook(), nullptr);
    // The link still leads nowhere, so the thirteenth record can only have come from memory.
    EXPECT_EQ(shownBook()->GetDocument()->GetRecordCount(), 13);
    // Once the file can be written, leaving saves it all.
    std::filesystem::create_directories(dir / "gone");
    // No answer is scripted here, because a save that succeeds asks nothing.
    EXPECT_TRUE(window->SwitchView(kStartMenuViewID));
    EXPECT_FALSE(CAddrBookView::HasKeptBook());
    CAddressDoc back;
    // The limit is set before loading, well above the thirteen records to be read back.
    back.SetRecordLimit(999);
    EXPECT_TRUE(CAddressFile::Load(back, spec).IsSound());
    EXPECT_EQ(back.GetRecordCount(), 13);

    // Left unsaved again, the book is saved before the program ends; where that fails the quit
    // asks as leaving did.
    ASSERT_TRUE(window->SwitchView(kAddressBookViewID));
    ASSERT_EQ(shownBook()->GetDocument()->GetRecordCount(), 13);
    // This removes the link alone; the new one leads to another absent folder, so saving fails
    // again.
    std::filesystem::remove(path);
    ASSERT_EQ(::symlink((dir / "elsewhere/book").c_str(), path.c_str()), 0);
    recorder.Forget();
    Script("wait 3\n" + dontSave);
    ASSERT_TRUE(window->SwitchView(kStartMenuViewID));
    ASSERT_TRUE(CAddrBookView::HasKeptBook());
    recorder.Forget();
    Script("wait 3\nkey return\nwait 3\nkey escape\n");  // quit? OK; then Escape is Cancel
    EXPECT_FALSE(app->AttemptQuit(kAEAsk));
    EXPECT_TRUE(CAddrBookView::HasKeptBook());
    std::filesystem::create_directories(dir / "elsewhere");
    // One Return is enough now: it confirms quitting, and the save that follows raises no
    // question.
    Script("wait 3\nkey return\n");
    EXPECT_TRUE(app->AttemptQuit(kAEAsk));
    EXPECT_FALSE(CAddrBookView::HasKeptBook());
    CAddressDoc atTheEnd;
    atTheEnd.SetRecordLimit(999);
    EXPECT_TRUE(CAddressFile::Load(atTheEnd, spec).IsSound());
    EXPECT_EQ(atTheEnd.GetRecordCount(), 13);
}

}  // namespace
