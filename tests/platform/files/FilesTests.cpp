/*
 * Runs the File Manager, Folder Manager and process calls against real files and checks the
 * outcome with plain POSIX calls. Each FilesTest has its own temporary folder and folder ID; Spec
 * turns a Mac name into an FSSpec, the calls under test act on it, and ReadAll, Exists or lstat
 * looks at what reached the disk. Writes to a fork are held back until a flush or close, so the
 * order of writing, closing and reading matters throughout. Environment variables, application
 * facts, the application path and the injected write failures belong to the whole process, so a
 * test that changes them has to put them back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/PascalString.h"
#include "platform/files/ApplicationFacts.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/files/Folders.h"
#include "platform/files/Processes.h"
#include "platform/files/SafeSave.h"
#include "tests/support/ScopedApplicationFacts.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;
using testing_support::SJ;
using testing_support::SJP;
using testing_support::TempDir;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// Follows symbolic links, so a link whose target is missing counts as absent. Tests that ask about
// the link itself use lstat instead.
bool Exists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

// Ends an open fork without committing what was written since the last flush, which lets a test
// tell flushed bytes from pending ones.
OSErr AbandonForkForTest(SInt16 ref) { return files::AbandonFork(ref); }

class FilesTest : public ::testing::Test {
protected:
    TempDir dir;
    // Initialized from dir, so it must stay declared after it: members are set up in declaration
    // order.
    SInt32 dirID = files::FolderIDForPath(dir.path());

    // Takes the name in Shift-JIS. fnfErr is accepted because the spec is filled in for a file
    // that does not exist yet, which is how tests name a file they are about to create. Another
    // error fails the test, but the spec is still returned.
    FSSpec Spec(std::string_view sjisName)
    {
        FSSpec spec;
        OSErr err = FSMakeFSSpec(0, dirID, PStr(sjisName), &spec);
        EXPECT_TRUE(err == noErr || err == fnfErr) << err;
        return spec;
    }
    std::string Name(const FSSpec& s) { return std::string(pstr::View(s.name)); }
};

TEST_F(FilesTest, PartialPathsResolveAgainstTheFolderTheyAreGivenFrom)
{
    ::mkdir((dir / "a").c_str(), 0777);
    ::mkdir((dir / "a/b").c_str(), 0777);
    WriteAll(dir / "top.txt", "x");
    WriteAll(dir / "a/b/deep", "y");
    SInt32 bID = files::FolderIDForPath(dir / "a/b");
    SInt32 aID = files::FolderIDForPath(dir / "a");

    // A leading colon makes a path partial and each further one climbs a folder: ":::top.txt" from
    // b climbs twice, to a and then to dir. A parID of 0 means that just the error code is
    // compared, either because no spec is expected or because the parent lies outside the test's
    // folder.
    struct Case {
        SInt32 from;
        const char* path;
        OSErr err;
        SInt32 parID;
        const char* name;
    } cases[] = {
        {dirID, "top.txt", noErr, dirID, "top.txt"},
        {dirID, ":top.txt", noErr, dirID, "top.txt"},
        {dirID, ":a:b:deep", noErr, bID, "deep"},
        {bID, "::::top.txt", fnfErr, 0, "top.txt"},  // three levels up from b is above dir
        {bID, ":::top.txt", noErr, dirID, "top.txt"},
        {bID, "::", noErr, dirID, "a"},             // the parent folder itself
        {bID, ":", noErr, aID, "b"},                // the folder itself
        {dirID, ":a:", noErr, dirID, "a"},          // a trailing colon names the folder
        {bID, "", noErr, aID, "b"},
        {dirID, "missing", fnfErr, dirID, "missing"},
        {dirID, ":nofolder:x", dirNFErr, 0, ""},
        {dirID, ":top.txt:x", dirNFErr, 0, ""},     // a file is no folder
    };
    for (const auto& c : cases) {
        FSSpec spec;
        OSErr err = FSMakeFSSpec(0, c.from, PStr(c.path), &spec);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(err, c.err);
        // fnfErr is checked like success: the last name is missing but its folder was found, so
        // the spec must already hold both.
        if ((err == noErr || err == fnfErr) && c.parID) {
            EXPECT_EQ(spec.parID, c.parID);
            EXPECT_EQ(Name(spec), c.name);
        }
    }

    FSSpec spec;
    // An ID that was not handed out for a folder is a missing folder, not a missing file.
    EXPECT_EQ(FSMakeFSSpec(0, 0x7FFF0000, PStr("x"), &spec), dirNFErr);
    // "." would mean the folder itself to POSIX, so it is refused as a Mac name rather than passed
    // on.
    EXPECT_EQ(FSMakeFSSpec(0, dirID, PStr("."), &spec), bdNamErr);
    // One byte more than the 63 a file name in an FSSpec can hold.
    EXPECT_EQ(FSMakeFSSpec(0, dirID, PStr(std::string(64, 'n')), &spec), bdNamErr);
    EXPECT_EQ(FSMakeFSSpec(-5, dirID, PStr("x"), &spec), nsvErr);
}

TEST_F(FilesTest, FullPathsStartAtTheVolume)
{
    WriteAll(dir / "f", "1");
    // A path with a colon inside but none in front starts at a volume. A folder /tmp/x becomes
    // "Root:tmp:x:f", and the folder ID passed to FSMakeFSSpec plays no part.
    std::string full = "Root" + dir.path() + ":f";
    for (char& c : full)
        if (c == '/') c = ':';
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(0, 0, PStr(full), &spec), noErr);
    EXPECT_EQ(spec.parID, dirID);
    std::string path;
    ASSERT_EQ(files::PathFromFSSpec(spec, path), noErr);
    EXPECT_EQ(path, dir / "f");
    // The first part has to be the name of the volume; a different one is reported as no such
    // volume, not as a missing file.
    EXPECT_EQ(FSMakeFSSpec(0, 0, PStr("Elsewhere:f"), &spec), nsvErr);
}

TEST_F(FilesTest, JapaneseNamesAndSlashesMapToUTF8AndColonsOnDisk)
{
    // A Mac name may hold '/', which a POSIX name cannot; on disk it becomes ':'.
    std::string mac = SJ("年賀状/2024 ソ表");  // ソ and 表 carry a 0x5C trail byte
    // A 0x5C byte is a backslash in ASCII, so a conversion that walked the name byte by byte would
    // break inside these two letters.
    FSSpec spec = Spec(mac);
    ASSERT_EQ(FSpCreate(&spec, 'QM05', 'QMCD', smSystemScript), noErr);
    EXPECT_TRUE(Exists(dir / "年賀状:2024 ソ表"));

    // And back: a disk name with ':' shows as '/' in the Mac name.
    WriteAll(dir / "a:b", "");
    CInfoPBRec pb;
    Str255 name;
    bool sawSlash = false, sawJapanese = false;
    // Positive indexes list the folder's items one at a time until the call fails. The input
    // fields are set again on each round because the same record also brings back the results.
    for (SInt16 i = 1;; ++i) {
        pb.hFileInfo.ioNamePtr = name;
        pb.hFileInfo.ioDirID = dirID;
        pb.hFileInfo.ioFDirIndex = i;
        if (PBGetCatInfoSync(&pb) != noErr) break;
        if (pstr::ToStd(name) == "a/b") sawSlash = true;
        if (pstr::ToStd(name) == mac) sawJapanese = true;
    }
    EXPECT_TRUE(sawSlash);
    EXPECT_TRUE(sawJapanese);

    // Partial paths through Japanese folder names.
    ::mkdir((dir / "住所録").c_str(), 0777);
    WriteAll(dir / "住所録/データ", "d");
    FSSpec inner;
    // The colons split the Shift-JIS path before its parts are looked up, so the UTF-8 folder on
    // disk is found from a name in the other encoding.
    EXPECT_EQ(FSMakeFSSpec(0, dirID, PStr(SJ(":住所録:データ")), &inner), noErr);
    EXPECT_EQ(Name(inner), SJ("データ"));
}

TEST_F(FilesTest, NamesWithoutAShiftJISFormStillResolveInTheSameRun)
{
    WriteAll(dir / "emoji-😀.txt", "e");
    // 84 bytes on disk, past the 63 a Mac name can hold, so the listing has to give out a
    // shortened name.
    WriteAll(dir / (std::string(80, 'L') + ".txt"), "long");
    CInfoPBRec pb;
    Str255 name;
    int found = 0;
    for (SInt16 i = 1;; ++i) {
        pb.hFileInfo.ioNamePtr = name;
        pb.hFileInfo.ioDirID = dirID;
        pb.hFileInfo.ioFDirIndex = i;
        if (PBGetCatInfoSync(&pb) != noErr) break;
        EXPECT_LE(name[0], 63);
        FSSpec spec;
        ASSERT_EQ(FSMakeFSSpec(0, dirID, name, &spec), noErr) << pstr::ToStd(name);
        SInt16 ref = 0;
        ASSERT_EQ(FSpOpenDF(&spec, fsRdPerm, &ref), noErr);
        SInt32 eof = 0;
        GetEOF(ref, &eof);
        // Both files have contents, so an end above zero shows that an existing file was opened
        // and not an empty one made under the substitute name.
        EXPECT_GT(eof, 0);
        FSClose(ref);
        ++found;
    }
    EXPECT_EQ(found, 2);
}

TEST_F(FilesTest, DecomposedNamesFromAMacShowAsTheirShiftJISLetters)
{
    // On disk each of these letters is a base character followed by a combining mark, such as
    // U+304B and U+3099 for が. Shift-JIS has a single code for the whole letter, so the pair must
    // be joined before it is converted.
    WriteAll(dir / "\u304B\u3099\u30CF\u309A\u30A6\u3099.txt", "x");  // が, パ and ヴ decomposed
    CInfoPBRec pb;
    Str255 name;
    pb.hFileInfo.ioNamePtr = name;
    pb.hFileInfo.ioDirID = dirID;
    pb.hFileInfo.ioFDirIndex = 1;
    ASSERT_EQ(PBGetCatInfoSync(&pb), noErr);
    EXPECT_EQ(pstr::ToStd(name), SJ("がパヴ.txt"));
    FSSpec spec;
    // The joined name differs from the bytes on disk, so the lookup has to find the decomposed
    // file by it and not report it missing.
    ASSERT_EQ(FSMakeFSSpec(0, dirID, name, &spec), noErr);
    FInfo info;
    EXPECT_EQ(FSpGetFInfo(&spec, &info), noErr);
    // There is no companion here; the type comes from the .txt extension.
    EXPECT_EQ(info.fdType, OSType('TEXT'));
}

TEST_F(FilesTest, DataForkReadWritePositionAndLength)
{
    FSSpec spec = Spec("data");
    ASSERT_EQ(FSpCreate(&spec, 'QM05', 'TEXT', smSystemScript), noErr);
    EXPECT_EQ(FSpCreate(&spec, 'QM05', 'TEXT', smSystemScript), dupFNErr);

    SInt16 ref = 0;
    ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &ref), noErr);
    // The count goes in as the bytes wanted and comes back as the bytes moved, so it is set again
    // before each transfer.
    SInt32 n = 10;
    ASSERT_EQ(FSWrite(ref, &n, "0123456789"), noErr);
    SInt32 pos = 0;
    GetFPos(ref, &pos);
    EXPECT_EQ(pos, 10);
    // From 2, reading three bytes gives "234" and leaves the mark at 5. One back from there is 4,
    // so the next byte is '4'.
    EXPECT_EQ(SetFPos(ref, fsFromStart, 2), noErr);
    char buf[16] = {};
    n = 3;
    EXPECT_EQ(FSRead(ref, &n, buf), noErr);
    EXPECT_EQ(std::string(buf, 3), "234");
    EXPECT_EQ(SetFPos(ref, fsFromMark, -1), noErr);
    n = 1;
    FSRead(ref, &n, buf);
    EXPECT_EQ(buf[0], '4');
    EXPECT_EQ(SetFPos(ref, fsFromLEOF, -2), noErr);
    n = 5;
    // The mark is at 10 - 2 = 8 and five bytes are asked for. Two exist, so they are delivered,
    // the count becomes 2 and the error says that the end was met.
    EXPECT_EQ(FSRead(ref, &n, buf), eofErr);  // short read: the bytes that exist
    EXPECT_EQ(n, 2);
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_EQ(SetFPos(ref, fsFromStart, 50), eofErr);  // the mark stops at the end
    GetFPos(ref, &pos);
    EXPECT_EQ(pos, 10);
    // A position past the end is pulled back to the end, but one before the start is refused with
    // an error of its own.
    EXPECT_EQ(SetFPos(ref, fsFromStart, -1), posErr);
    EXPECT_EQ(SetEOF(ref, 4), noErr);
    SInt32 eof = 0;
    GetEOF(ref, &eof);
    EXPECT_EQ(eof, 4);
    GetFPos(ref, &pos);
    // Shortening the fork pulls the mark back from 10 to the new end, so a later write cannot
    // leave a gap.
    EXPECT_EQ(pos, 4);

    // Only one writer at a time; readers are welcome.
    SInt16 second = 0, reader = 0;
    EXPECT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &second), opWrErr);
    ASSERT_EQ(FSpOpenDF(&spec, fsRdPerm, &reader), noErr);
    n = 1;
    // The reader's own permission decides, even though the file is open for writing through the
    // other reference.
    EXPECT_EQ(FSWrite(reader, &n, "x"), wrPermErr);
    EXPECT_EQ(SetEOF(reader, 0), wrPermErr);
    EXPECT_EQ(FSClose(reader), noErr);
    // The reader is closed by now, so the open writer alone is enough to keep the file from being
    // deleted.
    EXPECT_EQ(FSpDelete(&spec), fBsyErr);

    EXPECT_EQ(FSClose(ref), noErr);
    // A closed reference number is no longer valid, so a second close is an error and not a silent
    // success.
    EXPECT_EQ(FSClose(ref), rfNumErr);
    EXPECT_EQ(ReadAll(dir / "data"), "0123");
}

TEST_F(FilesTest, OpenErrors)
{
    FSSpec missing = Spec("missing");
    SInt16 ref = 0;
    EXPECT_EQ(FSpOpenDF(&missing, fsRdPerm, &ref), fnfErr);
    EXPECT_EQ(FSpOpenRF(&missing, fsRdPerm, &ref), fnfErr);
    ::mkdir((dir / "folder").c_str(), 0777);
    FSSpec folder = Spec("folder");
    // A folder can be named by an FSSpec but has no forks and no file info, so the calls say it is
    // not a file instead of not found.
    EXPECT_EQ(FSpOpenDF(&folder, fsRdPerm, &ref), notAFileErr);
    FInfo info;
    EXPECT_EQ(FSpGetFInfo(&folder, &info), notAFileErr);
    EXPECT_EQ(FSpGetFInfo(&missing, &info), fnfErr);
}

TEST_F(FilesTest, TypeAndCreatorLiveInTheCompanionAndTravelWithTheFile)
{
    FSSpec spec = Spec("card");
    ASSERT_EQ(FSpCreate(&spec, 'QM05', 'QMCD', smSystemScript), noErr);
    EXPECT_TRUE(Exists(dir / "._card"));
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, OSType('QMCD'));
    EXPECT_EQ(info.fdCreator, OSType('QM05'));
    info.fdType = 'QMAD';
    ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);

    ASSERT_EQ(FSpRename(&spec, PStr(SJ("新しい名前"))), noErr);
    EXPECT_FALSE(Exists(dir / "._card"));
    EXPECT_TRUE(Exists(dir / "._新しい名前"));
    // The old spec still holds the name "card", which no longer exists, so a new one is needed to
    // reach the file. The type set before the rename must come along with it.
    FSSpec renamed = Spec(SJ("新しい名前"));
    ASSERT_EQ(FSpGetFInfo(&renamed, &info), noErr);
    EXPECT_EQ(info.fdType, OSType('QMAD'));

    WriteAll(dir / "other", "");
    // A rename does not overwrite: a name in use is refused, and both files stay.
    EXPECT_EQ(FSpRename(&renamed, PStr("other")), dupFNErr);
    // The colon separates folders in a Mac path, so it cannot be part of a name.
    EXPECT_EQ(FSpRename(&renamed, PStr("bad:name")), bdNamErr);

    ASSERT_EQ(FSpDelete(&renamed), noErr);
    EXPECT_FALSE(Exists(dir / "新しい名前"));
    EXPECT_FALSE(Exists(dir / "._新しい名前"));
    EXPECT_EQ(FSpDelete(&renamed), fnfErr);
}

TEST_F(FilesTest, FilesWithoutFinderInfoTakeTheirTypeFromTheExtension)
{
    // Type 0 stands for a file whose name tells nothing. The upper-case JPG row shows that case
    // does not matter.
    struct Case {
        const char* name;
        OSType type;
    } cases[] = {{"photo.JPG", 'JPEG'}, {"x.jpeg", 'JPEG'}, {"i.png", 'PNGf'}, {"p.pict", 'PICT'},
                 {"list.csv", 'TEXT'}, {"noext", 0}, {".hidden", 0}};
    for (const auto& c : cases) {
        WriteAll(dir / c.name, "");
        FSSpec spec = Spec(c.name);
        FInfo info;
        ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
        EXPECT_EQ(info.fdType, c.type) << c.name;
        // A leading dot hides the file on this platform, and the Finder flags have to say the
        // same.
        EXPECT_EQ((info.fdFlags & kIsInvisible) != 0, c.name[0] == '.') << c.name;
    }
}

TEST_F(FilesTest, AFileCopiedWithoutItsCompanionIsKnownByItsNameAndASaveGivesItsTypeBack)
{
    testing_support::ScopedApplicationFacts facts{{"Quellmarin", 'QM05', {{'QMCD', "qmcd"}}}};
    // Saves the way a program does: the new contents go through FSpReplaceDataFork, and the type
    // and creator passed with them fill in Finder info the file lacks.
    const auto save = [](const FSSpec& spec, OSType type) {
        return files::FSpReplaceDataFork(&spec, 'QM05', type, [](SInt16 ref) {
            SInt32 n = 4;
            return FSWrite(ref, &n, "card");
        });
    };
    FSSpec card = Spec("card.qmcd");
    ASSERT_EQ(save(card, 'QMCD'), noErr);
    EXPECT_TRUE(files::HasFinderInfo(card));
    // As cp, a download or a FAT stick copy it: the data alone.
    for (const char* name : {"copy.qmcd", "COPY2.QMCD", "renamed"}) WriteAll(dir / name, ReadAll(dir / "card.qmcd"));
    struct Case {
        const char* name;
        OSType byName;
    } cases[] = {{"copy.qmcd", 'QMCD'}, {"COPY2.QMCD", 'QMCD'}, {"renamed", 0}};
    for (const Case& c : cases) {
        FSSpec copy = Spec(c.name);
        EXPECT_FALSE(files::HasFinderInfo(copy)) << c.name;
        FInfo info;
        ASSERT_EQ(FSpGetFInfo(&copy, &info), noErr);
        EXPECT_EQ(info.fdType, c.byName) << c.name;
        // A name can suggest a type but not who made the file, so the creator stays 0 until a save
        // records it.
        EXPECT_EQ(info.fdCreator, OSType(0)) << c.name;
        ASSERT_EQ(save(copy, 'QMCD'), noErr);
        ASSERT_EQ(FSpGetFInfo(&copy, &info), noErr);
        EXPECT_EQ(info.fdType, OSType('QMCD')) << c.name;
        EXPECT_EQ(info.fdCreator, OSType('QM05')) << c.name;
        EXPECT_EQ(ReadAll(dir / c.name), "card") << c.name;
    }
    // A companion without Finder info keeps its resource fork; a recorded type stays as it was.
    appledouble::Companion onlyFork;
    onlyFork.SetResourceFork("fork");
    WriteAll(dir / "forked", "");
    ASSERT_EQ(appledouble::Write(dir / "._forked", onlyFork), noErr);
    FSSpec forked = Spec("forked");
    EXPECT_FALSE(files::HasFinderInfo(forked));
    // Adds the missing Finder info to a companion that already exists. Writing a new one instead
    // would lose the fork checked below.
    ASSERT_EQ(files::RestoreFinderInfo(forked, 'QM05', 'QMAD'), noErr);
    appledouble::Companion back;
    ASSERT_EQ(appledouble::Read(dir / "._forked", back), noErr);
    EXPECT_EQ(back.ResourceFork(), "fork");
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&forked, &info), noErr);
    EXPECT_EQ(info.fdType, OSType('QMAD'));
    // The save asks for 'QMCD', but the file already has 'QMAD' recorded. The type passed to a
    // save is for files without one, so the recorded type wins.
    ASSERT_EQ(save(forked, 'QMCD'), noErr);
    ASSERT_EQ(FSpGetFInfo(&forked, &info), noErr);
    EXPECT_EQ(info.fdType, OSType('QMAD'));
}

TEST_F(FilesTest, CreatingThroughALinkToAFileNotThereYetMakesTheFileWhereItLeads)
{
    ::mkdir((dir / "elsewhere").c_str(), 0777);
    ASSERT_EQ(::symlink((dir / "elsewhere/book").c_str(), (dir / "book").c_str()), 0);
    // A relative target counts from the folder that holds the link, not from the process's current
    // folder.
    ASSERT_EQ(::symlink("elsewhere/relative", (dir / "relative").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "gone/book").c_str(), (dir / "nowhere").c_str()), 0);
    for (const char* name : {"book", "relative"}) {
        FSSpec spec = Spec(name);
        ASSERT_EQ(FSpCreate(&spec, 'QM05', 'QMAD', smSystemScript), noErr) << name;
        struct stat st{};
        // lstat looks at the link itself. A plain stat would follow it and could not show whether
        // the link was replaced by a file.
        ASSERT_EQ(::lstat((dir / name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays: " << name;
        EXPECT_TRUE(Exists(dir / ("elsewhere/" + std::string(name)))) << name;
        FInfo info;
        ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
        EXPECT_EQ(info.fdType, OSType('QMAD')) << name;
        // Now there, it is written through the link like any file.
        ASSERT_EQ(files::FSpReplaceDataFork(&spec, 'QM05', 'QMAD', [](SInt16 ref) {
                      SInt32 n = 3;
                      return FSWrite(ref, &n, "new");
                  }), noErr);
        EXPECT_EQ(ReadAll(dir / ("elsewhere/" + std::string(name))), "new");
        EXPECT_EQ(FSpCreate(&spec, 'QM05', 'QMAD', smSystemScript), dupFNErr) << name;
    }
    // A link into a folder that is not there makes nothing.
    FSSpec nowhere = Spec("nowhere");
    // The folder the link leads into is missing, so the error is about the folder, and neither
    // that folder nor a companion beside the link may appear.
    EXPECT_EQ(FSpCreate(&nowhere, 'QM05', 'QMAD', smSystemScript), dirNFErr);
    EXPECT_FALSE(Exists(dir / "gone"));
    EXPECT_FALSE(Exists(dir / "._nowhere"));
}

TEST_F(FilesTest, ResourceForksAreWholeInMemoryAndReachTheCompanionOnClose)
{
    FSSpec spec = Spec("prefs");
    ASSERT_EQ(FSpCreate(&spec, 'QM05', 'pref', smSystemScript), noErr);
    SInt16 ref = 0;
    ASSERT_EQ(FSpOpenRF(&spec, fsRdWrPerm, &ref), noErr);
    SInt32 n = 5;
    ASSERT_EQ(FSWrite(ref, &n, "rsrc!"), noErr);
    ASSERT_EQ(FSClose(ref), noErr);
    // A resource fork lives in the companion, so writing one must leave the data file at zero
    // bytes.
    EXPECT_EQ(ReadAll(dir / "prefs"), "");  // the data fork stays empty

    appledouble::Companion c;
    ASSERT_EQ(appledouble::Read(dir / "._prefs", c), noErr);
    EXPECT_EQ(c.ResourceFork(), "rsrc!");
    FInfo info;
    ASSERT_TRUE(c.GetFinderInfo(info));
    EXPECT_EQ(info.fdType, OSType('pref'));

    CInfoPBRec pb;
    // Here the name is input: the item is looked up by name in the folder, where the listing loops
    // use the same field to receive names.
    pb.hFileInfo.ioNamePtr = spec.name;
    pb.hFileInfo.ioDirID = dirID;
    ASSERT_EQ(PBGetCatInfoSync(&pb), noErr);
    // The two lengths are kept apart: the five bytes of "rsrc!" count as the resource fork and
    // none as data.
    EXPECT_EQ(pb.hFileInfo.ioFlRLgLen, 5);
    EXPECT_EQ(pb.hFileInfo.ioFlLgLen, 0);
}

TEST_F(FilesTest, ExchangeSwapsContentsAndResourceForksButNotNamesOrTypes)
{
    FSSpec a = Spec("a"), b = Spec("b");
    ASSERT_EQ(FSpCreate(&a, 'QM05', 'AAAA', 0), noErr);
    ASSERT_EQ(FSpCreate(&b, 'QM05', 'BBBB', 0), noErr);
    // The contents are written straight to the data files, so the companions FSpCreate made stay
    // in place with their types.
    WriteAll(dir / "a", "contents of a");
    WriteAll(dir / "b", "b");
    SInt16 ref = 0;
    ASSERT_EQ(FSpOpenRF(&a, fsRdWrPerm, &ref), noErr);
    SInt32 n = 3;
    FSWrite(ref, &n, "RFa");
    FSClose(ref);

    // a has a fork and b has none, so after the exchange a must end up with an empty fork and b
    // with "RFa". The type 'AAAA' stays with the name a although its contents now came from b.
    ASSERT_EQ(FSpExchangeFiles(&a, &b), noErr);
    EXPECT_EQ(ReadAll(dir / "a"), "b");
    EXPECT_EQ(ReadAll(dir / "b"), "contents of a");
    appledouble::Companion ca, cb;
    appledouble::Read(dir / "._a", ca);
    appledouble::Read(dir / "._b", cb);
    EXPECT_EQ(ca.ResourceFork(), "");
    EXPECT_EQ(cb.ResourceFork(), "RFa");
    FInfo info;
    FSpGetFInfo(&a, &info);
    EXPECT_EQ(info.fdType, OSType('AAAA'));

    FSSpec missing = Spec("missing");
    EXPECT_EQ(FSpExchangeFiles(&a, &missing), fnfErr);
}

TEST_F(FilesTest, CatalogListsItemsByIndexWithoutCompanions)
{
    FSSpec f = Spec("file");
    ASSERT_EQ(FSpCreate(&f, 'QM05', 'TEXT', 0), noErr);  // makes ._file too
    FSSpec sub = Spec("sub");
    SInt32 subID = 0;
    ASSERT_EQ(FSpDirCreate(&sub, 0, &subID), noErr);
    EXPECT_EQ(FSpDirCreate(&sub, 0, &subID), dupFNErr);

    std::vector<std::string> names;
    CInfoPBRec pb;
    Str255 name;
    for (SInt16 i = 1;; ++i) {
        pb.hFileInfo.ioNamePtr = name;
        pb.hFileInfo.ioVRefNum = 0;
        pb.hFileInfo.ioDirID = dirID;
        pb.hFileInfo.ioFDirIndex = i;
        OSErr err = PBGetCatInfoSync(&pb);
        if (err) {
            // Running past the last item is the normal end of the listing, and the error must be
            // both returned and left in ioResult.
            EXPECT_EQ(err, fnfErr);
            EXPECT_EQ(pb.hFileInfo.ioResult, fnfErr);
            break;
        }
        names.push_back(pstr::ToStd(name));
        // The record is a union, so this bit decides which half to read: folder IDs from dirInfo,
        // type and parent from hFileInfo.
        bool isFolder = pb.hFileInfo.ioFlAttrib & kioFlAttribDirMask;
        if (names.back() == "sub") {
            EXPECT_TRUE(isFolder);
            EXPECT_EQ(pb.dirInfo.ioDrDirID, subID);
            EXPECT_EQ(pb.dirInfo.ioDrParID, dirID);
        } else {
            EXPECT_FALSE(isFolder);
            EXPECT_EQ(pb.hFileInfo.ioFlFndrInfo.fdType, OSType('TEXT'));
            EXPECT_EQ(pb.hFileInfo.ioFlParID, dirID);
        }
    }
    // Comparing the whole list also proves that ._file is missing from it and that the order is by
    // name.
    EXPECT_EQ(names, (std::vector<std::string>{"file", "sub"}));

    // Index -1: the folder itself.
    pb.hFileInfo.ioNamePtr = name;
    pb.hFileInfo.ioDirID = subID;
    // With -1 the folder is given by ioDirID alone and its name comes back through ioNamePtr.
    pb.hFileInfo.ioFDirIndex = -1;
    ASSERT_EQ(PBGetCatInfoSync(&pb), noErr);
    EXPECT_EQ(pstr::ToStd(name), "sub");
    EXPECT_EQ(pb.dirInfo.ioDrParID, dirID);

    // Folder IDs survive a rename of the folder.
    ASSERT_EQ(FSpRename(&sub, PStr("renamed")), noErr);
    WriteAll(dir / "renamed/inside", "i");
    FSSpec inside;
    // The ID was given out while the folder was called "sub". It must lead to the folder under its
    // new name, or IDs held across a rename would go stale.
    EXPECT_EQ(FSMakeFSSpec(0, subID, PStr("inside"), &inside), noErr);
}

TEST_F(FilesTest, ReferencesGiveThePosixPathWithALengthLimit)
{
    WriteAll(dir / "dict.dic", "d");
    FSSpec spec = Spec("dict.dic");
    FSRef ref, parent;
    ASSERT_EQ(FSpMakeFSRef(&spec, &ref), noErr);
    // Just the parent is asked for; the outputs passed as null are not wanted.
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, nullptr, &parent), noErr);
    UInt8 path[1024];
    ASSERT_EQ(FSRefMakePath(&parent, path, sizeof path), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(path)), dir.path());
    // The path with its ending zero does not fit in 5 bytes, and the call must say so instead of
    // cutting it short.
    EXPECT_EQ(FSRefMakePath(&ref, path, 5), pathTooLongErr);
    FSSpec missing = Spec("nothing");
    // Unlike an FSSpec, a reference can be made just for something that exists.
    EXPECT_EQ(FSpMakeFSRef(&missing, &ref), fnfErr);
}

TEST_F(FilesTest, FailedReplaceLeavesTheOldFileByteForByte)
{
    // The explicit length of 26 keeps the zero byte and what follows it; without it the string
    // would end after "old contents ".
    const std::string old = std::string("old contents \0 with a zero", 26);
    WriteAll(dir / "address", old);
    FSSpec spec = Spec("address");

    // A write that fails: the file is untouched and the error comes back at close too.
    SInt16 ref = 0;
    ASSERT_EQ(FSpOpenDF(&spec, fsWrPerm, &ref), noErr);
    SetEOF(ref, 0);
    SInt32 n = 3;
    ASSERT_EQ(FSWrite(ref, &n, "new"), noErr);
    // The next write fails. Truncation and a first write have already gone through, so the old
    // bytes on disk show that both went to a pending copy.
    filetest::FailWriteAfter(1);
    n = 3;
    EXPECT_EQ(FSWrite(ref, &n, "bad"), dskFulErr);
    EXPECT_EQ(ReadAll(dir / "address"), old);
    // The failed write is remembered, so the close reports it and commits nothing. A caller that
    // looks just at the close still learns that the save failed.
    EXPECT_EQ(FSClose(ref), dskFulErr);
    EXPECT_EQ(ReadAll(dir / "address"), old);

    // The final rename failing is no different.
    auto writeNew = [](SInt16 r) {
        SInt32 count = 9;
        return FSWrite(r, &count, "new bytes");
    };
    filetest::FailWriteAfter(2);  // the write succeeds, the commit fails
    EXPECT_EQ(files::FSpReplaceDataFork(&spec, 'QM05', 'QMAD', writeNew), dskFulErr);
    EXPECT_EQ(ReadAll(dir / "address"), old);

    // An exception out of the writer keeps the old file as well.
    EXPECT_THROW(files::FSpReplaceDataFork(&spec, 'QM05', 'QMAD', [](SInt16 r) -> OSErr {
        SInt32 count = 1;
        FSWrite(r, &count, "x");
        throw std::runtime_error("stop");
    }), std::runtime_error);
    EXPECT_EQ(ReadAll(dir / "address"), old);

    // A commit failure asked for one file leaves other saves alone and strikes once.
    filetest::FailCommitOf(dir / "address", wPrErr);
    ASSERT_EQ(files::ReplaceFileContents(dir / "other", "other"), noErr);
    EXPECT_TRUE(filetest::WriteFailurePending());
    EXPECT_EQ(files::FSpReplaceDataFork(&spec, 'QM05', 'QMAD', writeNew), wPrErr);
    EXPECT_EQ(ReadAll(dir / "address"), old);
    EXPECT_FALSE(filetest::WriteFailurePending());
    ::unlink((dir / "other").c_str());

    // No save files are left behind.
    CInfoPBRec pb;
    Str255 name;
    pb.hFileInfo.ioNamePtr = name;
    pb.hFileInfo.ioDirID = dirID;
    // With "other" removed, "address" is the one item left, so a second index must find nothing.
    pb.hFileInfo.ioFDirIndex = 2;
    EXPECT_EQ(PBGetCatInfoSync(&pb), fnfErr);
    // The listing leaves companions out, so the shell looks as well: ls -A shows dot files, and
    // the test passes when nothing but "address" is there.
    EXPECT_EQ(system(("test -z \"$(ls -A " + dir.path() + " | grep -v '^address$')\"").c_str()), 0);

    // A good save replaces it.
    ASSERT_EQ(files::FSpReplaceDataFork(&spec, 'QM05', 'QMAD', writeNew), noErr);
    EXPECT_EQ(ReadAll(dir / "address"), "new bytes");

    // A new file whose first save fails is not left half-made.
    FSSpec fresh = Spec("fresh");
    // There are no old contents to fall back on here, so after the failure the file must not exist
    // at all, not even empty.
    filetest::FailWriteAfter(2);
    EXPECT_NE(files::FSpReplaceDataFork(&fresh, 'QM05', 'QMAD', writeNew), noErr);
    EXPECT_FALSE(Exists(dir / "fresh"));
    // The failure counter belongs to the whole process; left armed, it could strike in a later
    // test.
    filetest::FailWriteAfter(0);
}

TEST_F(FilesTest, OpeningForWritingWithoutWritingLeavesTheFileAlone)
{
    WriteAll(dir / "same", "bytes");
    struct stat before{}, after{};
    ::stat((dir / "same").c_str(), &before);
    FSSpec spec = Spec("same");
    SInt16 ref = 0;
    ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &ref), noErr);
    char buf[5];
    SInt32 n = 5;
    FSRead(ref, &n, buf);
    // Setting the length the fork already has is not a change, so the close has nothing to save.
    SetEOF(ref, 5);  // the length it has already
    ASSERT_EQ(FSClose(ref), noErr);
    ::stat((dir / "same").c_str(), &after);
    // A save puts a new file in the old one's place, which would change the inode number. The same
    // number therefore proves that no save took place, which comparing the bytes could not.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(FilesTest, FlushingADataForkPutsItInPlaceAtOnce)
{
    WriteAll(dir / "log", "old");
    FSSpec spec = Spec("log");
    SInt16 ref = 0;
    ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &ref), noErr);
    SetFPos(ref, fsFromLEOF, 0);
    SInt32 n = 4;
    ASSERT_EQ(FSWrite(ref, &n, " new"), noErr);
    // The write is still pending, so a reader of the file sees the old contents until the flush.
    EXPECT_EQ(ReadAll(dir / "log"), "old");
    ASSERT_EQ(FSFlushFork(ref), noErr);
    EXPECT_EQ(ReadAll(dir / "log"), "old new");
    n = 1;
    ASSERT_EQ(FSWrite(ref, &n, "!"), noErr);
    // The "!" was written after the flush, so giving up the fork drops it and nothing else.
    EXPECT_EQ(AbandonForkForTest(ref), noErr);
    EXPECT_EQ(ReadAll(dir / "log"), "old new");  // what was flushed stays
}

TEST_F(FilesTest, ReplacingKeepsPermissionsAndFollowsSymbolicLinks)
{
    WriteAll(dir / "real", "old");
    ::chmod((dir / "real").c_str(), 0640);
    ASSERT_EQ(::symlink((dir / "real").c_str(), (dir / "link").c_str()), 0);
    // Renaming a new file onto the link's path would replace the link. The path has to be resolved
    // first so that the new file lands on "real".
    ASSERT_EQ(files::ReplaceFileContents(dir / "link", "new"), noErr);
    EXPECT_EQ(ReadAll(dir / "real"), "new");
    struct stat st{};
    ASSERT_EQ(::lstat((dir / "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat((dir / "real").c_str(), &st), 0);
    // The new contents arrive in a new file, which would get default permissions unless the old
    // mode is copied. The mask removes the file-type bits before comparing.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Sets an environment variable for the length of a scope and puts the former state back at its
// end, even when a failed assertion leaves the test early.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::string& value) : mName(name)
    {
        // The old value is copied, since the pointer from getenv may not survive the setenv that
        // follows. mHad tells a variable that was empty from one that was not set, so the
        // destructor can unset the latter.
        if (const char* v = std::getenv(name)) mOld = v, mHad = true;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvGuard()
    {
        if (mHad) ::setenv(mName, mOld.c_str(), 1);
        else ::unsetenv(mName);
    }

private:
    // Kept as a pointer and used again in the destructor, so the name must outlive the guard;
    // string literals do.
    const char* mName;
    std::string mOld;
    bool mHad = false;
};

TEST_F(FilesTest, StandardFoldersFollowTheUsersXdgFolders)
{
    testing_support::ScopedApplicationFacts facts{{"Quellmarin", 'QM05', {}}};
    EnvGuard config("XDG_CONFIG_HOME", dir / "config");
    EnvGuard data("XDG_DATA_HOME", dir / "data");
    SInt16 vol = 0;
    SInt32 id = 0;
    // Must come before the creating call: it shows that a lookup without creation reports the
    // folder missing and does not make it.
    EXPECT_EQ(FindFolder(kOnSystemDisk, kPreferencesFolderType, kDontCreateFolder, &vol, &id), fnfErr);
    ASSERT_EQ(FindFolder(kOnSystemDisk, kPreferencesFolderType, kCreateFolder, &vol, &id), noErr);
    std::string path;
    ASSERT_TRUE(files::PathForFolderID(id, path));
    EXPECT_EQ(path, dir / "config/Quellmarin");

    // Temporary items: private to the user, the same folder for the whole run.
    SInt32 tmp1 = 0, tmp2 = 0;
    ASSERT_EQ(FindFolder(kOnSystemDisk, kTemporaryItemsInUserDomainFolderType, kCreateFolder, &vol, &tmp1), noErr);
    ASSERT_EQ(FindFolder(kOnSystemDisk, kTemporaryFolderType, kCreateFolder, &vol, &tmp2), noErr);
    // Both temporary folder types must lead to one folder, or files put away under one type would
    // not be found under the other.
    EXPECT_EQ(tmp1, tmp2);
    ASSERT_TRUE(files::PathForFolderID(tmp1, path));
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The default folder sits so that "::::name" lands in the user's data folder.
    files::SetDefaultFolderPath("");
    FSSpec spec;
    // The default folder is Quellmarin.app/Contents/MacOS inside the user's data folder. Four
    // colons climb three levels out of it, so the name lands beside Quellmarin.app. fnfErr still
    // fills in the spec, whose path is checked next.
    EXPECT_EQ(FSMakeFSSpec(0, 0, PStr("::::Address"), &spec), fnfErr);
    ASSERT_EQ(files::PathFromFSSpec(spec, path), noErr);
    EXPECT_EQ(path, dir / "data/Quellmarin/Address");
}

TEST_F(FilesTest, TheUsersFoldersAreTheOnesXdgUserDirsNamesWithTheHomeFolderBehind)
{
    // Pointing HOME and the config folder into the test's folder keeps the results independent of
    // the account that runs the tests.
    EnvGuard home("HOME", dir / "home");
    EnvGuard config("XDG_CONFIG_HOME", dir / "config");
    EnvGuard desktop("XDG_DESKTOP_DIR", "");
    EnvGuard documents("XDG_DOCUMENTS_DIR", "");
    EnvGuard pictures("XDG_PICTURES_DIR", "");
    for (const char* d : {"home", "home/机の上", "home/Documents", "home/Pictures", "config", "文書 \"1\""})
        ::mkdir((dir / d).c_str(), 0777);
    // Gives the folder's path, or "-" when it is not found or its ID has no path, so that one
    // comparison covers both outcomes.
    const auto folder = [](OSType type, Boolean create = kDontCreateFolder) {
        SInt16 vol = 0;
        SInt32 id = 0;
        std::string path;
        if (FindFolder(kOnSystemDisk, type, create, &vol, &id) != noErr || !files::PathForFolderID(id, path)) return std::string("-");
        return path;
    };
    // Without user-dirs.dirs: the English names under the home folder.
    EXPECT_EQ(folder(kDocumentsFolderType), dir / "home/Documents");
    EXPECT_EQ(folder(kPictureDocumentsFolderType), dir / "home/Pictures");
    EXPECT_EQ(folder(kDesktopFolderType), dir / "home") << "no Desktop: the home folder";

    // The lines cover what the parser has to cope with: a comment, $HOME in a value, a key given
    // twice, spaces around the key and the equals sign, escaped quotes, and a value without
    // quotes.
    WriteAll(dir / "config/user-dirs.dirs",
             "# This file is written by xdg-user-dirs-update\n"
             "XDG_DESKTOP_DIR=\"$HOME/机の上\"\n"
             "XDG_DOCUMENTS_DIR=\"$HOME/old\"\n"
             "  XDG_DOCUMENTS_DIR = \"" + dir.path() + "/文書 \\\"1\\\"\"\n"
             "XDG_PICTURES_DIR=\"$HOME/写真\"\n"
             "XDG_MUSIC_DIR=Music\n");
    EXPECT_EQ(folder(kDesktopFolderType), dir / "home/机の上");
    // Two lines name this folder and the later one wins. Its \" is undone to a plain quote, which
    // gives the folder made above.
    EXPECT_EQ(folder(kDocumentsFolderType), dir / "文書 \"1\"");
    // A named folder that is not there: the one under the home folder, or with creation the named one.
    EXPECT_EQ(folder(kPictureDocumentsFolderType), dir / "home/Pictures");
    ::rmdir((dir / "home/Pictures").c_str());
    // 写真 is named in the file but does not exist, and the fallback has just been removed, so
    // without creation there is no folder to give.
    EXPECT_EQ(folder(kPictureDocumentsFolderType), "-");
    EXPECT_EQ(folder(kPictureDocumentsFolderType, kCreateFolder), dir / "home/写真");

    // The environment's own word comes first.
    ::setenv("XDG_DOCUMENTS_DIR", (dir / "home").c_str(), 1);
    // The variable wins over the line in user-dirs.dirs. It was set directly, and the documents
    // guard puts the former value back at the end.
    EXPECT_EQ(folder(kDocumentsFolderType), dir / "home");
}

TEST_F(FilesTest, FoldersAndSignatureAreTheProgramsOnceItGivesThem)
{
    EnvGuard config("XDG_CONFIG_HOME", dir / "config");
    EnvGuard data("XDG_DATA_HOME", dir / "data");
    ProcessSerialNumber psn;
    ASSERT_EQ(GetCurrentProcess(&psn), noErr);
    ProcessInfoRec info;

    // Without the program's word: the executable's name, the unknown creator.
    const std::string own = program_invocation_short_name;
    EXPECT_EQ(files::ApplicationFacts().name, own);
    EXPECT_EQ(files::PreferencesFolderPath(), dir / ("config/" + own));
    EXPECT_EQ(files::UserDataFolderPath(), dir / ("data/" + own));
    ASSERT_EQ(GetProcessInformation(&psn, &info), noErr);
    // The backslashes keep the compiler from reading two question marks and a quote as a trigraph.
    EXPECT_EQ(info.processSignature, OSType('?\?\?\?'));
    {
        testing_support::ScopedApplicationFacts facts{{"Kartenwerk", 'KW01', {}}};
        EXPECT_EQ(files::PreferencesFolderPath(), dir / "config/Kartenwerk");
        EXPECT_EQ(files::UserDataFolderPath(), dir / "data/Kartenwerk");
        files::SetDefaultFolderPath("");
        EXPECT_EQ(files::DefaultFolderPath(), dir / "data/Kartenwerk/Kartenwerk.app/Contents/MacOS");
        ASSERT_EQ(GetProcessInformation(&psn, &info), noErr);
        EXPECT_EQ(info.processSignature, OSType('KW01'));
    }
    // The facts were given for the inner scope alone, so the folder goes back to the executable's
    // name.
    EXPECT_EQ(files::UserDataFolderPath(), dir / ("data/" + own));
}

TEST_F(FilesTest, FactsThatCannotNameAFolderOrAFileAreRefused)
{
    // One character over the longest name accepted; 200 is tried at the end of the test.
    const std::string tooLong(201, 'a');
    // Each row breaks a single rule. The last row's extensions differ just in case, which counts
    // as the same one because lookups ignore case.
    const struct {
        files::SApplicationFacts facts;
        const char* why;
    } cases[] = {
        {{"", 'KW01', {}}, "no name"},
        {{".", 'KW01', {}}, "this folder"},
        {{"..", 'KW01', {}}, "the folder above"},
        {{"a/b", 'KW01', {}}, "a path"},
        {{std::string("a\0b", 3), 'KW01', {}}, "a NUL"},
        {{tooLong, 'KW01', {}}, "too long"},
        {{"Prog", 'KW01', {{0, "kwd"}}}, "type 0"},
        {{"Prog", 'KW01', {{'KWDC', ""}}}, "no extension"},
        {{"Prog", 'KW01', {{'KWDC', "k.w"}}}, "a dot in the extension"},
        {{"Prog", 'KW01', {{'KWDC', "kwd"}, {'KWDD', "KWD"}}}, "an extension twice"},
    };
    const std::string before = files::ApplicationFacts().name;
    for (const auto& c : cases) {
        EXPECT_EQ(files::SetApplicationFacts(c.facts), paramErr) << c.why;
        // A refusal must change nothing, so the name from before the loop has to be there after
        // each attempt.
        EXPECT_EQ(files::ApplicationFacts().name, before) << c.why;
    }
    // The last two rows' sets include "kwd" as a valid first or sole part of a refused whole; none
    // of it may have been registered.
    EXPECT_EQ(files::DocumentTypeForExtension("kwd"), OSType(0));
    // The longest name that still leaves room for what the platform adds.
    testing_support::ScopedApplicationFacts facts{{std::string(200, 'a'), 'KW01', {{'KWDC', "Kwd"}}}};
    EXPECT_EQ(files::DocumentTypeForExtension("KWD"), OSType('KWDC'));
}

TEST_F(FilesTest, TheApplicationIsTheRunningExecutable)
{
    ::mkdir((dir / "Quellmarin.app").c_str(), 0777);
    ::mkdir((dir / "Quellmarin.app/Contents").c_str(), 0777);
    ::mkdir((dir / "Quellmarin.app/Contents/MacOS").c_str(), 0777);
    WriteAll(dir / "Quellmarin.app/Contents/MacOS/Quellmarin", "");
    WriteAll(dir / "Lantrex.dic", "");
    files::SetApplicationPath(dir / "Quellmarin.app/Contents/MacOS/Quellmarin");
    ProcessSerialNumber psn;
    ASSERT_EQ(GetCurrentProcess(&psn), noErr);
    FSSpec app;
    Str255 name;
    ProcessInfoRec info;
    // These two fields are pointers to the caller's storage for the results, so they must be set
    // before the call.
    info.processAppSpec = &app;
    info.processName = name;
    ASSERT_EQ(GetProcessInformation(&psn, &info), noErr);
    EXPECT_EQ(pstr::ToStd(app.name), "Quellmarin");
    FSSpec dict;
    // Starting in MacOS, four colons climb three folders, past Contents and Quellmarin.app, to the
    // folder that holds the program. Dictionaries beside the program are found this way.
    EXPECT_EQ(FSMakeFSSpec(app.vRefNum, app.parID, PStr("::::Lantrex.dic"), &dict), noErr);
    EXPECT_EQ(dict.parID, dirID);
    files::SetApplicationPath("");
}

TEST_F(FilesTest, OnlyTheFoldersOfThisUsersEndedRunsAreRemovedAsStale)
{
    testing_support::ScopedApplicationFacts facts{{"Quellmarin", 'QM05', {}}};
    // A process number that was just freed: a child that has ended.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // A run's folder is named by program, user ID, process ID and a tail of six characters. Apart
    // from dead, each name or item below departs from that in one point and has to stay.
    const std::string me = "Quellmarin-" + std::to_string(::getuid()) + "-";
    const std::string dead = dir / (me + std::to_string(child) + "-aB3xYz");
    // The parent of the test process is still running, so its folder is in use.
    const std::string alive = dir / (me + std::to_string(::getppid()) + "-aB3xYz");
    const std::string ours = dir / (me + std::to_string(::getpid()) + "-aB3xYz");
    const std::string otherUser = dir / ("Quellmarin-" + std::to_string(::getuid() + 1) + "-" + std::to_string(child) + "-aB3xYz");
    const std::string oldStyle = dir / (me + "aB3xYz");
    // Seven characters in the tail where six are expected, so the name does not count as one of
    // the program's own.
    const std::string longTail = dir / (me + std::to_string(child) + "-aB3xYz7");
    // The name fits in full, but this is a plain file, and removal is meant for folders.
    const std::string deadFile = dir / (me + std::to_string(child) + "-fILe00");
    const std::string deadLink = dir / (me + std::to_string(child) + "-lInK00");
    for (const auto& d : {dead, alive, ours, otherUser, oldStyle, longTail}) ASSERT_EQ(::mkdir(d.c_str(), 0700), 0) << d;
    // The stale folder gets a file and a folder inside, so removing it has to go down into it; a
    // bare rmdir would fail.
    WriteAll(dead + "/order.csv", "x");
    ::mkdir((dead + "/inner").c_str(), 0700);
    WriteAll(deadFile, "x");
    // A link is never followed: what it points at stays.
    const std::string target = dir / "kept";
    ::mkdir(target.c_str(), 0700);
    WriteAll(target + "/keep.txt", "x");
    ASSERT_EQ(::symlink(target.c_str(), deadLink.c_str()), 0);

    const char* saved = std::getenv("TMPDIR");
    // Copied before setenv, which may invalidate the pointer. Afterwards saved serves just to tell
    // whether the variable was set.
    const std::string savedValue = saved ? saved : "";
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    // TMPDIR leads to the test's folder for this one call and is put back before the checks, so a
    // failing check cannot leave it changed.
    const SInt32 removed = files::RemoveStaleTemporaryFolders();
    if (saved) ::setenv("TMPDIR", savedValue.c_str(), 1);
    else ::unsetenv("TMPDIR");

    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(Exists(dead));
    for (const auto& kept : {alive, ours, otherUser, oldStyle, longTail, deadFile, target + "/keep.txt"})
        EXPECT_TRUE(Exists(kept)) << kept;
    struct stat st{};
    // Exists would follow the link to its target, so lstat checks that the link itself is still
    // there.
    EXPECT_EQ(::lstat(deadLink.c_str(), &st), 0);
}

}  // namespace
