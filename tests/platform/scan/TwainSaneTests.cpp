/*
 * Runs whole scans through DSM_Entry, the single entry point of TWAIN, with SANE's test device as
 * the scanner. The calls have a fixed order: open the manager, open a source, set capabilities,
 * enable, wait for the ready message, read the image info, fetch strips, end the transfer,
 * disable, then close source and manager. The fixture notes what is open so that TearDown can undo
 * it in reverse. Other tests break the order or pass bad values and check the condition code that
 * follows.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/MacMemory.h"
#include "platform/scan/Twain.h"
#include "tests/support/TestSupport.h"

// SANE's test device does not free the read buffers of its scans; that is not ours to report.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions()
{
    // LeakSanitizer finds the function above by its exact name and reads one pattern per line;
    // this one drops leaks whose stack passes through that library.
    return "leak:libsane-test.so\n";
}

namespace {

// The scanners are SANE's test device, configured from a folder of our own.
void UseSaneConfig(const char* folder)
{
    // Must run before the manager is opened, since SANE reads the variable when it starts. The
    // last argument replaces a value that is already set.
    setenv("SANE_CONFIG_DIR", testing_support::FixturePath(std::string("print/") + folder).c_str(), 1);
}

// The outcome of one Acquire. condition is asked for only when rc is neither success nor done, and
// pixels keeps the strips that arrived before a failure.
struct Scan {
    TW_UINT16 rc = TWRC_SUCCESS;  // of the step that ended it
    TW_UINT16 condition = TWCC_SUCCESS;
    TW_IMAGEINFO info;
    std::vector<UInt8> pixels;  // rows packed BytesPerRow apart
    TW_UINT32 bytesPerRow = 0;
    int strips = 0;
};

class TwainOverSane : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.Id = 0;
        app.ProtocolMajor = 1;
        app.SupportedGroups = DG_CONTROL | DG_IMAGE;
    }
    void TearDown() override
    {
        // The source goes first, because the manager refuses to close while one is open. The flags
        // skip what a test did not open or has already closed.
        if (sourceOpen) DSM_Entry(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source);
        if (managerOpen) DSM_Entry(&app, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, nullptr);
        twain::SetSourceChooser(nullptr);
    }

    void OpenManager(const char* config)
    {
        UseSaneConfig(config);
        ASSERT_EQ(DSM_Entry(&app, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, nullptr), TWRC_SUCCESS);
        // A failed ASSERT returns from this helper only, so the flag is set after it and stays
        // false if the manager did not open.
        managerOpen = true;
    }
    void OpenSource()
    {
        // The default identity is fetched into source first, as opening needs it to know which
        // device is meant.
        ASSERT_EQ(DSM_Entry(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &source), TWRC_SUCCESS);
        ASSERT_EQ(DSM_Entry(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source), TWRC_SUCCESS);
        sourceOpen = true;
    }
    TW_UINT16 Source(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data)
    {
        return DSM_Entry(&app, &source, dg, dat, msg, data);
    }
    // Gives the reason for the source's latest failure, so it has to be called before another
    // operation can change it.
    TW_UINT16 SourceCondition()
    {
        TW_STATUS status;
        Source(DG_CONTROL, DAT_STATUS, MSG_GET, &status);
        return status.ConditionCode;
    }
    TW_UINT16 SetOne(TW_UINT16 cap, TW_UINT16 type, TW_UINT32 item)
    {
        TW_CAPABILITY c;
        c.Cap = cap;
        c.ConType = TWON_ONEVALUE;
        // The container belongs to the application on a set: it is made here, filled with the type
        // and a 32-bit item, and freed after the call whatever the result.
        c.hContainer = NewHandle(sizeof(TW_ONEVALUE));
        TW_ONEVALUE v{type, item};
        std::memcpy(*c.hContainer, &v, sizeof v);
        const TW_UINT16 rc = Source(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &c);
        DisposeHandle(c.hContainer);
        return rc;
    }
    TW_UINT32 GetOne(TW_UINT16 cap)
    {
        TW_CAPABILITY c;
        c.Cap = cap;
        if (Source(DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, &c) != TWRC_SUCCESS) return 0xFFFFFFFF;
        TW_ONEVALUE v;
        std::memcpy(&v, *c.hContainer, sizeof v);
        // On a get the source allocates the container and the application frees it. On failure
        // nothing is freed and 0xFFFFFFFF stands in for the value.
        DisposeHandle(c.hContainer);
        return v.Item;
    }
    void SetFrameInches(double left, double top, double right, double bottom)
    {
        TW_IMAGELAYOUT layout;
        layout.Frame = {twain::ToFix32(left), twain::ToFix32(top), twain::ToFix32(right), twain::ToFix32(bottom)};
        ASSERT_EQ(Source(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout), TWRC_SUCCESS);
    }

    // What an application does from enabling the source to the end of the transfer.
    Scan Acquire(TW_UINT32 bufferSize = 0)
    {
        Scan scan;
        // The first zero asks for a scan without the source's own window. ModalUI goes in as 0 and
        // must come back as 1, which shows that the source filled it in.
        TW_USERINTERFACE ui{0, 0, nullptr};
        EXPECT_EQ(Source(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_SUCCESS);
        EXPECT_EQ(ui.ModalUI, 1);
        // No system event is passed; the source uses this call to deliver its message, and the
        // image is expected to be ready at the first one.
        TW_EVENT event{nullptr, MSG_NULL};
        EXPECT_EQ(Source(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_DSEVENT);
        EXPECT_EQ(event.TWMessage, MSG_XFERREADY);

        scan.rc = Source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &scan.info);
        if (scan.rc == TWRC_SUCCESS) {
            TW_SETUPMEMXFER setup;
            EXPECT_EQ(Source(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS);
            // Zero takes the size the source prefers; a smaller one forces the image to arrive in
            // several strips.
            std::vector<UInt8> buffer(bufferSize ? bufferSize : setup.Preferred);
            do {
                TW_IMAGEMEMXFER x;
                x.Memory = {TWMF_APPOWNS | TWMF_POINTER, static_cast<TW_UINT32>(buffer.size()), buffer.data()};
                scan.rc = Source(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &x);
                // TWRC_XFERDONE comes with the last strip, so its bytes are stored before the loop
                // ends. Other codes bring no data and leave at once.
                if (scan.rc != TWRC_SUCCESS && scan.rc != TWRC_XFERDONE) break;
                ++scan.strips;
                scan.bytesPerRow = x.BytesPerRow;
                // The strips must join without gap or overlap: with rows of 295 bytes and two rows
                // in the first strip, the second has YOffset 2, and 590 bytes are already stored.
                EXPECT_EQ(x.YOffset * x.BytesPerRow, scan.pixels.size());
                scan.pixels.insert(scan.pixels.end(), buffer.begin(), buffer.begin() + x.BytesWritten);
            } while (scan.rc == TWRC_SUCCESS);
        }
        // Asked before the transfer is ended, so that the later calls cannot replace the reason.
        if (scan.rc != TWRC_SUCCESS && scan.rc != TWRC_XFERDONE) scan.condition = SourceCondition();
        TW_PENDINGXFERS pending;
        // The transfer is ended and the source disabled after a failure too; without both steps
        // the source would not be ready to close.
        EXPECT_EQ(Source(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS);
        EXPECT_EQ(pending.Count, 0);
        EXPECT_EQ(Source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
        return scan;
    }

    void RunFailingScan();

    TW_IDENTITY app;
    TW_IDENTITY source;
    bool managerOpen = false;
    bool sourceOpen = false;
};

TEST_F(TwainOverSane, ScanArrivesInTheRequestedSizeAndDepth)
{
    OpenManager("sane-test");
    OpenSource();
    EXPECT_GT(source.ProductName[0], 0);

    // The test device's frame moves in whole millimetres.
    struct Case {
        TW_UINT16 pixelType;
        double dpi;
        double widthMM, heightMM;
        TW_INT16 bitsPerPixel;
        TW_UINT32 bufferSize;  // 0: the preferred size
    };
    const Case cases[] = {
        {TWPT_GRAY, 100, 25, 50, 8, 0},
        {TWPT_GRAY, 150, 50, 20, 8, 700},  // several strips
        {TWPT_RGB, 72, 40, 12, 24, 0},
        {TWPT_BW, 200, 30, 30, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        ASSERT_EQ(SetOne(ICAP_PIXELTYPE, TWTY_UINT16, c.pixelType), TWRC_SUCCESS);
        // TW_FIX32 is a whole part and a fraction of 16 bits each. Its four bytes are copied into
        // the item as they are, since a plain conversion of the number would lose that layout.
        TW_FIX32 res = twain::ToFix32(c.dpi);
        TW_UINT32 item = 0;
        std::memcpy(&item, &res, sizeof res);
        // Only the horizontal resolution is set. The check of ImageLength below therefore also
        // shows that the vertical one follows it.
        ASSERT_EQ(SetOne(ICAP_XRESOLUTION, TWTY_FIX32, item), TWRC_SUCCESS);
        SetFrameInches(0, 0, c.widthMM / 25.4, c.heightMM / 25.4);
        EXPECT_EQ(GetOne(ICAP_PIXELTYPE), c.pixelType);
        // Vanilla means that 0 is white, chocolate that 0 is black, so one-bit images have the
        // opposite sense to grey and colour.
        EXPECT_EQ(GetOne(ICAP_PIXELFLAVOR), c.pixelType == TWPT_BW ? TWPF_VANILLA : TWPF_CHOCOLATE);

        const Scan scan = Acquire(c.bufferSize);
        ASSERT_EQ(scan.rc, TWRC_XFERDONE);
        const TW_IMAGEINFO& info = scan.info;
        // 25 mm at 100 dpi is 98.4 pixels; the tolerance of 1 allows for rounding.
        EXPECT_NEAR(info.ImageWidth, c.widthMM / 25.4 * c.dpi, 1);
        EXPECT_NEAR(info.ImageLength, c.heightMM / 25.4 * c.dpi, 1);
        EXPECT_EQ(info.BitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(info.PixelType, c.pixelType);
        EXPECT_NEAR(twain::FromFix32(info.XResolution), c.dpi, 0.01);
        // Rows are rounded up to whole bytes: 236 one-bit pixels take (236 + 7) / 8 = 30 bytes.
        EXPECT_EQ(scan.bytesPerRow, static_cast<TW_UINT32>((info.ImageWidth * info.BitsPerPixel + 7) / 8));
        EXPECT_EQ(scan.pixels.size(), scan.bytesPerRow * static_cast<size_t>(info.ImageLength));
        if (c.bufferSize) {
            EXPECT_GT(scan.strips, 1);
        }
        // The test picture is solid black: grey and colour 0, one-bit pixels set.
        const UInt8 black = c.pixelType == TWPT_BW ? 0xFF : 0x00;
        size_t wrong = 0;
        for (UInt8 b : scan.pixels) wrong += b != black;
        EXPECT_EQ(wrong, 0u);
    }
}

// SANE reads its configuration folder once per process: this one runs in a process of its own.
TEST_F(TwainOverSane, FailingDeviceGivesTheScanningErrorAndClosesCleanly)
{
    // This style starts the test program anew for the child instead of only forking, so no SANE
    // state from earlier tests is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RunFailingScan();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Runs in the child process, which leaves by std::exit before TearDown; the closing calls are
// therefore made and checked here. A failed check becomes exit code 1, which the parent reports.
void TwainOverSane::RunFailingScan()
{
    OpenManager("sane-failing");
    OpenSource();
    const Scan scan = Acquire();
    EXPECT_EQ(scan.rc, TWRC_FAILURE);
    EXPECT_EQ(scan.condition, TWCC_OPERATIONERROR);
    EXPECT_TRUE(scan.pixels.empty());
    // The source and the manager close after the failure as after a scan.
    EXPECT_EQ(DSM_Entry(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source), TWRC_SUCCESS);
    sourceOpen = false;
    EXPECT_EQ(DSM_Entry(&app, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, nullptr), TWRC_SUCCESS);
    managerOpen = false;
}

int ChooseSecond(const std::vector<TW_IDENTITY>& sources, int) { return sources.size() > 1 ? 1 : -1; }
int Cancel(const std::vector<TW_IDENTITY>&, int) { return -1; }

TEST_F(TwainOverSane, SourceListSelectionAndIdentity)
{
    OpenManager("sane-test");
    std::vector<TW_IDENTITY> list;
    TW_IDENTITY id;
    // The first call starts the list and the later ones move through it, until an answer other
    // than success ends the loop.
    for (TW_UINT16 msg = MSG_GETFIRST; DSM_Entry(&app, nullptr, DG_CONTROL, DAT_IDENTITY, msg, &id) == TWRC_SUCCESS;
         msg = MSG_GETNEXT)
        list.push_back(id);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0].Id, list[1].Id);
    EXPECT_EQ(list[0].SupportedGroups, DG_CONTROL | DG_IMAGE);

    twain::SetSourceChooser(&ChooseSecond);
    TW_IDENTITY chosen;
    ASSERT_EQ(DSM_Entry(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen), TWRC_SUCCESS);
    EXPECT_EQ(chosen.Id, list[1].Id);
    twain::SetSourceChooser(&Cancel);
    // Starts as a copy of the last choice, so the check after the cancel can show that the
    // identity was not overwritten.
    TW_IDENTITY untouched = chosen;
    EXPECT_EQ(DSM_Entry(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &untouched), TWRC_CANCEL);
    EXPECT_EQ(untouched.Id, chosen.Id);

    // The chosen one opens by its identity; opening it twice is refused.
    source = chosen;
    ASSERT_EQ(DSM_Entry(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source), TWRC_SUCCESS);
    sourceOpen = true;
    EXPECT_EQ(source.Id, list[1].Id);
    TW_IDENTITY again = chosen;
    EXPECT_EQ(DSM_Entry(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &again), TWRC_FAILURE);
    // The manager does not close under an open source.
    EXPECT_EQ(DSM_Entry(&app, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, nullptr), TWRC_FAILURE);
}

TEST_F(TwainOverSane, ProtocolOrderAndValuesAreChecked)
{
    TW_STATUS status;
    // Nothing works before the manager is open.
    EXPECT_EQ(DSM_Entry(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &source), TWRC_FAILURE);
    // A null source addresses the manager itself, whose condition tells why the call above failed.
    DSM_Entry(&app, nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
    EXPECT_EQ(status.ConditionCode, TWCC_SEQERROR);

    OpenManager("sane-test");
    OpenSource();
    TW_IMAGEINFO info;
    EXPECT_EQ(Source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_FAILURE);  // not enabled
    EXPECT_EQ(SourceCondition(), TWCC_SEQERROR);
    // Three refusals with different reasons: a value the capability does not take, a capability
    // that is unknown, and below them an operation the source does not offer.
    EXPECT_EQ(SetOne(ICAP_BITDEPTH, TWTY_UINT16, 16), TWRC_FAILURE);
    EXPECT_EQ(SourceCondition(), TWCC_BADVALUE);
    EXPECT_EQ(SetOne(0x7777, TWTY_UINT16, 1), TWRC_FAILURE);
    EXPECT_EQ(SourceCondition(), TWCC_BADCAP);
    EXPECT_EQ(Source(DG_IMAGE, DAT_PALETTE8, MSG_GET, &info), TWRC_FAILURE);

    // No event is the source's until it is enabled.
    TW_EVENT event{nullptr, MSG_NULL};
    EXPECT_EQ(Source(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_NOTDSEVENT);

    // A buffer smaller than one row is refused rather than overrun.
    TW_USERINTERFACE ui{0, 0, nullptr};
    ASSERT_EQ(Source(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_SUCCESS);
    ASSERT_EQ(Source(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_DSEVENT);
    ASSERT_EQ(Source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_SUCCESS);
    // Three bytes cannot hold a row. The refused call leaves the transfer under way, which the
    // checks after it depend on.
    std::vector<UInt8> tiny(3);
    TW_IMAGEMEMXFER x;
    x.Memory = {TWMF_APPOWNS | TWMF_POINTER, 3, tiny.data()};
    EXPECT_EQ(Source(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &x), TWRC_FAILURE);
    EXPECT_EQ(SourceCondition(), TWCC_BADVALUE);
    // Settings cannot change in the middle of a transfer, nor the source close.
    EXPECT_EQ(SetOne(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB), TWRC_FAILURE);
    EXPECT_EQ(DSM_Entry(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source), TWRC_FAILURE);
    TW_PENDINGXFERS pending;
    // Ending the transfer and disabling the source lead back to the state in which TearDown can
    // close it.
    EXPECT_EQ(Source(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS);
    EXPECT_EQ(Source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
}

}  // namespace
