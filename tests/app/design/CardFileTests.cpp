// Card files from the card design view: saving through the menu and the save dialog, opening
// through the main window, older versions, and damaged files refused with their name.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "address/CPreference.h"
#include "app/CApplication.h"
#include "card/CDOAutoText.h"
#include "card/CDOPicture.h"
#include "card/CDOSender.h"
#include "card/CDispObjRegistrar.h"
#include "design/CNewYearsCardView.h"
#include "design/CardFileRecognition.h"
#include "card/PrintUtils.h"
#include "card/TDOCreator.h"
#include "platform/core/Endian.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LHandleStream.h"
#include "platform/framework/LMenuBar.h"
#include "platform/framework/LUndoer.h"
#include "platform/framework/UPrinting.h"
#include "platform/framework/LException.h"
#include "platform/qd/JpegCodec.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/Navigation.h"
#include "tests/app/startup/AppHarness.h"
#include "tests/platform/qd/QDTestSupport.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "platform/print/Printing.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;
using testing_support::SJP;

// A text object that counts how many of its kind were read from streams.
class CCountedText : public CDOAutoText {
public:
    using CDOAutoText::CDOAutoText;
    CDisplayObject* makeClone() const override { return new CCountedText(*this); }
    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion)
    {
        if (inStream == nullptr) return *new CCountedText();
        ++sRead;
        return *new CCountedText(inStream, inVersion);
    }
    static inline int sRead = 0;
};

namespace {

class CardFileTest : public AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        window->SwitchView(kStartMenuViewID);
        Run("wait 5\n");
        nav::SetStartFolder(mDir.path());
    }

    // A new landscape design with a picture, two texts and the sender block.
    CNewYearsCardView& NewDesign()
    {
        window->ObeyCommand(cmd_BlankDesign, nullptr);
        Run("wait 3\n");
        CNewYearsCardView* card = Card();
        EXPECT_NE(card, nullptr);
        CPostcardSite& site = *card->GetSite();
        qdtest::World img(32, 40, 30);
        RGBColor red{0xFFFF, 0, 0};
        RGBForeColor(&red);
        Rect left{0, 0, 30, 20};
        PaintRect(&left);
        std::vector<UInt8> jpeg;
        qd::EncodeJpeg(img.bits(), Rect{0, 0, 30, 40}, 90, 72, jpeg);
        testing_support::WriteAll(mDir / "photo.jpg", std::string(jpeg.begin(), jpeg.end()));
        FSSpec photo;
        files::FSSpecFromPath(mDir / "photo.jpg", &photo);

        TDOCreator<CDOPicture> p(site, true);
        p->setPictFile(photo, false);
        Place(*p.get(), Rect{20, 30, 120, 105});
        site.addObject(*p.get(), false);
        TDOCreator<CDOAutoText> t(site, true);
        t->setText(MString((SJ("謹賀新年") + "\r" + SJ("本年もよろしく")).c_str()));
        t->setVertical(true);
        t->setColor(RGBColor{0x1234, 0x5678, 0x9ABC});
        Place(*t.get(), Rect{40, 150, 200, 210});
        site.addObject(*t.get(), false);
        TDOCreator<CDOAutoText> u(site, true);
        u->setText(MString("Happy New Year"));
        Place(*u.get(), Rect{220, 40, 240, 200});
        site.addObject(*u.get(), false);
        TDOCreator<CDOSender> s(site, true);
        s->setText(MString(SJ("〒１２３―４５６７").c_str()));
        Place(*s.get(), Rect{250, 210, 300, 300});
        site.addObject(*s.get(), false);
        site.setModified(true);
        return *card;
    }
    static void Place(CDisplayObject& o, const Rect& frame)
    {
        o.PlaceInSuperImageAt(frame.left, frame.top, false);
        o.ResizeFrameTo(static_cast<SInt16>(frame.right - frame.left), static_cast<SInt16>(frame.bottom - frame.top), false);
        o.SetUserCon(1);
    }

    // Each object of the site as its class and its own record, in order.
    static std::vector<std::string> Objects(CPostcardSite& site)
    {
        std::vector<std::string> out;
        for (LPane* pane : site.GetSubPanes()) {
            auto* o = dynamic_cast<CDisplayObject*>(pane);
            if (o == nullptr) continue;
            Rect f;
            o->CalcPortFrameRect(f);
            LHandleStream one;
            o->saveToStream(one);
            std::string bytes(*one.GetDataHandle(), static_cast<std::size_t>(one.GetLength()));
            out.push_back(std::string(typeid(*o).name()) + " " + std::to_string(f.left) + "," +
                          std::to_string(f.top) + "," + std::to_string(f.right) + "," + std::to_string(f.bottom) +
                          " " + bytes);
        }
        return out;
    }

    bool Open(const std::string& path)
    {
        FSSpec spec;
        if (files::FSSpecFromPath(path, &spec) != noErr) return false;
        return window->OpenFile(spec);
    }

};

TEST_F(CardFileTest, EveryObjectKindSavedFromTheMenuReadsBackObjectForObject)
{
    CNewYearsCardView& card = NewDesign();
    const std::vector<std::string> before = Objects(*card.GetSite());
    ASSERT_GE(before.size(), 4u);
    const SInt16 orientation = card.GetOrientation();
    card.ZoomUp(true);
    // Command-S on an untitled design asks for the name.
    Run("key s cmd\nwait 5\ntype \"年賀2027.qmcd\"\nkey return\nwait 5\n");
    const std::string path = mDir / "年賀2027.qmcd";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(card.GetSite()->isModified());
    EXPECT_FALSE(card.IsZoomedUp()) << "frames are stored at the small size";
    EXPECT_EQ(card.GetUndoer()->GetAction(), nullptr) << "nothing before the save can be undone";

    const std::string bytes = testing_support::ReadAll(path);
    ASSERT_GT(bytes.size(), 35u);
    EXPECT_EQ(bytes.substr(0, 25), std::string("\x18QuellmarinNewYearCard01\x1A"));
    EXPECT_EQ(endian::ReadBE16(bytes.data() + 25), 3);
    EXPECT_EQ(endian::ReadBE16(bytes.data() + 27), 2);
    EXPECT_EQ(endian::ReadBE16(bytes.data() + 29), orientation);
    const SInt32 record = static_cast<SInt32>(endian::ReadBE32(bytes.data() + 31));
    ASSERT_GT(record, 0);
    EXPECT_EQ(bytes.substr(35 + record, 24), "Obrenvik Display Objects");
    EXPECT_EQ(nav::FileTypeOf(path), OSType('QMCD'));
    const std::vector<std::string> saved = Objects(*card.GetSite());

    // Back to the start menu and the file opened again.
    window->SwitchView(kStartMenuViewID);
    Run("wait 3\n");
    ASSERT_TRUE(Open(path));
    Run("wait 3\n");
    CNewYearsCardView* again = Card();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetOrientation(), orientation);
    const std::vector<std::string> reread = Objects(*again->GetSite());
    ASSERT_EQ(reread.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(reread[i], saved[i]) << i << ": " << reread[i].substr(0, 40) << " / " << saved[i].substr(0, 40);
    EXPECT_FALSE(again->GetSite()->isModified());
    // Save writes to the file it came from without asking; Shift-Command-S asks for a new name.
    Run("key s cmd\nwait 5\n");
    EXPECT_EQ(testing_support::ReadAll(path), bytes);
    EXPECT_FALSE(std::filesystem::exists(mDir / "copy.qmcd"));
    // The chooser offers the file's own name; it is cleared for the new one.
    Run("key s cmd shift\nwait 5\ntype \"copy.qmcd\"\nkey return\nwait 5\n");
    ASSERT_TRUE(std::filesystem::exists(mDir / "copy.qmcd"));
    EXPECT_EQ(testing_support::ReadAll(mDir / "copy.qmcd"), bytes);
    EXPECT_EQ(testing_support::ReadAll(path), bytes);
}

TEST_F(CardFileTest, TheMenuAndTheDesignStartViewOpenASavedDesignThroughTheChooser)
{
    // The chooser of Open starts on the desktop: a folder of the test's own.
    const std::string folder = mDir / "Desktop";
    std::filesystem::create_directory(folder);
    setenv("XDG_DESKTOP_DIR", folder.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
    struct Unset {
        ~Unset() { unsetenv("XDG_DESKTOP_DIR"); }
    } unset;
    nav::SetStartFolder(folder);
    CNewYearsCardView& card = NewDesign();
    Run("key s cmd\nwait 5\ntype \"design.qmcd\"\nkey return\nwait 5\n");
    ASSERT_TRUE(std::filesystem::exists(folder + "/design.qmcd"));
    const std::vector<std::string> saved = Objects(*card.GetSite());
    const SInt16 orientation = card.GetOrientation();

    // The start view's デザインを開く button, then Command-O on the start menu; each time the one
    // file in the chooser.
    MessageRecorder recorder;
    for (bool fromStartView : {true, false}) {
        Run(fromStartView ? "key 1 cmd\nwait 5\nkey 3 cmd\nwait 5\n" : "key 1 cmd\nwait 5\n");
        std::string open = "key o cmd\n";
        if (fromStartView) {
            ASSERT_EQ(window->GetSwitcher()->GetCurrentViewID(), kDesignStartViewID);
            LPane* button = window->FindPaneByID(12);
            ASSERT_NE(button, nullptr);
            Rect frame;
            button->CalcPortFrameRect(frame);
            Point centre{static_cast<SInt16>((frame.top + frame.bottom) / 2),
                         static_cast<SInt16>((frame.left + frame.right) / 2)};
            button->PortToGlobalPoint(centre);
            open = "click " + std::to_string(centre.h) + " " + std::to_string(centre.v) + "\n";
        }
        Run(open + "wait 5\nkey down\nkey return\nwait 5\n");
        CNewYearsCardView* again = Card();
        ASSERT_NE(again, nullptr) << fromStartView;
        ASSERT_NE(again->GetSite(), nullptr);
        EXPECT_EQ(again->GetOrientation(), orientation);
        EXPECT_EQ(Objects(*again->GetSite()), saved) << fromStartView;
        EXPECT_FALSE(again->GetSite()->isModified());
    }
    EXPECT_TRUE(recorder.texts.empty()) << recorder.texts.front();
}

// The picture chooser starts in the install's samples; a new design is then still proposed in
// the user's documents folder, and Save As of a saved one beside its file.
TEST_F(CardFileTest, APictureFromTheSamplesSendsNoSaveIntoTheInstall)
{
    const std::string install = mDir / "install", documents = mDir / "文書";
    std::filesystem::create_directories(install + "/Q.app/Contents/MacOS");
    std::filesystem::create_directories(install + "/サンプル画像/梅");
    std::filesystem::create_directories(documents + "/年賀");
    testing_support::WriteAll(install + "/Q.app/Contents/MacOS/Q", "");
    files::SetApplicationPath(install + "/Q.app/Contents/MacOS/Q");
    struct Reset {
        ~Reset() { files::SetApplicationPath(""); }
    } reset;
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    nav::SetStartFolder("");
    CNewYearsCardView& card = NewDesign();
    std::filesystem::copy_file(mDir / "photo.jpg", install + "/サンプル画像/梅/紅梅.jpg");
    const auto pictures = [&card] {
        std::size_t n = 0;
        for (LPane* p : card.GetSite()->GetSubPanes()) n += dynamic_cast<CDOPicture*>(p) != nullptr;
        return n;
    };
    const std::size_t before = pictures();
    // Command-G: the chooser in the samples, into 梅, its picture.
    Run("key g cmd\nwait 5\nkey return\nwait 3\nkey return\nwait 5\n");
    ASSERT_EQ(pictures(), before + 1) << "the sample picture was not added";
    Run("key s cmd\nwait 5\ntype \"新年.qmcd\"\nkey return\nwait 5\n");
    EXPECT_TRUE(std::filesystem::exists(documents + "/新年.qmcd"));
    EXPECT_FALSE(std::filesystem::exists(install + "/サンプル画像/梅/新年.qmcd"));
    // Save As starts beside the design's file: into its folder 年賀.
    Run("key s cmd shift\nwait 5\nkey down\nkey return\nwait 3\ntype \"写し.qmcd\"\nkey return\nwait 5\n");
    EXPECT_TRUE(std::filesystem::exists(documents + "/年賀/写し.qmcd"));
}

TEST_F(CardFileTest, AVersionOneFileGetsPostcardPaperAndItsObjectsScaledUp)
{
    CNewYearsCardView& card = NewDesign();
    LHandleStream objects;
    CDispObjRegistrar::writeObjects(*card.GetSite(), objects, false);
    std::vector<std::string> frames;
    card.GetSite()->setModified(false);
    window->SwitchView(kStartMenuViewID);
    Run("wait 3\n");

    // The layout of version 1: identifier, version, second word, orientation, objects.
    std::string file("\x18" "AnOlderCardFileIdentity\x1A", 25);
    file += std::string("\x00\x01\x00\x02\x00\x01", 6);
    file += std::string(*objects.GetDataHandle(), static_cast<std::size_t>(objects.GetLength()));
    testing_support::WriteAll(mDir / "old.qmcd", file);
    ASSERT_TRUE(Open(mDir / "old.qmcd"));
    CNewYearsCardView* old = Card();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetOrientation(), 1);
    std::vector<CDisplayObject*> read;
    for (LPane* p : old->GetSite()->GetSubPanes())
        if (auto* o = dynamic_cast<CDisplayObject*>(p)) read.push_back(o);
    ASSERT_GE(read.size(), 4u);
    // The text placed 60 x 160 is 72 x 193 now (by 490 / 407, rounded).
    bool found = false;
    for (CDisplayObject* o : read) {
        SDimension16 size;
        o->GetFrameSize(size);
        if (dynamic_cast<CDOAutoText*>(o) && size.width == 72) found = size.height == 193 || found;
        EXPECT_FALSE(o->isSelected());
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(old->GetSite()->isModified());
    Rect paper = GetPaperRect();
    EXPECT_EQ(paper.right - paper.left, 420) << "landscape postcard";
    EXPECT_EQ(paper.bottom - paper.top, 283);
}

// Opening reads each object of the file once, whatever the view showed: another orientation,
// zoomed up. The objects come out as they were saved, in pixels and in tenths of a millimetre.
TEST_F(CardFileTest, EachObjectIsReadOnceAndComesOutAsSavedWhateverTheViewShowed)
{
    CDispObjRegistrar::registerCreator(typeid(CCountedText), &CCountedText::creator);
    CNewYearsCardView& card = NewDesign();
    CPostcardSite& site = *card.GetSite();
    for (SInt16 i = 0; i < 3; ++i) {
        auto* t = new CCountedText;
        t->setText(MString(SJ("賀正").c_str()));
        Place(*t, Rect{static_cast<SInt16>(60 + 30 * i), 250, static_cast<SInt16>(80 + 30 * i), 330});
        site.addObject(*t, false);
    }
    const auto places = [](CPostcardSite& inSite) {
        std::vector<std::string> out;
        for (LPane* pane : inSite.GetSubPanes())
            if (auto* o = dynamic_cast<CDisplayObject*>(pane)) {
                CDMRect dm;
                EXPECT_TRUE(o->getDeciMilliFrame(dm));
                out.push_back(std::to_string(dm.left) + "," + std::to_string(dm.top) + "," + std::to_string(dm.right) +
                              "," + std::to_string(dm.bottom));
            }
        return out;
    };
    const SInt16 orientation = card.GetOrientation();
    LHandleStream bytes;
    card.SaveToStream(bytes);
    const std::vector<std::string> saved = Objects(site);
    const std::vector<std::string> savedPlaces = places(site);

    card.SetPageOrientation(orientation == 0 ? 1 : 0);
    card.ZoomUp(true);
    CCountedText::sRead = 0;
    LDataStream s(*bytes.GetDataHandle(), bytes.GetLength());
    card.LoadFromStream(s);
    EXPECT_EQ(CCountedText::sRead, 3);
    EXPECT_EQ(card.GetOrientation(), orientation);
    EXPECT_FALSE(card.IsZoomedUp());
    EXPECT_EQ(Objects(*card.GetSite()), saved);
    EXPECT_EQ(places(*card.GetSite()), savedPlaces);
    EXPECT_FALSE(card.GetSite()->isModified());
}

TEST_F(CardFileTest, EveryTruncationIsRefusedAndChangesNothing)
{
    CNewYearsCardView& card = NewDesign();
    Run("key s cmd\nwait 5\ntype \"whole.qmcd\"\nkey return\nwait 5\n");
    const std::string path = mDir / "whole.qmcd";
    const std::string bytes = testing_support::ReadAll(path);
    ASSERT_GT(bytes.size(), 100u);
    const std::vector<std::string> shown = Objects(*card.GetSite());
    card.GetSite()->setModified(true);
    FSSpec named = card.GetCardFile();

    // Straight into the view: every shorter file is refused and leaves the design as it was.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::string part = bytes.substr(0, n);
        LDataStream s(part.data(), static_cast<SInt32>(part.size()));
        EXPECT_ANY_THROW(card.LoadFromStream(s)) << n;
        ASSERT_EQ(Objects(*card.GetSite()), shown) << n;
        EXPECT_TRUE(card.GetSite()->isModified()) << n;
    }
    EXPECT_EQ(pstr::View(card.GetCardFile().name), pstr::View(named.name));
    // A later release's file reads: bytes after the objects, a version above the latest and an
    // orientation other than 0 and 1 (landscape).
    std::string later = bytes + "later";
    later[26] = 7;
    later[30] = 2;
    LDataStream s(later.data(), static_cast<SInt32>(later.size()));
    EXPECT_NO_THROW(card.LoadFromStream(s));
    EXPECT_EQ(Objects(*card.GetSite()).size(), shown.size());
    EXPECT_EQ(card.GetOrientation(), 1);
    // So does one whose display-object stream's length ends inside its last entry.
    std::string shortOuter = bytes;
    const std::size_t outerAt = 31 + 4 + endian::ReadBE32(reinterpret_cast<const UInt8*>(bytes.data()) + 31) +
                                sizeof CDispObjRegistrar::FormatID;
    const UInt32 outer = endian::ReadBE32(reinterpret_cast<const UInt8*>(shortOuter.data()) + outerAt);
    ASSERT_EQ(outer, shortOuter.size() - outerAt - 4);
    endian::WriteBE32(reinterpret_cast<UInt8*>(shortOuter.data()) + outerAt, outer - 3);
    LDataStream shortened(shortOuter.data(), static_cast<SInt32>(shortOuter.size()));
    EXPECT_NO_THROW(card.LoadFromStream(shortened));
    EXPECT_EQ(Objects(*card.GetSite()).size(), shown.size());

    // Through the main window: the file is named in the message, left as it was, and no design
    // takes its name.
    card.GetSite()->setModified(false);
    window->SwitchView(kStartMenuViewID);
    Run("wait 3\n");
    const std::string cut = bytes.substr(0, bytes.size() / 2);
    testing_support::WriteAll(mDir / "壊れた.qmcd", cut);
    MessageRecorder recorder;
    Script("wait 3\nkey return\n");
    Open(mDir / "壊れた.qmcd");
    Run("wait 3\n");
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_NE(recorder.texts[0].find(SJ("「壊れた.qmcd」")), std::string::npos) << recorder.texts[0];
    EXPECT_EQ(window->GetSwitcher()->GetCurrentViewID(), kStartMenuViewID);
    EXPECT_EQ(testing_support::ReadAll(mDir / "壊れた.qmcd"), cut);
}

// Without a companion a card file is told by its name or by its content: the identifier, a
// version and a display-object stream that lies inside the file.
TEST_F(CardFileTest, AFileWithoutItsCompanionIsACardFileByItsNameOrItsContent)
{
    CNewYearsCardView& card = NewDesign();
    LHandleStream saved;
    card.SaveToStream(saved);
    const std::string bytes(*saved.GetDataHandle(), static_cast<std::size_t>(saved.GetLength()));
    LHandleStream objects;
    CDispObjRegistrar::writeObjects(*card.GetSite(), objects, false);
    const std::string version1 = std::string("\x18QuellmarinNewYearCard01\x1A\x00\x01\x00\x02\x00\x00", 31) +
                                 std::string(*objects.GetDataHandle(), static_cast<std::size_t>(objects.GetLength()));
    std::string otherIdentifier = bytes, version4 = bytes, sideways = bytes;
    otherIdentifier[5] = 'X';
    version4[26] = 4;
    sideways[30] = 2;
    const struct {
        const char* name;
        std::string content;
        bool card;
    } cases[] = {
        {"design", bytes, true},
        {"older", version1, true},
        {"cut", bytes.substr(0, bytes.size() - 1), false},
        {"longer", bytes + "x", true},
        {"header only", bytes.substr(0, 35), false},
        {"other identifier", otherIdentifier, false},
        {"version 4", version4, true},
        {"orientation 2", sideways, true},
        {"empty", "", false},
        // By its name, whatever it holds: opening it then says whether it is damaged.
        {"named.qmcd", "not yet", true},
    };
    for (const auto& c : cases) {
        testing_support::WriteAll(mDir / c.name, c.content);
        FSSpec spec;
        ASSERT_EQ(files::FSSpecFromPath(mDir / c.name, &spec), noErr);
        EXPECT_EQ(IsCardFile(spec), c.card) << c.name;
    }
    // A recorded type other than the card file's is taken at its word.
    FSSpec design;
    ASSERT_EQ(files::FSSpecFromPath(mDir / "design", &design), noErr);
    ASSERT_EQ(files::RestoreFinderInfo(design, 'ttxt', 'TEXT'), noErr);
    EXPECT_FALSE(IsCardFile(design));
}

// Pictures whose data is damaged in the file are named, with where they lie; the rest of the
// design opens as it was saved.
TEST_F(CardFileTest, PicturesWhoseDataIsDamagedAreNamedAndTheRestOfTheDesignOpens)
{
    CNewYearsCardView& card = NewDesign();
    CPostcardSite& site = *card.GetSite();
    SDimension16 size;
    site.GetFrameSize(size);
    FSSpec photo;
    files::FSSpecFromPath(mDir / "photo.jpg", &photo);
    // Beside the first picture (top left): one at the bottom right, one in the middle.
    for (const Rect& frame : {Rect{static_cast<SInt16>(size.height - 50), static_cast<SInt16>(size.width - 45),
                                   static_cast<SInt16>(size.height - 10), static_cast<SInt16>(size.width - 15)},
                              Rect{static_cast<SInt16>(size.height / 2 - 20), static_cast<SInt16>(size.width / 2 - 15),
                                   static_cast<SInt16>(size.height / 2 + 20), static_cast<SInt16>(size.width / 2 + 15)}}) {
        TDOCreator<CDOPicture> p(site, true);
        p->setPictFile(photo, false);
        Place(*p.get(), frame);
        site.addObject(*p.get(), false);
    }
    LHandleStream saved;
    card.SaveToStream(saved);
    std::string bytes(*saved.GetDataHandle(), static_cast<std::size_t>(saved.GetLength()));
    const std::string jpeg = testing_support::ReadAll(mDir / "photo.jpg");
    std::vector<std::size_t> at;
    for (std::size_t i = bytes.find(jpeg); i != std::string::npos; i = bytes.find(jpeg, i + 1)) at.push_back(i);
    ASSERT_EQ(at.size(), 3u);
    const std::string whole = bytes;
    // After the header (up to the start of scan and its segment), the second picture's pixels
    // end half-way, the third's are overwritten.
    const std::size_t pixels = jpeg.find("\xFF\xDA") + 16;
    ASSERT_LT(pixels + 40, jpeg.size());
    const std::size_t half = (pixels + jpeg.size()) / 2;
    for (std::size_t i = half; i < jpeg.size(); ++i) bytes[at[1] + i] = 0;
    bytes[at[1] + half] = static_cast<char>(0xFF);
    bytes[at[1] + half + 1] = static_cast<char>(0xD9);
    for (std::size_t i = pixels; i < jpeg.size() - 2; ++i) bytes[at[2] + i] = static_cast<char>(0xFF);
    // The design's site goes with its view: count its objects while it is there.
    const std::size_t objectCount = Objects(site).size();
    card.GetSite()->setModified(false);
    window->SwitchView(kStartMenuViewID);
    Run("wait 3\n");

    for (const bool damaged : {true, false}) {
        testing_support::WriteAll(mDir / "絵.qmcd", damaged ? bytes : whole);
        MessageRecorder recorder;
        Script("wait 3\nkey return\n");
        ASSERT_TRUE(Open(mDir / "絵.qmcd"));
        Run("wait 3\n");
        CNewYearsCardView* opened = Card();
        ASSERT_NE(opened, nullptr) << damaged;
        std::vector<bool> unreadable;
        for (LPane* p : opened->GetSite()->GetSubPanes())
            if (auto* picture = dynamic_cast<CDOPicture*>(p)) unreadable.push_back(picture->HasUnreadablePicture());
        EXPECT_EQ(unreadable, (std::vector<bool>{false, damaged, damaged}));
        EXPECT_EQ(Objects(*opened->GetSite()).size(), objectCount);
        if (!damaged) {
            EXPECT_TRUE(recorder.texts.empty()) << recorder.texts.front();
            continue;
        }
        ASSERT_EQ(recorder.texts.size(), 1u);
        EXPECT_EQ(recorder.texts[0], SJ("このデザインの2枚目（右下）、3枚目（中央）の画像は、データが壊れているため正しく表示"
                                        "できません。デザインのほかの部分はそのまま開いています。"));
        EXPECT_FALSE(opened->GetSite()->isModified());
        opened->GetSite()->setModified(false);
        window->SwitchView(kStartMenuViewID);
        Run("wait 3\n");
    }
}

TEST_F(CardFileTest, AFailedSaveIsReportedAndKeepsTheDesignModified)
{
    CNewYearsCardView& card = NewDesign();
    const std::string path = mDir / "card.qmcd";
    filetest::FailCommitOf(path, wPrErr);
    MessageRecorder recorder;
    Run("key s cmd\nwait 5\ntype \"card.qmcd\"\nkey return\nwait 5\nkey return\nwait 3\n");
    const bool failed = !filetest::WriteFailurePending();
    filetest::FailCommitOf("", noErr);
    EXPECT_TRUE(failed) << "the save never reached its commit";
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(card.GetSite()->isModified());
    EXPECT_EQ(card.GetCardFile().name[0], 0);
    EXPECT_FALSE(recorder.texts.empty());
}

std::string gPrintPath;
bool PrintToFile(pm::PrintChoice& ioChoice, UInt32, UInt32)
{
    ioChoice.printerID = "file";
    ioChoice.toFile = true;
    ioChoice.filePath = gPrintPath;
    return true;
}

TEST_F(CardFileTest, TheDesignPrintsToPdfAtTheCardsSizeWithItsPicture)
{
    CNewYearsCardView& card = NewDesign();
    pm::SetUseCups(false);
    gPrintPath = mDir / "design.pdf";
    pm::SetPrintDialog(&PrintToFile);
    SDimension16 site;
    card.GetSite()->GetFrameSize(site);
    card.ObeyCommand(cmd_Print, nullptr);
    pm::SetPrintDialog(nullptr);
    pm::SetUseCups(true);
    const auto sizes = print_test::PdfPageSizes(gPrintPath);
    ASSERT_EQ(sizes.size(), 1u);
    const bool portrait = card.GetOrientation() == 0;
    EXPECT_NEAR(sizes[0].width, portrait ? 283.465 : 419.528, 0.01);
    EXPECT_NEAR(sizes[0].height, portrait ? 419.528 : 283.465, 0.01);
    // The picture's red half at (40, 70) of the site, the white card at (5, 200).
    const print_test::GreyImage page = print_test::RenderPage(gPrintPath, 1, 72, mDir.path());
    ASSERT_GT(page.width, 0);
    const double scale = sizes[0].width / site.width;
    EXPECT_LT(page.at(int(40 * scale), int(70 * scale)), 160);
    EXPECT_GT(page.at(int(5 * scale), int(230 * scale)), 240);
    // The design on screen is untouched by printing.
    SDimension16 after;
    card.GetSite()->GetFrameSize(after);
    EXPECT_EQ(after.width, site.width);
    EXPECT_FALSE(card.GetSite()->isPrintingSite());
}

// The print job is named after the design's file; before the design is saved it has no name of
// its own, and the printer gets the program's.
TEST_F(CardFileTest, TheDesignsPrintJobIsNamedAfterItsFile)
{
    CNewYearsCardView& card = NewDesign();
    pm::SetUseCups(false);
    gPrintPath = mDir / "design.pdf";
    pm::SetPrintDialog(&PrintToFile);
    const auto jobName = [] {
        std::string name = "?";
        EXPECT_EQ(PMGetJobName(UPrinting::GetAppPrintSpec().GetPrintSettings(), &name), noErr);
        return name;
    };
    card.ObeyCommand(cmd_Print, nullptr);
    EXPECT_EQ(jobName(), "");
    Run("key s cmd\nwait 5\ntype \"年賀状2027.qmcd\"\nkey return\nwait 5\n");
    ASSERT_TRUE(std::filesystem::exists(mDir / "年賀状2027.qmcd"));
    card.ObeyCommand(cmd_Print, nullptr);
    EXPECT_EQ(jobName(), "年賀状2027.qmcd");
    pm::SetPrintDialog(nullptr);
    pm::SetUseCups(true);
}

TEST_F(CardFileTest, ACancelledPrintLeavesTheOldFileAndAFailedOneIsReported)
{
    CNewYearsCardView& card = NewDesign();
    pm::SetUseCups(false);
    pm::SetPrintDialog(&PrintToFile);
    gPrintPath = mDir / "design.pdf";
    testing_support::WriteAll(gPrintPath, "old");
    const auto files = [this] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(mDir.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = files();

    // Escape in the printing status window: nothing written, nothing to report.
    Script("waitfor window \"印刷中\"\nkey escape\n");
    EXPECT_NO_THROW(card.ObeyCommand(cmd_Print, nullptr));
    EXPECT_TRUE(screen.Exhausted());
    EXPECT_EQ(testing_support::ReadAll(gPrintPath), "old");
    EXPECT_EQ(files(), before);

    // A folder that is not there: the failure reaches the event loop, which reports it.
    gPrintPath = mDir / "gone/design.pdf";
    EXPECT_THROW(card.ObeyCommand(cmd_Print, nullptr), LException);
    EXPECT_EQ(files(), before);
    pm::SetPrintDialog(nullptr);
    pm::SetUseCups(true);
    EXPECT_FALSE(card.GetSite()->isPrintingSite());
}

}  // namespace
