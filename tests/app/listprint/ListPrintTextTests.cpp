// The printed address list is text: a full book printed on A4 with every column, and a reader
// of the PDF finds each cell's text in its record's row, in the columns' order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/CAddrListPrintView.h"
#include "addressee/CAddressListPrintSite.h"
#include "platform/framework/LControl.h"
#include "platform/text/CP932.h"
#include "tests/app/startup/BookHarness.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;
using testing_support::SJP;

namespace {

constexpr int kRecords = 999;

// Record k's fields as UTF-8, every one of the fourteen filled and each its own: kanji, kana,
// full-width and ASCII letters, digits and the punctuation of addresses, mails and numbers.
std::vector<std::string> Fields(int k)
{
    static const char* const kFamily[] = {"相川", "青木", "石川", "伊藤", "上田", "遠藤", "太田", "岡田", "勅使河原"};
    static const char* const kGiven[] = {"一郎", "花子", "誠", "恵", "浩", "左衛門三郎"};
    static const char* const kKana[] = {"あいかわ", "あおき", "いしかわ", "いとう", "うえだ", "えんどう", "おおた", "おかだ", "てしがわら"};
    static const char* const kTown[] = {"東京都千代田区丸の内", "大阪府大阪市北区梅田", "北海道札幌市中央区北一条西", "沖縄県那覇市久茂地"};
    const std::string n = std::to_string(k + 1);
    std::vector<std::string> f(kAddrFieldCount);
    f[kAddrReading] = std::string(kKana[k % 9]) + n;
    f[kAddrName] = std::string(kFamily[k % 9]) + "　" + kGiven[k % 6] + n;
    f[kAddrHonorific] = k % 7 == 3 ? "先生" : "様";
    f[kAddrJointName] = std::string("連名") + n;
    f[kAddrJointHonorific] = k % 5 == 0 ? "殿" : "様";
    f[kAddrZip] = std::to_string(1000000 + k * 7919 % 9000000).insert(3, "-");
    f[kAddrAddress1] = std::string(kTown[k % 4]) + n + "-" + std::to_string(k % 9 + 1);
    f[kAddrAddress2] = std::string("グランドメゾン") + n + "号室";
    f[kAddrCompany] = std::string("株式会社ＡＢＣ商事") + n;
    f[kAddrJobTitle] = k % 2 ? "部長" : "課長補佐";
    f[kAddrDepartment] = std::string("営業第") + n + "部";
    f[kAddrEmail] = "user" + n + "@example.jp";
    f[kAddrTel] = "03-1234-" + std::to_string(1000 + k);
    f[kAddrFax] = "03-9876-" + std::to_string(1000 + k);
    return f;
}

// The words of the texts: what lies between spaces, ASCII or full-width.
std::vector<std::string> Words(const std::vector<std::string>& inTexts)
{
    std::vector<std::string> words;
    for (std::string text : inTexts) {
        for (size_t at = text.find("\u3000"); at != std::string::npos; at = text.find("\u3000", at)) text.replace(at, 3, " ");
        std::istringstream in(text);
        for (std::string w; in >> w;) words.push_back(w);
    }
    return words;
}

class ListPrintText : public BookHarness {
protected:
    void SetUp() override
    {
        BookHarness::SetUp();
        std::vector<SAddressData> records;
        for (int k = 0; k < kRecords; ++k) {
            const std::vector<std::string> f = Fields(k);
            SAddressData r;
            for (SInt16 i = 0; i < kAddrFieldCount; ++i) r.SetField(i, SJP(f[static_cast<size_t>(i)]));
            records.push_back(r);
        }
        OpenBook(records);
        if (HasFatalFailure()) return;
        book->SwitchMode(CAddrBookView::kListPrintMode);
        view = dynamic_cast<CAddrListPrintView*>(book->GetCurrentView());
        ASSERT_NE(view, nullptr);
    }

    CAddrListPrintView* view = nullptr;
};

}  // namespace

TEST_F(ListPrintText, EveryCellOfAFullBookIsFoundInItsRow)
{
    QM_NEED_TOOL(!print_test::RunCommand("command -v pdftotext pdfinfo pdfimages").empty(),
                 "poppler-utils is not installed");
    // Every column, as the check boxes choose them.
    for (const char* id : {"Ck01", "Ck02", "Ck03", "Ck04", "Ck05", "Ck06", "Ck07", "Ck08", "Ck09", "Ck10", "Ck11", "Ck12",
                           "Ck13", "Ck14", "Ck15"}) {
        auto* box = dynamic_cast<LControl*>(view->FindPaneByID(static_cast<PaneIDT>(
            id[0] << 24 | id[1] << 16 | id[2] << 8 | id[3])));
        ASSERT_NE(box, nullptr) << id;
        box->SetValue(1);
    }
    ASSERT_EQ(CAddressListPrintSite::getColumnCount(), CAddressListPrintSite::kColumnCount);
    view->ProcessCommand(cmd_Print, nullptr);
    const std::string pdf = PrintPath();
    if (const char* dump = std::getenv("QM_DUMP_PICTURES"))
        std::filesystem::copy_file(pdf, std::string(dump) + "/list.pdf", std::filesystem::copy_options::overwrite_existing);
    const auto sizes = print_test::PdfPageSizes(pdf);
    ASSERT_GT(sizes.size(), 1u);
    for (const auto& s : sizes) {
        EXPECT_NEAR(s.width, 595.276, 0.5);
        EXPECT_NEAR(s.height, 841.89, 0.5);
    }
    // Drawing, not a picture of it.
    EXPECT_EQ(print_test::RunCommand("pdfimages -list '" + pdf + "' 2>/dev/null").find(" image "), std::string::npos);

    // Laid out as printed, each row is a line: the header once, on the first page, then every
    // record in the book's order, each line exactly the record's cells, column by column.
    std::vector<std::vector<std::string>> expected;
    std::vector<std::string> header;
    for (SInt16 i = 0; i < CAddressListPrintSite::kColumnCount; ++i)
        header.push_back(cp932::ToUTF8(CAddressListPrintSite::tableHeader(i)));
    expected.push_back(Words(header));
    for (int k = 0; k < kRecords; ++k) {
        const std::vector<std::string> f = Fields(k);
        std::vector<std::string> cells;
        for (SInt16 i = 0; i < CAddressListPrintSite::kColumnCount; ++i) {
            const SInt16 field = CAddressListPrintSite::tableField(i);
            cells.push_back(field == CAddressListPrintSite::kNumberField ? std::to_string(k + 1)
                                                                         : f[static_cast<size_t>(field)]);
        }
        expected.push_back(Words(cells));
    }
    std::vector<std::vector<std::string>> lines;
    std::istringstream text(print_test::RunCommand("pdftotext -layout -enc UTF-8 '" + pdf + "' - 2>/dev/null"));
    for (std::string line; std::getline(text, line);)
        if (auto words = Words({line}); !words.empty()) lines.push_back(std::move(words));
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "row " << i;
}
