/*
 * Checks how address records become comma-separated text and come back from it. The export tests
 * put records in a document and compare the exact bytes written, while the import tests feed bytes
 * through the indexed reader, pair its columns with the dialog's items and then look at the stored
 * records in entry order. One test joins both ways by exporting a record and importing the result.
 * Text is Shift-JIS inside the records, so Japanese literals pass through SJ first, and UTF-8
 * input has to be converted before a reader gets it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PowerPlantLibX/CSVFile/CSeparatedText.h"
#include "address/CAddressCSV.h"
#include "address/CAddressDoc.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LDataStream.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

// Builds a record from pairs of field number and text. Each text goes through a Str255, whose
// length byte ends at 255, so longer test data cannot be carried whole.
SAddressData Rec(std::vector<std::pair<SInt16, std::string>> fields, UInt8 sender = 0)
{
    SAddressData r;
    for (auto& [f, text] : fields) {
        Str255 s;
        pstr::Assign(s, text);
        r.SetField(f, s);
    }
    r.sender = sender;
    return r;
}

std::string Field(const SAddressData& r, SInt16 f) { return pstr::ToStd(r.field[f]); }

// A reader over bytes; the bytes must outlive it.
struct Reader {
    explicit Reader(std::string text) : bytes(std::move(text)), stream(bytes.data(), static_cast<SInt32>(bytes.size())),
                                        reader(stream, ',', 0, -1) {}
    // The order of these three members matters: C++ initialises them as declared, stream takes a
    // pointer into bytes, and reader is built on stream. Moving bytes below stream would hand the
    // stream a buffer that does not exist yet.
    std::string bytes;
    LDataStream stream;
    CIndexedSepaText reader;
};

// Expects an empty array, since the entries are appended and then indexed by item number. An item
// starts at column -1, meaning unpaired, and only the listed ones get a column, counted from 0.
void Items(CTArray<SCSVItemRec>& items, std::vector<std::pair<SInt16, SInt16>> itemToColumn)
{
    for (SInt16 i = 0; i < addresscsv::kImportItemCount; ++i) {
        SCSVItemRec r{};
        r.sourceColumn = -1;
        items.Add(r);
    }
    for (auto& [item, column] : itemToColumn) items[item].sourceColumn = column;
}

// Item numbers of the dialog's list (from 0).
constexpr SInt16 kItemName = 1, kItemHonorific = 2, kItemJointHonorific = 4, kItemAddress1 = 6, kItemCompany = 8;

}  // namespace

TEST(AddressCSVExport, WritesFourteenFieldsPerRecordEndedByCR)
{
    CAddressDoc doc;
    doc.AddData(Rec({{kAddrName, SJ("山田太郎")}, {kAddrCompany, "ACME, Inc."}, {kAddrZip, "100-0001"}}));
    doc.AddData(Rec({{kAddrName, "Say \"hi\""}}));
    // Thirteen commas part the fourteen fields: the name is at index 1, the zip at 4 and the
    // company at 7. Only the company is quoted, for its comma. In the second record the adjacent
    // literals simply join, so the name is expected bare, with its inner quotes untouched.
    const std::string expected = "," + SJ("山田太郎") + ",,,100-0001,,,\"ACME, Inc.\",,,,,,\r" + "," "Say \"hi\"" ",,,,,,,,,,,,\r";
    EXPECT_EQ(addresscsv::ExportText(doc), expected);

    CAddressDoc empty;
    EXPECT_EQ(addresscsv::ExportText(empty), "");
}

TEST(AddressCSVExport, QuotesWhatAReaderWouldOtherwiseMisread)
{
    struct Case {
        std::string field, written;
    } cases[] = {
        {"plain", "plain"},
        {"a \"quote\" inside", "a \"quote\" inside"},            // unquoted, unchanged
        {"x\",y", "\"x\"\",y\""},                                  // comma and quote: quotes doubled
        {"\"leading", "\"\"\"leading\""},                         // a leading quote would open a quoted field
        {"two\rlines", "\"two\rlines\""},
        {SJ("表示,ソフト"), "\"" + SJ("表示,ソフト") + "\""},   // 表 and ソ end in 0x5C, not a quote
    };
    // For the leading quote the result is an opening quote, the quote doubled, the word and a
    // closing quote, which makes three quotes in a row at the front. The CR case needs quotes
    // because a bare CR would end the record.
    for (const auto& c : cases) {
        std::string line;
        Str255 s;
        pstr::Assign(s, c.field);
        addresscsv::AppendField(line, s);
        EXPECT_EQ(line, c.written) << c.field;
        // The program's own reader gives the field back.
        Reader r(line + ",next\r");
        Str255 back;
        // The extra column behind the field shows that reading stops at the right comma: written
        // bare, x",y would end at its own comma and come back as x" alone.
        r.reader.GetField(256, back);
        EXPECT_EQ(pstr::ToStd(back), c.field);
    }
}

TEST(AddressCSVExport, FollowsTheSortOrderAndKeepsLongQuotedFieldsWhole)
{
    CAddressDoc doc;
    const std::string longText = std::string(200, 'a') + "," + std::string(54, 'b');  // 255 bytes with a comma
    doc.AddData(Rec({{kAddrName, "b"}, {kAddrAddress2, longText}}));
    doc.AddData(Rec({{kAddrName, "a"}}));
    doc.SetSortField(kAddrName);
    const std::string text = addresscsv::ExportText(doc);
    // The record entered second comes first once sorted by name. The line opens with a comma
    // because the reading, the first column, is empty.
    EXPECT_EQ(text.substr(0, 3), ",a,");
    // With its two quotes the field takes 257 bytes, more than a Str255 can hold, so the writer
    // has to build it in something larger or the end would be lost.
    EXPECT_NE(text.find("\"" + longText + "\""), std::string::npos);
}

TEST(AddressCSVExport, ReplacingAFileKeepsTheOldOneUntilTheNewIsComplete)
{
    testing_support::TempDir dir;
    const std::string path = dir / "book.csv";
    testing_support::WriteAll(path, "old contents");
    FSSpec spec;
    ASSERT_EQ(files::FSSpecFromPath(path, &spec), noErr);
    CAddressDoc doc;
    doc.AddData(Rec({{kAddrName, "x"}}));

    filetest::FailWriteAfter(1);
    EXPECT_NE(addresscsv::ExportToFile(doc, spec), noErr);
    // Put back before the second export below, which has to succeed with the same document and
    // path.
    filetest::FailWriteAfter(0);
    EXPECT_EQ(testing_support::ReadAll(path), "old contents");
    std::size_t files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u) << "no partial file is left";

    ASSERT_EQ(addresscsv::ExportToFile(doc, spec), noErr);
    EXPECT_EQ(testing_support::ReadAll(path), ",x,,,,,,,,,,,,\r");
}

TEST(AddressCSVImport, PairedColumnsFillTheirFieldsWithDefaultsForTheRest)
{
    CAddressDoc doc;
    doc.AddData(Rec({{kAddrName, "zz"}}));
    doc.SetSortField(kAddrName);
    doc.SetSortOrder(1);
    // CR LF, LF and CR line ends; a short line; one column paired with two items.
    Reader r(SJ("名前,住所,会社\r\n鈴木,東京都,\"A, B\"\n佐藤\r田中,大阪府,C"));
    CTArray<SCSVItemRec> items;
    Items(items, {{kItemName, 0}, {kItemAddress1, 1}, {kItemCompany, 1}});
    const auto report = addresscsv::ImportRecords(doc, r.reader, items, 2);
    // The heading line counts as a record like the others, and so does the last line, which has no
    // line end. The quoted third column is read but paired with nothing.
    EXPECT_EQ(report.added, 4);
    EXPECT_EQ(report.refused, 0);
    EXPECT_EQ(doc.GetSortField(), kAddrName);
    EXPECT_EQ(doc.GetSortOrder(), 1);

    std::vector<std::vector<std::string>> got;
    // Starts at 1 because entry 0 is the zz record that was there before. Entry order is the
    // file's order here, whatever the descending sort by name shows.
    for (SInt32 n = 1; n < doc.GetRecordCount(); ++n) {
        SAddressData rec;
        doc.GetDataUnSorted(n, rec);
        got.push_back({Field(rec, kAddrName), Field(rec, kAddrAddress1), Field(rec, kAddrCompany),
                       Field(rec, kAddrHonorific), Field(rec, kAddrJointHonorific), std::to_string(rec.sender)});
    }
    const std::string sama = SJ("様");
    // Column 1 fills both address and company. The short line has no such column, so both stay
    // empty, while the unpaired honorifics get their default. The sender 2 is the last argument of
    // the import.
    const std::vector<std::vector<std::string>> want = {
        {SJ("名前"), SJ("住所"), SJ("住所"), sama, sama, "2"},
        {SJ("鈴木"), SJ("東京都"), SJ("東京都"), sama, sama, "2"},
        {SJ("佐藤"), "", "", sama, sama, "2"},
        {SJ("田中"), SJ("大阪府"), SJ("大阪府"), sama, sama, "2"},
    };
    EXPECT_EQ(got, want);
}

// Record fields are one line: a line break inside a quoted field, of any kind, is a space, and
// a field still fills up to 255 bytes, never half a character.
TEST(AddressCSVImport, LineBreaksInsideQuotedFieldsBecomeSpaces)
{
    CAddressDoc doc;
    const std::string longField = std::string(200, 'a') + "\r\n" + std::string(53, 'b') + SJ("山");
    Reader r(SJ("\"東京都千代田区\r\n丸の内1-1\",\"山田\n太郎\"\r\"a\rb\n\rc\r\n\r\nd\",x\r") + "\"" + longField + "\",y\r");
    CTArray<SCSVItemRec> items;
    Items(items, {{kItemAddress1, 0}, {kItemName, 1}});
    // Line breaks inside quotes must not end a record: just the three CRs outside quotes do.
    EXPECT_EQ(addresscsv::ImportRecords(doc, r.reader, items, 0).added, 3);
    ASSERT_EQ(doc.GetRecordCount(), 3);
    SAddressData rec;
    doc.GetDataUnSorted(0, rec);
    EXPECT_EQ(Field(rec, kAddrAddress1), SJ("東京都千代田区 丸の内1-1"));
    EXPECT_EQ(Field(rec, kAddrName), SJ("山田 太郎"));
    doc.GetDataUnSorted(1, rec);
    EXPECT_EQ(Field(rec, kAddrAddress1), "a b c  d");  // LF CR is one break, CR LF CR LF two
    doc.GetDataUnSorted(2, rec);
    // 200 + 1 + 53 bytes, then a character that would end past 255.
    EXPECT_EQ(Field(rec, kAddrAddress1), std::string(200, 'a') + " " + std::string(53, 'b'));
    // The bytes cut from the long field must still be read past up to its closing quote, or this
    // column would not start at y.
    EXPECT_EQ(Field(rec, kAddrName), "y");
}

TEST(AddressCSVImport, StopsAtTheRecordLimitAndCountsTheLinesLeft)
{
    CAddressDoc doc;
    doc.SetRecordLimit(3);
    doc.AddData(Rec({{kAddrName, "first"}}));
    Reader r("a,Mr\rb,\rc,\rd,\r");
    CTArray<SCSVItemRec> items;
    Items(items, {{kItemName, 0}, {kItemHonorific, 1}, {kItemJointHonorific, 1}});
    const auto report = addresscsv::ImportRecords(doc, r.reader, items, 0);
    // The limit counts the record already there: first, a and b make 3, so the lines c and d are
    // refused.
    EXPECT_EQ(report.added, 2);
    EXPECT_EQ(report.refused, 2);
    SAddressData rec;
    doc.GetDataUnSorted(1, rec);
    EXPECT_EQ(Field(rec, kAddrHonorific), "Mr");
    EXPECT_EQ(Field(rec, kAddrJointHonorific), "Mr");
}

TEST(AddressCSVImport, UTF8FilesBecomeShiftJISAndUnconvertibleCharactersAreReported)
{
    addresscsv::STextReport report;
    const std::string sjis = SJ("山田,東京都\r\n");
    EXPECT_EQ(addresscsv::PrepareImportText(sjis, report), sjis);
    EXPECT_FALSE(report.wasUTF8);

    EXPECT_EQ(addresscsv::PrepareImportText("plain,ascii\n", report), "plain,ascii\n");
    EXPECT_FALSE(report.wasUTF8);

    // The literal is split after the byte order mark because a is a hex digit and would otherwise
    // be taken into the last escape. The text is plain ASCII, so the mark alone makes it count as
    // UTF-8, and it is dropped from the result.
    EXPECT_EQ(addresscsv::PrepareImportText("\xEF\xBB\xBF" "a,b\r\n", report), "a,b\r\n");
    EXPECT_TRUE(report.wasUTF8);

    // 😀 and 𠮷 have no Shift-JIS form; line ends of every kind count.
    const std::string utf8 = "山田,東京都\r\n😀\r鈴木\n𠮷野家,𠮷\n";
    const std::string out = addresscsv::PrepareImportText(utf8, report);
    EXPECT_TRUE(report.wasUTF8);
    EXPECT_EQ(out, SJ("山田,東京都\r\n？\r鈴木\n？野家,？\n"));
    EXPECT_EQ(report.unconvertibleChars, 3);
    EXPECT_EQ(report.unconvertibleLines, (std::vector<SInt32>{2, 4}));
}

TEST(AddressCSVImport, RoundTripsAnExportThroughTheProgramsReader)
{
    CAddressDoc doc;
    doc.AddData(Rec({{kAddrReading, SJ("やまだ")}, {kAddrName, SJ("山田")}, {kAddrHonorific, SJ("殿")},
                     {kAddrCompany, "x\",y"}, {kAddrJointHonorific, SJ("様")}, {kAddrEmail, "\"q\""}}, 1));
    Reader r(addresscsv::ExportText(doc));
    // The items in the dialog's order read the record's fields back from the columns in record order.
    std::vector<std::pair<SInt16, SInt16>> pairs;
    // Exported columns stand in record order, so an item's field number is also its column number.
    for (SInt16 i = 0; i < addresscsv::kImportItemCount; ++i) pairs.push_back({i, addresscsv::kImportItemField[i]});
    CAddressDoc back;
    CTArray<SCSVItemRec> items;
    Items(items, pairs);
    // The sender is passed as 1, as in the source record, because the exported line has no column
    // for it.
    addresscsv::ImportRecords(back, r.reader, items, 1);
    ASSERT_EQ(back.GetRecordCount(), 1);
    SAddressData a, b;
    doc.GetDataUnSorted(0, a);
    back.GetDataUnSorted(0, b);
    EXPECT_TRUE(a.SameContent(b));
}
