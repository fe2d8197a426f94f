// Fuzzing the card file: a saved design (header, print record, display objects) mutated and
// read into the design view. A file that is taken is drawn in the window at both sizes and as
// printed; one that is refused leaves the design, its size and its page as they were.

#include <memory>
#include <string>
#include <vector>

#include "card/CDOAutoText.h"
#include "card/CDOPicture.h"
#include "card/CDOSender.h"
#include "card/PrintUtils.h"
#include "card/TDOCreator.h"
#include "design/CNewYearsCardView.h"
#include "design/PictureExport.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LException.h"
#include "platform/framework/LHandleStream.h"
#include "tests/app/startup/AppHarness.h"
#include "tests/support/FuzzMutator.h"
#include "tests/support/TestSupport.h"

using testing_support::FixturePath;
using testing_support::SJ;

namespace {

// Builds one design in each orientation, saves both as seeds, and feeds mutations of their bytes
// back into the same open view. Shown turns the view's state into a string, which the test takes
// before every load and compares again when the load throws. An accepted input replaces the
// design, so later inputs start from whatever was last taken. SetUp has to leave the window on the
// start menu before NewDesign issues its command.
class CardFileFuzz : public AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        window->SwitchView(kStartMenuViewID);
        Run("wait 5\n");
    }

    static void Place(CDisplayObject& o, const Rect& frame, SInt32 layer)
    {
        // Rect lists top, left, bottom, right, while the placing call takes left before top:
        // Rect{20, 30, 120, 105} lands at left 30, top 20, and is 75 wide and 100 high.
        o.PlaceInSuperImageAt(frame.left, frame.top, false);
        o.ResizeFrameTo(static_cast<SInt16>(frame.right - frame.left), static_cast<SInt16>(frame.bottom - frame.top),
                        false);
        o.SetUserCon(layer);
    }

    // A design of every kind of object, in the orientation given.
    CNewYearsCardView& NewDesign(SInt16 inOrientation)
    {
        window->ObeyCommand(cmd_BlankDesign, nullptr);
        Run("wait 3\n");
        // Fetched only after the command and the wait, because the command puts up the design
        // view.
        CNewYearsCardView& card = *Card();
        card.SetPageOrientation(inOrientation);
        CPostcardSite& site = *card.GetSite();
        TDOCreator<CDOPicture> p(site, true);
        FSSpec png;
        EXPECT_EQ(files::FSSpecFromPath(FixturePath("qd/quadrants.png"), &png), noErr);
        p->setPictFile(png, false);
        Place(*p.get(), Rect{20, 30, 120, 105}, 1);
        site.addObject(*p.get(), false);
        TDOCreator<CDOAutoText> t(site, true);
        t->setText(MString((SJ("謹賀新年") + "\r" + SJ("本年もよろしく")).c_str()));
        t->setVertical(true);
        Place(*t.get(), Rect{40, 150, 200, 210}, 2);
        site.addObject(*t.get(), false);
        TDOCreator<CDOAutoText> u(site, true);
        u->setText(MString("Happy New Year"));
        u->SetAutoSize(false);
        u->SetSize(12);
        Place(*u.get(), Rect{220, 40, 240, 200}, 2);
        site.addObject(*u.get(), false);
        TDOCreator<CDOSender> s(site, true);
        s->setText(MString(SJ("〒１２３―４５６７").c_str()));
        Place(*s.get(), Rect{250, 210, 300, 300}, 2);
        site.addObject(*s.get(), false);
        return card;
    }

    static std::string Saved(CNewYearsCardView& card)
    {
        LHandleStream bytes;
        card.SaveToStream(bytes);
        // The length is passed explicitly because the saved bytes are binary and may contain
        // zeros.
        return std::string(*bytes.GetDataHandle(), static_cast<size_t>(bytes.GetLength()));
    }

    // What the design shows: its objects' frames and records, its orientation and its paper.
    static std::string Shown(CNewYearsCardView& card)
    {
        std::string out = std::to_string(card.GetOrientation());
        // These rectangles come from free functions, not from the view, so a refused load that had
        // already changed the paper would show up here.
        const Rect paper = GetPaperRect(), page = GetPageRect();
        for (SInt16 v : {paper.top, paper.left, paper.bottom, paper.right, page.top, page.left, page.bottom, page.right})
            out += "," + std::to_string(v);
        for (LPane* pane : card.GetSite()->GetSubPanes()) {
            auto* o = dynamic_cast<CDisplayObject*>(pane);
            if (o == nullptr) continue;
            Rect f;
            o->CalcPortFrameRect(f);
            LHandleStream one;
            // The record catches a changed text or picture that leaves the frame as it was.
            o->saveToStream(one);
            out += "|" + std::to_string(f.left) + "," + std::to_string(f.top) + "," + std::to_string(f.right) + "," +
                   std::to_string(f.bottom) + ":" +
                   std::string(*one.GetDataHandle(), static_cast<size_t>(one.GetLength()));
        }
        return out;
    }
};

TEST_F(CardFileFuzz, AMutatedCardFileOpensWholeAndDrawsOrChangesNothing)
{
    std::vector<std::string> seeds;
    for (SInt16 orientation : {1, 0}) seeds.push_back(Saved(NewDesign(orientation)));
    // Taken after the last NewDesign, since each call issues a new blank-design command; the
    // callback keeps this reference for the whole run.
    CNewYearsCardView& card = *Card();
    card.GetSite()->setModified(false);

    int taken = 0;
    const int n = testing_support::RunFuzz(seeds, "design/fuzz", 250, 20270103u, [&](const std::string& bytes) {
        const std::string before = Shown(card);
        // The stream takes a pointer to writable data, so it reads a private copy that outlives
        // it.
        std::string copy = bytes;
        LDataStream s(copy.data(), static_cast<SInt32>(copy.size()));
        try {
            card.LoadFromStream(s);
        } catch (const LException&) {
            // A failed ASSERT returns from this callback only, not from the test body.
            ASSERT_EQ(Shown(card), before) << "a refused file changes nothing";
            return;
        }
        ++taken;
        window->Draw(nullptr);
        card.ZoomUp(true);
        window->Draw(nullptr);
        // Back to the small size, so the next input does not start zoomed up.
        card.ZoomUp(false);
        std::unique_ptr<CSiteView> print(card.GetSite()->getPrintView());
        // Only the rendering matters: the image is freed at the end of this statement, before the
        // print view it was made from.
        if (print) std::unique_ptr<LGWorld> printed(MakeObjectImage(*print, 32));
        card.GetSite()->setModified(false);
    });
    // If every input were refused, the drawing above would never run, so the count taken is
    // checked against the total.
    testing_support::ExpectFuzzReach(taken, n);
}

}  // namespace
