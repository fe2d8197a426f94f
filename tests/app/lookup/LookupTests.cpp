/*
 * Runs two dialogs: the lookup that turns a postal code into an address, and the import dialog
 * that pairs the columns of a separated text with address items. The lookup tests build
 * dictionaries from fixture tables into temporary folders, queue keys and clicks, and then compare
 * the text handed back. The import tests mostly call the dialog's methods directly and read its
 * two lists, with one scripted run for Cancel. All share one fixture, which must register the
 * classes and set the folder paths before a dialog opens.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PowerPlantLibX/CSVFile/CSeparatedText.h"
#include "app/AddressExchange.h"
#include "app/CImportAddressDlg.h"
#include "app/DlgZipDic.h"
#include "app/RegisterClasses.h"
#include "platform/core/PascalString.h"
#include "platform/text/CP932.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LScrollBar.h"
#include "platform/framework/UFrameworkClasses.h"
#include "tests/app/startup/StartupHarness.h"
#include "tests/support/TestSupport.h"
#include "tools/lantrex-mkdict/MkDict.h"
#include "widgets/CTextColumn.h"

using testing_support::SJ;

namespace {

class Lookup : public StartupHarness {
protected:
    void SetUp() override
    {
        StartupHarness::SetUp();
        RegisterFrameworkClasses();
        RegisterAppearanceClasses();
        RegisterAllCustomClasses();
        // No application object is built here, so a bare commander stands at the head of the
        // command chain.
        LCommander::SetTopCommander(&top);
        // The default folder lies three levels below the user folder, while the tests put the
        // user's dictionaries at its top, so the search has to climb to find them.
        std::filesystem::create_directories(user.path() + "/a/b/c");
        files::SetDefaultFolderPath(user.path() + "/a/b/c");
        std::filesystem::create_directories(install.path() + "/Q.app/Contents/MacOS");
        // An empty file is enough, as only its path is used. The installed dictionaries go beside
        // Q.app, in the folder that holds the bundle.
        testing_support::WriteAll(install.path() + "/Q.app/Contents/MacOS/Q", "");
        files::SetApplicationPath(install.path() + "/Q.app/Contents/MacOS/Q");
    }
    void TearDown() override
    {
        files::SetDefaultFolderPath("");
        files::SetApplicationPath("");
        StartupHarness::TearDown();
    }
    // Writes both Lantrex.dic and Zedrowin.dic into the folder. A failed assertion ends only this
    // helper, not the test that called it.
    static void Build(const std::string& folder)
    {
        std::string log;
        ASSERT_EQ(mkdict::Run(testing_support::FixturePath("lantrex/area-utf8.csv"),
                              testing_support::FixturePath("lantrex/corporate.csv"), folder, log),
                  0)
            << log;
    }
    // Runs the lookup with the script's input waiting for it.
    std::pair<bool, std::string> Run(const std::string& typed, const std::string& script)
    {
        // The script must be queued first, since DlgZipDic returns only once the dialog or message
        // is closed.
        Script(script);
        Str255 text;
        pstr::Assign(text, typed);
        // One string serves both ways: the typed code goes in, and the chosen address replaces it
        // if the dialog is confirmed.
        const bool ok = DlgZipDic(text);
        return {ok, pstr::ToStd(text)};
    }

    struct Top : LCommander {
    } top;
    testing_support::TempDir user, install;
    MessageRecorder messages;
};

}  // namespace

TEST_F(Lookup, ChoosesOneOfTheTownsOfACode)
{
    Build(install.path());
    // The first row is selected: Return takes it; the arrow moves to the next.
    auto [ok, text] = Run("002-8071", "wait 5\nkey return\n");
    EXPECT_TRUE(ok);
    EXPECT_NE(text.find(SJ("あいの里")), std::string::npos);
    const std::string first = text;
    // Full-width digits without a hyphen lead to the same list of towns as 002-8071, so only the
    // arrow key accounts for the different result.
    auto second = Run(SJ("００２８０７１"), "wait 5\nkey down\nwait 2\nkey return\n");
    EXPECT_TRUE(second.first);
    EXPECT_NE(second.second, first);
    EXPECT_NE(second.second.find(SJ("札幌市北区")), std::string::npos);
    // A double click on the third row confirms it at once.
    // The dialog stands centred: its grid's third row is at y = 258 on the 1024 x 768 screen.
    auto third = Run("0028071", "wait 5\nclick 400 258 count 2\n");
    EXPECT_TRUE(third.first);
    EXPECT_NE(third.second.find(SJ("篠路")), std::string::npos) << third.second;
    // Cancel leaves the text as it was.
    auto cancelled = Run("002-8071", "wait 5\nkey escape\n");
    EXPECT_FALSE(cancelled.first);
    EXPECT_EQ(cancelled.second, "002-8071");
    // Neither a choice nor Cancel brings up a message; those are kept for lookups that cannot be
    // made.
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(Lookup, TheUsersDictionaryComesFirstAndMissingFilesAreNamed)
{
    FSRef folder;
    Str255 missing;
    // Nothing has been built yet, so neither place has a dictionary and the first file looked for
    // is the one named.
    EXPECT_FALSE(FindDictionaryFolder(folder, missing));
    EXPECT_EQ(pstr::ToStd(missing), "Lantrex.dic");
    auto [ok, text] = Run("0600041", "wait 5\nkey return\n");
    EXPECT_FALSE(ok);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Lantrex.dic"), std::string::npos);

    Build(install.path());
    std::filesystem::copy_file(install.path() + "/Lantrex.dic", user.path() + "/Lantrex.dic");
    // The installed pair is complete, yet the search fails: a user folder with Lantrex.dic is
    // settled on, and its missing partner is reported and not taken from the installation.
    EXPECT_FALSE(FindDictionaryFolder(folder, missing));
    EXPECT_EQ(pstr::ToStd(missing), "Zedrowin.dic");
    std::filesystem::copy_file(install.path() + "/Zedrowin.dic", user.path() + "/Zedrowin.dic");
    ASSERT_TRUE(FindDictionaryFolder(folder, missing));
    UInt8 path[1024];
    FSRefMakePath(&folder, path, sizeof path);
    // Both sides are made canonical because one folder can be spelled in several ways, for example
    // through a symbolic link.
    EXPECT_EQ(std::filesystem::canonical(reinterpret_cast<char*>(path)), std::filesystem::canonical(user.path()));
}

TEST_F(Lookup, CodesWithoutTownsOrThatAreNoCodesAreSaidSo)
{
    Build(install.path());
    // A full code without a town, nothing at all, too few digits and letters all get the same
    // message and leave the text as typed.
    for (const std::string typed : {"9999999", "", "12-34", "abc"}) {
        messages.Forget();
        // The recorder belongs to the fixture and lasts through the loop, so it is emptied for the
        // count of 1 to hold on each turn.
        messages.texts.clear();
        auto [ok, text] = Run(typed, "wait 5\nkey return\n");
        EXPECT_FALSE(ok) << typed;
        ASSERT_EQ(messages.texts.size(), 1u) << typed;
        EXPECT_EQ(messages.texts[0], Item(kZipDicStrings, kZipDicNotFound)) << typed;
        EXPECT_EQ(text, typed);
    }
}

namespace {

// The order of the members matters: the stream points into bytes and the reader works on the
// stream, and members are built in the order they are declared.
struct ImportFile {
    explicit ImportFile(std::string text) : bytes(std::move(text)), stream(bytes.data(), static_cast<SInt32>(bytes.size())),
                                           reader(stream, ',', 0, -1) {}
    std::string bytes;
    LDataStream stream;
    CIndexedSepaText reader;
};

// Rows count from 1, but columns and items count from 0: item row 2 is items[1], and row 7 is
// items[6].
std::string Row(CTextColumn* list, UInt32 row) { return list->GetText(row); }

}  // namespace

TEST_F(Lookup, ImportDialogPairsColumnsWithItems)
{
    ImportFile file(SJ("山田,,東京都千代田区\r鈴木,様,大阪府\r"));
    CTArray<SCSVItemRec> items;
    MakeImportItems(items);
    ASSERT_EQ(items.GetCount(), 14u);
    EXPECT_EQ(pstr::ToStd(items[4].name), SJ("連名の敬称"));
    CImportAddressDlg dialog(file.reader, items, 1000);
    CTextColumn* source = dialog.GetSourceList();
    CTextColumn* dest = dialog.GetItemList();
    ASSERT_EQ(source->GetRowCount(), 3u);
    // Column 1 is empty in the first line, so the list shows a placeholder with the column's
    // number, counted from 0.
    EXPECT_EQ(Row(source, 2), SJ("***列1***"));
    EXPECT_EQ(Row(dest, 2), SJ("氏名：***"));
    auto* ok = dynamic_cast<LControl*>(dialog.GetDialogWindow()->FindPaneByID('OK  '));
    EXPECT_FALSE(ok->IsEnabled());

    // Column 0 to the name, column 2 to address 1.
    source->SelectRow(1);
    dest->SelectRow(2);
    dialog.DoAdd();
    EXPECT_EQ(Row(dest, 2), SJ("氏名：山田"));
    // A paired column leaves the source list, so three rows become two.
    EXPECT_EQ(source->GetRowCount(), 2u);
    EXPECT_FALSE(ok->IsEnabled());
    // With column 0 gone, row 2 now stands for column 2, which is why sourceColumn is 2 below.
    source->SelectRow(2);
    dest->SelectRow(7);
    dialog.DoAdd();
    // The name alone left OK disabled; with address 1 paired as well it is enabled.
    EXPECT_TRUE(ok->IsEnabled());
    EXPECT_EQ(items[6].sourceColumn, 2);

    // The second line shows in both lists.
    dialog.SetCurrentRecord(1);
    EXPECT_EQ(Row(dest, 2), SJ("氏名：鈴木"));
    EXPECT_EQ(Row(source, 1), SJ("様"));
    // Unpairing puts column 0 back before column 1.
    dest->SelectRow(2);
    dialog.DoDelete();
    EXPECT_EQ(Row(source, 1), SJ("鈴木"));
    // -1 marks an item without a column. OK goes off again although address 1 is still paired.
    EXPECT_EQ(items[1].sourceColumn, -1);
    EXPECT_FALSE(ok->IsEnabled());
}

TEST_F(Lookup, ImportDialogShowsAtMostTheLineLimitAndReturnsTheSender)
{
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "n" + std::to_string(i) + ",a\r\n";
    ImportFile file(text);
    CTArray<SCSVItemRec> items;
    MakeImportItems(items);
    {
        CImportAddressDlg dialog(file.reader, items, 1000);
        Str255 caption;
        dialog.GetDialogWindow()->GetDescriptorForPaneID('RecN', caption);
        // The file has 5000 lines, but the total shown stops at the limit passed in.
        EXPECT_EQ(pstr::ToStd(caption), "1/1000");
        dialog.DoScroll(kControlPageDownPart);
        // The preview line counts from 0 while the caption counts from 1. A page moves ten lines,
        // from 0 to 10, and the up button one, back to 9.
        EXPECT_EQ(dialog.GetPreviewLine(), 10);
        dialog.DoScroll(kControlUpButtonPart);
        EXPECT_EQ(dialog.GetPreviewLine(), 9);
    }
    // Cancel still gives the pairings and the sender chosen.
    Script("wait 5\nkey escape\n");
    // Starts at -1 so that the 0 found afterwards must have been written by the dialog, even
    // though it was cancelled.
    SInt16 sender = -1;
    EXPECT_FALSE(DlgImportAddress(file.reader, items, sender, 1000, true));
    EXPECT_EQ(sender, 0);

    ImportFile empty("");
    CImportAddressDlg none(empty.reader, items, 1000);
    Str255 caption;
    none.GetDialogWindow()->GetDescriptorForPaneID('RecN', caption);
    // An empty text still counts as one line, so the caption never reads 1/0 here.
    EXPECT_EQ(pstr::ToStd(caption), "1/1");
}
