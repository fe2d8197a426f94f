// Event scripts replay in order and lose nothing: the program itself, headless, from its start to
// the address book's card mode. The first input after `waitfor window` is taken, typed text of
// half- and full-width characters arrives as written, and a click between two `type` lines moves
// the typing to the field clicked, none of them with a pause. The book is read back.

#include <gtest/gtest.h>

#include <filesystem>

#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "tests/app/startup/ProgramScriptTest.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

// The middle of a field of the card form by its row (the main window's content at (192, 109)).
std::string ClickField(int row) { return "click " + std::to_string(192 + 130) + " " + std::to_string(109 + 78 + 28 * row + 11) + "\n"; }
enum Row { kName = 1, kZip = 3, kAddress1 = 4, kAddress2 = 5, kCompany = 6 };
// Quit from the card mode, saving the book and the card shown.
const std::string kQuitSaving = "wait 10\nkey q cmd\nwait 10\nkey return\nwait 10\nkey return\nwait 10\n";

class ScriptOrder : public ProgramScriptTest {
protected:
    ScriptOrder() : ProgramScriptTest(std::string(QM_BINARY_DIR) + "/tests/app/keyboard") {}
    SAddressData SavedRecord()
    {
        CAddressDoc doc;
        CAddressFile::Load(doc, spec);
        SAddressData r;
        EXPECT_EQ(doc.GetDataCount(), 1);
        if (doc.GetDataCount() > 0) doc.GetDataUnSorted(0, r);
        return r;
    }
    static std::string FieldOf(const SAddressData& r, SInt16 field)
    {
        return std::string(reinterpret_cast<const char*>(r.Field(field) + 1), r.Field(field)[0]);
    }
};

TEST_F(ScriptOrder, MixedWidthTypingAndClicksBetweenItArriveInOrder)
{
    std::string s = "wait 90\nclick 286 306\nwait 30\n";
    s += ClickField(kName) + "type \"山田 太郎\"\n";
    s += ClickField(kZip) + "type \"150－0043\"\n";
    s += ClickField(kAddress1) + "type \"東京都渋谷区1-2-3ビル4F\"\n";
    s += ClickField(kAddress2) + "type \"abc東def\"\n";
    s += ClickField(kCompany) + "type \"ＡＢＣ商事\"\n";
    ASSERT_EQ(Play(s + kQuitSaving), 0) << testing_support::ReadAll(dir / "out.txt");

    const SAddressData r = SavedRecord();
    EXPECT_EQ(FieldOf(r, kAddrName), SJ("山田 太郎"));
    EXPECT_EQ(FieldOf(r, kAddrZip), SJ("150－0043"));
    EXPECT_EQ(FieldOf(r, kAddrAddress1), SJ("東京都渋谷区1-2-3ビル4F"));
    EXPECT_EQ(FieldOf(r, kAddrAddress2), SJ("abc東def"));
    EXPECT_EQ(FieldOf(r, kAddrCompany), SJ("ＡＢＣ商事"));
}

// The main window is up before it shows the start menu: input given as soon as it is there is
// for the start menu all the same, a click as much as a shortcut.
TEST_F(ScriptOrder, TheInputRightAfterWaitforWindowIsTaken)
{
    for (const char* first : {"click 286 306\n", "key 2 cmd\n"}) {
        std::filesystem::remove_all(dir / "data/Quellmarin");
        std::filesystem::create_directories(dir / "data/Quellmarin");
        std::string s = std::string("waitfor window \"Quellmarin\"\n") + first + "wait 30\n";
        s += ClickField(kName) + "type \"Yamada\"\n";
        ASSERT_EQ(Play(s + kQuitSaving), 0) << first << testing_support::ReadAll(dir / "out.txt");
        EXPECT_EQ(FieldOf(SavedRecord(), kAddrName), "Yamada") << first;
    }
}

}  // namespace
