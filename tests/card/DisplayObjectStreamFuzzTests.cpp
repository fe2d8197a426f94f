// Fuzzing the display-object stream: the objects of a greeting side and an addressee layout,
// their bytes mutated, read into a site and, when the read is taken, drawn at the small and the
// big size, as printed and at the export's resolution, so that a number a file brings which the
// drawing cannot take shows here. A stream that is refused leaves the site as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CardFixture.h"
#include "address/CPreference.h"
#include "address/SAddressData.h"
#include "addressee/CAddressSite.h"
#include "card/CDOAutoText.h"
#include "card/CDOPicture.h"
#include "card/CDOSender.h"
#include "card/CDispObjRegistrar.h"
#include "card/TDOCreator.h"
#include "design/PictureExport.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LException.h"
#include "platform/framework/LHandleStream.h"
#include "platform/resources/Resources.h"
#include "tests/support/FuzzMutator.h"
#include "tests/support/TestSupport.h"

using namespace cardtest;
using testing_support::FixturePath;
using testing_support::SJ;
using testing_support::SJP;

namespace {

// The length is passed along because the stream holds NUL bytes, at which a plain C string would
// end.
std::string Write(LView& v)
{
    LHandleStream s;
    CDispObjRegistrar::writeObjects(v, s, false);
    return std::string(*s.GetDataHandle(), static_cast<size_t>(s.GetLength()));
}

// The frame is in the parent's image coordinates. Width and height are narrowed to 16 bits, so a
// frame must not span more than 32767 either way.
void Place(CDisplayObject& o, const Rect& frame, SInt32 layer)
{
    o.PlaceInSuperImageAt(frame.left, frame.top, false);
    o.ResizeFrameTo(static_cast<SInt16>(frame.right - frame.left), static_cast<SInt16>(frame.bottom - frame.top), false);
    o.SetUserCon(layer);
}

// Builds an object, places it and only then adds it to the site. The caller goes on using the
// reference after the creator has left scope, for as long as the site keeps the object.
template <class T>
T& Add(CSiteView& site, const Rect& frame, SInt32 layer)
{
    TDOCreator<T> o(site, true);
    Place(*o.get(), frame, layer);
    site.addObject(*o.get(), false);
    return *o.get();
}

// Fills the name, joint name, postcode, address and company fields, so that an addressee layout
// has text to fit and draw in both directions.
SAddressData Record()
{
    SAddressData r;
    r.SetField(kAddrName, SJP("山田　健太郎"));
    r.SetField(kAddrHonorific, SJP("様"));
    r.SetField(kAddrJointName, SJP("花子"));
    r.SetField(kAddrZip, testing_support::PStr("123-4567"));
    r.SetField(kAddrAddress1, SJP("東京都千代田区丸の内1-2-3"));
    r.SetField(kAddrAddress2, SJP("丸の内ビル4階"));
    r.SetField(kAddrCompany, SJP("株式会社青葉商事"));
    r.SetField(kAddrJobTitle, SJP("部長"));
    return r;
}

// The resource file is opened once for the suite and shared through a static, while the
// preferences directory is new for each test.
class DisplayObjectStreamFuzz : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FSSpec spec;
        ASSERT_EQ(files::FSSpecFromPath(QM_MAIN_RESOURCES, &spec), noErr);
        sMainFile = FSpOpenResFile(&spec, fsRdPerm);
        ASSERT_NE(sMainFile, kResFileNotOpened);
        // Makes this file the current one, where resource lookups start.
        UseResFile(sMainFile);
    }
    static void TearDownTestSuite()
    {
        // The set-up may have stopped before the file was open, and then there is nothing to
        // close.
        if (sMainFile != kResFileNotOpened) CloseResFile(sMainFile);
        sMainFile = kResFileNotOpened;
    }
    void SetUp() override
    {
        // Points the user's configuration directory at the temporary one before the preferences
        // get their file name.
        setenv("XDG_CONFIG_HOME", mDir.path().c_str(), 1);
        CPreference::SetFileName(SJP("Quellmarin Prefs"));
    }
    // The name is set through a static call and would otherwise last into the next test.
    void TearDown() override { CPreference::SetFileName(nullptr); }

    // Reads the bytes into the site; when taken, draws it and its print copy; when refused,
    // checks that the site is as it was. Answers whether the read was taken.
    template <class Site>
    static bool ReadAndDraw(TCard<Site>& c, const std::string& bytes, bool exportSize,
                            const std::function<void()>& before = nullptr)
    {
        // The same card serves every round, so it is emptied first. That is also why a refused
        // read can be checked simply by the site having no panes.
        c.site->deleteAllObject();
        // Back to the small size, 482 high and 325 wide, since the previous taken round left the
        // site at 964 x 650.
        c.site->adjustSizeTo(Point{482, 325}, false);
        // The stream takes a writable pointer, and the bytes come in as const. The copy has to
        // outlive the stream.
        std::string copy = bytes;
        LDataStream s(copy.data(), static_cast<SInt32>(copy.size()));
        try {
            CDispObjRegistrar::readObjects(*c.site, s, false);
        } catch (const LException&) {
            EXPECT_TRUE(c.site->GetSubPanes().empty()) << "nothing of a refused stream stays";
            return false;
        }
        c.site->sortOrder();
        // Runs after the read and before the first drawing, so that data set here reaches the
        // objects just read.
        if (before) before();
        c.root->Draw(nullptr);
        // The big size of the design view.
        c.site->adjustSizeTo(Point{964, 650}, false);
        c.root->Draw(nullptr);
        std::unique_ptr<CSiteView> print(c.site->getPrintView());
        if (print) {
            std::unique_ptr<LGWorld> printed(MakeObjectImage(*print, 32));
            if (exportSize) {
                Rect f;
                print->CalcLocalFrameRect(f);
                // Point is v then h, so the height comes first. The product is formed before it is
                // narrowed to 16 bits.
                print->adjustSizeTo(Point{static_cast<SInt16>((f.bottom - f.top) * kJpegExportScale),
                                          static_cast<SInt16>((f.right - f.left) * kJpegExportScale)},
                                    false);
                // The picture itself is not looked at; drawing it without an error is what counts.
                std::unique_ptr<LGWorld> exported(MakeObjectImage(*print, 32));
            }
        }
        // The bytes are dropped: this shows that what was read can also be written again.
        Write(*c.site);
        return true;
    }

    testing_support::TempDir mDir;
    static inline ResFileRefNum sMainFile = kResFileNotOpened;
};

TEST_F(DisplayObjectStreamFuzz, AGreetingSideMutatedIsReadWholeAndDrawnOrRefused)
{
    std::vector<std::string> seeds;
    {
        // This card lives only while the seeds are made. The fuzzing below works from the bytes
        // alone, on a card of its own.
        Card src;
        CDOAutoText& vertical = Add<CDOAutoText>(*src.site, Rect{40, 30, 120, 260}, 2);
        vertical.setText(MString((SJ("謹賀新年") + "\r" + SJ("本年もよろしく")).c_str()));
        vertical.setVertical(true);
        vertical.setShadow(true);
        CDOAutoText& fixed = Add<CDOAutoText>(*src.site, Rect{150, 300, 310, 340}, 2);
        fixed.setText(MString("Happy New Year"));
        fixed.SetAutoSize(false);
        fixed.SetSize(14);
        fixed.setOutline(true);
        CDOSender& sender = Add<CDOSender>(*src.site, Rect{200, 360, 310, 470}, 2);
        sender.setText(MString(SJ("〒１２３―４５６７\r東京都千代田区").c_str()));
        CDOPicture& picture = Add<CDOPicture>(*src.site, Rect{10, 10, 90, 70}, 1);
        FSSpec png;
        ASSERT_EQ(files::FSSpecFromPath(FixturePath("qd/quadrants.png"), &png), noErr);
        picture.setPictFile(png, false);
        picture.SetAngle(30);
        seeds.push_back(Write(*src.site));
        // Each object alone as well: mutations then hit its fields more often.
        for (LPane* p : src.site->GetSubPanes()) {
            auto* o = dynamic_cast<CDisplayObject*>(p);
            if (o == nullptr) continue;
            // Writing with true takes the selected objects only, so one object is selected at a
            // time and released again before the next.
            o->setSelected(true);
            LHandleStream one;
            CDispObjRegistrar::writeObjects(*src.site, one, true);
            o->setSelected(false);
            seeds.emplace_back(*one.GetDataHandle(), static_cast<size_t>(one.GetLength()));
        }
        src.site->clearAllSelected(false);
    }

    Card c;
    int taken = 0;
    const int n = testing_support::RunFuzz(seeds, "card/fuzz", 1500, 20270101u, [&](const std::string& bytes) {
        // Every sixteenth taken read is also drawn at the export size, starting with the first. A
        // refused read leaves the counter alone, so the flag stays set until a read is taken.
        if (ReadAndDraw(c, bytes, (taken % 16) == 0)) ++taken;
    });
    testing_support::ExpectFuzzReach(taken, n);
}

TEST_F(DisplayObjectStreamFuzz, AnAddresseeLayoutMutatedIsReadWholeAndDrawnWithARecordOrRefused)
{
    const SAddressData record = Record();
    std::vector<std::string> seeds;
    // One seed for each direction of writing, with the record already in the layout.
    for (bool vertical : {true, false}) {
        TCard<CAddressSite> src;
        src.site->setVertical(vertical);
        src.site->SetAddressData(record);
        seeds.push_back(Write(*src.site));
    }

    TCard<CAddressSite> c;
    int taken = 0;
    const int n = testing_support::RunFuzz(seeds, "addressee/fuzz", 600, 20270102u, [&](const std::string& bytes) {
        // The record is set again after each taken read, since the objects to be filled are the
        // ones that have just been read. The export size is left out here.
        if (ReadAndDraw(c, bytes, false, [&] { c.site->SetAddressData(record); })) ++taken;
    });
    testing_support::ExpectFuzzReach(taken, n);
}

}  // namespace
