// The card design from the start menu: orientation, both sizes, the sender block, selecting,
// moving, resizing, layers, deleting, undo and redo, driven by event scripts on the headless
// screen.


#include <algorithm>
#include <cstdlib>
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
#include "platform/core/PascalString.h"
#include "tests/app/startup/AppHarness.h"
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

}  // namespace
