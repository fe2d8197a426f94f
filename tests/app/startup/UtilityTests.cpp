// File, geometry and command helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PowerPlantLibX/Utilities/UCommandUtils.h"
#include "PowerPlantLibX/Utilities/UFileUtils.h"
#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LHandleStream.h"
#include "platform/framework/LPeriodical.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Events.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;

namespace {

// Exercises the small helpers for file names, picture files, folder walks, rectangles and posted
// commands against real files and resources. Spec and WriteBytes set up the files, mostly in a
// temporary folder that each test makes for itself. Spec ignores the result of FSMakeFSSpec,
// because a name with no file behind it is also wanted, both for files about to be created and for
// the missing-file check.
FSSpec Spec(const testing_support::TempDir& dir, const std::string& name)
{
    FSSpec spec;
    FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), PStr(name), &spec);
    return spec;
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file when
// this returns.
void WriteBytes(const std::string& path, std::size_t count)
{
    std::ofstream(path, std::ios::binary) << std::string(count, 'x');
}

TEST(FileUtilsTest, ExtensionsAreShortAlphanumericTails)
{
    // The extension includes its dot and starts at the last one, so card.tar.gz gives .gz. Four
    // characters pass, as in .ab12, while the six of .backup do not; a hyphen rules a tail out,
    // and a bare final dot counts as an extension.
    struct Case {
        const char* name;
        const char* ext;
    } const cases[] = {{"photo.JPG", ".JPG"}, {"archive.backup", ""}, {".cshrc", ""}, {"a.b-c", ""},
                       {"name.", "."},        {"card.tar.gz", ".gz"},  {"plain", ""}, {"x.ab12", ".ab12"}};
    for (const Case& c : cases) {
        Str255 ext;
        GetFileNameExtension(PStr(c.name), ext);
        EXPECT_EQ(pstr::ToStd(ext), c.ext) << c.name;
    }
}

TEST(FileUtilsTest, JPEGFilesByTypeOrByName)
{
    testing_support::TempDir dir;
    FSSpec upper = Spec(dir, "x.JPG"), jpeg = Spec(dir, "x.jpeg"), typed = Spec(dir, "picture");
    // Both get the type TEXT, so just the name can make them JPEG files: .JPG does, in capitals
    // too, and .jpeg does not. The third has no extension and passes by its type.
    FSpCreate(&upper, 'ttxt', 'TEXT', smSystemScript);
    FSpCreate(&jpeg, 'ttxt', 'TEXT', smSystemScript);
    FSpCreate(&typed, 'ttxt', 'JPEG', smSystemScript);
    EXPECT_TRUE(IsJPEGFile(upper));
    EXPECT_FALSE(IsJPEGFile(jpeg));
    EXPECT_TRUE(IsJPEGFile(typed));
    // A fitting name is not enough when no file is there.
    EXPECT_FALSE(IsJPEGFile(Spec(dir, "missing.jpg")));
    EXPECT_TRUE(ExistFile(upper));
    EXPECT_FALSE(ExistDirectory(upper));
    FSSpec folder;
    // With no name given, the spec stands for the folder itself.
    FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), nullptr, &folder);
    EXPECT_TRUE(ExistDirectory(folder));
    EXPECT_FALSE(ExistFile(folder));
}

TEST(FileUtilsTest, PictFilesSkipTheirHeader)
{
    testing_support::TempDir dir;
    // The header is 512 bytes long. A file of exactly that size holds no picture and loads as
    // null; one byte more gives a handle of size 1.
    WriteBytes(dir / "header-only.pict", 512);
    WriteBytes(dir / "one-byte.pict", 513);
    EXPECT_EQ(LoadPictFile(Spec(dir, "header-only.pict"), false), nullptr);
    PicHandle one = LoadPictFile(Spec(dir, "one-byte.pict"), true);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(GetHandleSize(reinterpret_cast<Handle>(one)), 1);

    FSSpec saved = Spec(dir, "saved.pict");
    // Saving must write a header again: the reload skips 512 bytes and still finds the single 'x'.
    // The handle remains the caller's, so both are disposed below.
    SavePictFile(one, saved, 'QM05', 'PICT');
    PicHandle back = LoadPictFile(saved, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GetHandleSize(reinterpret_cast<Handle>(back)), 1);
    EXPECT_EQ(**reinterpret_cast<char**>(back), 'x');
    DisposeHandle(reinterpret_cast<Handle>(one));
    DisposeHandle(reinterpret_cast<Handle>(back));
}

TEST(FileUtilsTest, TemporaryNamesNeverNameAnExistingFile)
{
    FSSpec a;
    MakeTemporaryFileSpec(a, PStr("tmp"), PStr(".pict"));
    const std::string name = pstr::ToStd(a.name);
    EXPECT_EQ(name.rfind("tmp", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 5), ".pict");
    EXPECT_FALSE(ExistFile(a));
    // With the first name now taken by a real file, the second call has to come up with another.
    FSpCreate(&a, 'QM05', 'PICT', smSystemScript);
    FSSpec b;
    MakeTemporaryFileSpec(b, PStr("tmp"), PStr(".pict"));
    EXPECT_NE(pstr::ToStd(b.name), name);
    // The helper chose the folder, not a TempDir, so the file has to be deleted by hand.
    FSpDelete(&a);
}

TEST(FileUtilsTest, ALengthOfMinusOneReadsNoBlock)
{
    LHandleStream stream;
    // The first length, -1, has no bytes after it. Its read must consume just the four length
    // bytes, so that the second call starts at the 3 and finds "abc".
    stream << SInt32(-1) << SInt32(3);
    stream.WriteBlock("abc", 3);
    stream.SetMarker(0, streamFrom_Start);
    EXPECT_EQ(ReadTempHandle(stream), nullptr);
    Handle h = ReadTempHandle(stream);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::string(*h, 3), "abc");
    DisposeHandle(h);
}

TEST(FileUtilsTest, FolderWalkListsParentsBeforeChildrenDownToTheDepth)
{
    testing_support::TempDir dir;
    // The order matters: create_directory makes one level and needs the parent to exist.
    for (const char* p : {"a", "a/b", "a/b/c", "a/b/c/d", "e"}) std::filesystem::create_directory(dir / p);
    WriteBytes(dir / "a/b/picture.png", 10);
    FSSpec root;
    FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), nullptr, &root);
    const auto names = [&](SInt16 depth, OSType type) {
        CTArray<FSSpec> list;
        // No file has the type 'xxxx', so those lists show folders alone, while '****' lets
        // picture.png in as well.
        CDirIterator::MakeFileList(list, root, '****', type, depth, true);
        std::string s;
        for (SInt32 i = 0; i < static_cast<SInt32>(list.GetCount()); ++i) s += pstr::ToStd(list[i].name) + " ";
        return s;
    };
    // Depth counts the levels below the root's own items: 0 lists a and e, 2 reaches c but not d,
    // and -1 sets no limit.
    EXPECT_EQ(names(2, 'xxxx'), "a b c e ") << "three levels: the root's items and two below";
    EXPECT_EQ(names(0, 'xxxx'), "a e ");
    EXPECT_EQ(names(-1, 'xxxx'), "a b c d e ");
    EXPECT_EQ(names(-1, '****'), "a b c d picture.png e ");
}

TEST(GeometryTest, FittingKeepsTheProportionsAndCentres)
{
    struct Case {
        Rect r, expected;
    } const cases[] = {
        {{0, 0, 100, 200}, {25, 0, 75, 100}},
        {{0, 0, 200, 100}, {0, 25, 100, 75}},
        {{0, 0, 0, 50}, {0, 50, 100, 50}},
    };
    for (const Case& c : cases) {
        Rect r = c.r;
        CalcFitRect(Rect{0, 0, 100, 100}, r);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        EXPECT_EQ(r.right, c.expected.right);
    }
    Rect inner{0, 0, 4, 4};
    CenterRect(Rect{0, 0, 4, 11}, inner);
    // The spare width is 11 - 4 = 7, and half of it is rounded down to 3.
    EXPECT_EQ(inner.left, 3);
}

TEST(GeometryTest, IndexedRectanglesPastTheCountAreEmpty)
{
    testing_support::TempDir dir;
    FSSpec spec = Spec(dir, "rects");
    FSpCreateResFile(&spec, 'QM05', 'rsrc', smSystemScript);
    const ResFileRefNum file = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_NE(file, kResFileNotOpened);
    // Two rectangles, then a count that claims more than the bytes hold.
    const UInt8 bytes[] = {0, 2, 0, 1, 0, 2, 0, 3, 0, 4, 0, 10, 0, 20, 0, 30, 0, 40};
    Handle h = NewHandle(sizeof bytes);
    BlockMoveData(bytes, *h, sizeof bytes);
    // From here the resource file owns the handle, so it is not disposed here; closing the file
    // releases it.
    AddResource(h, 'RCT#', 3000, nullptr);
    // The count says 9 but the bytes hold one rectangle. Index 2 is within the count and past the
    // data, and must give an empty rectangle.
    const UInt8 lying[] = {0, 9, 0, 1, 0, 2, 0, 3, 0, 4};
    Handle l = NewHandle(sizeof lying);
    BlockMoveData(lying, *l, sizeof lying);
    AddResource(l, 'RCT#', 3001, nullptr);
    Rect r;
    GetIndRect(r, 3000, 2);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 40);
    GetIndRect(r, 3000, 3);
    EXPECT_EQ(r.bottom - r.top + r.right - r.left + r.top + r.left, 0);
    GetIndRect(r, 3001, 2);
    EXPECT_EQ(r.right, 0) << "the count is checked against the bytes";
    GetIndRect(r, 3999, 1);
    EXPECT_EQ(r.right, 0);
    CloseResFile(file);
}

// A command target that counts 'Test' and claims to have handled whatever else it is sent.
class Counter : public LCommander {
public:
    Boolean ObeyCommand(CommandT inCommand, void*) override
    {
        if (inCommand == 'Test') ++count;
        return true;
    }
    int count = 0;
};

TEST(CommandTest, PostedDuplicatesAreSentOnceAndTheirParametersDeleted)
{
    // Static because a local struct cannot use the function's automatic variables; set to 0
    // separately so that a repeated run starts afresh.
    static int deleted;
    deleted = 0;
    struct Param : CPostParam {
        ~Param() override { ++deleted; }
    };
    Counter target;
    LCommander::SwitchTarget(&target);
    EventRecord idle{};
    // With false, a command already waiting is not sent again: two posts raise the count to 1, yet
    // both parameters are deleted. With true below, both posts arrive and the count goes from 1 to
    // 3.
    PostCommand('Test', new Param, false);
    PostCommand('Test', new Param, false);
    EXPECT_EQ(target.count, 0) << "not before idle time";
    LPeriodical::DevoteTimeToIdlers(idle);
    EXPECT_EQ(target.count, 1);
    EXPECT_EQ(deleted, 2);
    PostCommand('Test', nullptr, true);
    PostCommand('Test', nullptr, true);
    LPeriodical::DevoteTimeToIdlers(idle);
    EXPECT_EQ(target.count, 3);
    // Nothing is left waiting for idle time once the posted commands have been sent.
    EXPECT_EQ(LPeriodical::CountIdlers(), 0);
    LCommander::SwitchTarget(nullptr);
    PostCommand('Test', new Param, false);
    LPeriodical::DevoteTimeToIdlers(idle);
    EXPECT_EQ(deleted, 3) << "dropped without a target, still deleted";
}

}  // namespace
