// One record's addressee side laid out and drawn, at screen size and at 600 dpi, and stepping
// through a full book's selection.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "address/CAddressDoc.h"
#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "addressee/CAddressSite.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/resources/Resources.h"
#include "benchmarks/support/OffscreenAddressSite.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;
using testing_support::SJP;

namespace {

// Builds addressee records that vary with k and times laying them out and drawing them offscreen.
// Side first has PrepareOnce open the main resource file and write a sender to temporary
// preferences, then builds its site; Show hands over one record and draws the root. Two benchmarks
// feed it fresh records at two port sizes, and the third walks the selection of a CAddressDoc. The
// open resource file, the preferences name and the environment variable belong to the process, so
// every Side shares that one setup.
SAddressData Record(int k)
{
    SAddressData r;
    r.SetField(kAddrName, SJP("山田　健太郎"));
    r.SetField(kAddrHonorific, SJP("様"));
    r.SetField(kAddrJointName, SJP(k % 2 ? "花子" : ""));
    // The remainder keeps the last part at two digits, 10 to 99, so the zip code keeps its length:
    // k = 95 gives 123-4515.
    r.SetField(kAddrZip, PStr("123-45" + std::to_string(10 + k % 90)));
    r.SetField(kAddrAddress1, SJP("東京都千代田区丸の内" + std::to_string(1 + k % 9) + "-2-3"));
    r.SetField(kAddrAddress2, SJP("丸の内ビル" + std::to_string(1 + k % 30) + "階"));
    r.SetField(kAddrCompany, SJP("株式会社青葉商事"));
    r.SetField(kAddrDepartment, SJP("営業部"));
    r.SetField(kAddrJobTitle, SJP(k % 3 ? "部長" : ""));
    r.sender = static_cast<UInt8>(k % 3);
    return r;
}

// The program's resources and a sender in private preferences, once a process.
bool PrepareOnce()
{
    // A function-level static runs the lambda on the first call only. The bool is there so that a
    // member initializer can trigger the setup.
    static const bool sReady = [] {
        FSSpec spec;
        files::FSSpecFromPath(QM_MAIN_RESOURCES, &spec);
        UseResFile(FSpOpenResFile(&spec, fsRdPerm));
        // Static, so the folder object outlives the lambda: XDG_CONFIG_HOME goes on naming its
        // path after the setup returns.
        static testing_support::TempDir config;
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        Str255 name;
        pstr::Assign(name, "Quellmarin Prefs");
        CPreference::SetFileName(name);
        CSenderDoc sender(1);
        sender.SetField(CSenderDoc::kName, SJP("鈴木　一郎"));
        sender.SetField(CSenderDoc::kZip, PStr("2310023"));
        sender.SetField(CSenderDoc::kAddress1, SJP("神奈川県横浜市中区山下町1-2"));
        sender.Write();
        return true;
    }();
    return sReady;
}

// An address site with the sender block, in its own offscreen port.
class Side {
public:
    Side(SInt16 width, SInt16 height)
        : mSite(width, height,
                {{"CDOZipCode7", rect_SenderZip}, {"CDOAddress", rect_SenderAddress}, {"CDOName", rect_SenderName},
                 {"CDOTel", rect_SenderTel}})
    {
    }
    void Show(const SAddressData& r)
    {
        site->SetAddressData(r);
        mSite.root->Draw(nullptr);
    }

private:
    bool mReady = PrepareOnce();  // before the site: it reads the resources
    bench_support::OffscreenAddressSite mSite;

public:
    // Must stay declared after mSite, because members are initialized in order of declaration and
    // this one reads mSite.
    CAddressSite* const site = mSite.site;
};

void BM_OneRecordOnScreen(benchmark::State& state)
{
    Side side(325, 482);
    int k = 0;
    // A new record each time: every field lays itself out again.
    for (auto _ : state) side.Show(Record(k++));
}
BENCHMARK(BM_OneRecordOnScreen)->Unit(benchmark::kMillisecond);

void BM_OneRecordAt600dpi(benchmark::State& state)
{
    Side side(2362, 3496);
    int k = 0;
    for (auto _ : state) side.Show(Record(k++));
}
BENCHMARK(BM_OneRecordAt600dpi)->Unit(benchmark::kMillisecond);

void BM_StepThrough999Selected(benchmark::State& state)
{
    // Declared before side, so it is destroyed after the site that is given its address.
    CAddressDoc doc;
    for (int k = 0; k < 999; ++k) doc.AddData(Record(k));
    for (SInt32 i = 0; i < doc.GetDataCount(); ++i) doc.SetSelect(i, true);
    Side side(236, 350);
    side.site->setDocument(&doc);
    SInt32 at = doc.GetFirstSelected();
    for (auto _ : state) {
        at = doc.GetNextSelected(at);
        // A negative result means nothing selected follows, so the walk starts over. As at moves
        // on before the first drawing, the first record shown is the second selected one.
        if (at < 0) at = doc.GetFirstSelected();
        SAddressData r;
        doc.GetData(at, r);
        side.Show(r);
    }
}
BENCHMARK(BM_StepThrough999Selected)->Unit(benchmark::kMillisecond);

}  // namespace
