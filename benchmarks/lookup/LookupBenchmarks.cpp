// The address book's exchange at full size: a postal-code lookup on the application folder's
// dictionary (the national one when the build made it) from finding the dictionary to the result
// grid drawn, the export of 999 records, and the import of a 999-line file with the pairing
// dialog's preview of 1000 lines.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "PowerPlantLibX/CSVFile/CSeparatedText.h"
#include "address/CAddressCSV.h"
#include "address/CAddressDoc.h"
#include "address/CPostalDB.h"
#include "app/AddressExchange.h"
#include "app/CImportAddressDlg.h"
#include "app/CZipGrid.h"
#include "app/RegisterClasses.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/PascalString.h"
#include "platform/core/Ticks.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LApplication.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UFrameworkClasses.h"
#include "platform/resources/Resources.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Windows.h"

namespace {

// Times postal-code lookup, export and import through the application's own classes, drawing on a
// headless screen where a window is needed. TheScreen() sets up the toolbox, classes and resource
// files once, and must run before a dialog is created. Fill() makes the same address records on
// each call, and the import benchmark takes its input from the exporter. Documents and source text
// are prepared before the loops, while dictionaries, dialogs and readers are made anew inside
// them.
const std::string kBinary = QM_BINARY_DIR;

// The backend is installed before InitWindows, and the classes are registered before any window is
// built from resources. screen is declared before app, so it is destroyed after it.
struct Screen {
    Screen()
    {
        ticks::UseManualClock(1000);
        toolbox::SetBackend(&screen);
        InitWindows();
        RegisterFrameworkClasses();
        RegisterAppearanceClasses();
        RegisterAllCustomClasses();
        LCommander::SetTopCommander(&app);
        FSRef ref;
        Boolean folder = false;
        const std::string appRes = kBinary + "/dist/Quellmarin.app/Contents/Resources/Quellmarin.rsrc";
        FSPathMakeRef(reinterpret_cast<const UInt8*>(appRes.c_str()), &ref, &folder);
        HFSUniStr255 dataFork;
        FSGetDataForkName(&dataFork);
        ResFileRefNum appFile = kResFileNotOpened;
        FSOpenResourceFile(&ref, dataFork.length, dataFork.unicode, fsRdPerm, &appFile);
        FSSpec spec;
        files::FSSpecFromPath(kBinary + "/dist/Quellmarin Resources", &spec);
        // Makes the second file the current one, so resource searches begin there and then go on
        // to files opened before it.
        UseResFile(FSpOpenResFile(&spec, fsRdPerm));
    }
    // A Point holds the vertical value first, so the screen is 1024 wide and 768 high.
    headless::HeadlessBackend screen{Point{768, 1024}};
    LApplication app;
};

Screen& TheScreen()
{
    static Screen s;
    return s;
}

// Advances the xorshift state x and picks a word by the remainder. x must not be 0, as it would
// stay 0 and pick the first word each time.
std::string Utf8Field(UInt32& x, const char* const* words, int n)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return words[x % n];
}

void Fill(CAddressDoc& doc, SInt32 n)
{
    // One name and one town contain a comma and one name contains quotes, so the export has to
    // quote fields and the import has to undo it.
    static const char* names[] = {"山田太郎", "鈴木花子", "佐藤一郎", "高橋, 美咲", "渡辺\"健\"二"};
    static const char* towns[] = {"東京都千代田区丸の内1-1-1", "大阪府大阪市北区梅田3-1", "北海道札幌市中央区大通西4",
                                  "福岡県福岡市博多区, 博多駅前2"};
    UInt32 x = 2463534242u;
    for (SInt32 i = 0; i < n; ++i) {
        SAddressData r;
        Str255 s;
        // A braced list is evaluated from left to right, so the name is drawn before the town and
        // the records come out the same each time.
        const std::pair<SInt16, std::string> fields[] = {
            {kAddrReading, "やまだ たろう"}, {kAddrName, Utf8Field(x, names, 5)}, {kAddrHonorific, "様"},
            {kAddrZip, "100-0005"}, {kAddrAddress1, Utf8Field(x, towns, 4)}, {kAddrAddress2, "丸の内ビル 12階"},
            {kAddrCompany, "株式会社 見本商事"}, {kAddrTel, "03-1234-5678"}, {kAddrEmail, "taro@example.jp"}};
        for (auto& [f, text] : fields) {
            pstr::Assign(s, cp932::FromUTF8(text));
            r.SetField(f, s);
        }
        doc.AddData(r);
    }
}

void BM_LookupFromButtonToGrid(benchmark::State& state)
{
    Screen& screen = TheScreen();
    const std::string dist = kBinary + "/dist";
    std::FILE* source = std::fopen((kBinary + "/national-lists/source.txt").c_str(), "r");
    // Stays "unknown" when source.txt can't be opened and becomes empty when it holds no word. The
    // width of 15 leaves room for the closing zero.
    char kind[16] = "unknown";
    if (source) {
        if (std::fscanf(source, "%15s", kind) != 1) kind[0] = 0;
        std::fclose(source);
    }
    state.SetLabel(std::string(kind) + " dictionary");
    FSRef folder;
    Boolean isFolder = false;
    FSPathMakeRef(reinterpret_cast<const UInt8*>(dist.c_str()), &folder, &isFolder);
    Str255 code;
    pstr::Assign(code, std::string_view("002-8071"));  // a code with three towns
    for (auto _ : state) {
        // Made inside the loop so that finding the dictionary counts. The grid gets a pointer to
        // db, so the dialog must be deleted before db goes out of scope at the end of the pass.
        CPostalDB db(folder);
        Str255 normal;
        CPostalDB::NormalizeZip(code, normal);
        db.FindZip(normal);
        LWindow* dialog = LWindow::CreateWindow(10300, &screen.app);
        auto* grid = dynamic_cast<CZipGrid*>(dialog->FindPaneByID(CZipGrid::class_ID));
        grid->SetPostalDB(&db);
        grid->SetSelection(SCell32(0, 0), SCell32(0, 0));
        dialog->Show();
        dialog->UpdatePort();
        benchmark::DoNotOptimize(grid->GetRows());
        delete dialog;
    }
}
BENCHMARK(BM_LookupFromButtonToGrid)->Unit(benchmark::kMillisecond);

void BM_Export999Records(benchmark::State& state)
{
    CAddressDoc doc;
    Fill(doc, 999);
    const std::string dir = std::filesystem::temp_directory_path() / "qm-export-bench";
    std::filesystem::create_directories(dir);
    FSSpec file;
    files::FSSpecFromPath(dir + "/book.csv", &file);
    // Each pass writes the same path, so from the second one on the export meets an existing file.
    for (auto _ : state) benchmark::DoNotOptimize(addresscsv::ExportToFile(doc, file));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Export999Records)->Unit(benchmark::kMillisecond);

// The bytes alone, without the file system's flush of the safe save.
void BM_ExportText999Records(benchmark::State& state)
{
    CAddressDoc doc;
    Fill(doc, 999);
    for (auto _ : state) benchmark::DoNotOptimize(addresscsv::ExportText(doc).size());
}
BENCHMARK(BM_ExportText999Records)->Unit(benchmark::kMillisecond);

void BM_Import999Lines(benchmark::State& state)
{
    TheScreen();
    CAddressDoc source;
    Fill(source, 999);
    // The file as a spreadsheet writes it: UTF-8 with a byte-order mark and CR LF.
    std::string utf8 = "\xEF\xBB\xBF";
    // The exporter ends lines with a bare CR, which becomes CR LF here; other bytes go through
    // unchanged.
    for (char c : cp932::ToUTF8(addresscsv::ExportText(source))) {
        if (c == '\r') utf8 += "\r\n";
        else utf8 += c;
    }
    for (auto _ : state) {
        addresscsv::STextReport report;
        std::string text = addresscsv::PrepareImportText(utf8, report);
        // The stream is given the buffer of text and the reader is given the stream, so both text
        // and stream must stay alive until ImportRecords is done.
        LDataStream stream(text.data(), static_cast<SInt32>(text.size()));
        CIndexedSepaText reader(stream, ',', 0, -1);
        CTArray<SCSVItemRec> items;
        MakeImportItems(items);
        {
            // The inner block destroys the dialog before the pairing is changed and the import
            // runs; its closing is part of the measured time.
            CImportAddressDlg dialog(reader, items, 1000);
            dialog.GetDialogWindow()->Show();
            dialog.GetDialogWindow()->UpdatePort();
        }
        // Sets the pairing in code: item i takes the column numbered kImportItemField[i].
        // ImportRecords gets the items afterwards, so this has to come first.
        for (SInt16 i = 0; i < addresscsv::kImportItemCount; ++i) items[i].sourceColumn = addresscsv::kImportItemField[i];
        CAddressDoc doc;
        benchmark::DoNotOptimize(addresscsv::ImportRecords(doc, reader, items, 0).added);
    }
}
BENCHMARK(BM_Import999Lines)->Unit(benchmark::kMillisecond);

}  // namespace
