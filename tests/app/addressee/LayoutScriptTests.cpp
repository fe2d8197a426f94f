// The addressee side of the address book, end to end: records chosen in the list, stepped
// through, a field dragged, the layout kept in the address file's resource fork.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "addressee/CAddressSite.h"
#include "addressee/CDOAddrBase.h"
#include "addressee/CDOZipCode7.h"
#include "card/CDispObjRegistrar.h"
#include "design/RegisterDisplayObjects.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/backend/headless/PNGFile.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LHandleStream.h"
#include "platform/framework/LGrafPortView.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"
#include "tests/app/startup/ProgramScriptTest.h"
#include "tests/support/SiteData.h"
#include "tests/support/TestSupport.h"

using namespace program_script;
using testing_support::PStr;
using testing_support::SJP;

namespace {

SAddressData Record(int k)
{
    static const char* const kNames[] = {"青木　一郎", "石田　二郎", "上野　三郎", "江藤　四郎", "大野　五郎"};
    SAddressData r;
    r.SetField(kAddrName, SJP(kNames[k]));
    r.SetField(kAddrHonorific, SJP("様"));
    r.SetField(kAddrZip, PStr("100-000" + std::to_string(k)));
    r.SetField(kAddrAddress1, SJP("東京都千代田区丸の内" + std::to_string(k + 1) + "-2-3"));
    return r;
}

// Where things are on the 1024 x 768 screen: the main window's content starts at (192, 108);
// the list's rows start at (208, 233).
constexpr int kContentX = 192, kContentY = 108;
// The site: 236 x 350 pixels for 1000 x 1480 tenths of a millimetre, at (30, 74) in the view.
constexpr int kSiteW = 236, kSiteH = 350;
constexpr int kSiteX = kContentX + 30, kSiteY = kContentY + 74;
// Tenths of a millimetre to the site's pixels, rounded as the site rounds.
int X(int dm) { return (dm * kSiteW * 2 + 1000) / 2000; }
int Y(int dm) { return (dm * kSiteH * 2 + 1480) / 2960; }

std::string Click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 10\n"; }

// A site of the layout view's size in an offscreen world, for reading layouts back and writing
// them beforehand.
class StSite {
public:
    StSite()
    {
        RegisterAllDisplayObjects();
        const Rect bounds{0, 0, 400, 300};
        NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
        mRoot = std::make_unique<LGrafPortView>(reinterpret_cast<GrafPtr>(mWorld), SDimension16{300, 400});
        std::string data = testing_support::SiteData('Site', kSiteW, kSiteH);
        LDataStream siteStream(data.data(), static_cast<SInt32>(data.size()));
        LPane::SetDefaultView(mRoot.get());
        site = new CAddressSite(&siteStream);
        LPane::SetDefaultView(nullptr);
        site->FinishCreate();
        site->deleteAllObject();
    }
    ~StSite()
    {
        mRoot.reset();
        DisposeGWorld(mWorld);
        UnregisterAllDisplayObjects();
    }
    StSite(const StSite&) = delete;
    StSite& operator=(const StSite&) = delete;

    void Read(const std::string& inLayout)
    {
        LDataStream in(const_cast<char*>(inLayout.data()), static_cast<SInt32>(inLayout.size()));
        CDispObjRegistrar::readObjects(*site, in, false);
    }
    // The objects in the stream form of a saved layout, with its closing word.
    std::string Write()
    {
        LHandleStream out;
        CDispObjRegistrar::writeObjects(*site, out, false);
        out << static_cast<SInt16>(1);
        Handle h = out.GetDataHandle();
        return std::string(*h, static_cast<size_t>(out.GetLength()));
    }
    std::vector<CDOAddrBase*> Senders() const
    {
        std::vector<CDOAddrBase*> v;
        for (LPane* p : site->GetSubPanes())
            if (auto* f = dynamic_cast<CDOAddrBase*>(p); f && f->isSender()) v.push_back(f);
        return v;
    }

    CAddressSite* site = nullptr;

private:
    GWorldPtr mWorld = nullptr;
    std::unique_ptr<LGrafPortView> mRoot;
};

// The darkness (255 - brightness, summed) of a 16 x 16 square of a screenshot.
long Darkness(const std::vector<UInt8>& xrgb, SInt32 width, int left, int top)
{
    long sum = 0;
    for (int y = top; y < top + 16; ++y)
        for (int x = left; x < left + 16; ++x) {
            const UInt8* p = &xrgb[static_cast<size_t>((y * width + x) * 4)];
            sum += 255 - (p[1] + p[2] + p[3]) / 3;
        }
    return sum;
}

class LayoutScriptTest : public ProgramScriptTest {
protected:
    LayoutScriptTest() : ProgramScriptTest(std::string(QM_BINARY_DIR) + "/tests/app/addressee") {}
    // A resource of the address file's resource fork; empty when there is none.
    std::string Resource(ResType inType, ResIDT inID)
    {
        const ResFileRefNum saved = CurResFile();
        const ResFileRefNum ref = FSpOpenResFile(&spec, fsRdPerm);
        std::string bytes;
        if (ref != kResFileNotOpened) {
            if (Handle h = Get1Resource(inType, inID)) bytes.assign(*h, static_cast<size_t>(GetHandleSize(h)));
            CloseResFile(ref);
        }
        UseResFile(saved);
        return bytes;
    }
    void SaveRecords(int inCount)
    {
        CAddressDoc doc;
        for (int k = 0; k < inCount; ++k) ASSERT_GE(doc.AddData(Record(k)), 0);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
    }
    void PutResource(ResType inType, ResIDT inID, const std::string& inBytes)
    {
        ASSERT_EQ(CAddressFile::EnsureResourceFork(spec), noErr);
        const ResFileRefNum saved = CurResFile();
        const ResFileRefNum ref = FSpOpenResFile(&spec, fsRdWrPerm);
        ASSERT_NE(ref, kResFileNotOpened);
        Handle h = NewHandle(static_cast<Size>(inBytes.size()));
        std::memcpy(*h, inBytes.data(), inBytes.size());
        AddResource(h, inType, inID, nullptr);
        UpdateResFile(ref);
        CloseResFile(ref);
        UseResFile(saved);
    }
    // From the start menu to the addressee side of the first record.
    static std::string OpenFirstRecord()
    {
        return "wait 90\n" + Click(kAddressBookButtonX, kAddressBookButtonY) + "wait 20\nkey 4 cmd\nwait 20\n" + RowClick(0) +
               "key 6 cmd\nwait 30\n";
    }

};

}  // namespace

TEST_F(LayoutScriptTest, ADraggedNameFieldIsKeptForItsDirectionOnly)
{
    {
        CAddressDoc doc;
        for (int k = 0; k < 5; ++k) ASSERT_GE(doc.AddData(Record(k)), 0);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
    }
    std::filesystem::create_directories(ShotDir());
    // The name's default frame, vertical writing: 420..580 across, 440..1290 down.
    const int nameX = kSiteX + X(500), nameY = kSiteY + Y(860);
    const int dx = -40, dy = 12;
    const int nextX = kContentX + 410 + 50, nextY = kContentY + 104 + 12;
    const int listX = kContentX + 300 + 105, listY = kContentY + 400 + 12;

    std::string s = "wait 90\n" + Click(kAddressBookButtonX, kAddressBookButtonY) + "wait 20\n";
    s += "key 4 cmd\nwait 20\n";
    s += RowClick(0) + RowClick(1, "shift") + RowClick(3, "cmd");
    s += "key 6 cmd\nwait 30\n";
    s += "screenshot layout-first.png\n";
    s += Click(nextX, nextY) + Click(nextX, nextY);
    s += "screenshot layout-third.png\n";
    s += "drag " + std::to_string(nameX) + " " + std::to_string(nameY) + " " + std::to_string(nameX + dx) + " " +
         std::to_string(nameY + dy) + " steps 6\nwait 10\n";
    s += Click(listX, listY) + "wait 20\n";
    s += "key 6 cmd\nwait 30\n";
    s += "screenshot layout-again.png\n";
    s += Click(kBackButtonX, kBackButtonY) + "wait 30\n";
    ASSERT_EQ(Play(s), 0) << testing_support::ReadAll(dir / "out.txt");

    // The direction byte and the vertical layout are there; the horizontal one was never written.
    EXPECT_EQ(Resource('LDIR', 128), std::string(1, '\1'));
    EXPECT_TRUE(Resource('LYOT', 129).empty());
    const std::string layout = Resource('LYOT', 128);
    ASSERT_GT(layout.size(), 34u);
    EXPECT_EQ(layout.substr(layout.size() - 2), std::string("\0\1", 2));

    // Read back into a site of the same size: the name moved by the drag, in tenths of a
    // millimetre, the address where it was.
    RegisterAllDisplayObjects();
    const Rect bounds{0, 0, 400, 300};
    GWorldPtr world = nullptr;
    NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0);
    {
        LGrafPortView root(reinterpret_cast<GrafPtr>(world), SDimension16{300, 400});
        std::string data = testing_support::SiteData('Site', kSiteW, kSiteH);
        LDataStream siteStream(data.data(), static_cast<SInt32>(data.size()));
        LPane::SetDefaultView(&root);
        auto* site = new CAddressSite(&siteStream);
        LPane::SetDefaultView(nullptr);
        site->FinishCreate();
        site->deleteAllObject();
        LDataStream in(const_cast<char*>(layout.data()), static_cast<SInt32>(layout.size()));
        CDispObjRegistrar::readObjects(*site, in, false);
        CDOAddrBase* name = site->findField('oNam');
        ASSERT_NE(name, nullptr);
        Rect f;
        name->CalcLocalFrameRect(f);
        EXPECT_NEAR(f.left, X(420) + dx, 1);
        EXPECT_NEAR(f.top, Y(440) + dy, 1);
        CDOAddrBase* address = site->findField('oAdr');
        ASSERT_NE(address, nullptr);
        address->CalcLocalFrameRect(f);
        EXPECT_NEAR(f.left, X(790), 1);
        EXPECT_NEAR(f.top, Y(280), 1);
        EXPECT_NE(site->FindPaneByID(CDOAddrBase::kSenderID), nullptr);
    }
    DisposeGWorld(world);
    UnregisterAllDisplayObjects();
}

// A layout resource that cannot be read: the default layout with a message, and the bytes left
// as they were since nothing was changed.
TEST_F(LayoutScriptTest, ADamagedLayoutShowsTheDefaultAfterAMessage)
{
    {
        CAddressDoc doc;
        for (int k = 0; k < 2; ++k) ASSERT_GE(doc.AddData(Record(k)), 0);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
    }
    ASSERT_EQ(CAddressFile::EnsureResourceFork(spec), noErr);
    const std::string damaged = "Obrenvik Display Objects\x1A" + std::string("\0\x7F\xFF\xFF\xFF\0\1garbage", 14);
    {
        const ResFileRefNum saved = CurResFile();
        const ResFileRefNum ref = FSpOpenResFile(&spec, fsRdWrPerm);
        ASSERT_NE(ref, kResFileNotOpened);
        Handle h = NewHandle(static_cast<Size>(damaged.size()));
        std::memcpy(*h, damaged.data(), damaged.size());
        AddResource(h, 'LYOT', 128, nullptr);
        UpdateResFile(ref);
        CloseResFile(ref);
        UseResFile(saved);
    }
    std::filesystem::create_directories(ShotDir());
    std::string s = "wait 90\n" + Click(kAddressBookButtonX, kAddressBookButtonY) + "wait 20\n";
    s += "key 4 cmd\nwait 20\n" + RowClick(0);
    s += "key 6 cmd\nwait 30\nscreenshot layout-damaged-message.png\nkey return\nwait 20\n";
    s += "screenshot layout-damaged-default.png\n";
    s += Click(kBackButtonX, kBackButtonY) + "wait 30\n";
    ASSERT_EQ(Play(s), 0) << testing_support::ReadAll(dir / "out.txt");
    EXPECT_EQ(Resource('LYOT', 128), damaged);
    EXPECT_TRUE(std::filesystem::exists(ShotDir() + "/layout-damaged-message.png"));
}
namespace {

// The radio buttons of the view, in the screen's pixels: each button's top-left corner.
constexpr int kRadioTop = kContentY + 170 + 2, kSenderRadioTop = kContentY + 226 + 2;
constexpr int kFirstRadioX = kContentX + 300, kSecondRadioX = kContentX + 300 + 110;
constexpr int kListX = kContentX + 300 + 105, kListY = kContentY + 400 + 12;

}  // namespace

// The sender block hidden in vertical writing is hidden in the horizontal layout too, and stays
// hidden after leaving and coming back; both layouts keep the hidden objects.
TEST_F(LayoutScriptTest, AHiddenSenderBlockStaysHiddenAcrossTheDirectionAndAReturn)
{
    SaveRecords(2);
    std::string s = OpenFirstRecord();
    s += Click(kSecondRadioX + 8, kSenderRadioTop + 10);  // 表示しない
    s += Click(kSecondRadioX + 8, kRadioTop + 10);        // 横書き
    s += "screenshot layout-hidden-horizontal.png\n";
    s += Click(kListX, kListY) + "wait 20\n";
    s += "key 6 cmd\nwait 30\n";
    s += "screenshot layout-hidden-again.png\n";
    s += Click(kBackButtonX, kBackButtonY) + "wait 30\n";
    ASSERT_EQ(Play(s), 0) << testing_support::ReadAll(dir / "out.txt");

    EXPECT_EQ(Resource('LDIR', 128), std::string(1, '\0'));
    for (ResIDT id : {128, 129}) {
        const std::string layout = Resource('LYOT', id);
        ASSERT_FALSE(layout.empty()) << id;
        StSite reader;
        reader.Read(layout);
        const auto senders = reader.Senders();
        EXPECT_EQ(senders.size(), 9u) << id;
        for (CDOAddrBase* f : senders) EXPECT_EQ(f->GetVisibleState(), triState_Off) << id;
        ASSERT_NE(reader.site->findField('oNam'), nullptr);
        EXPECT_NE(reader.site->findField('oNam')->GetVisibleState(), triState_Off) << id;
    }

    // On the way back the buttons show horizontal writing and the hidden block; the band at
    // the top has the address book's colour.
    std::vector<UInt8> shot;
    SInt32 w = 0, h = 0;
    ASSERT_TRUE(headless::ReadPNG(ShotDir() + "/layout-hidden-again.png", &shot, &w, &h));
    EXPECT_GT(Darkness(shot, w, kSecondRadioX, kRadioTop), Darkness(shot, w, kFirstRadioX, kRadioTop) + 2000);
    EXPECT_GT(Darkness(shot, w, kSecondRadioX, kSenderRadioTop), Darkness(shot, w, kFirstRadioX, kSenderRadioTop) + 2000);
    const UInt8* band = &shot[static_cast<size_t>(((kContentY + 5) * w + kContentX + 5) * 4)];
    EXPECT_EQ((UInt32(band[1]) << 16) | (UInt32(band[2]) << 8) | band[3], 0xB10E11u);
}

// The fields take the font and style of the sender block over the address's: in the layout of
// the other direction, made afresh, every field has the sender's.
TEST_F(LayoutScriptTest, TheSendersFontWinsInTheOtherDirectionsFreshLayout)
{
    SaveRecords(2);
    const PStr addressFont = SJP("IPAex明朝"), senderFont = SJP("IPAexゴシック");
    {
        StSite writer;
        writer.site->createPrintableDrawer();
        CDOAddrBase& address = writer.site->createField("CDOAddress");
        address.SetPaneID('oAdr');
        address.setFontName(addressFont);
        address.setStyle(2);
        address.setFrameByDeciMilli(CDMRect(790, 280, 930, 1180), false);
        CDOAddrBase& sender = writer.site->createField("CDOName");
        sender.SetPaneID(CDOAddrBase::kSenderID);
        sender.setFontName(senderFont);
        sender.setStyle(1);
        sender.setFrameByDeciMilli(CDMRect(110, 880, 220, 1270), false);
        PutResource('LYOT', 128, writer.Write());
    }
    std::string s = OpenFirstRecord();
    s += Click(kSecondRadioX + 8, kRadioTop + 10);  // 横書き
    s += Click(kListX, kListY) + "wait 20\n";
    s += Click(kBackButtonX, kBackButtonY) + "wait 30\n";
    ASSERT_EQ(Play(s), 0) << testing_support::ReadAll(dir / "out.txt");

    EXPECT_EQ(Resource('LDIR', 128), std::string(1, '\0'));
    const std::string layout = Resource('LYOT', 129);
    ASSERT_FALSE(layout.empty());
    StSite reader;
    reader.Read(layout);
    for (PaneIDT id : {PaneIDT('oAdr'), PaneIDT('oNam'), PaneIDT('oCmp')}) {
        CDOAddrBase* f = reader.site->findField(id);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(pstr::Equal(f->getFontName(), senderFont));
        EXPECT_EQ(f->getStyle(), 1);
    }
    EXPECT_EQ(reader.Senders().size(), 9u);  // the fresh layout has the whole sender block
}

// An older layout's five-digit sender postal code is hidden on opening and stays hidden when the
// block is hidden and shown again; the rest of the block comes back.
TEST_F(LayoutScriptTest, ShowingTheSenderBlockAgainLeavesAnOlderFiveDigitCodeHidden)
{
    SaveRecords(2);
    {
        StSite writer;
        writer.site->createPrintableDrawer();
        for (const char* name : {"CDOName", "CDOZipCode7", "CDOZipCode"}) {
            CDOAddrBase& f = writer.site->createField(name);
            f.SetPaneID(CDOAddrBase::kSenderID);
            f.setFrameByDeciMilli(CDMRect(60, 1300, 360, 1360), false);
        }
        PutResource('LYOT', 128, writer.Write());
    }
    std::string s = OpenFirstRecord();
    s += Click(kSecondRadioX + 8, kSenderRadioTop + 10);  // 表示しない
    s += Click(kFirstRadioX + 8, kSenderRadioTop + 10);   // 表示する
    s += Click(kListX, kListY) + "wait 20\n";
    s += Click(kBackButtonX, kBackButtonY) + "wait 30\n";
    ASSERT_EQ(Play(s), 0) << testing_support::ReadAll(dir / "out.txt");

    StSite reader;
    reader.Read(Resource('LYOT', 128));
    const auto senders = reader.Senders();
    ASSERT_EQ(senders.size(), 3u);
    for (CDOAddrBase* f : senders) {
        const bool fiveDigits = dynamic_cast<CDOZipCode*>(f) && !dynamic_cast<CDOZipCode7*>(f);
        EXPECT_EQ(f->GetVisibleState() == triState_Off, fiveDigits) << typeid(*f).name();
    }
}
