// Fuzzing what the address book reads from outside: the address file's data fork and CSV
// import. Whatever a mutated input loads must be a sound book (counts, senders, fields within
// their bounds, saved again as a well-formed file), and its records are laid out on the
// addressee side and drawn, as the program shows them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PowerPlantLibX/CSVFile/CSeparatedText.h"
#include "address/CAddressCSV.h"
#include "address/CAddressDoc.h"
#include "address/CPreference.h"
#include "addressee/CAddressSite.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LHandleStream.h"
#include "platform/resources/Resources.h"
#include "tests/card/CardFixture.h"
#include "tests/support/FuzzMutator.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

// The texts must already be in the encoding the book stores, because nothing is converted here.
// Fields not listed keep what a new SAddressData holds, and a field listed twice takes the later
// text.
SAddressData Rec(const std::vector<std::pair<SInt16, std::string>>& fields, UInt8 sender)
{
    SAddressData r;
    for (const auto& [f, text] : fields) {
        Str255 s;
        pstr::Assign(s, text);
        r.SetField(f, s);
    }
    r.sender = sender;
    return r;
}

// A small book: full records in both scripts, a sparse one, and one with every field long.
void FillBook(CAddressDoc& doc)
{
    doc.AddData(Rec({{kAddrReading, SJ("やまだ")}, {kAddrName, SJ("山田　健太郎")}, {kAddrHonorific, SJ("様")},
                     {kAddrJointName, SJ("花子")}, {kAddrZip, "123-4567"}, {kAddrAddress1, SJ("東京都千代田区丸の内1-2-3")},
                     {kAddrAddress2, SJ("丸の内ビル4階")}, {kAddrCompany, SJ("株式会社青葉商事")}, {kAddrDepartment, SJ("営業部")},
                     {kAddrJobTitle, SJ("部長")}, {kAddrTel, "03-1234-5678"}, {kAddrEmail, "yamada@example.jp"}},
                    0));
    // Has no honorific, reading or company, and its postal code lacks the hyphen, so the layout
    // meets absent parts and a bare seven-digit code.
    doc.AddData(Rec({{kAddrName, "John Smith"}, {kAddrZip, "0600042"}, {kAddrAddress1, "1-1 Odori"}}, 1));
    doc.AddData(Rec({{kAddrName, SJ("鈴木")}}, 2));
    SAddressData full;
    for (SInt16 f = 0; f < kAddrFieldCount; ++f) {
        std::string text;
        while (text.size() < 250) text += SJ("東京都千代田区");
        Str255 s;
        // A Str255 holds at most 255 bytes, so the repeated text is bounded before it is assigned.
        pstr::Assign(s, text.substr(0, 254));
        full.SetField(f, s);
    }
    // Added last, so that an undamaged load brings this record to Draw's second pass.
    doc.AddData(full);
}

// What every loaded book must be, whatever its file held.
void ExpectSound(CAddressDoc& doc)
{
    // The assertions here end this helper, not the test that called it, so a caller goes on to
    // draw the book after a failure.
    ASSERT_LE(doc.GetRecordCount(), CAddressDoc::kDefaultRecordLimit);
    for (SInt32 i = 0; i < doc.GetRecordCount(); ++i) {
        SAddressData r;
        doc.GetDataUnSorted(i, r);
        ASSERT_LE(r.sender, 2);
    }
    LHandleStream again;
    doc.SaveToStream(again);
    // Saving writes the layout afresh from the records, so the size depends on their number alone
    // and not on what the input looked like. An empty book gives 6 bytes.
    ASSERT_EQ(again.GetLength(), 6 + 3588 * doc.GetRecordCount()) << "saved as a well-formed file";
}

// Holds the resource file for the whole suite and a card for each test. SetUpTestSuite runs before
// the first fixture object is built, so the resources are already open and current when the card
// member is constructed.
class AddressFuzz : public ::testing::Test {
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
        // Opening may have failed in SetUpTestSuite, and the teardown still runs then, so the
        // reference is checked before it is closed.
        if (sMainFile != kResFileNotOpened) CloseResFile(sMainFile);
        sMainFile = kResFileNotOpened;
    }
    void SetUp() override
    {
        // Keeps preferences out of the user's own configuration folder.
        setenv("XDG_CONFIG_HOME", mDir.path().c_str(), 1);
        CPreference::SetFileName(testing_support::PStr("Quellmarin Prefs"));
    }
    // The file name is static and would outlast this fixture, whose temporary folder goes away
    // with it.
    void TearDown() override { CPreference::SetFileName(nullptr); }

    // The first and the last record on the addressee side, in both directions.
    void Draw(CAddressDoc& doc)
    {
        const SInt32 n = doc.GetRecordCount();
        // An empty book gives 0 and -1, and both are skipped below. Four records give 0, drawn
        // vertically, and 3, drawn horizontally.
        for (SInt32 i : {SInt32{0}, n - 1}) {
            if (i < 0 || i >= n) continue;
            SAddressData r;
            doc.GetDataUnSorted(i, r);
            card.site->setVertical(i == 0);
            card.site->SetAddressData(r);
            card.root->Draw(nullptr);
            // With a single record both numbers are 0, so the second pass would draw the same
            // thing again.
            if (n == 1) break;
        }
    }

    testing_support::TempDir mDir;
    static inline ResFileRefNum sMainFile = kResFileNotOpened;
    cardtest::TCard<CAddressSite> card;
};

TEST_F(AddressFuzz, AMutatedDataForkLoadsASoundBookThatDraws)
{
    CAddressDoc doc;
    FillBook(doc);
    LHandleStream saved;
    doc.SaveToStream(saved);
    // The seed is a book written by the program itself, so the mutations start from a valid layout
    // and not from noise.
    const std::vector<std::string> seeds = {std::string(*saved.GetDataHandle(), static_cast<size_t>(saved.GetLength()))};

    int damaged = 0;
    const int n = testing_support::RunFuzz(seeds, "address/fuzz-data", 300, 20270104u, [&](const std::string& bytes) {
        // LDataStream takes a writable pointer, while the input is const. The copy must live as
        // long as the stream that reads it.
        std::string copy = bytes;
        LDataStream s(copy.data(), static_cast<SInt32>(copy.size()));
        CAddressDoc back;
        const SAddressLoadReport report = back.LoadFromStream(s);
        ASSERT_EQ(report.recordsLoaded, back.GetRecordCount());
        // Damage is not an error here; it is counted so that the end of the test can judge the
        // whole run.
        damaged += report.IsSound() ? 0 : 1;
        ExpectSound(back);
        Draw(back);
    });
    // Passes on how many inputs still loaded without a complaint. If nearly all were rejected, the
    // run would say little about the records behind the first checks.
    testing_support::ExpectFuzzReach(n - damaged, n);
}

TEST_F(AddressFuzz, AMutatedCSVFileImportsASoundBookThatDraws)
{
    CAddressDoc doc;
    FillBook(doc);
    // The seeds differ in what they put before the parser: the program's own export, then mixed
    // line ends with a quoted comma, doubled quotes and a line break inside quotes, then UTF-8
    // text with a byte order mark and a four-byte character.
    std::vector<std::string> seeds = {addresscsv::ExportText(doc),
                                      SJ("名前,住所,会社\r\n鈴木,東京都,\"A, B\"\n佐藤\r田中,大阪府,\"C\"\"D\r\nE\"\r\n"),
                                      "\xEF\xBB\xBF" "山田,東京都千代田区,03-1234-5678\n𠮷野家,大阪府,\"x\"\n"};
    CTArray<SCSVItemRec> items;
    for (SInt16 i = 0; i < addresscsv::kImportItemCount; ++i) {
        // The braces zero the members that are not set here.
        SCSVItemRec r{};
        r.sourceColumn = addresscsv::kImportItemField[i];
        items.Add(r);
    }
    int added = 0;
    const int n = testing_support::RunFuzz(seeds, "address/fuzz-csv", 400, 20270105u, [&](const std::string& bytes) {
        addresscsv::STextReport textReport;
        std::string text = addresscsv::PrepareImportText(bytes, textReport);
        LDataStream s(text.data(), static_cast<SInt32>(text.size()));
        CIndexedSepaText reader(s, ',', 0, -1);
        // The import dialog's preview: the first lines and their fields.
        reader.CreateIndex(addresscsv::kImportPreviewLines);
        const SInt32 lines = reader.GetIndexedLineCount();
        ASSERT_LE(lines, reader.GetLineCount());
        Str255 field;
        // Sixteen columns are more than the short seed lines have, so fields past the end of a
        // line are asked for too. The size passed in bounds what is written to the buffer.
        for (SInt32 line = 0; line < std::min<SInt32>(lines, 4); ++line)
            for (SInt32 column = 0; column < 16; ++column) reader.GetFieldAt(line, column, sizeof field, field);
        // A second stream over the same text lets the import begin at the first byte, however far
        // the preview has read. The text must outlive both.
        LDataStream again(text.data(), static_cast<SInt32>(text.size()));
        CIndexedSepaText importer(again, ',', 0, -1);
        CAddressDoc book;
        const addresscsv::SImportReport report = addresscsv::ImportRecords(book, importer, items, 1);
        // The book starts empty, so what the import reports as added must be the whole of it.
        ASSERT_EQ(report.added, book.GetRecordCount());
        added += report.added;
        ExpectSound(book);
        Draw(book);
    });
    // Short runs are exempt, as too few inputs prove nothing. Otherwise more than one record per
    // input is expected on average.
    if (n >= 100) {
        EXPECT_GT(added, n) << "the mutations reach lines that import";
    }
}

}  // namespace
