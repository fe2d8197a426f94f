// The addressee side: texts composed from records, the name layout, the blanking groups, the
// default layout with the postal code in the printed boxes, and reference pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/card/CardFixture.h"
#include "tests/support/TestSupport.h"
#include "PowerPlantLibX/CSVFile/CSeparatedText.h"
#include "address/CAddressCSV.h"
#include "address/CAddressDoc.h"
#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "addressee/CAddressSite.h"
#include "addressee/CDOAddress.h"
#include "addressee/CDOCompany.h"
#include "addressee/CDOFax.h"
#include "addressee/CDOName.h"
#include "addressee/CDOTel.h"
#include "addressee/CDOZipCode7.h"
#include "card/CDirtyKeeper.h"
#include "card/CDispObjRegistrar.h"
#include "platform/framework/LHandleStream.h"
#include "platform/files/FileSystem.h"
#include "platform/resources/Resources.h"
#include "platform/core/PascalString.h"
#include "platform/qd/PNGWriter.h"
#include "platform/text/CP932.h"
#include "platform/framework/LDataStream.h"
#include "tests/platform/qd/ReferenceImage.h"

using testing_support::PStr;
using testing_support::SJ;
using testing_support::SJP;

namespace {

// An address site of the given pixel size in an offscreen port of its own.
class AddrCard {
public:
    // The world is 32 bits deep. QuickDraw's Rect lists top, left, bottom, right, so the height
    // comes before the width in bounds, while SDimension16 takes the width first. The site is
    // built from fixture bytes for the same size, so one pixel of the port is one pixel of the
    // site.
    AddrCard(SInt16 width, SInt16 height)
    {
        RegisterAllDisplayObjects();
        const Rect bounds{0, 0, height, width};
        NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
        root = std::make_unique<LGrafPortView>(reinterpret_cast<GrafPtr>(mWorld), SDimension16{width, height});
        std::string data = cardtest::SiteData(width, height);
        LDataStream s(data.data(), static_cast<SInt32>(data.size()));
        // A PowerPlant pane built from a stream joins the current default view, so root becomes
        // the site's superview and deletes it along with itself. That makes site a borrowed
        // pointer. The default is cleared straight afterwards so that panes built later do not
        // land in this card.
        LPane::SetDefaultView(root.get());
        site = new CAddressSite(&s);
        LPane::SetDefaultView(nullptr);
        site->FinishCreate();
        // Starts the card unmodified, so that a later isModified() reports what the test did and
        // not the construction.
        site->setModified(false);
    }
    ~AddrCard()
    {
        // The views go first because root draws into the world's port; disposing of the world
        // earlier would leave root holding a dead port while its panes are destroyed.
        root.reset();
        DisposeGWorld(mWorld);
        UnregisterAllDisplayObjects();
    }
    // A copy would dispose of the same world a second time.
    AddrCard(const AddrCard&) = delete;
    AddrCard& operator=(const AddrCard&) = delete;

    void Draw()
    {
        root->Draw(nullptr);
    }
    UInt32 Pixel(SInt16 h, SInt16 v) const
    {
        return qd::GetPixelRGB(reinterpret_cast<const BitMap*>(*GetGWorldPixMap(mWorld)), h, v);
    }
    bool Dark(SInt16 h, SInt16 v) const
    {
        const UInt32 p = Pixel(h, v);
        // All three channels must be below half: 0x7F7F7F is dark, but pure red, 0xFF0000, is not.
        return ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128;
    }
    void WritePNG(const std::string& path) const { qd::WritePNG(GetGWorldPixMap(mWorld), path); }

    std::unique_ptr<LGrafPortView> root;
    CAddressSite* site = nullptr;

private:
    GWorldPtr mWorld = nullptr;
};

class AddressSide : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FSSpec spec;
        ASSERT_EQ(files::FSSpecFromPath(QM_MAIN_RESOURCES, &spec), noErr);
        sMainFile = FSpOpenResFile(&spec, fsRdPerm);
        ASSERT_NE(sMainFile, kResFileNotOpened);
        UseResFile(sMainFile);
    }
    static void TearDownTestSuite()
    {
        if (sMainFile != kResFileNotOpened) CloseResFile(sMainFile);
        sMainFile = kResFileNotOpened;
    }
    static inline ResFileRefNum sMainFile = kResFileNotOpened;

    void SetUp() override
    {
        // Points the configuration folder at this test's own temporary folder before the
        // preferences file is named, which keeps the user's settings out of the test.
        setenv("XDG_CONFIG_HOME", mDir.path().c_str(), 1);
        Str255 name;
        pstr::Assign(name, "Quellmarin Prefs");
        CPreference::SetFileName(name);
        // The blanking flags are globals that outlive a test, and some tests leave them set, so
        // they are cleared both before and after each one.
        addrDel = senderDel = senderTelDel = senderFaxDel = 0;
    }
    void TearDown() override
    {
        CPreference::SetFileName(nullptr);
        addrDel = senderDel = senderTelDel = senderFaxDel = 0;
    }
    static void SetSender(SInt16 n, const std::vector<std::pair<CSenderDoc::EOffset, std::string>>& fields)
    {
        // Sets just the listed fields of sender n; the others keep what the constructor gave them.
        // Nothing is stored until Write().
        CSenderDoc s(n);
        for (const auto& [offset, value] : fields) s.SetField(offset, SJP(value));
        s.Write();
    }
    static std::string Text(const CDOAutoText& t)
    {
        MString s;
        t.getText(s);
        return s.text();
    }

    testing_support::TempDir mDir;
};

// Two gaps in this record matter to the tests: it has no fax number, so a fax field must stay
// empty, and no honorific for the joint name, so 花子 has to borrow 様 from the first name.
SAddressData Yamada()
{
    SAddressData r;
    r.SetField(kAddrName, SJP("山田　健太郎"));
    r.SetField(kAddrHonorific, SJP("様"));
    r.SetField(kAddrJointName, SJP("花子"));
    r.SetField(kAddrZip, PStr("123-4567"));
    r.SetField(kAddrAddress1, SJP("東京都千代田区丸の内1-2-3"));
    r.SetField(kAddrAddress2, SJP("丸の内ビル4階"));
    r.SetField(kAddrCompany, SJP("株式会社青葉商事"));
    r.SetField(kAddrDepartment, SJP("営業部"));
    r.SetField(kAddrJobTitle, SJP("部長"));
    r.SetField(kAddrTel, PStr("03-1234-5678"));
    return r;
}

}  // namespace

TEST_F(AddressSide, PostalCodesDropTheSeparatorAfterTheThirdDigit)
{
    // digits is the number of full-width cells to fill: longer codes are cut and shorter ones
    // padded with full-width spaces, so 123 in 7 gives three digits and four spaces.
    struct Case {
        const char* code;
        SInt16 digits;
        const char* shown;
    };
    // A character that is not taken as a separator uses up a cell. In 123/4567 the slash stays and
    // pushes out the 7, giving １２３／４５６, and a leading 〒 costs the last digit in the same way.
    // Spaces around the digits and the hyphen are dropped.
    const Case cases[] = {
        {"1234567", 7, "１２３４５６７"}, {"123-4567", 7, "１２３４５６７"}, {"123ー4567", 7, "１２３４５６７"},
        {"123=4567", 7, "１２３４５６７"}, {"123/4567", 7, "１２３／４５６"}, {"123-4567", 5, "１２３４５"},
        {"123", 7, "１２３　　　　"},         {"", 7, "　　　　　　"},       {"123-45", 7, "１２３４５　　"},
        {" 123 - 4567 ", 7, "１２３４５６７"}, {"〒1234567", 7, "〒１２３４５６"},
    };
    for (const Case& c : cases) {
        MString out;
        CDOZipCode::composeText(SJP(c.code), c.digits, out);
        EXPECT_EQ(std::string(out.text()), SJ(c.shown)) << c.code << " in " << c.digits;
    }
}

namespace {

// The postal code field of the one record a CSV file's bytes import as.
std::string ImportedZip(const std::string& inFileBytes)
{
    addresscsv::STextReport report;
    // The stream reads straight from text's buffer, so text has to outlive both the stream and the
    // reader and must not change while they are in use.
    std::string text = addresscsv::PrepareImportText(inFileBytes, report);
    LDataStream stream(text.data(), static_cast<SInt32>(text.size()));
    CIndexedSepaText reader(stream, ',', 0, -1);
    CTArray<SCSVItemRec> items;
    for (SInt16 i = 0; i < addresscsv::kImportItemCount; ++i) {
        SCSVItemRec r{};
        // Maps the file's single column, number 0, to the postal code; -1 leaves each other item
        // without a source.
        r.sourceColumn = addresscsv::kImportItemField[i] == kAddrZip ? 0 : -1;
        items.Add(r);
    }
    CAddressDoc doc;
    addresscsv::ImportRecords(doc, reader, items, 0);
    // This text cannot compose to the expected digits, so a failed import shows up in the caller's
    // message as "arrived as no record".
    if (doc.GetRecordCount() != 1) return "no record";
    SAddressData r;
    doc.GetDataUnSorted(0, r);
    return pstr::ToStd(r.Field(kAddrZip));
}

}  // namespace

// Every separator people or spreadsheets write, as it reaches the record: typed or pasted
// (the Shift-JIS form, or ？ for a dash that has none), from a UTF-8 file, or from a Shift-JIS
// file whose writer put ? for the dash it could not hold.
TEST_F(AddressSide, PostalCodesWrittenWithAnySeparatorShowTheirSevenDigits)
{
    const char* const separators[] = {" ", "　", "‐", "‑", "‒", "–", "−", "-", "－", "ー", "＝", "―"};
    const std::string seven = SJ("１５００００２");
    for (const char* sep : separators) {
        const std::string utf8 = std::string("150") + sep + "0002";
        std::vector<std::string> arrived = {cp932::FromUTF8(utf8), ImportedZip(utf8 + "\r\n")};
        // A third arrival is added just for separators that Shift-JIS cannot hold; for the others
        // a ? in the file would not stand for that separator.
        if (!cp932::Representable(sep)) arrived.push_back(ImportedZip("150?0002\r\n"));
        for (const std::string& code : arrived) {
            Str255 p;
            pstr::Assign(p, code);
            MString out;
            CDOZipCode::composeText(p, 7, out);
            EXPECT_EQ(std::string(out.text()), seven) << "150" << sep << "0002 arrived as " << cp932::ToUTF8(code);
        }
    }
}

TEST_F(AddressSide, FieldsAreComposedInFullWidthAndBlankedByGroup)
{
    AddrCard card(325, 482);
    SetSender(1, {{CSenderDoc::kName, "鈴木　一郎"}, {CSenderDoc::kTel, "045-111-2222"}});
    SAddressData r = Yamada();
    card.site->SetAddressData(r);
    // Filling in a record is not an edit: it must leave the card unmodified, or merely browsing
    // addresses would count as a change.
    EXPECT_FALSE(card.site->isModified());
    auto* address = dynamic_cast<CDOAddress*>(card.site->findField('oAdr'));
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->isVertical());
    // Vertical writing turns the digits into kanji numerals, 1-2-3 into 一－二－三 and 4階 into 四階, and
    // a carriage return joins the two address lines.
    EXPECT_EQ(Text(*address), SJ("東京都千代田区丸の内一－二－三\r丸の内ビル四階"));
    ASSERT_NE(card.site->findField('oZp7'), nullptr);
    // The postal code stays horizontal even while the address beside it is vertical.
    EXPECT_FALSE(card.site->findField('oZp7')->isVertical());
    EXPECT_EQ(Text(*card.site->findField('oCmp')), SJ("株式会社青葉商事"));
    EXPECT_EQ(Text(*card.site->findField('oNam')), SJ("山田　健太郎　様\r花子　様"));

    // Horizontal writing keeps the digits, in full width.
    card.site->setVertical(false);
    address->setVertical(false);
    // The record is set again after the change of direction, so the text checked next is composed
    // for horizontal writing.
    address->SetAddressData(r);
    EXPECT_EQ(Text(*address), SJ("東京都千代田区丸の内１－２－３\r丸の内ビル４階"));

    // An empty first line leaves the second as the only one.
    r.SetField(kAddrAddress1, PStr(""));
    address->SetAddressData(r);
    EXPECT_EQ(Text(*address), SJ("丸の内ビル４階"));

    // Telephone and fax: the label only with a number.
    CDOTel tel;
    CDOFax fax;
    tel.SetAddressData(r);
    fax.SetAddressData(r);
    EXPECT_EQ(Text(tel), SJ("ＴＥＬ　０３－１２３４－５６７８"));
    EXPECT_EQ(Text(fax), "");

    // The addressee off: every addressee field empty, the sender's telephone still there.
    addrDel = 1;
    // The flag is consulted when the data is set, so the field is given the record again before
    // its text is read.
    card.site->findField('oCmp')->SetAddressData(r);
    EXPECT_EQ(Text(*card.site->findField('oCmp')), "");
    CDOTel senderTel;
    // The pane ID makes this a sender field, which is why addrDel, still 1 here, does not blank
    // it.
    senderTel.SetPaneID('oSdr');
    senderDel = 1;
    senderTel.SetAddressData(r);
    // senderDel alone leaves the telephone standing; it takes senderTelDel to blank it. The number
    // is the one in the record passed in, not the 045 number stored by SetSender.
    EXPECT_EQ(Text(senderTel), SJ("ＴＥＬ　０３－１２３４－５６７８"));
    senderTelDel = 1;
    senderTel.SetAddressData(r);
    EXPECT_EQ(Text(senderTel), "");
}

TEST_F(AddressSide, NamesShareTheSurnameAndHonorificsFallBack)
{
    struct Case {
        const char* name;
        const char* joint;
        const char* h1;
        const char* h2;
        const char* sizing;
        const char* surname;
    };
    // The surname is split off only when the first name contains a space and there is a joint
    // name. The first sizing line then pairs it with the longer given name: 健太郎 wins over 花子,
    // while 太郎 and 花子 are equally long and 花子 is used. A missing honorific is taken from the other
    // person, in either direction.
    const Case cases[] = {
        {"山田　健太郎", "花子", "様", "", "山田　健太郎　様\r花子　様", "山田"},
        {"山田 太郎", "花子", "様", "様", "山田　花子　様\r花子　様", "山田"},
        {"山田　健一郎", "花子", "", "様", "山田　健一郎　様\r花子　様", "山田"},
        {"山田太郎", "花子", "様", "", "山田太郎　様\r花子　様", ""},
        {"山田　太郎", "", "様", "", "山田　太郎　様", ""},
        {"", "花子", "", "殿", "花子　殿", ""},
    };
    for (const Case& c : cases) {
        SAddressData r;
        r.SetField(kAddrName, SJP(c.name));
        r.SetField(kAddrJointName, SJP(c.joint));
        r.SetField(kAddrHonorific, SJP(c.h1));
        r.SetField(kAddrJointHonorific, SJP(c.h2));
        CNameDrawer d;
        d.setAddressData(r, false);
        EXPECT_EQ(std::string(d.sizingLines().text()), SJ(c.sizing)) << c.name;
        EXPECT_EQ(std::string(d.surname().text()), SJ(c.surname)) << c.name;
    }
}

TEST_F(AddressSide, MissingFieldsComeBackAtTheirDefaultsAndStreamsKeepTheirClasses)
{
    AddrCard card(325, 482);
    const SAddressData r = Yamada();
    card.site->SetAddressData(r);
    CDMRect expected;
    card.site->getDefaultRect(rect_Name, expected);
    CDMRect got;
    ASSERT_TRUE(card.site->findField('oNam')->getDeciMilliFrame(got));
    EXPECT_EQ(got, expected);
    // Deleting the object must also take it out of the site, as the null lookup confirms; the next
    // SetAddressData then creates the field anew.
    delete card.site->findField('oNam');
    EXPECT_EQ(card.site->findField('oNam'), nullptr);
    card.site->SetAddressData(r);
    ASSERT_NE(card.site->findField('oNam'), nullptr);

    // A round trip through the display-object stream keeps every class.
    LHandleStream out;
    CDispObjRegistrar::writeObjects(*card.site, out, false);
    AddrCard other(325, 482);
    // Empties the second card first, so the fields found below can only have come from the stream.
    // SetAddressData is not called on this card, since it would recreate missing fields and hide a
    // loss.
    other.site->deleteAllObject();
    // Writing left the marker at the end of the data; reading has to start from the beginning.
    out.SetMarker(0, streamFrom_Start);
    CDispObjRegistrar::readObjects(*other.site, out, false);
    for (PaneIDT id : {'oAdr', 'oCmp', 'oPos', 'oSec', 'oNam', 'oZp7'}) EXPECT_NE(other.site->findField(id), nullptr);
    // The pane ID alone would also match an object of another class, so the cast checks the class
    // itself.
    EXPECT_NE(dynamic_cast<CDOZipCode7*>(other.site->findField('oZp7')), nullptr);
}

// At 600 dpi each digit lies inside its printed box, whatever separates the third and fourth.
TEST_F(AddressSide, PostalCodeDigitsLandInTheirPrintedBoxes)
{
    const SInt16 w = 2362, h = 3496;  // 100 x 148 mm at 600 dpi
    AddrCard card(w, h);
    for (const char* code : {"1234567", "123 4567", "123‐4567"}) {
        SAddressData r;
        r.SetField(kAddrZip, SJP(code));
        card.site->SetAddressData(r);
        // As printed: without the on-screen outline.
        card.site->findField('oZp7')->Disable();
        card.Draw();
        // Each code writes the same file name, so the picture of the last one remains.
        if (const char* dump = std::getenv("QM_DUMP_PICTURES")) card.WritePNG(std::string(dump) + "/zip600.png");
        // Millimetres to the nearest pixel: 44.3 mm is 1046.46 pixels and becomes 1046.
        auto px = [](double mm) { return static_cast<SInt16>(mm * 600 / 25.4 + 0.5); };
        // Left edges of the boxes in millimetres, each taken as 5.7 wide. The spacing is uneven:
        // 7.0 between the first three, 7.6 from the third to the fourth, then 6.8, so evenly
        // spaced digits would miss their boxes.
        const double lefts[7] = {44.3, 51.3, 58.3, 65.9, 72.7, 79.5, 86.3};
        const SInt16 top = px(12.0), bottom = px(20.0);
        // The dark columns of the row, split into runs: one run per digit.
        std::vector<std::pair<SInt16, SInt16>> runs;
        // Starting from the opposite extremes lets the first dark pixel set both values.
        SInt16 inkTop = h, inkBottom = 0;
        bool inRun = false;
        // The search window, 40 to 96 mm across and 10 to 23 mm down, is wider than the boxes on
        // every side, so ink that strays out of a box is seen and not cropped away.
        for (SInt16 x = px(40.0); x < px(96.0); ++x) {
            bool dark = false;
            for (SInt16 y = px(10.0); y < px(23.0); ++y)
                if (card.Dark(x, y)) {
                    dark = true;
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            // A light-to-dark change opens a run before the next line extends it, so back() has an
            // element whenever a column is dark.
            if (dark && !inRun) runs.push_back({x, x});
            if (dark) runs.back().second = x;
            inRun = dark;
        }
        // Touching digits would merge into fewer runs and stray marks would add some. This must be
        // fatal, because the loop below indexes seven runs.
        ASSERT_EQ(runs.size(), 7u) << code;
        EXPECT_GE(inkTop, top) << code;
        EXPECT_LE(inkBottom, bottom) << code;
        for (int i = 0; i < 7; ++i) {
            EXPECT_GE(runs[static_cast<size_t>(i)].first, px(lefts[i])) << code << ": digit " << i + 1;
            EXPECT_LE(runs[static_cast<size_t>(i)].second, px(lefts[i] + 5.7)) << code << ": digit " << i + 1;
        }
    }
}

namespace {

// The picture against its reference in tests/fixtures/card.
void ExpectLooksLikeReference(const AddrCard& inCard, const std::string& inName)
{
    // The folder lives only as long as this call, so the comparison has to finish before it
    // returns.
    testing_support::TempDir dir;
    const std::string shot = dir / inName;
    inCard.WritePNG(shot);
    qdtest::ExpectPictureLooksLike(shot, "card/" + inName);
}

}  // namespace

// A record with company, department, title and a joint name under a shared family name, and a
// sender without honorific, in both writing directions.
TEST_F(AddressSide, LooksLikeTheReferenceInBothDirections)
{
    SetSender(1, {{CSenderDoc::kZip, "2310023"},
                  {CSenderDoc::kAddress1, "神奈川県横浜市中区山下町1-2"},
                  {CSenderDoc::kName, "鈴木　一郎"},
                  {CSenderDoc::kJointName, "花江"},
                  {CSenderDoc::kTel, "045-111-2222"}});
    for (bool vertical : {true, false}) {
        // Twice the screen size, where every stroke of the small sender block can be told.
        AddrCard card(650, 964);
        // The direction is set before the first SetAddressData, which creates the default fields,
        // so they are laid out for it.
        card.site->setVertical(vertical);
        SAddressData r = Yamada();
        card.site->SetAddressData(r);
        // The sender block as the layout view pastes it.
        const struct {
            const char* cls;
            EAddressRectNo rect;
        } sender[] = {{"CDOZipCode7", rect_SenderZip}, {"CDOAddress", rect_SenderAddress}, {"CDOName", rect_SenderName},
                      {"CDOTel", rect_SenderTel}};
        for (const auto& s : sender) {
            CDOAddrBase& f = card.site->createField(s.cls);
            f.SetPaneID(CDOAddrBase::kSenderID);
            // The sender's postal code is left out, since postal codes stay horizontal in both
            // layouts.
            if (std::string(s.cls) != "CDOZipCode7") f.setVertical(vertical);
            CDMRect frame;
            card.site->getDefaultRect(s.rect, frame);
            f.setFrameByDeciMilli(frame, false);
        }
        // The sender fields were added after the first call, so the record is set again to fill
        // them before drawing.
        card.site->SetAddressData(r);
        card.Draw();
        ExpectLooksLikeReference(card, vertical ? "addressee-vertical.png" : "addressee-horizontal.png");
    }
}

