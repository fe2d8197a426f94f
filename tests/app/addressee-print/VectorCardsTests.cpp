// Cards printed from あて名面 as drawing look as the cards printed as one image did: the same
// records printed both ways, in both layouts with the sender block, agree pixel for pixel at
// 600 dpi but for a pixel at the edges; the drawing's fonts are embedded once, as subsets.

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "address/CSenderDoc.h"
#include "app/CAddrLayoutView.h"
#include "tests/app/startup/BookHarness.h"
#include "tests/platform/print/PrintedInk.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;
using testing_support::SJP;

namespace {

struct Recipient {
    const char* name;
    const char* honorific;
    const char* joint;
    const char* zip;
    const char* address1;
    const char* address2;
    const char* company;
    const char* department;
    const char* title;
    const char* tel;
    UInt8 sender;
};

// Long names and addresses, second address lines, companies with departments and titles, joint
// names, a company without a person, other honorifics, codes with and without a hyphen or none,
// full-width letters, and each of the three senders.
const Recipient kRecipients[] = {
    {"青木　一郎", "様", "", "1000001", "東京都千代田区千代田1-1", "", "", "", "", "", 0},
    {"勅使河原　左衛門三郎", "様", "", "0600001", "北海道札幌市中央区北一条西二十丁目3-45", "", "", "", "", "", 0},
    {"石田　二郎", "様", "", "2310023", "神奈川県横浜市中区山下町4-5", "グランドメゾン山下町1203号室", "", "", "", "", 1},
    {"上野　三郎", "様", "", "5300001", "大阪府大阪市北区梅田6-7", "梅田スカイビル", "株式会社青葉商事", "営業部", "部長", "", 0},
    {"江藤　四郎", "様", "花子", "9800811", "宮城県仙台市青葉区一番町1-2-3", "", "", "", "", "", 2},
    {"", "御中", "", "1500002", "東京都渋谷区渋谷2-21-1", "", "有限会社ＡＢＣ企画", "総務課", "", "", 0},
    {"小野寺　美智子", "先生", "", "4600008", "愛知県名古屋市中区栄3-4-5", "", "", "", "", "", 1},
    {"加藤　健", "様", "由美", "8100001", "福岡県福岡市中央区天神1-1-1", "天神ビル10階", "", "", "", "", 0},
    {"佐々木　翔太郎", "様", "", "", "沖縄県那覇市久茂地1-1-1", "", "", "", "", "", 2},
    {"鈴木　一", "様", "", "1234567", "東京都港区六本木6-10-1", "六本木ヒルズ森タワー52階", "株式会社ミナト",
     "開発本部　第二開発部", "課長", "", 1},
    {"長谷川　真理子", "様", "健太郎", "3300063", "埼玉県さいたま市浦和区高砂3-15-1", "", "", "", "", "", 0},
    {"西園寺　公一", "殿", "", "6008216", "京都府京都市下京区東塩小路町721-1", "", "", "", "", "", 0},
    {"山本　さくら", "様", "", "7300011", "広島県広島市中区基町10-52", "パークハイツ基町305", "", "", "", "", 2},
    {"中村　太一", "様", "", "9000015", "沖縄県那覇市久茂地1-1-1", "", "株式会社琉球", "", "代表取締役", "", 0},
    {"森　一", "様", "", "100-0005", "東京都千代田区丸の内1-9-1", "", "", "", "", "", 1},
    {"渡辺　恵美子", "様", "", "4200853", "静岡県静岡市葵区追手町9-6", "静岡県庁別館8階　企画課気付", "", "", "", "", 0},
    {"林　大輔", "様", "美香", "0300801", "青森県青森市新町1-3-7", "", "", "", "", "", 0},
    {"ＡＢＣ　太郎", "様", "", "1600022", "東京都新宿区新宿3-38-1", "ルミネエスト5F", "", "", "", "", 2},
    {"高橋　優", "様", "", "8120011", "福岡県福岡市博多区博多駅前2-1-1", "", "福岡商事株式会社", "経理部　経理課", "主任", "", 0},
    {"伊集院　光太郎左衛門", "様", "和子", "9071801", "沖縄県八重山郡与那国町字与那国一二三四番地の五",
     "与那国ハイツ一〇一", "", "", "", "", 1},
};
constexpr int kCards = sizeof kRecipients / sizeof kRecipients[0];

// The three senders, each with a family name of its own that the card shows.
const char* const kSenderFamily[] = {"鈴木", "田中", "松本"};
const Recipient kSenders[] = {
    {"鈴木　一郎", "", "", "2310023", "神奈川県横浜市中区山下町1-2", "", "", "", "", "045-111-2222", 0},
    {"田中　次郎", "", "", "0600042", "北海道札幌市中央区大通西4-1", "", "株式会社北光", "", "", "011-222-3333", 1},
    {"松本　三郎", "", "", "8120011", "福岡県福岡市博多区博多駅前3-2-1", "", "", "", "", "", 2},
};

SAddressData Record(const Recipient& r)
{
    SAddressData d;
    d.SetField(kAddrName, SJP(r.name));
    d.SetField(kAddrHonorific, SJP(r.honorific));
    d.SetField(kAddrJointName, SJP(r.joint));
    d.SetField(kAddrJointHonorific, SJP(*r.joint ? r.honorific : ""));
    d.SetField(kAddrZip, PStr(r.zip));
    d.SetField(kAddrAddress1, SJP(r.address1));
    d.SetField(kAddrAddress2, SJP(r.address2));
    d.SetField(kAddrCompany, SJP(r.company));
    d.SetField(kAddrDepartment, SJP(r.department));
    d.SetField(kAddrJobTitle, SJP(r.title));
    d.SetField(kAddrTel, PStr(r.tel));
    d.sender = r.sender;
    return d;
}

void WriteSenders()
{
    for (const Recipient& s : kSenders) {
        CSenderDoc sender(static_cast<SInt16>(s.sender + 1));
        sender.SetField(CSenderDoc::kZip, PStr(s.zip));
        sender.SetField(CSenderDoc::kAddress1, SJP(s.address1));
        sender.SetField(CSenderDoc::kName, SJP(s.name));
        sender.SetField(CSenderDoc::kCompany, SJP(s.company));
        sender.SetField(CSenderDoc::kTel, PStr(s.tel));
        sender.Write();
    }
}

// The program on a book of the recipients above, every one selected, in あて名面 with its
// default layout (the sender block shown).
class VectorCards : public BookHarness {
protected:
    void SetUp() override
    {
        BookHarness::SetUp();
        WriteSenders();
        std::vector<SAddressData> records;
        for (const Recipient& r : kRecipients) records.push_back(Record(r));
        OpenBook(records);
        if (HasFatalFailure()) return;
        book->SwitchMode(CAddrBookView::kLayoutMode);
        view = dynamic_cast<CAddrLayoutView*>(book->GetCurrentView());
        ASSERT_NE(view, nullptr);
    }
    // Every selected record printed to the file, as drawing or as images, the count question
    // answered OK.
    std::string Print(const std::string& inName, bool inVector)
    {
        PrintPath() = dir / inName;
        pm::SetVectorPages(inVector);
        Script("wait 5\nkey return\n");
        view->ObeyCommand(cmd_Print, nullptr);
        pm::SetVectorPages(true);
        if (const char* dump = std::getenv("QM_DUMP_PICTURES"))
            std::filesystem::copy_file(PrintPath(), std::string(dump) + "/" + inName,
                                       std::filesystem::copy_options::overwrite_existing);
        return PrintPath();
    }
    static std::string PageText(const std::string& inPdf, int inPage)
    {
        const std::string p = std::to_string(inPage);
        return print_test::RunCommand("pdftotext -f " + p + " -l " + p + " '" + inPdf + "' - 2>/dev/null");
    }
    // One card of both documents read back: the drawing's text, and how far the ink of each lies
    // from the other's at 600 dpi.
    struct Card {
        std::string text;
        int width = 0;
        bool image = false;
        print_test::InkDistance there, back;
    };
    static Card ReadBack(const std::string& inDrawn, const std::string& inImage, int inPage,
                         const print_test::ImagePlacement* inAt, const std::string& inWork)
    {
        Card card;
        card.text = PageText(inDrawn, inPage);
        const print_test::GreyImage a = print_test::RenderPage(inDrawn, inPage, 600, inWork);
        card.width = a.width;
        if (inAt == nullptr || a.width == 0) return card;
        const print_test::GreyImage b = print_test::ImagePagePixels(inImage, inPage, *inAt, a.width, a.height, inWork);
        card.image = b.width == a.width;
        if (!card.image) return card;
        card.there = print_test::InkDistanceFrom(a, b);
        card.back = print_test::InkDistanceFrom(b, a);
        return card;
    }
    // The images of the document, as pdfimages lists them (a line each, of type "image").
    static size_t ImageCount(const std::string& inPdf)
    {
        std::istringstream list(print_test::RunCommand("pdfimages -list '" + inPdf + "' 2>/dev/null"));
        std::string line, page, num, type;
        size_t n = 0;
        while (std::getline(list, line)) {
            std::istringstream fields(line);
            if (fields >> page >> num >> type && type == "image") ++n;
        }
        return n;
    }

    CAddrLayoutView* view = nullptr;
};

#define QM_NEED_POPPLER() \
    QM_NEED_TOOL(!print_test::RunCommand("command -v pdftoppm pdfimages pdftotext pdffonts").empty(), \
                 "poppler-utils is not installed")

// Rendered at 600 dpi, a card drawn as vectors has its ink (grey below 128) where the same card
// drawn as one image has it: each dark pixel of either lies within a pixel of a dark pixel of the
// other, on every card of both layouts. The image card is taken as the program drew it, its own
// pixels where the page puts them: a renderer draws an image of w pixels over w + 1 (poppler
// does), which moves its far side by a pixel that the program did not.
TEST_F(VectorCards, TheDrawingsInkLiesWithinAPixelOfTheImagesInk)
{
    QM_NEED_POPPLER();
    QM_NEED_TOOL(!print_test::RunCommand("command -v qpdf").empty(), "qpdf is not installed");
    int worst = 0;
    std::string worstAt = "none";
    for (const bool vertical : {true, false}) {
        const std::string layout = vertical ? "vertical" : "horizontal";
        SCOPED_TRACE(layout);
        if (!vertical) view->ObeyCommand('Horz', nullptr);
        const std::string drawn = Print(layout + "-vector.pdf", true);
        const std::string image = Print(layout + "-image.pdf", false);
        ASSERT_EQ(print_test::PdfPageSizes(drawn).size(), static_cast<size_t>(kCards));
        // The drawing holds no image at all; the image cards one each, at whole pixels.
        EXPECT_EQ(ImageCount(drawn), 0u);
        const auto placements = print_test::ImagePlacements(image, 600);
        ASSERT_EQ(placements.size(), static_cast<size_t>(kCards));
        // The cards are read back four at a time, each in a folder of its own.
        std::vector<std::future<Card>> cards;
        for (int page = 1; page <= kCards; ++page) {
            const print_test::ImagePlacement* at =
                placements[static_cast<size_t>(page - 1)].size() == 1 ? &placements[static_cast<size_t>(page - 1)][0] : nullptr;
            const std::string work = dir / ("card" + std::to_string(page));
            std::filesystem::create_directories(work);
            if (cards.size() >= 4) cards[cards.size() - 4].wait();
            cards.push_back(std::async(std::launch::async, [=] { return ReadBack(drawn, image, page, at, work); }));
        }
        for (int page = 1; page <= kCards; ++page) {
            const Recipient& r = kRecipients[page - 1];
            SCOPED_TRACE("card " + std::to_string(page) + " " + (*r.name ? r.name : r.company));
            const Card card = cards[static_cast<size_t>(page - 1)].get();
            // The card's sender block is there, as text.
            EXPECT_NE(card.text.find(kSenderFamily[r.sender]), std::string::npos) << card.text;
            ASSERT_GT(card.width, 2000);
            ASSERT_TRUE(card.image) << "no image of the card's size at whole pixels";
            const print_test::InkDistance& there = card.there;
            const print_test::InkDistance& back = card.back;
            // Name, address, postal code and sender: tens of thousands of dark pixels, as many on each.
            EXPECT_GT(there.inkPixels, 20000u);
            EXPECT_NEAR(static_cast<double>(there.inkPixels), static_cast<double>(back.inkPixels),
                        0.05 * static_cast<double>(back.inkPixels));
            EXPECT_LE(there.worst, 1) << "the drawing's ink at (" << there.x << ", " << there.y << ")";
            EXPECT_LE(back.worst, 1) << "the image's ink at (" << back.x << ", " << back.y << ")";
            for (const auto* d : {&there, &back})
                if (d->worst > worst) {
                    worst = d->worst;
                    std::ostringstream where;
                    where << layout << " card " << page << " at (" << d->x << ", " << d->y << ") of the "
                          << (d == &there ? "drawing" : "image");
                    worstAt = where.str();
                }
        }
    }
    std::cout << "worst ink distance: " << worst << " px, " << worstAt << "\n";
    RecordProperty("worst_ink_distance", worst);
}

// One line of pdffonts: name, type, encoding, and whether the font is embedded, a subset, and
// has a ToUnicode map.
struct FontRow {
    std::string name, type, encoding;
    bool embedded = false, subset = false, unicode = false;
};
std::vector<FontRow> PdfFonts(const std::string& inPdf, std::string* outListing)
{
    *outListing = print_test::RunCommand("pdffonts '" + inPdf + "' 2>&1");
    std::istringstream lines(*outListing);
    std::vector<FontRow> rows;
    int line = 0;
    for (std::string text; std::getline(lines, text);) {
        if (++line <= 2) continue;  // the heading and its rule
        // name, then a type of two words ("CID TrueType"), then encoding emb sub uni and the object.
        std::istringstream f(text);
        FontRow r;
        std::string cid, type, emb, sub, uni;
        if (!(f >> r.name >> cid >> type >> r.encoding >> emb >> sub >> uni)) continue;
        r.type = cid + " " + type;
        r.embedded = emb == "yes";
        r.subset = sub == "yes";
        r.unicode = uni == "yes";
        rows.push_back(r);
    }
    return rows;
}

// pdffonts on the cards: the one font the layout uses, embedded as a subset with a ToUnicode
// map, listed once for the rows (Identity-H) and once more, under the same subset's name, for
// the columns (Identity-V); both over one font program, written once in the file.
TEST_F(VectorCards, TheFontIsEmbeddedOnceAsASubsetForRowsAndColumns)
{
    QM_NEED_POPPLER();
    QM_NEED_TOOL(!print_test::RunCommand("command -v qpdf").empty(), "qpdf is not installed");
    for (const bool vertical : {true, false}) {
        const std::string layout = vertical ? "vertical" : "horizontal";
        SCOPED_TRACE(layout);
        if (!vertical) view->ObeyCommand('Horz', nullptr);
        const std::string pdf = Print(layout + "-fonts.pdf", true);
        std::string listing;
        const std::vector<FontRow> rows = PdfFonts(pdf, &listing);
        std::cout << layout << " cards:\n" << listing;
        std::map<std::string, std::set<std::string>> encodings;
        for (const FontRow& r : rows) {
            SCOPED_TRACE(r.name + " " + r.encoding);
            EXPECT_EQ(r.type, "CID TrueType");
            EXPECT_TRUE(r.embedded);
            EXPECT_TRUE(r.subset);
            EXPECT_TRUE(r.unicode);
            // A subset's name: six capitals and a plus before the font's own.
            EXPECT_TRUE(std::regex_match(r.name, std::regex("[A-Z]{6}\\+IPAex(Mincho|Gothic)")));
            EXPECT_TRUE(r.encoding == "Identity-H" || r.encoding == "Identity-V");
            EXPECT_TRUE(encodings[r.name].insert(r.encoding).second) << "listed twice";
        }
        ASSERT_EQ(encodings.size(), 1u) << listing;
        for (const auto& [name, used] : encodings) EXPECT_EQ(used.count("Identity-H"), 1u) << name;
        // The vertical layout's columns are read in the vertical encoding.
        if (vertical) {
            EXPECT_EQ(encodings.begin()->second.count("Identity-V"), 1u) << listing;
        }
        // One font program, one descriptor and one CID font in the whole file, however many
        // writing directions use it.
        const std::string plain = dir / (layout + "-plain.pdf");
        print_test::RunCommand("qpdf --qdf --object-streams=disable '" + pdf + "' '" + plain + "' 2>&1");
        const std::string bytes = testing_support::ReadAll(plain);
        const auto count = [&](const std::regex& re) {
            return std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), re), std::sregex_iterator());
        };
        std::set<std::string> programs;
        const std::regex fontFile("/FontFile2 ([0-9]+) 0 R");
        for (std::sregex_iterator m(bytes.begin(), bytes.end(), fontFile), end; m != end; ++m) programs.insert((*m)[1]);
        EXPECT_EQ(programs.size(), 1u);
        EXPECT_EQ(count(std::regex("/Type /FontDescriptor")), 1);
        EXPECT_EQ(count(std::regex("/Subtype /CIDFontType2")), 1);
        EXPECT_EQ(count(std::regex("/Subtype /Type0")), static_cast<long>(rows.size()));
    }
}

}  // namespace
