// The card design from the start menu: orientation, both sizes, the sender block, selecting,
// moving, resizing, layers, deleting, undo and redo, driven by event scripts on the headless
// screen.


#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "PowerPlantLibX/TSMSupport/CTSMDialogHandler.h"
#include "app/CApplication.h"
#include "card/CDOAutoText.h"
#include "card/CDOSender.h"
#include "design/CNewYearsCardView.h"
#include "card/CObjectList.h"
#include "card/PrintUtils.h"
#include "PowerPlantLibX/Headers/UGWorldGuards.h"
#include "card/CDOPicture.h"
#include "design/PictureExport.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/print/Printing.h"
#include "platform/qd/JpegCodec.h"
#include "platform/text/CP932.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/app/startup/AppHarness.h"
#include "tests/platform/qd/QDTestSupport.h"
#include "tests/platform/qd/ReferenceImage.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;
using testing_support::SJP;

namespace {

class CardDesignTest : public AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        window->SwitchView(kStartMenuViewID);
        Run("wait 5\n");
    }

    // A pane's point (local coordinates) on the screen.
    Point Screen(LPane& pane, Point local)
    {
        pane.LocalToPortPoint(local);
        pane.PortToGlobalPoint(local);
        return local;
    }
    Point Centre(LPane& pane)
    {
        Rect f;
        pane.CalcLocalFrameRect(f);
        return Screen(pane, Point{static_cast<SInt16>((f.top + f.bottom) / 2), static_cast<SInt16>((f.left + f.right) / 2)});
    }
    static std::string At(Point p) { return std::to_string(p.h) + " " + std::to_string(p.v); }

    UInt32 Pixel(Point p)
    {
        toolbox::ScreenPixels s = screen.Screen();
        const UInt8* px = s.base + static_cast<size_t>(p.v) * static_cast<size_t>(s.rowBytes) + static_cast<size_t>(p.h) * 4;
        return (UInt32(px[1]) << 16) | (UInt32(px[2]) << 8) | px[3];
    }


    // From the start menu to a blank card of the orientation chosen in 年賀状をつくる.
    void StartCard(bool portrait)
    {
        window->SwitchView(kStartMenuViewID);
        Run("wait 10\n");
        LPane* design = window->FindPaneByID(11);
        ASSERT_NE(design, nullptr);
        Run("click " + At(Centre(*design)) + "\nwait 20\n");
        ASSERT_EQ(window->GetSwitcher()->GetCurrentViewID(), kDesignStartViewID);
        LPane* radio = window->FindPaneByID(portrait ? 'Port' : 'Land');
        LPane* page = window->FindPaneByID('Page');
        ASSERT_NE(radio, nullptr);
        ASSERT_NE(page, nullptr);
        Run("click " + At(Centre(*radio)) + "\nwait 10\nclick " + At(Centre(*page)) + "\nwait 20\n");
        ASSERT_NE(Card(), nullptr);
    }

    CPostcardSite& Site() { return *Card()->GetSite(); }
    SDimension16 SiteSize()
    {
        SDimension16 size;
        Site().GetFrameSize(size);
        return size;
    }
    std::vector<CDOSender*> Senders()
    {
        std::vector<CDOSender*> out;
        for (LPane* p : Site().GetSubPanes())
            if (auto* s = dynamic_cast<CDOSender*>(p)) out.push_back(s);
        return out;
    }
    static CDMRect DM(CDisplayObject& o)
    {
        CDMRect r;
        EXPECT_TRUE(o.getDeciMilliFrame(r));
        return r;
    }
    static SInt32 IndexOf(const LView& v, const LPane* p)
    {
        const auto& subs = v.GetSubPanes();
        return static_cast<SInt32>(std::find(subs.begin(), subs.end(), p) - subs.begin());
    }
    void Shot(const std::string& name)
    {
        ASSERT_TRUE(screen.WriteScreenshot(std::string(QM_DESIGN_SHOTS) + "/" + name));
    }
    // The card on the screen against its committed reference screenshot (QM_UPDATE_REFERENCES=1
    // rewrites it): the card's area only, a few anti-aliasing steps of difference allowed.
    void ExpectCardLooksLike(const std::string& name)
    {
        Shot(name);
        const std::string shot = std::string(QM_DESIGN_SHOTS) + "/" + name;
        const std::string ref = testing_support::FixturePath("design/" + name);
        if (std::getenv("QM_UPDATE_REFERENCES")) testing_support::WriteAll(ref, testing_support::ReadAll(shot));
        UInt32 w = 0, h = 0, rw = 0, rh = 0;
        std::vector<UInt8> actual, expect;
        ASSERT_TRUE(qdtest::ReadPNG(shot, w, h, actual));
        ASSERT_TRUE(qdtest::ReadPNG(ref, rw, rh, expect)) << ref;
        ASSERT_EQ(w, rw);
        ASSERT_EQ(h, rh);
        Rect revealed;
        Site().CalcRevealedFrame(revealed);
        const Point a = PortToScreen(Point{revealed.top, revealed.left});
        const Point b = PortToScreen(Point{revealed.bottom, revealed.right});
        size_t bad = 0, all = 0;
        for (SInt32 v = a.v; v < b.v; ++v)
            for (SInt32 x = a.h * 3; x < b.h * 3; ++x, ++all) {
                const size_t i = static_cast<size_t>(v) * w * 3 + static_cast<size_t>(x);
                if (std::abs(int(actual[i]) - int(expect[i])) > 24) ++bad;
            }
        EXPECT_LE(bad, all / 500) << name << ": " << bad << " channel values differ";
    }
    Point PortToScreen(Point p)
    {
        Card()->PortToGlobalPoint(p);
        return p;
    }
    std::vector<CDisplayObject*> Objects()
    {
        std::vector<CDisplayObject*> out;
        for (LPane* p : Site().GetSubPanes())
            if (auto* o = dynamic_cast<CDisplayObject*>(p)) out.push_back(o);
        return out;
    }
    // Where the sender dialog shows its 横書き button.
    Point HorizontalButton()
    {
        CTSMDialogHandler dialog(4500, LCommander::GetTopCommander());
        LWindow* w = dialog.GetDialog();
        EXPECT_NE(w, nullptr);
        LPane* horz = w ? w->FindPaneByID('Horz') : nullptr;
        EXPECT_NE(horz, nullptr);
        return horz ? Centre(*horz) : Point{0, 0};
    }
    void WriteSender()
    {
        CSenderDoc s(1);
        s.SetField(CSenderDoc::kZip, SJP("1008111"));
        s.SetField(CSenderDoc::kAddress1, SJP("東京都千代田区千代田1-1"));
        s.SetField(CSenderDoc::kName, SJP("山田　太郎"));
        s.SetField(CSenderDoc::kJointName, SJP("花子"));
        s.SetField(CSenderDoc::kEmail, SJP("taro-y@example.jp"));
        s.SetField(CSenderDoc::kTel, SJP("03-1234-5678"));
        s.Write();
    }

    // The longest values people type: 30-character address lines, e-mail and company, a title,
    // a department, 13-character telephone and fax numbers.
    void WriteLongSender()
    {
        CSenderDoc s(1);
        s.SetField(CSenderDoc::kZip, SJP("1008111"));
        s.SetField(CSenderDoc::kAddress1, SJP("東京都千代田区千代田一丁目一番一号千代田ハイツ東棟一〇一号室"));
        s.SetField(CSenderDoc::kAddress2, SJP("千代田総合ビルディング東館二十三階受付センター内株式会社気付"));
        s.SetField(CSenderDoc::kCompany, SJP("株式会社千代田総合研究所ホールディングス関東支社東京営業所内"));
        s.SetField(CSenderDoc::kDepartment, SJP("経営企画本部事業戦略部"));
        s.SetField(CSenderDoc::kJobTitle, SJP("代表取締役社長"));
        s.SetField(CSenderDoc::kName, SJP("山田　太郎"));
        s.SetField(CSenderDoc::kJointName, SJP("花子"));
        s.SetField(CSenderDoc::kEmail, SJP("taro.yamada.chiyoda@example.jp"));
        s.SetField(CSenderDoc::kTel, SJP("090-1234-5678"));
        s.SetField(CSenderDoc::kFax, SJP("0120-123-4567"));
        s.Write();
    }
    // Pastes sender 1 in the direction given in the dialog.
    void PasteSender(bool vertical)
    {
        LPane* send = Card()->FindPaneByID('Send');
        ASSERT_NE(send, nullptr);
        if (vertical)
            Run("click " + At(Centre(*send)) + "\nwait 20\nkey return\nwait 20\n");
        else
            Run("click " + At(Centre(*send)) + "\nwait 20\nclick " + At(HorizontalButton()) + "\nwait 5\nkey return\nwait 20\n");
    }

    // The card in grey as it is drawn: at the design view's size (the screen without the grey
    // outlines and handles), as the JPEG export and as the printed page read back at 600 dpi.
    struct Grey {
        int w = 0, h = 0;
        std::vector<UInt8> px;
        bool dark(int x, int y) const { return px[static_cast<size_t>(y) * w + x] < 128; }
    };
    static Grey FromPixMap(PixMapHandle pm)
    {
        const Rect b = (**pm).bounds;
        Grey g;
        g.w = b.right - b.left;
        g.h = b.bottom - b.top;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                const UInt32 c = qd::GetPixelRGB(reinterpret_cast<const BitMap*>(*pm), static_cast<SInt16>(x), static_cast<SInt16>(y));
                g.px.push_back(static_cast<UInt8>((((c >> 16) & 0xFF) * 299 + ((c >> 8) & 0xFF) * 587 + (c & 0xFF) * 114) / 1000));
            }
        return g;
    }
    Grey Screen()
    {
        std::unique_ptr<LGWorld> image(MakeObjectImage(Site(), 32));
        CPixelLocker lock(*image);
        return FromPixMap(lock);
    }
    Grey Export()
    {
        const std::string path = mDir / "card.jpg";
        FSSpec spec{};
        files::FSSpecFromPath(path, &spec);
        SaveSiteToJpeg(Site(), spec);
        const std::string bytes = testing_support::ReadAll(path);
        PixMapHandle pm = qd::DecodeJpeg(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size());
        EXPECT_NE(pm, nullptr);
        if (!pm) return Grey{};
        Grey g = FromPixMap(pm);
        qd::DisposePixMapWithPixels(pm);
        return g;
    }
    static inline std::string sPrintPath;
    static bool PrintToFile(pm::PrintChoice& ioChoice, UInt32, UInt32)
    {
        ioChoice.printerID = "file";
        ioChoice.toFile = true;
        ioChoice.filePath = sPrintPath;
        return true;
    }
    Grey Print()
    {
        sPrintPath = mDir / "card.pdf";
        pm::SetUseCups(false);
        pm::SetPrintDialog(&PrintToFile);
        Card()->DoPrint();
        pm::SetPrintDialog(nullptr);
        pm::SetUseCups(true);
        const print_test::GreyImage page = print_test::RenderPage(sPrintPath, 1, 600, mDir.path());
        Grey g;
        g.w = page.width;
        g.h = page.height;
        g.px = page.pixels;
        return g;
    }

    // Whether every character of each text lies inside its frame wherever the card is drawn:
    // the card is drawn as it is, then again with each frame made longer in its writing
    // direction (down for columns, right for rows, by 6 mm or to the card's edge), which moves
    // nothing; the longer frames must show no ink beyond the old ones. Fails name the text.
    void ExpectEveryCharacterInside(const std::vector<CDOAutoText*>& inTexts, const std::string& inCase)
    {
        // The printable area's red frame along the card's edge is no text.
        constexpr SInt32 kEdge = 5;
        QM_NEED_TOOL(!print_test::RunCommand("command -v pdftoppm").empty(), "poppler-utils is not installed");
        Site().clearAllSelected(true);  // no handles at the frames' corners
        CDMPoint real;
        Site().getRealSize(real);
        std::vector<CDMRect> frames;
        for (CDOAutoText* t : inTexts) frames.push_back(DM(*t));
        struct Drawing {
            const char* name;
            std::function<Grey()> draw;
        };
        const std::vector<Drawing> drawings = {
            {"the small design view", [&] { return Screen(); }},
            {"the big design view", [&] { Run("key + cmd\nwait 5\n"); Grey g = Screen(); Run("key - cmd\nwait 5\n"); return g; }},
            {"the JPEG export", [&] { return Export(); }},
            {"the 600 dpi print", [&] { return Print(); }},
        };
        std::vector<Grey> before;
        for (const Drawing& d : drawings) before.push_back(d.draw());
        SDimension16 size = SiteSize();
        const double k = double(size.width) / real.h.value;
        for (size_t i = 0; i < inTexts.size(); ++i) {
            const SInt32 room = inTexts[i]->isVertical() ? std::min<SInt32>(60, real.v.value - kEdge - frames[i].bottom)
                                                         : std::min<SInt32>(60, real.h.value - kEdge - frames[i].right);
            const SInt16 grow = static_cast<SInt16>(room * k);
            inTexts[i]->ResizeFrameBy(inTexts[i]->isVertical() ? 0 : grow, inTexts[i]->isVertical() ? grow : 0, true);
        }
        for (size_t d = 0; d < drawings.size(); ++d) {
            const Grey after = drawings[d].draw();
            const Grey& was = before[d];
            ASSERT_GT(after.w, 0) << drawings[d].name;
            const double s = double(after.w) / real.h.value;
            for (size_t i = 0; i < inTexts.size(); ++i) {
                const CDMRect& f = frames[i];
                const bool vertical = inTexts[i]->isVertical();
                // Past the old frame's end, a pixel on, to the card's edge or 6 mm.
                const int x0 = static_cast<int>(std::lround((vertical ? f.left : f.right) * s)) + (vertical ? 0 : 1);
                const int y0 = static_cast<int>(std::lround((vertical ? f.bottom : f.top) * s)) + (vertical ? 1 : 0);
                const int x1 = static_cast<int>((vertical ? f.right : std::min<SInt32>(f.right + 60, real.h.value - kEdge)) * s);
                const int y1 = static_cast<int>((vertical ? std::min<SInt32>(f.bottom + 60, real.v.value - kEdge) : f.bottom) * s);
                int beyond = 0, inside = 0, insideBefore = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) beyond += after.dark(x, y);
                const int fx0 = static_cast<int>(f.left * s), fy0 = static_cast<int>(f.top * s);
                const int fx1 = std::min(after.w, static_cast<int>(f.right * s)), fy1 = std::min(after.h, static_cast<int>(f.bottom * s));
                for (int y = fy0; y < fy1; ++y)
                    for (int x = fx0; x < fx1; ++x) {
                        inside += after.dark(x, y);
                        insideBefore += was.dark(x, y);
                    }
                MString text;
                inTexts[i]->getText(text);
                const std::string what = inCase + ", " + drawings[d].name + ": " + cp932::ToUTF8(std::string(text.text()));
                EXPECT_EQ(beyond, 0) << what << " runs out of its frame";
                EXPECT_GT(inside, 0) << what;
                EXPECT_NEAR(inside, insideBefore, std::max(4, insideBefore / 50)) << what << " is drawn otherwise in the longer frame";
            }
        }
    }

};


TEST_F(CardDesignTest, ANewCardInEitherOrientationAtBothSizesShowsThePrintableFrame)
{
    struct Case {
        bool portrait;
        SInt16 small[2], big[2];
        const char* name;
    };
    const Case cases[] = {{true, {325, 482}, {650, 964}, "portrait"}, {false, {482, 325}, {964, 650}, "landscape"}};
    for (const Case& c : cases) {
        StartCard(c.portrait);
        EXPECT_EQ(Card()->GetOrientation(), c.portrait ? 0 : 1);
        EXPECT_EQ(SiteSize().width, c.small[0]);
        EXPECT_EQ(SiteSize().height, c.small[1]);
        CDMPoint real;
        Site().getRealSize(real);
        EXPECT_EQ(real, c.portrait ? CDMPoint(1000, 1480) : CDMPoint(1480, 1000));
        // The printer's printable area: the PDF printer prints to the paper's edges, so the red
        // frame runs along the card's own edges.
        Rect page, frame;
        Site().getPageRect(page);
        Site().CalcLocalFrameRect(frame);
        EXPECT_EQ(page, frame);
        const Point corner = Screen(Site(), Point{10, 0});
        EXPECT_EQ(Pixel(corner), 0xFF0000u) << c.name;
        EXPECT_EQ(Pixel(Screen(Site(), Point{40, 40})), 0xFFFFFFu) << c.name;
        EXPECT_FALSE(Site().isModified()) << "showing a card is no change";
        ExpectCardLooksLike(std::string("card-") + c.name + "-small.png");

        Run("key + cmd\nwait 10\n");
        EXPECT_TRUE(Card()->IsZoomedUp());
        EXPECT_EQ(SiteSize().width, c.big[0]);
        EXPECT_EQ(SiteSize().height, c.big[1]);
        ExpectCardLooksLike(std::string("card-") + c.name + "-big.png");
        Run("key - cmd\nwait 10\n");
        EXPECT_EQ(SiteSize().width, c.small[0]);
        // Back to the start menu through the 表示 menu's shortcut.
        Run("key 1 cmd\nwait 20\n");
        EXPECT_EQ(window->GetSwitcher()->GetCurrentViewID(), kStartMenuViewID);
    }
}

TEST_F(CardDesignTest, TheSenderBlockIsPastedThenEditedWithUndoAndRedoOfEachStep)
{
    WriteSender();
    StartCard(true);
    LPane* send = Card()->FindPaneByID('Send');
    ASSERT_NE(send, nullptr);
    // The dialog asks for the writing direction; Return takes 縦書き.
    Run("click " + At(Centre(*send)) + "\nwait 20\nkey return\nwait 20\n");
    std::vector<CDOSender*> items = Senders();
    ASSERT_EQ(items.size(), 6u);  // postal code, address, name, joint name, e-mail, telephone
    EXPECT_EQ(std::string(items[0]->getLines().text()), SJ("100ー8111"));
    EXPECT_EQ(std::string(items[1]->getLines().text()), SJ("東京都千代田区千代田1ー1") + "\r");
    EXPECT_EQ(std::string(items[2]->getLines().text()), SJ("山田　太郎"));
    EXPECT_EQ(std::string(items[4]->getLines().text()), "taro-y@example.jp");  // keeps its hyphen
    EXPECT_EQ(std::string(items[5]->getLines().text()), SJ("TEL 03ー1234ー5678") + "\r");  // no fax line
    for (CDOSender* s : items) {
        EXPECT_TRUE(s->isVertical());
        EXPECT_FALSE(s->isAutoSize());
        EXPECT_EQ(s->getStoredSize(), 10);
        EXPECT_EQ(s->GetUserCon(), 2);
    }
    // The postal code sits at its default rectangle; the address, without a second line, is
    // half as wide and keeps its right edge.
    const Rect zipRect = CNewYearsCardView::GetObjectDefaultRect(Site(), CNewYearsCardView::item_SenderZip, true, true);
    Rect f;
    items[0]->CalcLocalFrameRect(f);
    EXPECT_EQ(f, zipRect);
    const Rect addressRect = CNewYearsCardView::GetObjectDefaultRect(Site(), CNewYearsCardView::item_SenderAddress, true, true);
    items[1]->CalcLocalFrameRect(f);
    EXPECT_EQ(f.right, addressRect.right);
    EXPECT_EQ(f.right - f.left, (addressRect.right - addressRect.left) / 2);
    ExpectCardLooksLike("card-sender-vertical.png");
    // One undo takes the last item away again, redo brings it back.
    Run("key z cmd\nwait 5\n");
    EXPECT_EQ(Senders().size(), 5u);
    Run("key y cmd\nwait 5\n");
    EXPECT_EQ(Senders().size(), 6u);

    // Select the name and move it; undo puts it back to the tenth of a millimetre.
    CDOSender* name = items[2];
    const CDMRect nameDM = DM(*name);
    const Point c = Centre(*name);
    Run("wait 60\nclick " + At(Screen(Site(), Point{200, 20})) + "\nwait 60\n");  // empty card: nothing selected
    EXPECT_FALSE(name->isSelected());
    Run("drag " + At(c) + " " + At(Point{static_cast<SInt16>(c.v + 20), static_cast<SInt16>(c.h - 30)}) + " steps 6\nwait 10\n");
    EXPECT_TRUE(name->isSelected());
    const CDMRect movedDM = DM(*name);
    EXPECT_NE(movedDM, nameDM);
    EXPECT_EQ(movedDM.right - movedDM.left, nameDM.right - nameDM.left);
    Run("key z cmd\nwait 5\n");
    EXPECT_EQ(DM(*name), nameDM);
    Run("key y cmd\nwait 5\n");
    EXPECT_EQ(DM(*name), movedDM);
    Run("key z cmd\nwait 5\n");

    // The sender block runs below the scroller's edge: scroll down to it with the scroll bar.
    LPane* scroller = Card()->FindPaneByID('Scrl');
    ASSERT_NE(scroller, nullptr);
    Rect bar;
    scroller->CalcLocalFrameRect(bar);
    const Point down = Screen(*scroller, Point{static_cast<SInt16>(bar.bottom - 24), static_cast<SInt16>(bar.right - 8)});
    std::string clicks;
    for (int i = 0; i < 6; ++i) clicks += "click " + At(down) + "\nwait 3\n";
    Run(clicks);
    SPoint32 scrolled;
    static_cast<LView*>(Card()->FindPaneByID('ScBv'))->GetScrollPosition(scrolled);
    EXPECT_GT(scrolled.v, 40);

    // Rubber band around the postal code and the address selects both and nothing else.
    Rect a, b;
    items[0]->CalcLocalFrameRect(a);
    items[1]->CalcLocalFrameRect(b);
    // From the empty corner right of them to the far corner, down and to the left.
    const Point from = Screen(Site(), Point{static_cast<SInt16>(std::min(a.top, b.top) - 4), static_cast<SInt16>(std::max(a.right, b.right) + 4)});
    const Point to = Screen(Site(), Point{static_cast<SInt16>(std::max(a.bottom, b.bottom) + 4), static_cast<SInt16>(std::min(a.left, b.left) - 1)});
    Run("wait 60\ndrag " + At(from) + " " + At(to) + " steps 5\nwait 10\n");


    EXPECT_TRUE(items[0]->isSelected());
    EXPECT_TRUE(items[1]->isSelected());
    EXPECT_FALSE(items[2]->isSelected());
    EXPECT_TRUE(Site().isMultiSelected());
    // The two neighbours come forward together, past the name, and keep their own order.
    {
        const std::vector<CDisplayObject*> before = Objects();
        Run("key ] cmd\nwait 5\n");
        const std::vector<CDisplayObject*> expect = {before[0], before[3], before[1], before[2], before[4], before[5], before[6]};
        EXPECT_EQ(Objects(), expect);
        Run("key z cmd\nwait 5\n");
        EXPECT_EQ(Objects(), before);
    }

    // Resize the name from its bottom-right handle with Shift: its proportions stay.
    Run("wait 60\nclick " + At(Centre(*name)) + "\nwait 60\n");
    ASSERT_TRUE(name->isSelected());
    ASSERT_FALSE(Site().isMultiSelected());
    Rect before;
    name->CalcLocalFrameRect(before);
    const Point handle = Screen(Site(), Point{static_cast<SInt16>(before.bottom - 1), static_cast<SInt16>(before.right - 1)});
    Run("drag " + At(handle) + " " + At(Point{static_cast<SInt16>(handle.v + 40), static_cast<SInt16>(handle.h + 10)}) + " shift steps 6\nwait 10\n");
    Rect after;
    name->CalcLocalFrameRect(after);
    EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
    const double ratioBefore = double(before.right - before.left) / (before.bottom - before.top);
    const double ratioAfter = double(after.right - after.left) / (after.bottom - after.top);
    EXPECT_NEAR(ratioAfter, ratioBefore, 0.05);
    Run("key z cmd\nwait 5\n");
    EXPECT_EQ(DM(*name), nameDM);

    // Send the name back one place in its layer, then undo: every other object keeps its order.
    const std::vector<CDisplayObject*> order = Objects();
    const SInt32 at = IndexOf(Site(), name);
    Run("key [ cmd\nwait 5\n");
    EXPECT_EQ(IndexOf(Site(), name), at - 1);
    Run("key z cmd\nwait 5\n");
    EXPECT_EQ(Objects(), order);
    // Bring it forward and undo.
    Run("key ] cmd\nwait 5\n");
    EXPECT_EQ(IndexOf(Site(), name), at + 1);
    Run("key z cmd\nwait 5\n");
    EXPECT_EQ(IndexOf(Site(), name), at);

    // Delete it after the question; undo brings it back in its place and layer.
    Run("key delete\nwait 10\nkey return\nwait 10\n");
    EXPECT_EQ(name->GetSuperView(), nullptr);
    EXPECT_EQ(Senders().size(), 5u);
    Run("key z cmd\nwait 5\n");
    ASSERT_EQ(name->GetSuperView(), &Site());
    EXPECT_EQ(DM(*name), nameDM);
    EXPECT_EQ(IndexOf(Site(), name), at);
    EXPECT_TRUE(Site().isModified());
    ExpectCardLooksLike("card-sender-edited.png");

    // Leaving a changed design asks first; Yes asks for the file, and cancelling that keeps it.
    MessageRecorder recorder;
    Run("key 1 cmd\nwait 10\nkey return\nwait 10\nkey escape\nwait 10\n");
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], Item(4000, 1));
    EXPECT_EQ(window->GetSwitcher()->GetCurrentViewID(), kCardDesignViewID);
}

TEST_F(CardDesignTest, ASenderWithoutNameOrCompanyIsRefusedAndHorizontalWritingIsChosenInTheDialog)
{
    MessageRecorder recorder;
    StartCard(false);
    LPane* send = Card()->FindPaneByID('Send');
    ASSERT_NE(send, nullptr);
    Run("click " + At(Centre(*send)) + "\nwait 20\nkey return\nwait 20\n");
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0], Item(4000, 5));
    EXPECT_TRUE(Senders().empty());

    WriteSender();
    // 横書き is the second radio button: Tab would not reach it, so it is clicked where the
    // dialog puts it (the same place every time: centred on the screen).
    const Point horz = HorizontalButton();
    Run("click " + At(Centre(*send)) + "\nwait 20\nclick " + At(horz) + "\nwait 5\nkey return\nwait 20\n");
    std::vector<CDOSender*> items = Senders();
    ASSERT_EQ(items.size(), 6u);
    for (CDOSender* s : items) EXPECT_FALSE(s->isVertical());
    // Horizontal, on a landscape card: the missing items between the address and the name
    // close up, so the name sits right below the address.
    Rect addr, name;
    items[1]->CalcLocalFrameRect(addr);
    items[2]->CalcLocalFrameRect(name);
    EXPECT_NEAR(name.top, addr.bottom, 2);
    ExpectCardLooksLike("card-sender-horizontal.png");
}

// A text dialog that types a greeting, or is cancelled.
Boolean sConfirmText = true;
Boolean TypeGreeting(CDOAutoText& ioText)
{
    ioText.setText(MString(SJ("謹賀新年").c_str()));
    return sConfirmText;
}

TEST_F(CardDesignTest, AFreeTextComesFromTheTextDialogAtItsDefaultPlace)
{
    CDOAutoText::SetTextDialog(&TypeGreeting);
    StartCard(true);
    LPane* button = Card()->FindPaneByID('Text');
    ASSERT_NE(button, nullptr);
    Run("wait 5\n");
    EXPECT_TRUE(button->IsEnabled());
    sConfirmText = false;
    Run("click " + At(Centre(*button)) + "\nwait 10\n");
    EXPECT_EQ(Objects().size(), 1u) << "only the page frame";
    EXPECT_FALSE(Site().isModified());
    sConfirmText = true;
    Run("click " + At(Centre(*button)) + "\nwait 10\n");
    ASSERT_EQ(Objects().size(), 2u);
    auto* text = dynamic_cast<CDOAutoText*>(Objects()[1]);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVertical());  // a portrait card
    EXPECT_TRUE(text->isSelected());
    EXPECT_EQ(text->GetUserCon(), 2);
    Rect f;
    text->CalcLocalFrameRect(f);
    EXPECT_EQ(f, CNewYearsCardView::GetObjectDefaultRect(Site(), CNewYearsCardView::item_Text, true, true));
    Run("key z cmd\nwait 5\n");
    EXPECT_EQ(Objects().size(), 1u);
    Run("key y cmd\nwait 5\n");
    EXPECT_EQ(Objects().size(), 2u);
    CDOAutoText::SetTextDialog(nullptr);
}

// The sender with the longest values, pasted in either direction on either card: every
// character of every line inside its frame on the screen at both sizes, in the JPEG export and
// in the 600 dpi print. Items keep ten points where their text fits and are made smaller where
// it would not.
TEST_F(CardDesignTest, TheLongestSenderShowsEveryCharacterOnScreenInTheExportAndInPrint)
{
    WriteLongSender();
    for (bool portrait : {true, false})
        for (bool vertical : {true, false}) {
            StartCard(portrait);
            PasteSender(vertical);
            std::vector<CDOSender*> items = Senders();
            ASSERT_EQ(items.size(), 9u);
            std::vector<CDOAutoText*> texts(items.begin(), items.end());
            const std::string name = std::string(portrait ? "portrait" : "landscape") + (vertical ? ", vertical" : ", horizontal");
            // Ten points where the text fits: the postal code, the department, the title, the
            // names and the numbers; the 30-character lines smaller.
            for (size_t k : {0u, 3u, 4u, 5u, 6u, 8u}) EXPECT_EQ(items[k]->getStoredSize(), 10) << name << ", item " << k;
            for (CDOSender* s : items) {
                EXPECT_EQ(s->isVertical(), vertical);
                EXPECT_LT(s->getStoredSize(), 11);
            }
            ExpectEveryCharacterInside(texts, name);
            if (portrait && vertical) ExpectCardLooksLike("card-sender-longest-vertical.png");
            Site().setModified(false);
            Run("key 1 cmd\nwait 20\n");
        }
}

// A text dialog that types the greeting given, at its size and in its direction.
struct SGreeting {
    const char* text;
    SInt16 size;
    bool vertical;
};
SGreeting sGreeting{"", 10, true};
Boolean TypeGivenGreeting(CDOAutoText& ioText)
{
    ioText.setText(MString(SJ(sGreeting.text).c_str()));
    ioText.SetSize(sGreeting.size);
    ioText.setVertical(sGreeting.vertical);
    return true;
}

// On either card a new picture, a new text and the sender block in the card's own writing
// direction (vertical on portrait, horizontal on landscape) each take a place of their own, and
// so does the horizontal block of a portrait card with a horizontal text; on landscape both
// blocks keep clear of the picture and the text. A greeting fits the text's place both ways.
TEST_F(CardDesignTest, NewPicturesTextsAndSenderBlocksTakePlacesOfTheirOwn)
{
    WriteLongSender();
    CDOAutoText::SetTextDialog(&TypeGivenGreeting);
    const auto jpeg = [&](const char* name, SInt16 w, SInt16 h) {
        qdtest::World img(32, w, h);
        RGBColor grey{0x8000, 0x8000, 0x8000};
        RGBForeColor(&grey);
        const Rect all{0, 0, h, w};
        PaintRect(&all);
        std::vector<UInt8> bytes;
        qd::EncodeJpeg(img.bits(), all, 80, 72, bytes);
        const std::string path = mDir / name;
        testing_support::WriteAll(path, std::string(bytes.begin(), bytes.end()));
        FSSpec spec{};
        files::FSSpecFromPath(path, &spec);
        return spec;
    };
    const FSSpec wide = jpeg("wide.jpg", 400, 300), tall = jpeg("tall.jpg", 300, 400), panorama = jpeg("pano.jpg", 640, 360);
    for (bool portrait : {true, false}) {
        StartCard(portrait);
        const std::string name = portrait ? "portrait" : "landscape";
        LPane* button = Card()->FindPaneByID('Text');
        ASSERT_NE(button, nullptr);
        // The greeting in the card's own direction, then turned.
        const SGreeting greetings[2] = {
            portrait ? SGreeting{"新年あけまして\rおめでとうございます", 20, true} : SGreeting{"Happy New Year 2026", 20, false},
            portrait ? SGreeting{"Happy New Year 2026", 20, false} : SGreeting{"新年あけまして\rおめでとうございます", 16, true}};
        Rect textPlace[2];
        for (int k = 0; k < 2; ++k) {
            sGreeting = greetings[k];
            Run("click " + At(Centre(*button)) + "\nwait 10\n");
            ASSERT_EQ(Objects().size(), 2u) << name;
            auto* text = dynamic_cast<CDOAutoText*>(Objects()[1]);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->isVertical(), greetings[k].vertical);
            text->CalcLocalFrameRect(textPlace[k]);
            EXPECT_EQ(textPlace[k], CNewYearsCardView::GetObjectDefaultRect(Site(), CNewYearsCardView::item_Text, portrait, greetings[k].vertical));
            ExpectEveryCharacterInside({text}, name + ", " + greetings[k].text);
            Run("key z cmd\nwait 5\n");
            ASSERT_EQ(Objects().size(), 1u);
        }
        // Pictures of three shapes, each alone at its place.
        std::vector<Rect> pictures;
        for (const FSSpec& f : {wide, tall, panorama}) {
            ASSERT_TRUE(Card()->CreatePictObject(f));
            Rect r;
            Objects().back()->CalcLocalFrameRect(r);
            pictures.push_back(r);
            Run("key z cmd\nwait 5\n");
        }
        // The sender block both ways.
        std::vector<Rect> blocks[2];
        for (bool vertical : {true, false}) {
            PasteSender(vertical);
            for (CDOSender* s : Senders()) {
                Rect r;
                s->CalcLocalFrameRect(r);
                blocks[vertical ? 0 : 1].push_back(r);
            }
            // Every item of the block stays selected: Delete takes them all, after the question.
            Run("key delete\nwait 10\nkey return\nwait 10\n");
            ASSERT_TRUE(Senders().empty());
        }
        const auto clear = [&](const Rect& a, const Rect& b, const std::string& what) {
            Rect both;
            EXPECT_FALSE(SectRect(&a, &b, &both)) << name << ": " << what;
        };
        const Rect& ownText = textPlace[0];
        for (const Rect& p : pictures) {
            clear(p, ownText, "the picture and the text");
            for (const Rect& s : blocks[portrait ? 0 : 1]) clear(p, s, "the picture and the sender block");
            if (!portrait)
                for (const Rect& s : blocks[0]) clear(p, s, "the picture and the vertical sender block");
            if (portrait)
                for (const Rect& s : blocks[1]) clear(p, s, "the picture and the horizontal sender block");
        }
        for (const Rect& s : blocks[portrait ? 0 : 1]) clear(ownText, s, "the text and the sender block");
        if (portrait)
            for (const Rect& s : blocks[1]) clear(textPlace[1], s, "the horizontal text and the horizontal sender block");
        else
            for (const Rect& s : blocks[0]) clear(ownText, s, "the text and the vertical sender block");

        // The card as a user makes it: a photo, the greeting and the sender block.
        ASSERT_TRUE(Card()->CreatePictObject(portrait ? tall : wide));
        sGreeting = greetings[0];
        Run("click " + At(Centre(*button)) + "\nwait 10\n");
        PasteSender(portrait);
        Site().clearAllSelected(true);
        Run("wait 5\n");
        ExpectCardLooksLike("card-defaults-" + name + ".png");
        Site().setModified(false);
        Run("key 1 cmd\nwait 20\n");
    }
    CDOAutoText::SetTextDialog(nullptr);
}

}  // namespace
