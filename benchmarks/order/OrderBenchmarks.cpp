// Speed of a scan onto the card and of the net-print order: a whole postcard scanned in colour
// at 600 dpi from SANE's test device, and the order's package for 999 chosen addressees.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "PowerPlantLibX/TWAIN/CStandardImageCatcher.h"
#include "PowerPlantLibX/TWAIN/CTwainManager.h"
#include "address/CAddressDoc.h"
#include "address/CPreference.h"
#include "design/NetPrint.h"
#include "platform/core/PascalString.h"
#include "tests/card/CardFixture.h"
#include "tests/support/TestSupport.h"

extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libsane-test.so\n"; }

namespace {

// 100 x 148 mm at 600 dpi: 2362 x 3496 pixels, the image then recorded as a picture.
void BM_ScanPostcardInColourAt600Dpi(benchmark::State& state)
{
    setenv("SANE_CONFIG_DIR", testing_support::FixturePath("print/sane-bench600").c_str(), 1);
    for (auto _ : state) {
        CStandardImageCatcher catcher;
        CTwainManager::GetManager().Acquire(&catcher, false);
        catcher.MakePicture();
        PicHandle picture = catcher.DetachPicture();
        if (picture == nullptr) state.SkipWithError("no picture");
        KillPicture(picture);
    }
}
BENCHMARK(BM_ScanPostcardInColourAt600Dpi)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole package (the borderless design at 2081 x 1460, the senders, the request and 999
// addresses as ContactXML) for a landscape card.
void BM_OrderPackageFor999Addressees(benchmark::State& state)
{
    testing_support::TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    Str255 name;
    pstr::Assign(name, "Quellmarin Prefs");
    CPreference::SetFileName(name);
    CAddressDoc doc;
    doc.SetRecordLimit(999);
    for (int i = 0; i < 999; ++i) {
        SAddressData r;
        Str255 s;
        pstr::Assign(s, testing_support::SJ("ヤマダ　タロウ"));
        r.SetField(kAddrReading, s);
        pstr::Assign(s, testing_support::SJ("山田　太郎") + std::to_string(i));
        r.SetField(kAddrName, s);
        pstr::Assign(s, "100-0001");
        r.SetField(kAddrZip, s);
        pstr::Assign(s, testing_support::SJ("東京都千代田区千代田１－１"));
        r.SetField(kAddrAddress1, s);
        pstr::Assign(s, testing_support::SJ("株式会社青山商事"));
        r.SetField(kAddrCompany, s);
        doc.AddData(r);
    }
    for (SInt32 i = 0; i < doc.GetDataCount(); ++i) doc.SetSelect(i, true);
    cardtest::TCard<> card(482, 325);
    for (auto _ : state) {
        FSSpec package;
        WriteNetPrintPackage(*card.site, doc, false, true, false, package);
    }
    CPreference::SetFileName(nullptr);
}
BENCHMARK(BM_OrderPackageFor999Addressees)->Unit(benchmark::kMillisecond);

}  // namespace
