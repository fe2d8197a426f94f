// Pictures in the card design view: damaged files through the add path, the angle slider and
// the arrow keys with undo, and the orientation a picture suggests.

#include <random>
#include <string>
#include <vector>

#include "address/CPreference.h"
#include "app/CApplication.h"
#include "card/CDOPicture.h"
#include "design/CNewYearsCardView.h"
#include "card/CObjectList.h"
#include "PowerPlantLibX/Utilities/UPictUtils.h"
#include "card/PrintUtils.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LAction.h"
#include "platform/framework/LUndoer.h"
#include "platform/qd/JpegCodec.h"
#include "tests/app/startup/AppHarness.h"
#include "tests/platform/qd/QDTestSupport.h"
#include "tests/support/TestSupport.h"

using testing_support::FixturePath;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// Fixture for the card design view. The helpers write picture files under mDir, feed them to
// CreatePictObject and read the outcome back from the site's panes, so a test sees what is really
// on the card. Pointers from Pictures() hold until something such as an undo or deleteAllObject
// replaces the objects; fetch them again after that.
class PictureDesign : public AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        window->SwitchView(kCardDesignViewID);
        card = dynamic_cast<CNewYearsCardView*>(window->GetSwitcher()->GetCurrentView());
        // The cast gives null when another kind of view is showing. A fatal failure in SetUp makes
        // GoogleTest skip the test body, so the tests use card without a check.
        ASSERT_NE(card, nullptr);
        card->SetPageOrientation(0);
        Run("wait 5\n");
    }
    FSSpec SpecOf(const std::string& path)
    {
        // Nothing here checks that the file exists: the missing.jpg case needs the spec handed on
        // so that the code under test meets the absent file.
        FSSpec spec{};
        files::FSSpecFromPath(path, &spec);
        return spec;
    }
    std::vector<CDOPicture*> Pictures()
    {
        std::vector<CDOPicture*> out;
        // Walks the live pane list and lets the cast drop panes that are not pictures.
        for (LPane* p : card->GetSite()->GetSubPanes())
            if (auto* o = dynamic_cast<CDOPicture*>(p)) out.push_back(o);
        return out;
    }
    // A JPEG file of w x h pixels.
    std::string Jpeg(const char* name, SInt16 w, SInt16 h)
    {
        qdtest::World img(32, w, h);
        std::vector<UInt8> bytes;
        // Rect takes top, left, bottom, right, so the height comes before the width: 300 x 100
        // pixels is Rect{0, 0, 100, 300}. Nothing is drawn into the image, as the tests depend on
        // its size and format.
        qd::EncodeJpeg(img.bits(), Rect{0, 0, h, w}, 80, 72, bytes);
        WriteAll(mDir / name, std::string(bytes.begin(), bytes.end()));
        return mDir / name;
    }
    // What bringing the menus up to date does: the status of the Clear command sets the slider.
    void UpdateStatus()
    {
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name{};
        // The values handed back are dropped; the call is made for its effect on the slider. Call
        // it after the selection changes and before reading the slider.
        card->ProcessCommandStatus(15, enabled, usesMark, mark, name);
    }
    // Adds the file; the message box that may come is answered with Return.
    Boolean Add(const std::string& path)
    {
        // Queued before the call because a message box waits for its answer inside
        // CreatePictObject.
        Script("wait 2\nkey return\n");
        const Boolean added = card->CreatePictObject(SpecOf(path));
        // When no box came, the queued events are still there; they are played out here so that
        // they cannot leak into the next script. The limit of 50 turns keeps a stuck script from
        // hanging the test.
        for (int turns = 0; !screen.Exhausted() && turns < 50; ++turns) app->ProcessNextEvent();
        return added;
    }

    CNewYearsCardView* card = nullptr;
};

}  // namespace

TEST_F(PictureDesign, DamagedFilesThroughTheAddPathShowTheMessageAndAddNothing)
{
    MessageRecorder messages;
    const std::string message = Item(4000, 6);
    struct Format {
        const char* name;
        std::string bytes;
    };
    // The bytes are kept in memory and each case writes its file anew from them, so damage does
    // not add up from one case to the next.
    const std::vector<Format> formats = {{"photo.jpg", ReadAll(Jpeg("src.jpg", 40, 30))},
                                         {"art.png", ReadAll(FixturePath("qd/quadrants.png"))},
                                         {"anim.gif", ReadAll(FixturePath("qd/quadrants.gif"))},
                                         {"scan.tif", ReadAll(FixturePath("qd/quadrants.tif"))},
                                         {"old.pict", ReadAll(FixturePath("qd/quadrants-imagemagick.pict"))}};
    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 random(2028);
    // Cleared first, so that the check after each cut shows that a refused file leaves the card
    // unmodified.
    card->GetSite()->setModified(false);
    for (const Format& f : formats) {
        // Starts with the empty file and stops short of the whole one: 100 bytes would be cut at
        // 0, 8, and so on up to 96.
        const std::string path = mDir / f.name;
        // Cut at every eighth byte: each cut is refused with the message.
        for (size_t n = 0; n < f.bytes.size(); n += 8) {
            WriteAll(path, f.bytes.substr(0, n));
            messages.Forget();
            messages.texts.clear();
            EXPECT_FALSE(Add(path)) << f.name << " cut at " << n;
            // Fatal, because the next check reads texts[0].
            ASSERT_EQ(messages.texts.size(), 1u) << f.name << " cut at " << n;
            EXPECT_EQ(messages.texts[0], message);
            EXPECT_TRUE(Pictures().empty());
            EXPECT_FALSE(card->GetSite()->isModified());
        }
        // Random damage: added whole, or refused with the message.
        for (int i = 0; i < 10; ++i) {
            std::string damaged = f.bytes;
            // The modulo needs a file that is not empty. The three writes may hit the same byte or
            // put back the value it had, so the file can still be readable and either outcome is
            // accepted.
            for (int k = 0; k < 3; ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
            WriteAll(path, damaged);
            messages.Forget();
            messages.texts.clear();
            // Pictures added by earlier rounds stay on the card, so the check is on the growth and
            // not on the total.
            const size_t before = Pictures().size();
            const Boolean added = Add(path);
            EXPECT_EQ(Pictures().size(), before + (added ? 1 : 0));
            EXPECT_EQ(messages.texts.size(), added ? 0u : 1u);
        }
        // The next format's cuts expect an empty card. The flag is cleared after the deletion, so
        // that a change noted by the deletion does not remain.
        card->GetSite()->deleteAllObject();
        card->GetSite()->setModified(false);
    }
    WriteAll(mDir / "notes.jpg", "just words");
    messages.Forget();
    messages.texts.clear();
    EXPECT_FALSE(Add(mDir / "notes.jpg"));
    EXPECT_EQ(messages.texts.size(), 1u);
}

TEST_F(PictureDesign, TheSliderAndTheArrowKeysTurnTheOneSelectedPictureWithUndo)
{
    ASSERT_TRUE(Add(Jpeg("photo.jpg", 120, 80)));
    auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    CDOPicture& photo = *pictures[0];
    EXPECT_TRUE(photo.isSelected());
    LControl* slider = dynamic_cast<LControl*>(card->FindPaneByID('Angl'));
    ASSERT_NE(slider, nullptr);
    // The user clicks the picture.
    Rect f;
    photo.CalcLocalFrameRect(f);
    // Point takes v before h, while the click script below wants h first. The two conversions work
    // in place and must run in this order, local to port to global.
    Point p{static_cast<SInt16>((f.top + f.bottom) / 2), static_cast<SInt16>((f.left + f.right) / 2)};
    photo.LocalToPortPoint(p);
    photo.PortToGlobalPoint(p);
    Run("click " + std::to_string(p.h) + " " + std::to_string(p.v) + "\nwait 2\n");
    EXPECT_TRUE(photo.isSelected());
    UpdateStatus();
    EXPECT_TRUE(slider->IsEnabled());
    EXPECT_EQ(slider->GetValue(), 0);

    // One press and four repeats.
    Run("key right repeat 4\nwait 2\n");
    // The press and its four repeats each turn the picture by one: 1 + 4 = 5.
    EXPECT_EQ(photo.GetAngle(), 5);
    EXPECT_EQ(slider->GetValue(), 5);
    Run("key left\nwait 2\n");
    EXPECT_EQ(photo.GetAngle(), 4);
    // Undo puts the picture as it was back on the card.
    card->GetUndoer()->GetAction()->Undo();
    ASSERT_EQ(Pictures().size(), 1u);
    // Looked up again because the undo may have put another object on the card; photo must not be
    // used from here on. The angle goes from 4 back to 5, so just the last key press was undone.
    CDOPicture& restored = *Pictures()[0];
    EXPECT_EQ(restored.GetAngle(), 5);

    // Two selected objects: the slider is off at 0 and the keys turn nothing.
    ASSERT_TRUE(Add(Jpeg("second.jpg", 60, 60)));
    for (CDOPicture* p : Pictures()) p->setSelected(true);
    UpdateStatus();
    EXPECT_FALSE(slider->IsEnabled());
    EXPECT_EQ(slider->GetValue(), 0);
    Run("key right\nwait 2\n");
    EXPECT_EQ(restored.GetAngle(), 5);
}

TEST_F(PictureDesign, APictureSuggestsLandscapeWhenAtLeastAsWideAsHigh)
{
    // Equal sides count as landscape (1); a file that cannot be found gives 0, like a tall one.
    EXPECT_EQ(card->PictDirection(SpecOf(Jpeg("square.jpg", 50, 50))), 1);
    EXPECT_EQ(card->PictDirection(SpecOf(Jpeg("tall.jpg", 40, 60))), 0);
    EXPECT_EQ(card->PictDirection(SpecOf(mDir / "missing.jpg")), 0);
    EXPECT_TRUE(Pictures().empty());
    // A wide picture on a portrait card is centred across the card at the default top.
    card->SetPageOrientation(0);
    ASSERT_TRUE(Add(Jpeg("wide.jpg", 300, 100)));
    Rect frame, site;
    Pictures()[0]->CalcLocalFrameRect(frame);
    card->GetSite()->CalcLocalFrameRect(site);
    EXPECT_NEAR((frame.left + frame.right) / 2.0, (site.left + site.right) / 2.0, 1.0);
    // 300 / 100 = 3, whatever size the picture was scaled to. The cast avoids integer division,
    // and the tolerance leaves room for sides rounded to whole pixels.
    EXPECT_NEAR(double(frame.right - frame.left) / (frame.bottom - frame.top), 3.0, 0.05);
}

TEST_F(PictureDesign, AScannedPictureIsCopiedIntoANewPictureObject)
{
    // The cast picks the overload that takes a picture handle. The count of one further down also
    // shows that this refused call added nothing.
    EXPECT_FALSE(card->CreatePictObject(static_cast<PicHandle>(nullptr)));
    LGWorld scan(Rect{0, 0, 60, 80}, 32);
    PicHandle pict = GWorldToPict(&scan);
    ASSERT_NE(pict, nullptr);
    EXPECT_TRUE(card->CreatePictObject(pict));
    ASSERT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(Pictures()[0]->GetData()->GetImageType(), static_cast<OSType>('PICT'));
    EXPECT_TRUE(Pictures()[0]->isSelected());
    EXPECT_EQ(Pictures()[0]->GetUserCon(), 1);
    // The handle stays the caller's and whole.
    EXPECT_GT(GetHandleSize(reinterpret_cast<Handle>(pict)), 10);
    // The test still owns the handle and frees it here; had the card kept or freed it, this would
    // dispose of it a second time.
    KillPicture(pict);
}
