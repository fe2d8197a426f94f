// The Printing Manager against a real CUPS scheduler of the test's own: its queues as printers
// with what they report, a document's job as it arrives at the device, and a queue that
// takes no jobs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/files/ApplicationFacts.h"
#include "platform/print/Printing.h"
#include "platform/qd/QuickDraw.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/platform/print/PrivateCupsServer.h"

using print_test::PrivateCupsServer;

namespace {

// One CUPS scheduler is started for the whole suite and shared through static members, while each
// test gets a fresh session, page format, print settings and temporary folder. A test picks a
// queue first, then fits the postcard to it, sets the destination and prints between begin and end
// calls. It then waits for the scheduler before looking at results, because the job is handled in
// another process. Results are read back in two ways: the PDF and options that reached the device,
// and the job's attributes asked for over IPP. Jobs of earlier tests stay counted, so later waits
// start from the number already there.
constexpr double kPostcardW = 100 * pm::kPointsPerMM;
constexpr double kPostcardH = 148 * pm::kPointsPerMM;
// 6 mm on every side of the postcard on the fine printer.
constexpr double kFineMargin = 6 * pm::kPointsPerMM;

class CupsServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without cupsd nothing is started: sServer stays null and sFolder empty, which the
        // teardown and SetUp both allow for.
        if (PrivateCupsServer::Program().empty()) return;
        // qm-raw reports neither resolutions nor margins, qm-fine reports both, and the last field
        // of qm-closed makes it refuse jobs.
        sServer = new PrivateCupsServer({
            {"qm-raw", "素の待ち行列", "", true},
            {"qm-fine", "高精細プリンタ", print_test::PdfPrinterPpd("Fine PDF", {300, 600, 1200}, kFineMargin), true},
            {"qm-closed", "受付停止中", print_test::PdfPrinterPpd("Closed PDF", {600}), false},
        });
        // Copied now because the teardown needs the path after the server object is gone.
        sFolder = sServer->Folder();
    }
    static void TearDownTestSuite()
    {
        delete sServer;
        sServer = nullptr;
        // Nothing of the scheduler outlives the suite.
        if (!sFolder.empty()) {
            // Checked after the delete, so it sees what the server's destructor left running.
            EXPECT_FALSE(print_test::ProcessesLeftIn(sFolder)) << "a process still runs in " << sFolder;
        }
    }

    void SetUp() override
    {
        // This has to come before the first use of sServer, which is null when there is no cupsd.
        QM_NEED_TOOL(!PrivateCupsServer::Program().empty(), "cupsd is not installed (scripts/deps.sh: cups-daemon)");
        ASSERT_TRUE(sServer->Failure().empty()) << sServer->Failure();
        pm::SetUseCups(true);
        // Spool files land in this test's own folder, so FilesIn can tell whether printing left
        // one behind.
        setenv("TMPDIR", tmp.path().c_str(), 1);
        ASSERT_EQ(PMCreateSession(&session), noErr);
        ASSERT_EQ(PMCreatePageFormat(&format), noErr);
        ASSERT_EQ(PMCreatePrintSettings(&settings), noErr);
    }
    void TearDown() override
    {
        // googletest runs TearDown even when SetUp stopped early, so these handles can still be
        // null here.
        PMRelease(settings);
        PMRelease(format);
        PMRelease(session);
        unsetenv("TMPDIR");
    }

    // The result points into the caller's vector and is good only as long as that vector lives
    // unchanged; null when the id is not listed.
    static const pm::PrinterDescription* Find(const std::vector<pm::PrinterDescription>& all, const std::string& id)
    {
        for (const pm::PrinterDescription& p : all)
            if (p.id == id) return &p;
        return nullptr;
    }
    // Order and repeats are kept as the printer lists them, so comparing the result with a vector
    // also checks sorting and duplicates.
    static std::vector<double> Squares(const pm::PrinterDescription& p)
    {
        std::vector<double> out;
        for (const PMResolution& r : p.resolutions)
            if (r.hRes == r.vRes) out.push_back(r.hRes);
        return out;
    }
    // The postcard on the session's printer.
    void Postcard(double dpi)
    {
        // PMRect runs top, left, bottom, right, so the height comes before the width.
        PMRect paper{0, 0, kPostcardH, kPostcardW};
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_EQ(PMSetUnadjustedPaperRect(format, &paper), noErr);
        PMResolution r{dpi, dpi};
        ASSERT_EQ(PMSetResolution(format, &r), noErr);
        // Validation fits the format to the session's current printer, so the printer must be
        // chosen before this is called. The same 1200 dpi format stays at 1200 on qm-fine and
        // becomes 600 on the file printer.
        ASSERT_EQ(PMSessionValidatePageFormat(session, format, nullptr), noErr);
    }
    size_t FilesIn(const std::string& folder) const
    {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }

    // A name attribute of a job of the scheduler, as it keeps it; empty when it has none.
    static std::string JobAttribute(int inJob, const char* inName)
    {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        // The URI only names the job; the request itself travels over CUPS's default connection.
        const std::string uri = "ipp://localhost/jobs/" + std::to_string(inJob);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
        // cupsDoRequest frees the request, so only the response is left to delete.
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        std::string value;
        if (ipp_attribute_t* attr = response ? ippFindAttribute(response, inName, IPP_TAG_ZERO) : nullptr)
            if (const char* text = ippGetString(attr, 0, nullptr)) value = text;
        // The text belongs to the response, so it had to be copied into value before this.
        ippDelete(response);
        return value;
    }
    // Prints one postcard page with a square to the queue; the job's number, 0 when it failed.
    int PrintOnePage(const std::string& inQueue)
    {
        cups_job_t* jobs = nullptr;
        // Counts the finished jobs too, from any user. With two already on the queue, the wait
        // below is for three.
        const int earlier = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, inQueue.c_str(), 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(earlier, jobs);
        if (PMSessionSetCurrentPrinter(session, inQueue) != noErr) return 0;
        Postcard(72);
        if (PMSessionSetDestination(session, settings, kPMDestinationPrinter, "") != noErr ||
            PMSessionBeginDocument(session, settings, format) != noErr || PMSessionBeginPage(session, format, nullptr) != noErr)
            return 0;
        CGrafPtr port = nullptr;
        PMSessionGetGraphicsContext(session, &port);
        SetPort(port);
        const Rect r{10, 10, 20, 20};
        PaintRect(&r);
        if (PMSessionEndPage(session) != noErr || PMSessionEndDocument(session) != noErr) return 0;
        // WaitForJobs answers with an empty string on success and with a message otherwise.
        if (!sServer->WaitForJobs(inQueue, earlier + 1).empty()) return 0;
        cups_job_t* after = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &after, inQueue.c_str(), 0, CUPS_WHICHJOBS_ALL);
        int id = 0;
        // Job numbers are shared by all queues and rise with each job, so the highest one here is
        // the newest. A queue holding jobs 1 and 4 gives 4, where its count would give 2.
        for (int i = 0; i < n; ++i) id = std::max(id, after[i].id);
        cupsFreeJobs(n, after);
        return id;
    }

    static inline PrivateCupsServer* sServer = nullptr;
    static inline std::string sFolder;
    testing_support::TempDir tmp;
    PMPrintSession session = nullptr;
    PMPageFormat format = nullptr;
    PMPrintSettings settings = nullptr;
};

TEST_F(CupsServer, QueuesAreListedWithTheirNamesAndTheResolutionsUpToTheirBest)
{
    const std::vector<pm::PrinterDescription> all = pm::Printers();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().id, "file");
    const pm::PrinterDescription* raw = Find(all, "qm-raw");
    const pm::PrinterDescription* fine = Find(all, "qm-fine");
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(fine, nullptr);
    ASSERT_NE(Find(all, "qm-closed"), nullptr);
    EXPECT_EQ(raw->utf8Name, "素の待ち行列");
    EXPECT_EQ(fine->utf8Name, "高精細プリンタ");
    EXPECT_FALSE(fine->isFile);

    // A queue that reports nothing gets what any printer takes; one that reports 1200 dpi gets
    // it, each resolution once, from the lowest.
    EXPECT_EQ(Squares(*raw), (std::vector<double>{150, 300}));
    // The common 150 and 300 are merged with the reported 300, 600 and 1200, and the 300 found in
    // both appears once.
    EXPECT_EQ(Squares(*fine), (std::vector<double>{150, 300, 600, 1200}));
    EXPECT_EQ(fine->defaultResolution.hRes, 1200);

    ASSERT_EQ(PMSessionSetCurrentPrinter(session, "qm-fine"), noErr);
    PMPrinter printer = nullptr;
    ASSERT_EQ(PMSessionGetCurrentPrinter(session, &printer), noErr);
    PMResolution r;
    ASSERT_EQ(PMPrinterGetPrinterResolution(printer, kPMMaxSquareResolution, &r), noErr);
    EXPECT_EQ(r.hRes, 1200);
    EXPECT_EQ(r.vRes, 1200);
    ASSERT_EQ(PMPrinterGetPrinterResolution(printer, kPMDefaultResolution, &r), noErr);
    EXPECT_EQ(r.hRes, 1200);
    // A page format at 1200 dpi stays there on it; the PDF file printer still brings it down.
    Postcard(1200);
    PMGetResolution(format, &r);
    EXPECT_EQ(r.hRes, 1200);
    ASSERT_EQ(PMSessionSetCurrentPrinter(session, "file"), noErr);
    ASSERT_EQ(PMSessionValidatePageFormat(session, format, nullptr), noErr);
    PMGetResolution(format, &r);
    EXPECT_EQ(r.hRes, 600);
}

TEST_F(CupsServer, ThePostcardGetsTheMarginsTheQueueReports)
{
    ASSERT_EQ(PMSessionSetCurrentPrinter(session, "qm-fine"), noErr);
    Postcard(72);
    PMRect paper, page;
    ASSERT_EQ(PMGetAdjustedPaperRect(format, &paper), noErr);
    ASSERT_EQ(PMGetAdjustedPageRect(format, &page), noErr);
    // The origin is the corner of the printable page, so the paper starts at negative coordinates:
    // a 6 mm margin puts its left edge at about -17.01 points.
    EXPECT_NEAR(-paper.left, kFineMargin, 0.05);
    EXPECT_NEAR(-paper.top, kFineMargin, 0.05);
    EXPECT_NEAR(paper.right - page.right, kFineMargin, 0.05);
    EXPECT_NEAR(paper.bottom - page.bottom, kFineMargin, 0.05);
    EXPECT_NEAR(paper.right - paper.left, kPostcardW, 0.01);
    // A raw queue says nothing of margins: the whole sheet is the page.
    ASSERT_EQ(PMSessionSetCurrentPrinter(session, "qm-raw"), noErr);
    Postcard(72);
    ASSERT_EQ(PMGetAdjustedPaperRect(format, &paper), noErr);
    EXPECT_EQ(paper.left, 0);
    EXPECT_EQ(paper.top, 0);
}

// Two copies of two postcard pages, each with a black square 10 mm from its top-left.
TEST_F(CupsServer, TheJobArrivesAsThePdfAtThePapersSizeWithScalingOff)
{
    ASSERT_EQ(PMSessionSetCurrentPrinter(session, "qm-raw"), noErr);
    const std::string before = sServer->WaitForJobs("qm-raw", 0);
    ASSERT_TRUE(before.empty()) << before;
    cups_job_t* jobs = nullptr;
    const int earlier = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "qm-raw", 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(earlier, jobs);
    Postcard(300);
    ASSERT_EQ(PMSetCopies(settings, 2, false), noErr);
    ASSERT_EQ(PMSetJobName(settings, "年賀状"), noErr);
    ASSERT_EQ(PMSessionSetDestination(session, settings, kPMDestinationPrinter, ""), noErr);
    ASSERT_EQ(PMSessionBeginDocument(session, settings, format), noErr);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(PMSessionBeginPage(session, format, nullptr), noErr);
        CGrafPtr port = nullptr;
        ASSERT_EQ(PMSessionGetGraphicsContext(session, &port), noErr);
        SetPort(port);
        // At 300 dpi, 10 mm is 118.11 and 20 mm is 236.22 pixels, so the square runs from 118 to
        // 236. Millimetres count from the sheet's corner because this queue has no margins.
        const SInt16 a = static_cast<SInt16>(std::lround(10 * 300 / 25.4)), b = static_cast<SInt16>(std::lround(20 * 300 / 25.4));
        const Rect r{a, a, b, b};
        ForeColor(33 /* black */);
        PaintRect(&r);
        ASSERT_EQ(PMSessionEndPage(session), noErr);
    }
    ASSERT_EQ(PMSessionEndDocument(session), noErr);
    const std::string waited = sServer->WaitForJobs("qm-raw", earlier + 1);
    ASSERT_TRUE(waited.empty()) << waited;
    // The spool file went with the job.
    EXPECT_EQ(FilesIn(tmp.path()), 0u);

    const std::vector<std::string> outputs = sServer->Outputs();
    ASSERT_FALSE(outputs.empty());
    // The newest output is taken to be this job's, which relies on the wait above having finished.
    const std::string pdf = outputs.back();
    const auto sizes = print_test::PdfPageSizes(pdf);
    // Two pages, not four: the copies travel as the job option copies=2 and are not repeated in
    // the PDF.
    ASSERT_EQ(sizes.size(), 2u) << pdf;
    for (const auto& s : sizes) {
        EXPECT_NEAR(s.width, 283.465, 0.01);
        EXPECT_NEAR(s.height, 419.528, 0.01);
    }
    const print_test::GreyImage page = print_test::RenderPage(pdf, 2, 72, tmp.path());
    ASSERT_GT(page.width, 0);
    const auto px = [](double mm) { return static_cast<int>(mm * 72 / 25.4); };
    // At 72 dpi the square covers about pixels 28 to 56. The probe at 15 mm is pixel 42, inside
    // it; those at 25 mm are pixel 70, to its right and below it, and must be white. A scaled or
    // shifted page would upset these.
    EXPECT_LT(page.at(px(15), px(15)), 64);
    EXPECT_GT(page.at(px(25), px(15)), 240);
    EXPECT_GT(page.at(px(15), px(25)), 240);

    // The job and its document carry the name the document was given, not the spool file's.
    EXPECT_EQ(JobAttribute(earlier + 1, "job-name"), "年賀状");
    EXPECT_EQ(JobAttribute(earlier + 1, "document-name-supplied"), "年賀状");
    // The options lie beside the PDF under the same name, with the four characters of ".pdf"
    // replaced.
    std::string options = testing_support::ReadAll(pdf.substr(0, pdf.size() - 4) + ".options");
    // The trailing spaces make a value match to its end, so "copies=2 " does not accept copies=20.
    for (const char* o : {"title=年賀状 ", "copies=2 ", "media=jpn_hagaki_100x148mm", "print-scaling=none", "nofit-to-page"})
        EXPECT_NE(options.find(o), std::string::npos) << o << " in " << options;
}

// A document nobody named goes to the server under the program's name.
TEST_F(CupsServer, ADocumentWithoutANameIsThePrograms)
{
    const int job = PrintOnePage("qm-raw");
    ASSERT_GT(job, 0);
    const std::string program = files::ApplicationFacts().name;
    // JobAttribute returns an empty string for a missing attribute, so an empty program name would
    // let the comparisons below pass for nothing.
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(JobAttribute(job, "job-name"), program);
    EXPECT_EQ(JobAttribute(job, "document-name-supplied"), program);
}

TEST_F(CupsServer, AQueueThatTakesNoJobsFailsTheDocumentAndLeavesNothing)
{
    ASSERT_EQ(PMSessionSetCurrentPrinter(session, "qm-closed"), noErr);
    Postcard(72);
    ASSERT_EQ(PMSessionSetDestination(session, settings, kPMDestinationPrinter, ""), noErr);
    ASSERT_EQ(PMSessionBeginDocument(session, settings, format), noErr);
    ASSERT_EQ(PMSessionBeginPage(session, format, nullptr), noErr);
    ASSERT_EQ(PMSessionEndPage(session), noErr);
    // The refusal surfaces only here, when the finished document is handed over; beginning the
    // document and drawing the page succeed. The session keeps the error for PMSessionError.
    EXPECT_EQ(PMSessionEndDocument(session), kPMGeneralError);
    EXPECT_EQ(PMSessionError(session), kPMGeneralError);
    EXPECT_EQ(FilesIn(tmp.path()), 0u);
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "qm-closed", 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, jobs);
    EXPECT_EQ(n, 0);
}

}  // namespace
