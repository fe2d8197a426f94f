// Picture objects on the card: their record, drawing on screen and in print, the area a turned
// picture reaches, and setters that mark the design changed only when something changed.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CardFixture.h"
#include "card/CDOPicture.h"
#include "design/ImageFileChooser.h"
#include "card/CDispObjRegistrar.h"
#include "card/TDOCreator.h"
#include "platform/core/MacMemory.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LHandleStream.h"
#include "platform/qd/JpegCodec.h"
#include "tests/platform/qd/QDTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace cardtest;
using testing_support::FixturePath;
using testing_support::TempDir;

namespace {

// The file has to exist already, since anything but noErr counts as a failure.
FSSpec SpecOf(const std::string& path)
{
    FSSpec spec{};
    EXPECT_EQ(files::FSSpecFromPath(path, &spec), noErr) << path;
    return spec;
}

// Copies only the bytes up to the stream's length. The copy can be cut, damaged and compared after
// the stream is gone.
std::string Write(LView& v)
{
    LHandleStream s;
    CDispObjRegistrar::writeObjects(v, s, false);
    Handle h = s.GetDataHandle();
    return std::string(*h, static_cast<size_t>(s.GetLength()));
}

// The stream works directly on the local copy, so the copy is declared first and outlives it.
// Objects are added to what the site already holds, and exceptions reach the caller.
void Read(LView& v, const std::string& bytes)
{
    std::string copy = bytes;
    LDataStream s(copy.data(), static_cast<SInt32>(copy.size()));
    CDispObjRegistrar::readObjects(v, s, false);
}

// Keeps the order of the site's panes and skips those of other types, so an index here is not an
// index into GetSubPanes.
std::vector<CDOPicture*> Pictures(const LView& v)
{
    std::vector<CDOPicture*> out;
    for (LPane* p : v.GetSubPanes())
        if (auto* o = dynamic_cast<CDOPicture*>(p)) out.push_back(o);
    return out;
}

// A red and blue JPEG file.
std::string JpegFile(const TempDir& dir)
{
    qdtest::World img(32, 40, 30);
    RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    // Rect itself is in the order top, left, bottom, right. This paints columns 0 to 19 of 40; the
    // others keep what a new World starts with.
    Rect left{0, 0, 30, 20};
    PaintRect(&left);
    std::vector<UInt8> bytes;
    qd::EncodeJpeg(img.bits(), Rect{0, 0, 30, 40}, 90, 72, bytes);
    testing_support::WriteAll(dir / "photo.jpg", std::string(bytes.begin(), bytes.end()));
    return dir / "photo.jpg";
}

CDOPicture& AddPicture(Card& c, const std::string& path, const Rect& frame)
{
    TDOCreator<CDOPicture> p(*c.site, true);
    // An empty path gives a picture object without an image. The frame is set after the file, so
    // the size asked for has the last word over anything loading does to it.
    if (!path.empty()) p->setPictFile(SpecOf(path), false);
    p->PlaceInSuperImageAt(frame.left, frame.top, false);
    p->ResizeFrameTo(static_cast<SInt16>(frame.right - frame.left), static_cast<SInt16>(frame.bottom - frame.top), false);
    // The layer has to be set before addObject, which places the object in the order by its layer.
    p->SetUserCon(1);
    c.site->addObject(*p.get(), false);
    return *p.get();
}

}  // namespace

TEST(PictureObject, RecordsReadBackWithTheirImageClipAngleAndTransparency)
{
    TempDir dir;
    Card c;
    CDOPicture& photo = AddPicture(c, JpegFile(dir), Rect{20, 30, 120, 105});
    EXPECT_TRUE(photo.isFixedAspect());
    photo.SetAngle(17);
    // The clip is in image coordinates, here inside the 40 x 30 photo. All four sides differ from
    // those of the full image, so a side that is lost or swapped shows.
    photo.SetClipRect(Rect{2, 3, 28, 39});
    CDOPicture& png = AddPicture(c, FixturePath("qd/quadrants.png"), Rect{150, 200, 230, 260});
    EXPECT_TRUE(png.IsTransparentPNG());
    // Only this picture is transparent, so the comparison below sees both values of the flag.
    png.setTransparent(true);
    // The third record has no image at all. It must come back as an object of its own, not vanish
    // or disturb the records before it.
    CDOPicture& empty = AddPicture(c, "", Rect{10, 300, 60, 350});
    EXPECT_FALSE(empty.HasPicture());
    const std::string bytes = Write(*c.site);

    Card d;
    // Reading adds to the site, so it is emptied first; otherwise the count below might include
    // objects the card started with.
    d.site->deleteAllObject();
    Read(*d.site, bytes);
    const auto before = Pictures(*c.site), after = Pictures(*d.site);
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        Rect a, b;
        before[i]->GetClipRect(a);
        after[i]->GetClipRect(b);
        EXPECT_EQ(a, b) << i;
        EXPECT_EQ(after[i]->GetAngle(), before[i]->GetAngle()) << i;
        EXPECT_EQ(after[i]->IsTransparent(), before[i]->IsTransparent()) << i;
        EXPECT_EQ(after[i]->HasPicture(), before[i]->HasPicture()) << i;
        EXPECT_EQ(Frame(*after[i]), Frame(*before[i])) << i;
    }
    EXPECT_EQ(after[0]->GetData()->GetImageType(), static_cast<OSType>('JPEG'));
    EXPECT_EQ(after[1]->GetData()->GetImageType(), static_cast<OSType>('PNGf'));
    // Writing the objects that were read must give the same bytes again. This also covers fields
    // that no getter above compares.
    EXPECT_EQ(Write(*d.site), bytes);
}

TEST(PictureObject, AnOlderRecordWithoutClipAndAngleShowsTheWholeImageUnturned)
{
    TempDir dir;
    Card c;
    c.site->deleteAllObject();
    CDOPicture& p = AddPicture(c, JpegFile(dir), Rect{20, 30, 120, 105});
    // The angle must not be zero here, or the zero expected after reading would prove nothing
    // about the cut record.
    p.SetAngle(30);
    std::string bytes = Write(*c.site);
    // The last 12 bytes of the only entry are the clip rectangle and the angle.
    const size_t entry = 32;
    const UInt32 length = endian::ReadBE32(reinterpret_cast<const UInt8*>(bytes.data()) + entry);
    // With a length of 1000 the entry's bytes are 36 to 1035, and the last 12 start at 32 + 4 +
    // 1000 - 12 = 1024. The length is read before the cut because it is still needed to find this
    // place.
    bytes.erase(entry + 4 + length - 12, 12);
    // The entry's own length has to shrink with it, or the reader would take 12 bytes that belong
    // to what follows.
    endian::WriteBE32(reinterpret_cast<UInt8*>(bytes.data()) + entry, length - 12);
    // The number at offset 26 counts the bytes behind itself, hence size - 30. It is computed
    // after the erase so that it fits the shortened data.
    endian::WriteBE32(reinterpret_cast<UInt8*>(bytes.data()) + 26, static_cast<UInt32>(bytes.size() - 30));
    Card d;
    d.site->deleteAllObject();
    Read(*d.site, bytes);
    auto read = Pictures(*d.site);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->GetAngle(), 0);
    Rect clip;
    read[0]->GetClipRect(clip);
    // An empty clip rectangle means the whole image, so this is the right default for a record
    // that stores none.
    EXPECT_TRUE(EmptyRect(&clip));
    EXPECT_TRUE(read[0]->HasPicture());
}

TEST(PictureObject, SettersMarkTheDesignOnlyForARealChange)
{
    TempDir dir;
    Card c;
    CDOPicture& p = AddPicture(c, JpegFile(dir), Rect{20, 30, 120, 105});
    // Adding the picture may have marked the site already, so the flag is cleared to watch the
    // setters alone.
    c.site->setModified(false);
    // These three calls set the values a new picture already has: angle 0, an empty clip and not
    // transparent.
    p.SetAngle(0);
    p.SetClipRect(Rect{});
    p.setTransparent(false);
    EXPECT_FALSE(c.site->isModified());
    p.SetAngle(5);
    EXPECT_TRUE(c.site->isModified());
    // Cleared again, since otherwise the flag left by SetAngle would hide a SetClipRect that marks
    // nothing.
    c.site->setModified(false);
    p.SetClipRect(Rect{0, 0, 10, 10});
    EXPECT_TRUE(c.site->isModified());
}

TEST(PictureObject, ATurnedPictureRefreshesBeyondItsFrame)
{
    Card c;
    // 40 wide and 100 high, and without an image: the area depends on the frame and the angle
    // only.
    CDOPicture& p = AddPicture(c, "", Rect{100, 150, 200, 190});
    p.SetAngle(30);
    Rect frame, exposed;
    p.CalcPortFrameRect(frame);
    ASSERT_TRUE(p.CalcPortExposedRect(exposed));
    // 51 is one more than half the longer side, 100 / 2, and is added on all four sides alike.
    // That gives 142 x 202, more than the roughly 85 x 107 the frame needs at 30 degrees, so
    // nothing is left behind when the picture is redrawn.
    EXPECT_EQ(exposed.left, frame.left - 51);
    EXPECT_EQ(exposed.top, frame.top - 51);
    EXPECT_EQ(exposed.right, frame.right + 51);
    EXPECT_EQ(exposed.bottom, frame.bottom + 51);
    // Clipped to the site.
    CDOPicture& corner = AddPicture(c, "", Rect{0, 0, 100, 40});
    corner.CalcPortExposedRect(exposed);
    Rect site;
    c.site->CalcPortFrameRect(site);
    // This frame starts at the site's top left corner, so no margin may reach past the site there.
    EXPECT_EQ(exposed.left, site.left);
    EXPECT_EQ(exposed.top, site.top);
}

TEST(PictureObject, OnScreenAGreyFrameInPrintOnlyTheImageAndClonesDrawAlike)
{
    TempDir dir;
    Card c;
    CDOPicture& p = AddPicture(c, JpegFile(dir), Rect{20, 30, 100, 90});
    CDOPicture& empty = AddPicture(c, "", Rect{150, 30, 200, 80});
    p.SetAngle(90);
    c.root->Draw(nullptr);
    Rect f;
    p.CalcPortFrameRect(f);
    Rect e;
    empty.CalcPortFrameRect(e);
    // The empty one: only its grey frame (a pattern: some pixels of the edge are drawn).
    bool framed = false;
    // The results are collected along the whole top edge because a single pixel may fall into a
    // gap of the pattern.
    for (SInt16 x = e.left; x < e.right; ++x) framed |= c.Pixel(x, e.top) != 0xFFFFFF;
    EXPECT_TRUE(framed);
    EXPECT_EQ(c.Pixel(static_cast<SInt16>((e.left + e.right) / 2), static_cast<SInt16>((e.top + e.bottom) / 2)), 0xFFFFFFu);
    // Turned a quarter about its centre: the red left half of the photo is now at the top.
    const SInt16 cx = static_cast<SInt16>((f.left + f.right) / 2), cy = static_cast<SInt16>((f.top + f.bottom) / 2);
    // The frame is 60 x 80, so after the quarter turn the image is 80 wide and 60 high around the
    // same centre. 20 pixels above and below are within its half height of 30.
    const UInt32 top = c.Pixel(cx, static_cast<SInt16>(cy - 20)), bottom = c.Pixel(cx, static_cast<SInt16>(cy + 20));
    // JPEG does not keep colours exactly, so the channels are compared with limits instead of
    // fixed values.
    EXPECT_GT(top >> 16, 0xD0u) << std::hex << top;
    EXPECT_LT((top >> 8) & 0xFF, 0x40u);
    EXPECT_GT(bottom & 0xFF, 0xD0u) << std::hex << bottom;

    // The print copy shares the image and draws it the same, without the frames.
    std::unique_ptr<CSiteView> copy(c.site->getPrintView());
    ASSERT_TRUE(copy);
    auto clones = Pictures(*copy);
    ASSERT_EQ(clones.size(), 2u);
    // The same pointer, not an equal copy: the clone shares the image data with the original.
    EXPECT_EQ(clones[0]->GetData(), p.GetData());
    EXPECT_EQ(clones[0]->GetAngle(), 90);
}

TEST(PictureObject, DamagedRecordsAreRefusedOrReadWholeAndNeverCrashWhenDrawn)
{
    Card src;
    src.site->deleteAllObject();
    CDOPicture& p = AddPicture(src, FixturePath("qd/quadrants.png"), Rect{20, 30, 100, 90});
    p.SetAngle(10);
    const std::string bytes = Write(*src.site);
    Card c;
    c.site->deleteAllObject();
    // Tries each proper prefix, from no bytes to all but the last. A record is read whole or
    // refused, and a refusal leaves no picture on the site.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_ANY_THROW(Read(*c.site, bytes.substr(0, n))) << n;
        ASSERT_TRUE(Pictures(*c.site).empty()) << n;
    }
    // A fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 random(2027);
    for (int i = 0; i < 1500; ++i) {
        std::string damaged = bytes;
        // The three positions may coincide or receive the byte they already had. Some of these
        // records can therefore still be read, which is why no exception is demanded.
        for (int k = 0; k < 3; ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
        try {
            Read(*c.site, damaged);
            c.root->Draw(nullptr);
            // Whatever was accepted must also survive being drawn and written. Only an LException
            // is caught, so any other exception fails the test.
            Write(*c.site);
        } catch (const LException&) {
        }
        // Also runs after an exception, so objects from one round do not reach the next.
        c.site->deleteAllObject();
    }
}

TEST(PictureChooser, ShowsFoldersAndPictureFilesByTypeOrExtension)
{
    TempDir dir;
    struct Case {
        const char* name;
        bool shown;
    };
    const Case cases[] = {{"photo.JPG", true}, {"photo.jpeg", true}, {"art.png", true}, {"old.pict", true},
                          {"anim.gif", true},  {"scan.TIFF", true},  {"notes.txt", false}, {"card.qmcd", false}};
    for (const Case& c : cases) {
        // The content is no image in any format, so the answer has to come from the file's name or
        // type. Upper-case extensions count as well.
        testing_support::WriteAll(dir / c.name, "x");
        FSSpec spec = SpecOf(dir / c.name);
        AEDesc item;
        AECreateDesc(typeFSS, &spec, sizeof spec, &item);
        NavFileOrFolderInfo info;
        EXPECT_EQ(QTImageFileNavFilterProc(&item, &info, nullptr, kNavFilteringBrowserList), c.shown) << c.name;
        // The same item is now reported as a folder. It must be shown whatever its name, even
        // notes.txt, or the user could not open folders in the list.
        info.isFolder = true;
        EXPECT_TRUE(QTImageFileNavFilterProc(&item, &info, nullptr, kNavFilteringBrowserList)) << c.name;
        AEDisposeDesc(&item);
    }
}

TEST(PictureObject, EveryTruncationOfEachFormatIsRefusedAndRandomDamageNeverCrashes)
{
    TempDir dir;
    const std::string jpeg = testing_support::ReadAll(JpegFile(dir));
    struct Format {
        const char* name;
        std::string bytes;
    };
    std::vector<Format> formats = {{"photo.jpg", jpeg},
                                   {"art.png", testing_support::ReadAll(FixturePath("qd/quadrants.png"))},
                                   {"anim.gif", testing_support::ReadAll(FixturePath("qd/quadrants.gif"))},
                                   {"scan.tif", testing_support::ReadAll(FixturePath("qd/quadrants.tif"))},
                                   {"old.pict", testing_support::ReadAll(FixturePath("qd/quadrants-imagemagick.pict"))}};
    std::mt19937 random(28);
    for (const Format& f : formats) {
        ASSERT_FALSE(f.bytes.empty()) << f.name;
        const std::string path = dir / f.name;
        {
            testing_support::WriteAll(path, f.bytes);
            CDOPicture whole;
            // The undamaged file must load first. Otherwise the refusals below could mean only
            // that the format is not supported.
            EXPECT_NO_THROW(whole.setPictFile(SpecOf(path), false)) << f.name;
        }
        // The last cut lacks a single byte, so each decoder has to notice even a missing end. The
        // path stays the same, and so does the extension.
        for (size_t n = 0; n < f.bytes.size(); ++n) {
            testing_support::WriteAll(path, f.bytes.substr(0, n));
            CDOPicture p;
            EXPECT_THROW(p.setPictFile(SpecOf(path), false), LException) << f.name << " cut at " << n;
            EXPECT_FALSE(p.HasPicture());
        }
        for (int i = 0; i < 200; ++i) {
            std::string damaged = f.bytes;
            for (int k = 0; k < 3; ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
            testing_support::WriteAll(path, damaged);
            CDOPicture p;
            try {
                p.setPictFile(SpecOf(path), false);
                qdtest::World port(32, 40, 40);
                p.GetData()->Draw(Rect{0, 0, 40, 40}, 17, Rect{}, true);
            } catch (const LException&) {
                // This also catches an exception from Draw. After a successful load HasPicture
                // would be true and the check would fail, so data that was accepted must be drawn
                // without an LException.
                EXPECT_FALSE(p.HasPicture());
            }
        }
    }
}
