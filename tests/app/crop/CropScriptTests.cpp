// Cropping a picture on the card from the user's side: a double click opens the crop dialog,
// the crop rectangle is resized with Shift, moved, undone, redone, reset and resized again,
// and OK writes the crop back; Cancel leaves the picture as it was. Driven by event scripts
// on the headless screen, the script of each step written once the dialog shows where its
// handles are.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "address/CPreference.h"
#include "app/CApplication.h"
#include "card/CDOPicture.h"
#include "card/CDispObjRegistrar.h"
#include "design/CNewYearsCardView.h"
#include "card/CPostcardSite.h"
#include "card/PrintUtils.h"
#include "card/TDOCreator.h"
#include "crop/CClipImageDlg.h"
#include "crop/CDOClipRect.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LHandleStream.h"
#include "platform/framework/LMenuBar.h"
#include "platform/qd/JpegCodec.h"
#include "platform/toolbox/Navigation.h"
#include "tests/app/startup/AppHarness.h"
#include "tests/platform/qd/QDTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// 400 x 300: red, green, blue and yellow quarters.
std::string QuarterPhoto(const testing_support::TempDir& dir)
{
    qdtest::World img(32, 400, 300);
    // A Rect here is top, left, bottom, right, so {0, 200, 150, 400} is the upper right quarter,
    // green. Yellow starts at 200 across and 150 down, which the crop of the first test relies on.
    const struct {
        Rect r;
        RGBColor c;
    } quarters[] = {{{0, 0, 150, 200}, {0xFFFF, 0, 0}},
                    {{0, 200, 150, 400}, {0, 0xFFFF, 0}},
                    {{150, 0, 300, 200}, {0, 0, 0xFFFF}},
                    {{150, 200, 300, 400}, {0xFFFF, 0xFFFF, 0}}};
    for (const auto& q : quarters) {
        RGBForeColor(&q.c);
        PaintRect(&q.r);
    }
    std::vector<UInt8> bytes;
    qd::EncodeJpeg(img.bits(), Rect{0, 0, 300, 400}, 95, 72, bytes);
    testing_support::WriteAll(dir / "photo.jpg", std::string(bytes.begin(), bytes.end()));
    return dir / "photo.jpg";
}

// Puts the quarter photo on a card and gives the tests two kinds of helper: Run, which plays
// scripts in stages, and conversions from crop coordinates to the screen points those scripts
// need. QuarterPhoto writes into the harness's folder.
class CropScript : public AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        window->SwitchView(kCardDesignViewID);
        auto* card = dynamic_cast<CNewYearsCardView*>(window->GetSwitcher()->GetCurrentView());
        ASSERT_NE(card, nullptr);
        card->SetPageOrientation(0);
        // A short script is played before the site is asked for and again after the picture is
        // added, so that the program handles its pending events before a test looks at the result.
        Run({[] { return std::string("wait 5\n"); }});
        ASSERT_NE(Site(), nullptr);
        TDOCreator<CDOPicture> p(*Site(), true);
        FSSpec spec;
        ASSERT_EQ(files::FSSpecFromPath(QuarterPhoto(mDir), &spec), noErr);
        p->setPictFile(spec, false);
        p->PlaceInSuperImageAt(40, 60, false);
        // 200 by 150 shows the 400 by 300 photo at half size. The frame checks after a crop are
        // worked out from this scale.
        p->ResizeFrameTo(200, 150, false);
        Site()->addObject(*p.get(), true);
        // Only borrowed: the object belongs to the card. Tests that undo or read objects back
        // search the site's panes for the picture instead of relying on this pointer.
        picture = p.get();
        Run({[] { return std::string("wait 5\n"); }});
    }
    // Looked up afresh at each call, because switching views or opening a file can change the
    // current view. Null when there is no window or the current view is not a card.
    CPostcardSite* Site()
    {
        auto* card = window ? dynamic_cast<CNewYearsCardView*>(window->GetSwitcher()->GetCurrentView()) : nullptr;
        return card ? card->GetSite() : nullptr;
    }

    // Plays the stages one after another: each writes its script when the one before has
    // been played, so that it can look at the dialog as it stands then.
    void Run(std::vector<std::function<std::string()>> stages)
    {
        std::size_t next = 0;
        // Plays the next stage that has something to say. A stage returning an empty string is
        // passed over at once, so if the dialog never opens the stages that need it fall through
        // and the test ends at its check of `opened`.
        std::function<void()> playNext = [&] {
            while (next < stages.size()) {
                const std::string text = stages[next++]();
                if (text.empty()) continue;
                Script(text);
                return;
            }
        };
        screen.OnExhausted([&] { playNext(); });
        playNext();
        // The script can be played out while stages remain, so both conditions are needed. The
        // 5000 turns are a ceiling that keeps a script which never finishes from hanging the test.
        for (int turns = 0; (!screen.Exhausted() || next < stages.size()) && turns < 5000; ++turns)
            app->ProcessNextEvent();
        // A few more turns let the program deal with what the last script left behind before the
        // caller checks the outcome.
        for (int turns = 0; turns < 3; ++turns) app->ProcessNextEvent();
        // The callback refers to this function's local variables, so it must be taken off the
        // screen before they go out of scope.
        screen.OnExhausted(nullptr);
    }

    static Point Global(LPane& pane, Point local)
    {
        pane.LocalToPortPoint(local);
        pane.PortToGlobalPoint(local);
        return local;
    }
    // A Point holds v before h, but a script wants h first: Point{20, 30} becomes "30 20".
    static std::string At(Point p) { return std::to_string(p.h) + " " + std::to_string(p.v); }
    Point Centre(LPane& pane)
    {
        Rect f;
        pane.CalcLocalFrameRect(f);
        return Global(pane, Point{static_cast<SInt16>((f.top + f.bottom) / 2), static_cast<SInt16>((f.left + f.right) / 2)});
    }

    // The crop dialog at the front, or null.
    static CClipImageDlg* Dialog()
    {
        // Null also when the front window has no such pane, or when the pane's handler is
        // something other than the crop dialog. Each stage asks again, since the script before it
        // may have opened or closed the dialog.
        LWindow* front = LWindow::FetchWindowObject(FrontWindow());
        if (front == nullptr) return nullptr;
        auto* site = dynamic_cast<CDrawSiteView*>(front->FindPaneByID('DSVw'));
        return site ? dynamic_cast<CClipImageDlg*>(site->GetDrawSiteHandler()) : nullptr;
    }
    static SLogRect Crop(CClipImageDlg& d)
    {
        // In picture units without the dialog's margins: the whole photo is 0, 0, 400, 300.
        // OnScreen expects the margins included, so callers add them first.
        SLogRect r;
        d.GetClipRect(r);
        return r;
    }
    // A point of the crop frame (logical, site units) on the screen.
    static Point OnScreen(CClipImageDlg& d, SInt32 h, SInt32 v)
    {
        Point local;
        d.GetEditSite()->GetScaler().ToDevice(SLogPoint(h, v), local);
        return Global(*d.GetEditSite(), local);
    }
    // How far a drag of `delta` pixels from a logical coordinate goes in logical units.
    static SInt32 LogicalDelta(CClipImageDlg& d, SInt32 fromLogical, SInt32 delta)
    {
        const CScaler& s = d.GetEditSite()->GetScaler();
        // The mouse moves in whole pixels, so the distance is taken between two converted pixels
        // and not by scaling `delta` alone. Rounding can make the result depend on where the drag
        // starts, hence `fromLogical`.
        const SInt32 pixel = s.ToDevice(fromLogical);
        return s.ToLogical(pixel + delta) - s.ToLogical(pixel);
    }
    Point ButtonCentre(CClipImageDlg& d, PaneIDT id) { return Centre(*d.GetDialogWindow()->FindPaneByID(id)); }

    UInt32 Pixel(Point p)
    {
        toolbox::ScreenPixels s = screen.Screen();
        // Each pixel takes four bytes; the first is skipped and the other three are red, green and
        // blue, giving 0xRRGGBB. The point must lie on the screen.
        const UInt8* px = s.base + static_cast<size_t>(p.v) * static_cast<size_t>(s.rowBytes) + static_cast<size_t>(p.h) * 4;
        return (UInt32(px[1]) << 16) | (UInt32(px[2]) << 8) | px[3];
    }
    static bool Near(UInt32 rgb, UInt32 want)
    {
        // Each channel may differ by up to 40, since JPEG coding and scaling shift the colours a
        // little. 0xF0F020 passes as yellow, with differences of 15, 15 and 32; red does not, as
        // its green is 255 away.
        for (int shift : {16, 8, 0})
            if (std::abs(int((rgb >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 40) return false;
        return true;
    }

    CDOPicture* picture = nullptr;
};

}  // namespace

TEST_F(CropScript, ResizingMovingUndoRedoResetAndOKCropThePictureOnTheCard)
{
    Rect before;
    picture->GetClipRect(before);
    Rect frameBefore;
    picture->CalcPortFrameRect(frameBefore);

    std::vector<std::string> failures;
    // Carried from stage to stage: afterShift is read from the dialog, while afterMove and
    // expectFinal are worked out before the drag is played and compared by the stage that follows
    // it.
    SLogRect afterShift{}, afterMove{}, expectFinal{};
    bool opened = false;
    Run({
        [&] { return "click " + At(Centre(*picture)) + " count 2\nwait 10\n"; },
        // Shift and the bottom-right handle: the crop keeps the picture's proportions.
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            opened = true;
            const SLogRect c = Crop(*d);
            EXPECT_EQ(c, SLogRect(0, 0, 400, 300));
            const Point from = OnScreen(*d, c.right + d->GetHorizMargin(), c.bottom + d->GetVertMargin());
            // 80 pixels left and 45 up is not 4 : 3, which would need 60 up, so the proportions
            // can only hold if Shift corrects the drag.
            return "drag " + At(from) + " " + At(Point{static_cast<SInt16>(from.v - 45), static_cast<SInt16>(from.h - 80)}) +
                   " shift steps 10\nwait 5\n";
        },
        // The rectangle moved by its inside.
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            afterShift = Crop(*d);
            EXPECT_EQ(afterShift.left, 0);
            EXPECT_EQ(afterShift.top, 0);
            // Must have shrunk, or the proportion check would pass on the untouched 400 by 300.
            // That check allows one unit of rounding in the height: 320 by 241 gives 960 against
            // 964, a difference of 4, while 320 by 242 gives 8 and fails.
            EXPECT_LT(afterShift.right, 400);
            // 4 : 3 kept, to the unit.
            EXPECT_LE(std::abs(afterShift.Width() * 3 - afterShift.Height() * 4), 4) << afterShift.Width() << "x"
                                                                                     << afterShift.Height();
            // The drag starts in the middle of the crop, well away from the handles, so that it
            // moves the rectangle and does not resize it.
            const SInt32 h = d->GetHorizMargin() + afterShift.Width() / 2, v = d->GetVertMargin() + afterShift.Height() / 2;
            const Point from = OnScreen(*d, h, v);
            afterMove = afterShift;
            const SInt32 dh = LogicalDelta(*d, h, 30), dv = LogicalDelta(*d, v, 20);
            afterMove.OffsetBy(dh, dv);
            return "drag " + At(from) + " " + At(Point{static_cast<SInt16>(from.v + 20), static_cast<SInt16>(from.h + 30)}) +
                   " steps 6\nwait 5\n";
        },
        // Undo the move.
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            EXPECT_EQ(Crop(*d), afterMove);
            return std::string("key z cmd\nwait 5\n");
        },
        // Redo it.
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            EXPECT_EQ(Crop(*d), afterShift);
            return std::string("key y cmd\nwait 5\n");
        },
        // Reset: the whole picture again.
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            EXPECT_EQ(Crop(*d), afterMove);
            return "click " + At(ButtonCentre(*d, 'Rest')) + "\nwait 5\n";
        },
        // The top-left handle into the yellow quarter.
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            EXPECT_EQ(Crop(*d), SLogRect(0, 0, 400, 300));
            const Point from = OnScreen(*d, d->GetHorizMargin(), d->GetVertMargin());
            const Point to{static_cast<SInt16>(from.v + 160), static_cast<SInt16>(from.h + 200)};
            // Only the left and top edges follow this handle. The crop starts at 0, 0, so the
            // distances dragged are themselves the new left and top; right and bottom stay at 400
            // and 300.
            expectFinal.Set(LogicalDelta(*d, d->GetHorizMargin(), 200), LogicalDelta(*d, d->GetVertMargin(), 160), 400, 300);
            return "drag " + At(from) + " " + At(to) + " steps 8\nwait 5\nscreenshot " + std::string(QM_CROP_SHOTS) +
                   "/quarters-crop-dialog.png\n";
        },
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            EXPECT_EQ(Crop(*d), expectFinal);
            // The button's id is a four-character constant, so the two spaces after OK are part of
            // it.
            return "click " + At(ButtonCentre(*d, 'OK  ')) + "\nwait 10\nscreenshot " + std::string(QM_CROP_SHOTS) +
                   "/quarters-cropped-card.png\n";
        },
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(Dialog(), nullptr);
    // Red and blue fill the photo's left half, up to 200. The colour checks below mean something
    // only if the crop begins beyond it.
    ASSERT_GT(expectFinal.left, 200);
    Rect clip;
    picture->GetClipRect(clip);
    EXPECT_EQ(SLogRect(clip), expectFinal);

    // The pane keeps the scale the picture was shown at, centred where it was.
    Rect frame;
    picture->CalcPortFrameRect(frame);
    // Half size is kept: a crop 180 units wide gives a frame of 200 * 180 / 400 = 90 pixels. One
    // pixel is allowed for rounding.
    EXPECT_NEAR(frame.right - frame.left, 200 * expectFinal.Width() / 400, 1);
    EXPECT_NEAR(frame.bottom - frame.top, 150 * expectFinal.Height() / 300, 1);
    EXPECT_NEAR((frame.left + frame.right) / 2, (frameBefore.left + frameBefore.right) / 2, 1);

    // The card shows only the kept part: yellow where the picture is.
    const Point centre = Centre(*picture);
    EXPECT_TRUE(Near(Pixel(centre), 0xFFFF00)) << std::hex << Pixel(centre);
    Rect local;
    picture->CalcLocalFrameRect(local);
    // Two pixels inside the top-left corner, which would be red if the whole photo were still
    // drawn there.
    const Point inside = Global(*picture, Point{static_cast<SInt16>(local.top + 2), static_cast<SInt16>(local.left + 2)});
    EXPECT_FALSE(Near(Pixel(inside), 0xFF0000)) << std::hex << Pixel(inside);

    // The crop goes into the display-object stream and comes back.
    LHandleStream out;
    CDispObjRegistrar::writeObjects(*Site(), out, false);
    // Copied out of the handle into a string that must outlive `in`, which is given its address.
    // The objects are deleted before reading, so a picture found afterwards comes from the stream.
    std::string bytes(*out.GetDataHandle(), static_cast<size_t>(out.GetLength()));
    Site()->deleteAllObject();
    LDataStream in(bytes.data(), static_cast<SInt32>(bytes.size()));
    CDispObjRegistrar::readObjects(*Site(), in, false);
    CDOPicture* back = nullptr;
    for (LPane* p : Site()->GetSubPanes())
        if (auto* o = dynamic_cast<CDOPicture*>(p)) back = o;
    ASSERT_NE(back, nullptr);
    back->GetClipRect(clip);
    EXPECT_EQ(SLogRect(clip), expectFinal);
}

TEST_F(CropScript, CancelLeavesThePictureAsItWas)
{
    // Starts from a picture already cropped, so that Cancel has to keep this crop and cannot pass
    // by merely leaving the whole photo.
    picture->SetClipRect(Rect{10, 20, 290, 380});
    Rect frameBefore;
    picture->CalcPortFrameRect(frameBefore);
    bool opened = false;
    Run({
        [&] { return "click " + At(Centre(*picture)) + " count 2\nwait 10\n"; },
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            opened = true;
            // The same rectangle as above: SLogRect takes left before top, Rect takes top before
            // left.
            EXPECT_EQ(Crop(*d), SLogRect(20, 10, 380, 290));
            const Point from = OnScreen(*d, d->GetHorizMargin() + 20, d->GetVertMargin() + 10);
            // Both a drag and Reset alter the dialog's crop before Cancel, so neither may have
            // reached the picture.
            return "drag " + At(from) + " " + At(Point{static_cast<SInt16>(from.v + 40), static_cast<SInt16>(from.h + 40)}) +
                   " steps 5\nwait 5\nclick " + At(ButtonCentre(*d, 'Rest')) + "\nwait 5\n";
        },
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            return "click " + At(ButtonCentre(*d, 'Cncl')) + "\nwait 5\n";
        },
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(Dialog(), nullptr);
    Rect clip;
    picture->GetClipRect(clip);
    EXPECT_EQ(clip, (Rect{10, 20, 290, 380}));
    Rect frame;
    picture->CalcPortFrameRect(frame);
    EXPECT_EQ(frame, frameBefore);
}

TEST_F(CropScript, TheAntsMarchWhileIdleAndWhileTheMouseMoves)
{
    std::vector<UInt32> shots[3];
    bool opened = false;
    auto edge = [this](CClipImageDlg& d) {
        SLogRect f;
        // The clip object's frame is passed to OnScreen as it is, without adding margins. Sampling
        // starts 60 units along the top edge to keep clear of the corner handle, and takes 24
        // points.
        d.GetClipObject()->GetFrame(f);
        std::vector<UInt32> row;
        for (SInt32 i = 0; i < 24; ++i) row.push_back(Pixel(OnScreen(d, f.left + 60 + i, f.top)));
        return row;
    };
    Run({
        [&] { return "click " + At(Centre(*picture)) + " count 2\nwait 10\n"; },
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            opened = true;
            shots[0] = edge(*d);
            return std::string("wait 13\nmove 100 700\n");
        },
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            shots[1] = edge(*d);
            std::string moves;
            // Fourteen moves from 100 to 139 with no wait between them, so the pattern must
            // advance while mouse events keep coming and not just when the program is idle.
            for (int i = 0; i < 14; ++i) moves += "move " + std::to_string(100 + 3 * i) + " 700\n";
            return moves;
        },
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            shots[2] = edge(*d);
            return "click " + At(ButtonCentre(*d, 'Cncl')) + "\nwait 5\n";
        },
    });
    ASSERT_TRUE(opened);
    EXPECT_NE(shots[0], shots[1]) << "idle";
    EXPECT_NE(shots[1], shots[2]) << "moving";
}

TEST_F(CropScript, TheCardsUndoTakesTheCropBack)
{
    Rect frameBefore;
    picture->CalcPortFrameRect(frameBefore);
    Run({
        [&] { return "click " + At(Centre(*picture)) + " count 2\nwait 10\n"; },
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            const Point from = OnScreen(*d, d->GetHorizMargin(), d->GetVertMargin());
            return "drag " + At(from) + " " + At(Point{static_cast<SInt16>(from.v + 60), static_cast<SInt16>(from.h + 60)}) +
                   " steps 5\nwait 5\nclick " + At(ButtonCentre(*d, 'OK  ')) + "\nwait 10\n";
        },
        [&] { return std::string("key z cmd\nwait 10\n"); },
    });
    CDOPicture* now = nullptr;
    // Searched for again because undo may have put another object in the place of the one SetUp
    // made.
    for (LPane* p : Site()->GetSubPanes())
        if (auto* o = dynamic_cast<CDOPicture*>(p)) now = o;
    ASSERT_NE(now, nullptr);
    Rect clip, frame;
    now->GetClipRect(clip);
    now->CalcPortFrameRect(frame);
    // An uncropped picture has an empty rectangle here, although the dialog shows its crop as 0,
    // 0, 400, 300.
    EXPECT_EQ(clip, Rect{});
    EXPECT_EQ(frame, frameBefore);
}

TEST_F(CropScript, TheCropIsSavedInTheCardFileAndOpensAgain)
{
    // The script types only a file name into the save dialog, so the folder has to be set
    // beforehand for crop.qmcd to land in the test's own folder.
    nav::SetStartFolder(mDir.path());
    SLogRect kept{};
    Run({
        [&] { return "click " + At(Centre(*picture)) + " count 2\nwait 10\n"; },
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            const Point from = OnScreen(*d, d->GetHorizMargin() + 400, d->GetVertMargin() + 300);
            return "drag " + At(from) + " " + At(Point{static_cast<SInt16>(from.v - 50), static_cast<SInt16>(from.h - 70)}) +
                   " steps 5\nwait 5\n";
        },
        [&] {
            CClipImageDlg* d = Dialog();
            if (d == nullptr) return std::string();
            // Read after the drag and before OK, while the dialog still exists.
            kept = Crop(*d);
            return "click " + At(ButtonCentre(*d, 'OK  ')) + "\nwait 10\n";
        },
        [&] { return std::string("key s cmd\nwait 5\ntype \"crop.qmcd\"\nkey return\nwait 5\n"); },
    });
    // Makes sure the drag did crop something; otherwise the comparison at the end would prove
    // nothing.
    ASSERT_LT(kept.right, 400);
    const std::string path = mDir / "crop.qmcd";
    ASSERT_TRUE(std::filesystem::exists(path));
    // Leaves the card before opening the file, so that the picture examined below is the one
    // OpenFile brings in.
    window->SwitchView(kStartMenuViewID);
    Run({[] { return std::string("wait 3\n"); }});
    FSSpec spec;
    ASSERT_EQ(files::FSSpecFromPath(path, &spec), noErr);
    ASSERT_TRUE(window->OpenFile(spec));
    Run({[] { return std::string("wait 3\n"); }});
    ASSERT_NE(Site(), nullptr);
    CDOPicture* again = nullptr;
    for (LPane* p : Site()->GetSubPanes())
        if (auto* o = dynamic_cast<CDOPicture*>(p)) again = o;
    ASSERT_NE(again, nullptr);
    Rect clip;
    again->GetClipRect(clip);
    EXPECT_EQ(SLogRect(clip), kept);
}
