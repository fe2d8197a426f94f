// The address list on paper: the columns chosen from the table, the font fitted to the page
// width, the rows a page holds, the header on the first page only, and the picture of a page.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/card/CardFixture.h"
#include "address/CAddressDoc.h"
#include "addressee/CAddressListPrintSite.h"
#include "platform/backend/headless/PNGFile.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/PNGWriter.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;
using testing_support::SJ;
using testing_support::SJP;

namespace {

enum Entry : SInt16 { eNumber = 0, eReading, eName, eHonorific, eJoint, eJointHonorific, eZip, eAddress1 };

void Choose(std::initializer_list<SInt16> inEntries)
{
    SInt32 flags[CAddressListPrintSite::kColumnCount] = {};
    for (SInt16 e : inEntries) flags[e] = 1;
    CAddressListPrintSite::setPrintFields(flags);
}

// A list site printing a page of the given size (the paper's printable area is all of it), in
// an offscreen port of its own.
class ListPage {
public:
    ListPage(SInt16 width, SInt16 height)
    {
        RegisterAllDisplayObjects();
        SetPaperAndPageRect(Rect{0, 0, height, width}, Rect{0, 0, height, width});
        const Rect bounds{0, 0, height, width};
        NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
        root = std::make_unique<LGrafPortView>(reinterpret_cast<GrafPtr>(mWorld), SDimension16{width, height});
        std::string data = cardtest::SiteData(width, height);
        LDataStream s(data.data(), static_cast<SInt32>(data.size()));
        LPane::SetDefaultView(root.get());
        site = new CAddressListPrintSite(&s);
        LPane::SetDefaultView(nullptr);
        site->FinishCreate();
        printing = site->ChangePrinting(true);
        site->FocusDraw();
    }
    ~ListPage()
    {
        printing.reset();
        root.reset();
        DisposeGWorld(mWorld);
        UnregisterAllDisplayObjects();
        ClearPaperRect();
        ClearPageRect();
    }
    ListPage(const ListPage&) = delete;
    ListPage& operator=(const ListPage&) = delete;

    UInt32 Pages()
    {
        UInt32 h = 9, v = 9;
        site->FocusDraw();
        site->CountPanels(h, v);
        EXPECT_EQ(h, v == 0 && site->getDocument() == nullptr ? 0u : 1u);
        return v;
    }
    CAddressListPrintSite::SLayout Layout()
    {
        site->FocusDraw();
        CAddressListPrintSite::SLayout layout;
        EXPECT_TRUE(site->fitLayout(layout));
        return layout;
    }
    // Draws page n (from 1) on white.
    void Draw(UInt32 inPage)
    {
        site->FocusDraw();
        Rect all{0, 0, 32767, 32767};
        EraseRect(&all);
        site->ScrollToPanel(PanelSpec{1, inPage, inPage});
        root->Draw(nullptr);
    }
    bool Dark(SInt16 h, SInt16 v) const
    {
        const UInt32 p = qd::GetPixelRGB(reinterpret_cast<const BitMap*>(*GetGWorldPixMap(mWorld)), h, v);
        return ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128;
    }
    // Dark runs down a column of pixels: the horizontal rulings where no text is.
    int RunsDown(SInt16 h) const
    {
        int runs = 0;
        bool in = false;
        for (SInt16 v = 0; v < mHeight(); ++v) {
            const bool d = Dark(h, v);
            if (d && !in) ++runs;
            in = d;
        }
        return runs;
    }
    bool AnyDark() const
    {
        for (SInt16 v = 0; v < mHeight(); ++v)
            for (SInt16 h = 0; h < mWidth(); ++h)
                if (Dark(h, v)) return true;
        return false;
    }
    void WritePNG(const std::string& path) const { qd::WritePNG(GetGWorldPixMap(mWorld), path); }

    std::unique_ptr<LGrafPortView> root;
    CAddressListPrintSite* site = nullptr;

private:
    SInt16 mWidth() const
    {
        SDimension16 size;
        site->GetFrameSize(size);
        return size.width;
    }
    SInt16 mHeight() const
    {
        SDimension16 size;
        site->GetFrameSize(size);
        return size.height;
    }
    GWorldPtr mWorld = nullptr;
    std::unique_ptr<StValueChanger<Boolean>> printing;
};

SAddressData Record(int k)
{
    static const char* const kNames[] = {"青木　一郎", "石田　二郎", "上野　三郎", "江藤　四郎", "大野　五郎"};
    SAddressData r;
    r.SetField(kAddrName, SJP(kNames[k % 5]));
    r.SetField(kAddrHonorific, SJP("様"));
    r.SetField(kAddrZip, PStr("100-00" + std::to_string(10 + k)));
    r.SetField(kAddrAddress1, SJP("東京都千代田区丸の内" + std::to_string(k + 1) + "-2-3"));
    return r;
}

void Fill(CAddressDoc& ioDoc, int inCount)
{
    for (int k = 0; k < inCount; ++k) ASSERT_GE(ioDoc.AddData(Record(k)), 0);
}

SInt32 WidthAt(SInt16 inSize, const std::string& inSJIS)
{
    TextSize(inSize);
    return TextWidth(inSJIS.data(), 0, static_cast<SInt16>(inSJIS.size()));
}

class ListPrintSite : public ::testing::Test {
protected:
    void TearDown() override { Choose({}); }
};

}  // namespace

TEST_F(ListPrintSite, TenRecordsAtTenRowsAPageAreTheHeaderAndNineThenTheTenth)
{
    CAddressDoc doc;
    Fill(doc, 12);
    for (SInt32 i = 0; i < 10; ++i) doc.SetSelect(i, true);
    Choose({eNumber, eName, eAddress1});
    SInt16 h = 0;
    {
        ListPage probe(400, 600);
        probe.site->setDocument(&doc);
        h = probe.Layout().lineHeight;
    }
    ASSERT_GT(h, 0);
    // The font follows the width alone: this height holds ten rows of two lines each and a line.
    ListPage page(400, static_cast<SInt16>(21 * h + h / 2));
    EXPECT_EQ(page.Pages(), 0u) << "no document, no pages";
    page.site->setDocument(&doc);
    ASSERT_EQ(page.Layout().rowsPerPage, 10);
    ASSERT_EQ(page.Pages(), 2u);
    EXPECT_EQ(page.site->getPageCount(), 2);
    // Between the left ruling and the texts only the horizontal rulings are crossed.
    const SInt16 x = static_cast<SInt16>(h / 2 + h / 4);
    page.Draw(1);
    EXPECT_EQ(page.RunsDown(x), 11) << "the header and nine records";
    page.Draw(2);
    EXPECT_EQ(page.RunsDown(x), 2) << "the tenth record alone";
    EXPECT_FALSE(page.site->ScrollToPanel(PanelSpec{1, 3, 3}));
    EXPECT_FALSE(page.site->ScrollToPanel(PanelSpec{1, 0, 0}));
    EXPECT_TRUE(page.site->ScrollToPanel(PanelSpec{1, 2, 2}));
    EXPECT_EQ(page.site->getPageIndex(), 1);

    // Nothing selected: no page. No column: nothing is fitted and the page stays white.
    for (SInt32 i = 0; i < 12; ++i) doc.SetSelect(i, false);
    EXPECT_EQ(page.Pages(), 0u);
    doc.SetSelect(0, true);
    Choose({});
    EXPECT_EQ(page.Pages(), 0u);
    page.Draw(1);
    EXPECT_FALSE(page.AnyDark());
}

TEST_F(ListPrintSite, AColumnIsAsWideAsItsWidestTextOrItsHeader)
{
    CAddressDoc doc;
    Fill(doc, 3);
    for (SInt32 i = 0; i < 3; ++i) doc.SetSelect(i, true);
    ListPage page(600, 800);
    page.site->setDocument(&doc);
    Choose({eNumber, eHonorific, eAddress1});
    const CAddressListPrintSite::SLayout layout = page.Layout();
    const SInt16 size = layout.size;
    EXPECT_EQ(CAddressListPrintSite::getColumnWidth(0),
              std::max(WidthAt(size, "9999"), WidthAt(size, CAddressListPrintSite::tableHeader(eNumber))))
        << "the number column fits the book's largest number";
    EXPECT_EQ(CAddressListPrintSite::getColumnWidth(1), WidthAt(size, SJ("敬称"))) << "様 is narrower than its header";
    EXPECT_EQ(CAddressListPrintSite::getColumnWidth(2), WidthAt(size, SJ("東京都千代田区丸の内3-2-3")));
    // The last column's boundary is the whole width left after a line height per ruling gap.
    EXPECT_EQ(CAddressListPrintSite::columnBoundary(layout, 2), 600 - 4 * layout.lineHeight);

    // A record changed since the last fit is measured again.
    SAddressData longer = Record(1);
    longer.SetField(kAddrAddress1, SJP("北海道札幌市中央区北一条西二丁目三番地四号"));
    doc.SetData(1, longer);
    const SInt16 again = page.Layout().size;
    EXPECT_EQ(CAddressListPrintSite::getColumnWidth(2), WidthAt(again, SJ("北海道札幌市中央区北一条西二丁目三番地四号")));
    EXPECT_LT(again, size);
}

TEST_F(ListPrintSite, TheFittedSizeFillsNineTenthsAndNeverGoesBelowOne)
{
    CAddressDoc doc;
    SAddressData wide = Record(0);
    wide.SetField(kAddrAddress1, SJP(std::string(120, 'W')));
    ASSERT_GE(doc.AddData(wide), 0);
    doc.SetSelect(0, true);
    struct Case {
        SInt16 width;
        std::initializer_list<SInt16> columns;
        SInt16 atLeast, atMost;
    };
    const Case cases[] = {
        {20, {eAddress1}, 1, 1},     // narrower than thirty pixels: the search starts at size 1
        {60, {eAddress1}, 1, 1},     // too wide even at size 1: printed at size 1
        {6000, {eHonorific}, 200, 200},  // the first probe (a thirtieth of the width) fits: taken as it is
    };
    for (const Case& c : cases) {
        ListPage page(c.width, 1200);
        page.site->setDocument(&doc);
        Choose(c.columns);
        const CAddressListPrintSite::SLayout layout = page.Layout();
        EXPECT_GE(layout.size, c.atLeast) << c.width;
        EXPECT_LE(layout.size, c.atMost) << c.width;
        EXPECT_EQ(page.Pages(), 1u) << c.width;
    }
    // In between, the largest size whose texts fill no more than nine tenths.
    ListPage page(500, 400);
    page.site->setDocument(&doc);
    Choose({eName, eAddress1});
    const SInt16 size = page.Layout().size;
    auto needed = [](SInt16 s) {
        return WidthAt(s, SJ("　")) * 3 + WidthAt(s, SJ("青木　一郎")) + WidthAt(s, std::string(120, 'W'));
    };
    EXPECT_LE(needed(size), 450);
    EXPECT_GT(needed(static_cast<SInt16>(size + 1)), 450);
}

TEST_F(ListPrintSite, RecordsOneFiveAndNineOfTwentyPrintNumberedAsInTheBook)
{
    CAddressDoc doc;
    Fill(doc, 20);
    for (SInt32 i : {0, 4, 8}) doc.SetSelect(i, true);
    Choose({eNumber, eName, eHonorific, eZip, eAddress1});
    ListPage page(600, 300);
    page.site->setDocument(&doc);
    ASSERT_EQ(page.Pages(), 1u);
    page.Draw(1);
    const SInt16 h = page.Layout().lineHeight;
    EXPECT_EQ(page.RunsDown(static_cast<SInt16>(h / 2 + h / 4)), 5) << "the header and three records";

    // The page against its reference in tests/fixtures/card (QM_UPDATE_REFERENCES=1 renews it).
    testing_support::TempDir dir;
    const std::string shot = dir / "list-print-page.png";
    page.WritePNG(shot);
    const std::string refPath = testing_support::FixturePath("card/list-print-page.png");
    if (std::getenv("QM_UPDATE_REFERENCES"))
        std::filesystem::copy_file(shot, refPath, std::filesystem::copy_options::overwrite_existing);
    if (const char* dump = std::getenv("QM_DUMP_PICTURES")) page.WritePNG(std::string(dump) + "/list-print-page.png");
    std::vector<UInt8> got, expected;
    SInt32 w = 0, hh = 0, rw = 0, rh = 0;
    ASSERT_TRUE(headless::ReadPNG(shot, &got, &w, &hh));
    ASSERT_TRUE(headless::ReadPNG(refPath, &expected, &rw, &rh)) << refPath;
    ASSERT_EQ(w, rw);
    ASSERT_EQ(hh, rh);
    SInt32 differing = 0;
    for (size_t i = 0; i < got.size(); i += 4)
        for (int c = 1; c < 4; ++c)
            if (std::abs(int(got[i + c]) - int(expected[i + c])) > 64) {
                ++differing;
                break;
            }
    EXPECT_LE(differing, w * hh / 500);
}

TEST_F(ListPrintSite, ThePaperSizeIsThePrintersOrAPostcardShapedLikeTheFrame)
{
    struct Case {
        Rect paper;
        SDimension16 frame;
        SInt32 h, v;
    };
    const Case cases[] = {
        {Rect{0, 0, 842, 595}, {100, 100}, 2099, 2970},       // A4 in points
        {Rect{-18, -12, 824, 583}, {100, 100}, 2099, 2970},  // the same sheet around a printable area
        {Rect{0, 0, 0, 0}, {300, 200}, 1480, 1000},          // no printer: a wide frame is landscape
        {Rect{0, 0, 0, 0}, {200, 200}, 1480, 1000},
        {Rect{0, 0, 0, 0}, {200, 300}, 1000, 1480},
    };
    for (const Case& c : cases) {
        CDMPoint size;
        CAddressListPrintSite::paperSizeOf(c.paper, c.frame, size);
        EXPECT_EQ(size.h.value, c.h);
        EXPECT_EQ(size.v.value, c.v);
    }
}
