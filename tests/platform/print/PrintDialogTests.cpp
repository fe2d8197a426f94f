/*
 * Checks the print dialogs at two levels: the text of the fields read into a choice, and whole
 * dialogs worked by scripted keys and clicks on a headless screen. A dialog call returns only once
 * the dialog has closed, so a script is always set before the call and has to end with a key that
 * closes it. The fixture gives each dialog test a new session, page format and settings, and what
 * a test sets in them beforehand is what the dialog starts from. Results are read back from the
 * same objects, or from the choice passed in.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/SysBeep.h"
#include "platform/print/PrintDialogs.h"
#include "platform/print/Printing.h"
#include "platform/text/CP932.h"
#include "tests/platform/toolbox/Harness.h"

namespace {

TEST(PrintDialogFields, ReadIntoAChoiceOrRefusedWithAReason)
{
    // One set of field texts with what should come of it. The three numbers matter only when ok is
    // true, and named only for a refusal that has to mention a folder.
    struct Case {
        const char* what;
        pm::PrintDialogFields fields;
        bool ok;
        UInt32 copies, first, last;
        const char* named = nullptr;  // the folder a refusal names
    };
    // The document has pages 1 to 5, so a range to 9 is past its end. All pages is given as 1 to
    // kPMPrintAllPages and not as 1 to 5. A blank start is refused and not taken as page 1, and
    // "2x" is refused and not read as 2.
    const Case cases[] = {
        {"all pages", {"file", "2", true, "", "", true, "/tmp/a.pdf"}, true, 2, 1, kPMPrintAllPages},
        {"a range", {"file", "1", false, "2", "3", true, "/tmp/a.pdf"}, true, 1, 2, 3},
        {"no copies", {"file", "0", true, "", "", true, "/tmp/a.pdf"}, false, 0, 0, 0},
        {"too many copies", {"file", "1000", true, "", "", true, "/tmp/a.pdf"}, false, 0, 0, 0},
        {"copies not a number", {"file", "2x", true, "", "", true, "/tmp/a.pdf"}, false, 0, 0, 0},
        {"range backwards", {"file", "1", false, "3", "2", true, "/tmp/a.pdf"}, false, 0, 0, 0},
        {"range past the end", {"file", "1", false, "1", "9", true, "/tmp/a.pdf"}, false, 0, 0, 0},
        {"range empty", {"file", "1", false, "", "2", true, "/tmp/a.pdf"}, false, 0, 0, 0},
        {"file without a name", {"file", "1", true, "", "", true, "/tmp/"}, false, 0, 0, 0},
        {"a folder that is not there", {"file", "1", true, "", "", true, "/tmp/qm-no-such-folder/a.pdf"}, false, 0, 0, 0,
         "「/tmp/qm-no-such-folder」"},
        {"a file where the folder should be", {"file", "1", true, "", "", true, "/dev/null/a.pdf"}, false, 0, 0, 0, "「/dev/null」"},
    };
    for (const Case& c : cases) {
        pm::PrintChoice out;
        // 77 is in none of the cases, so finding it after a refusal shows that the choice was not
        // partly filled in.
        out.copies = 77;
        std::string why;
        EXPECT_EQ(pm::ReadPrintDialogFields(c.fields, 1, 5, out, &why), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(out.copies, c.copies) << c.what;
            EXPECT_EQ(out.firstPage, c.first) << c.what;
            EXPECT_EQ(out.lastPage, c.last) << c.what;
            EXPECT_EQ(out.filePath, "/tmp/a.pdf") << c.what;
        } else {
            EXPECT_FALSE(why.empty()) << c.what;
            if (c.named) {
                EXPECT_NE(why.find(c.named), std::string::npos) << c.what << ": " << why;
            }
            EXPECT_EQ(out.copies, 77u) << c.what;  // untouched
        }
    }
}

// The platform dialogs on the headless screen (640 x 480).
class PrintDialogs : public toolbox_test::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // This setting is not part of the session, so it outlasts the test and TearDown has to put
        // it back for the tests that follow.
        pm::SetUseCups(false);
        ASSERT_EQ(PMCreateSession(&session), noErr);
        ASSERT_EQ(PMCreatePageFormat(&format), noErr);
        ASSERT_EQ(PMCreatePrintSettings(&settings), noErr);
    }
    void TearDown() override
    {
        PMRelease(settings);
        PMRelease(format);
        PMRelease(session);
        pm::SetUseCups(true);
        HeadlessTest::TearDown();
    }
    PMPrintSession session = nullptr;
    PMPageFormat format = nullptr;
    PMPrintSettings settings = nullptr;
};

TEST_F(PrintDialogs, PageSetupChoosesPaperAndOrientation)
{
    // The A4 radio button, then landscape, then OK.
    Script("click 212 157\nwait 2\nclick 340 253\nwait 2\nkey return\n");
    pm::PageSetupChoice choice;
    // Starting from the postcard means that A4 can only come from the click.
    choice.paperPWG = "jpn_hagaki_100x148mm";
    ASSERT_TRUE(pm::RunPageSetupDialog(choice));
    EXPECT_EQ(choice.paperPWG, "iso_a4_210x297mm");
    EXPECT_EQ(choice.orientation, kPMLandscape);

    // Through the Printing Manager: Escape leaves the page format as it was.
    Script("key escape\n");
    // Starts as true so that false must have been written by the call. Cancelling is no error: the
    // call still returns noErr.
    Boolean accepted = true;
    ASSERT_EQ(PMSessionPageSetupDialog(session, format, &accepted), noErr);
    EXPECT_FALSE(accepted);
    PMOrientation o = 0;
    PMGetOrientation(format, &o);
    EXPECT_EQ(o, kPMPortrait);
}

// Notes the title of the front window whenever the screen is shown.
class TitleRecorder : public headless::HeadlessBackend {
public:
    TitleRecorder() : HeadlessBackend(Point{480, 640}) {}
    void Present(const toolbox::ScreenPixels& pixels, const Rect& changed) override
    {
        // The base class goes first, so the screen and its script work as they do without the
        // recorder.
        HeadlessBackend::Present(pixels, changed);
        if (WindowPtr w = FrontWindow()) {
            Str255 t;
            GetWTitle(w, t);
            // A window title is a Pascal string in CP932: t[0] is its length and the text starts
            // at t[1]. It is turned into UTF-8 to compare with the literals in the tests.
            title = cp932::ToUTF8(std::string_view(reinterpret_cast<const char*>(t + 1), t[0]));
        }
    }
    // Kept when no window is in front, so the last title can still be read after the dialog has
    // closed.
    std::string title;
};

TEST_F(PrintDialogs, EachDialogIsTitledAfterItsCommand)
{
    TitleRecorder recorder;
    // The recorder takes the place of the fixture's screen, so scripts go to it directly. It is
    // local to this test, and the screen must be back before it is destroyed. The checks in
    // between are EXPECT and not ASSERT, which would return early and skip that step.
    toolbox::SetBackend(&recorder);
    recorder.RunScriptText("key escape\n", nullptr);
    pm::PageSetupChoice setup;
    EXPECT_FALSE(pm::RunPageSetupDialog(setup));
    EXPECT_EQ(recorder.title, "ページ設定");
    recorder.RunScriptText("key escape\n", nullptr);
    pm::PrintChoice print;
    EXPECT_FALSE(pm::RunPrintDialog(print, 1, 1));
    EXPECT_EQ(recorder.title, "印刷");
    toolbox::SetBackend(&screen);
}

// A file in a folder that is not there: the dialog stays and says which folder, a long one by its
// end; with the folder there the print goes ahead.
TEST_F(PrintDialogs, AFileInAFolderThatIsNotThereIsRefusedByTheFoldersName)
{
    testing_support::TempDir dir;
    const std::string missing = dir / "年賀状の控え/2027年/はがき";
    PMSessionSetDestination(session, settings, kPMDestinationFile, missing + "/cards.pdf");
    sysbeep::ResetCount();
    // Return is refused and leaves the dialog open, so Escape is needed to end it. If Return had
    // been accepted, the dialog would close with accepted true.
    Script("key return\nwait 2\nkey escape\n");
    Boolean accepted = true;
    ASSERT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), noErr);
    EXPECT_FALSE(accepted);
    EXPECT_GE(sysbeep::Count(), 1);

    // Only the folder changes between the two runs. The cancelled dialog has left the destination
    // in the settings, so Return alone is enough now.
    std::filesystem::create_directories(missing);
    Script("key return\n");
    ASSERT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), noErr);
    EXPECT_TRUE(accepted);
}

// Copies is selected as the dialog opens and each field reached by Tab is too: typing replaces
// the numbers shown, never adds to them.
TEST_F(PrintDialogs, TypingReplacesTheNumbersOfTheFieldsReachedByTab)
{
    testing_support::TempDir dir;
    PMSetPageRange(settings, 1, 4);
    PMSessionSetDestination(session, settings, kPMDestinationFile, dir / "out.pdf");
    // Nothing is clicked, so typing into the range fields is enough to choose a range. Were the
    // digits added instead, a first page of 1 would become 12, outside pages 1 to 4.
    Script("type \"2\"\nkey tab\ntype \"2\"\nkey tab\ntype \"3\"\nkey return\n");
    Boolean accepted = false;
    ASSERT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), noErr);
    EXPECT_TRUE(accepted);
    UInt32 copies = 0, first = 0, last = 0;
    PMGetCopies(settings, &copies);
    PMGetFirstPage(settings, &first);
    PMGetLastPage(settings, &last);
    EXPECT_EQ(copies, 2u);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(last, 3u);
}

TEST_F(PrintDialogs, PrintDialogTakesCopiesAndRefusesBadOnesWithoutClosing)
{
    testing_support::TempDir dir;
    PMSetPageRange(settings, 1, 4);
    PMSessionSetDestination(session, settings, kPMDestinationFile, dir / "out.pdf");
    // Copies is the first field: 0 is refused (the dialog stays), then 3 is taken.
    sysbeep::ResetCount();
    // Backspace empties the field before each number. The second one also shows that the keys
    // still go to Copies after the refusal, since the 0 has to be gone for 3 to be read.
    Script("key backspace\ntype \"0\"\nkey return\nwait 2\nkey backspace\ntype \"3\"\nkey return\n");
    Boolean accepted = false;
    ASSERT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), noErr);
    EXPECT_TRUE(accepted);
    EXPECT_GE(sysbeep::Count(), 1);
    UInt32 copies = 0;
    PMGetCopies(settings, &copies);
    EXPECT_EQ(copies, 3u);
    std::string path;
    PMSessionCopyDestinationLocation(session, settings, &path);
    EXPECT_EQ(path, dir / "out.pdf");

    Script("key escape\n");
    ASSERT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), noErr);
    EXPECT_FALSE(accepted);
    // The call itself returns noErr for a cancelled dialog, while the session keeps kPMCancel as
    // its error. accepted was true from the run before, so the false is new.
    EXPECT_EQ(PMSessionError(session), kPMCancel);
}

}  // namespace
