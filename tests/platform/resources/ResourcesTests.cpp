/*
 * Drives the Resource Manager calls against files in a temporary folder and checks the bytes,
 * names, counts and error codes that come back. Most tests write a file through Make, close it,
 * and open it again, so what they read has been through the disk. The open files, the current file
 * and the last ResError are state shared by all the calls, so each error is checked right after
 * the call that sets it. A few tests go below the manager, to the map parser and the companion
 * reader, to see what was stored or to build damaged input.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/FileSystem.h"
#include "platform/resources/ResourceFormat.h"
#include "platform/resources/Resources.h"
#include "tests/support/TestSupport.h"

using testing_support::FixturePath;
using testing_support::PStr;
using testing_support::SJ;
using testing_support::TempDir;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// Copies the bytes into a new handle of exactly their size; an empty view gives a handle of size 0
// and skips the copy. The handle is the caller's until AddResource accepts it.
Handle HandleOf(std::string_view bytes)
{
    Handle h = NewHandle(static_cast<Size>(bytes.size()));
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

// A null handle becomes "<null>", so that a missing resource can be told from an empty one, which
// gives "".
std::string Bytes(Handle h) { return h ? std::string(*h, static_cast<std::size_t>(GetHandleSize(h))) : std::string("<null>"); }

// Builds the 'STR#' layout: a two-byte big-endian count, then each string behind its length byte.
// {"a", "b"} gives 00 02 01 'a' 01 'b'. Only the low byte of the count is filled in and each
// length takes one byte, so both must stay at 255 or below.
std::string StrList(std::initializer_list<std::string> items)
{
    std::string out(2, '\0');
    out[1] = static_cast<char>(items.size());
    for (const auto& s : items) out += static_cast<char>(s.size()) + s;
    return out;
}

// Gives each test its own folder and the file calls that need it. dir must stay declared before
// dirID, which is computed from its path.
class ResourcesTest : public ::testing::Test {
protected:
    TempDir dir;
    SInt32 dirID = files::FolderIDForPath(dir.path());

    // Several tests end with files still open. They are closed here, while the folder still
    // exists, and so that the next test starts with an empty chain.
    void TearDown() override { resources::CloseAllResFiles(); }

    // The result of FSMakeFSSpec is ignored on purpose: Make and the error tests need a spec for a
    // name that has no file yet.
    FSSpec Spec(const char* name)
    {
        FSSpec spec;
        FSMakeFSSpec(0, dirID, PStr(name), &spec);
        return spec;
    }

    // A resource file holding the given resources.
    FSSpec Make(const char* name, const std::vector<resfile::Resource>& res)
    {
        FSSpec spec = Spec(name);
        FSpCreateResFile(&spec, 'QM05', 'rsrc', smSystemScript);
        EXPECT_EQ(ResError(), noErr);
        // Opening a file makes it current, and AddResource adds to the current file. The former
        // one is kept here and put back at the end, so Make leaves the search chain as it found
        // it.
        ResFileRefNum saved = CurResFile();
        ResFileRefNum ref = FSpOpenResFile(&spec, fsRdWrPerm);
        EXPECT_NE(ref, kResFileNotOpened);
        for (const auto& r : res) {
            // The handle passes to the file once it is added, so it is not disposed here. The
            // temporary Pascal string lives until the end of this statement, long enough for the
            // call.
            AddResource(HandleOf(r.data), r.type, r.id, r.hasName ? PStr(r.name).s : nullptr);
            EXPECT_EQ(ResError(), noErr);
        }
        // Closing is what writes the added resources to disk; the ResError after it tells whether
        // that worked.
        CloseResFile(ref);
        EXPECT_EQ(ResError(), noErr);
        UseResFile(saved);
        return spec;
    }
};

TEST_F(ResourcesTest, ResourcesWrittenAreReadBackWithNamesAndAttributes)
{
    // Zero bytes throughout, with a mark at the first and the last offset (2816 of 2817): a copy
    // that stopped at a zero or lost the last byte would not compare equal.
    std::string sender(2817, '\0');
    sender[0] = 7;
    sender[2816] = 'z';
    FSSpec spec = Make("Prefs", {{'Sndr', 1001, false, "", 0, sender},
                                 {'Sndr', 1003, true, SJ("差出人"), 0, "three"},
                                 {'Asvw', 26214, false, "", 0, std::string(1, '\0')},
                                 {'TEXT', 128, false, "", 0, ""}});
    EXPECT_EQ(ReadAll(dir / "Prefs"), "");  // all of it lives in the resource fork

    ResFileRefNum ref = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_NE(ref, kResFileNotOpened);
    EXPECT_EQ(CurResFile(), ref);
    Handle h = Get1Resource('Sndr', 1001);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Bytes(h), sender);
    EXPECT_EQ(Get1Resource('Sndr', 1001), h);  // the same handle while it is loaded
    EXPECT_EQ(Get1Resource('Sndr', 1002), nullptr);
    EXPECT_EQ(ResError(), resNotFound);
    EXPECT_EQ(Bytes(Get1Resource('TEXT', 128)), "");  // empty resources are kept

    Handle named = Get1NamedResource('Sndr', PStr(SJ("差出人")));
    ASSERT_NE(named, nullptr);
    ResID id = 0;
    ResType type = 0;
    Str255 name;
    GetResInfo(named, &id, &type, name);
    EXPECT_EQ(id, 1003);
    EXPECT_EQ(type, ResType('Sndr'));
    EXPECT_EQ(pstr::ToStd(name), SJ("差出人"));
    EXPECT_EQ(HomeResFile(named), ref);

    // Indexes start at 1 and follow the order of adding: 'Sndr' 1001 is the first, 1003 the
    // second, and 3 is past the end. The four resources have three types, with 'Asvw' second.
    EXPECT_EQ(Count1Resources('Sndr'), 2);
    EXPECT_EQ(Count1Types(), 3);
    EXPECT_EQ(Bytes(Get1IndResource('Sndr', 2)), "three");
    EXPECT_EQ(Get1IndResource('Sndr', 3), nullptr);
    ResType t = 0;
    Get1IndType(&t, 2);
    EXPECT_EQ(t, ResType('Asvw'));
    EXPECT_EQ(GetResFileAttrs(ref) & mapReadOnly, mapReadOnly);
}

TEST_F(ResourcesTest, TheChainSearchesFromTheCurrentFileDownward)
{
    // Each file has a 'STR#' ID of its own, and both have 'TEXT' 1 with different contents, so the
    // bytes returned show which file answered.
    FSSpec a = Make("A", {{'STR#', 128, false, "", 0, StrList({"from A"})}, {'TEXT', 1, false, "", 0, "A1"}});
    FSSpec b = Make("B", {{'STR#', 129, false, "", 0, StrList({"from B"})}, {'TEXT', 1, false, "", 0, "B1"}});
    ResFileRefNum ra = FSpOpenResFile(&a, fsRdPerm);
    ResFileRefNum rb = FSpOpenResFile(&b, fsRdPerm);
    ASSERT_NE(ra, kResFileNotOpened);
    ASSERT_NE(rb, kResFileNotOpened);
    EXPECT_EQ(CurResFile(), rb);

    Str255 s;
    GetIndString(s, 128, 1);
    EXPECT_EQ(pstr::ToStd(s), "from A");  // found below the current file
    // The Get1 calls look in the current file only, so the list GetIndString has just found in A
    // is not found from B.
    EXPECT_EQ(Get1Resource('STR#', 128), nullptr);
    EXPECT_EQ(Bytes(GetResource('TEXT', 1)), "B1");  // the newer file hides the older
    // Both copies of 'TEXT' 1 are counted, although GetResource reaches only the one in B.
    EXPECT_EQ(CountResources('TEXT'), 2);

    UseResFile(ra);
    EXPECT_EQ(GetResource('STR#', 129), nullptr);  // files opened later are not searched
    EXPECT_EQ(Bytes(GetResource('TEXT', 1)), "A1");
    // A number that belongs to no open file sets the error and leaves the current file as it was.
    UseResFile(12345);
    EXPECT_EQ(ResError(), resFNotFound);
    EXPECT_EQ(CurResFile(), ra);

    UseResFile(rb);
    CloseResFile(rb);
    EXPECT_EQ(CurResFile(), ra);  // closing the current file makes the one below current
    // Opening an open file again answers the same file.
    EXPECT_EQ(FSpOpenResFile(&a, fsRdPerm), ra);
    // rb was closed above, so its number is no longer known and a second close is an error.
    CloseResFile(rb);
    EXPECT_EQ(ResError(), resFNotFound);
}

TEST_F(ResourcesTest, AFileOpenedReadOnlyRefusesEveryChange)
{
    FSSpec spec = Make("RO", {{'TEXT', 128, false, "", 0, "keep"}});
    // The resource fork is stored in the companion "._RO" beside the file; its bytes are compared
    // again after the close.
    const std::string before = ReadAll(dir / "._RO");
    ResFileRefNum ref = FSpOpenResFile(&spec, fsRdPerm);
    Handle h = Get1Resource('TEXT', 128);
    ASSERT_NE(h, nullptr);

    // A refused AddResource does not take the handle over, so the test still has to dispose of it.
    Handle extra = HandleOf("new");
    AddResource(extra, 'TEXT', 129, nullptr);
    EXPECT_EQ(ResError(), addResFailed);
    DisposeHandle(extra);
    ChangedResource(h);
    EXPECT_EQ(ResError(), wrPermErr);
    SetResInfo(h, 5, nullptr);
    EXPECT_EQ(ResError(), wrPermErr);
    RemoveResource(h);
    EXPECT_EQ(ResError(), rmvResFailed);
    UpdateResFile(ref);
    EXPECT_EQ(ResError(), noErr);  // nothing to write
    CloseResFile(ref);
    EXPECT_EQ(ReadAll(dir / "._RO"), before);
}

TEST_F(ResourcesTest, ChangesReachTheFileOnUpdateAndCloseEvenAfterRelease)
{
    FSSpec spec = Make("Address", {{'LYOT', 128, false, "", 0, "old layout"}, {'LDIR', 128, false, "", 0, "d"}});
    ResFileRefNum ref = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_NE(ref, kResFileNotOpened);

    // Change, mark, release before the file closes: the change is still written.
    Handle h = Get1Resource('LYOT', 128);
    // Both texts are 10 bytes long. The size is set before the copy all the same, so that the
    // handle is sure to hold what memcpy writes.
    SetHandleSize(h, 10);
    std::memcpy(*h, "new layout", 10);
    ChangedResource(h);
    ASSERT_EQ(ResError(), noErr);
    EXPECT_EQ(GetResAttrs(h) & resChanged, resChanged);
    // After the release h must not be used again; the file has to keep the changed bytes by itself
    // until it is closed.
    ReleaseResource(h);

    // Removing one and adding another.
    Handle d = Get1Resource('LDIR', 128);
    RemoveResource(d);
    ASSERT_EQ(ResError(), noErr);
    DisposeHandle(d);  // no longer a resource: the caller's to free
    // ID 128 is still taken by the changed layout, so the answer must lie above it.
    ResID fresh = Unique1ID('LYOT');
    EXPECT_GE(fresh, 128);
    EXPECT_NE(fresh, 128);
    Handle added = HandleOf("added");
    AddResource(added, 'LYOT', fresh, PStr("n"));
    ASSERT_EQ(ResError(), noErr);
    AddResource(added, 'LYOT', 999, nullptr);  // already a resource
    EXPECT_EQ(ResError(), addResFailed);

    // A detached handle outlives the file and stays the caller's.
    Handle detached = Get1Resource('LYOT', fresh);
    // Detaching separates the handle from the file but does not remove the resource: "added" is
    // found by its name again after the file is reopened below.
    DetachResource(detached);
    ASSERT_EQ(ResError(), noErr);
    EXPECT_EQ(HomeResFile(detached), kResFileNotOpened);

    CloseResFile(ref);
    ASSERT_EQ(ResError(), noErr);
    EXPECT_EQ(Bytes(detached), "added");
    DisposeHandle(detached);

    ref = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_NE(ref, kResFileNotOpened);
    EXPECT_EQ(Bytes(Get1Resource('LYOT', 128)), "new layout");
    EXPECT_EQ(Get1Resource('LDIR', 128), nullptr);
    EXPECT_EQ(Bytes(Get1NamedResource('LYOT', PStr("n"))), "added");
}

TEST_F(ResourcesTest, UpdateResFileWritesAtOnce)
{
    FSSpec spec = Make("Prefs", {});
    ResFileRefNum ref = FSpOpenResFile(&spec, fsRdWrPerm);
    Handle h = HandleOf("sender");
    AddResource(h, 'Sndr', 1002, nullptr);
    // The file stays open, so what is read from disk below was written by this call and not by a
    // close. Writing also clears the resChanged mark.
    UpdateResFile(ref);
    ASSERT_EQ(ResError(), noErr);
    EXPECT_EQ(GetResAttrs(h) & resChanged, 0);

    // What is on disk now, read by the format's own parser.
    appledouble::Companion c;
    ASSERT_EQ(appledouble::Read(dir / "._Prefs", c), noErr);
    resfile::Map map;
    ASSERT_EQ(resfile::Parse(c.ResourceFork(), map), noErr);
    ASSERT_EQ(map.resources.size(), 1u);
    EXPECT_EQ(map.resources[0].data, "sender");
    EXPECT_EQ(map.resources[0].id, 1002);
}

TEST_F(ResourcesTest, OpeningAndCreatingErrors)
{
    // Two failures are told apart: a name with no file gives fnfErr, while a file that has no
    // resource fork gives eofErr.
    FSSpec missing = Spec("missing");
    EXPECT_EQ(FSpOpenResFile(&missing, fsRdPerm), kResFileNotOpened);
    EXPECT_EQ(ResError(), fnfErr);

    // A file without a resource fork.
    WriteAll(dir / "plain", "data");
    FSSpec plain = Spec("plain");
    EXPECT_EQ(FSpOpenResFile(&plain, fsRdWrPerm), kResFileNotOpened);
    EXPECT_EQ(ResError(), eofErr);
    // Giving it one keeps its data.
    FSpCreateResFile(&plain, 'QM05', 'QMAD', smSystemScript);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(ReadAll(dir / "plain"), "data");
    // The first call gave the existing file an empty fork; now that it has one, the same call is
    // refused. The empty fork opens as a valid map with no types.
    FSpCreateResFile(&plain, 'QM05', 'QMAD', smSystemScript);
    EXPECT_EQ(ResError(), dupFNErr);
    ResFileRefNum ref = FSpOpenResFile(&plain, fsRdWrPerm);
    EXPECT_NE(ref, kResFileNotOpened);
    EXPECT_EQ(Count1Types(), 0);
}

TEST_F(ResourcesTest, IndexedStringsStayInsideTheirList)
{
    // The bytes become 00 05 03 "one" 03 "two" C8. Items 1 and 2 are whole, item 3 claims 200
    // bytes with none left, and items 4 and 5 have not even a length byte.
    std::string truncated = StrList({"one", "two"});
    truncated[1] = 5;                      // claims five items
    truncated.push_back(static_cast<char>(200));  // and a length past the end
    FSSpec spec = Make("S", {{'STR#', 128, false, "", 0, StrList({"one", SJ("二"), ""})},
                             {'STR#', 130, false, "", 0, truncated},
                             {'STR#', 131, false, "", 0, "\x01"}});
    FSpOpenResFile(&spec, fsRdPerm);
    // Covers each way out of a list: an index of 0, a negative one, one past the count, an ID that
    // does not exist, a count larger than the data, and a resource of one byte, too short for the
    // count itself.
    struct Case {
        SInt16 id, index;
        std::string expect;
    } cases[] = {{128, 1, "one"}, {128, 2, SJ("二")}, {128, 3, ""}, {128, 4, ""}, {128, 0, ""},
                 {128, -1, ""},   {999, 1, ""},       {130, 2, "two"}, {130, 4, ""}, {131, 1, ""}};
    for (const auto& c : cases) {
        Str255 s;
        // The length is preset to 9 so that a call which left the string untouched would fail the
        // cases that expect an empty one.
        s[0] = 9;
        GetIndString(s, c.id, c.index);
        EXPECT_EQ(pstr::ToStd(s), c.expect) << c.id << "/" << c.index;
    }
    Str255 s;
    GetIndString(s, 130, 3);  // the item whose length runs past the end is cut at the end
    EXPECT_LE(s[0], 1);
}

TEST_F(ResourcesTest, AResourceForkInThePublishedLayoutIsRead)
{
    WriteAll(dir / "Address", "");
    // The companion is tied to its file by name alone, "._" before the same name in the same
    // folder, so the fixture's bytes can be put beside an empty file.
    WriteAll(dir / "._Address", ReadAll(FixturePath("files/macos-companion.bin")));
    FSSpec spec = Spec("Address");
    ResFileRefNum ref = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_NE(ref, kResFileNotOpened) << ResError();
    Str255 s;
    GetIndString(s, 128, 1);
    EXPECT_EQ(pstr::ToStd(s), "Hello");
    GetIndString(s, 128, 2);
    EXPECT_EQ(pstr::ToStd(s), SJ("年賀"));
    EXPECT_EQ(Bytes(GetNamedResource('TEXT', PStr("greeting"))), "Some text");  // names ignore ASCII case
}

TEST_F(ResourcesTest, DamagedResourceFilesAreErrorsNeverCrashes)
{
    resfile::Map map;
    map.resources = {{'STR#', 128, true, "name", 0, StrList({"a", "b"})}, {'TEXT', 1, false, "", 0, "text"}};
    std::string good;
    ASSERT_EQ(resfile::Serialize(map, good), noErr);
    resfile::Map parsed;
    ASSERT_EQ(resfile::Parse(good, parsed), noErr);

    // Every truncation, then random damage.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // Each prefix shorter than the whole file must be refused, from the empty one up to the
        // one that lacks a single byte.
        OSErr err = resfile::Parse(good.substr(0, n), parsed);
        EXPECT_TRUE(err == mapReadErr || err == eofErr) << n;
    }
    // The fixed seed repeats the same damage in each run. Damage may fall in resource data and
    // leave the map readable, so either result is accepted; the point is that Parse returns.
    std::mt19937 rng(5);
    int opened = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bad = good;
        for (int k = 0; k < 4; ++k) bad[rng() % bad.size()] = static_cast<char>(rng());
        if (resfile::Parse(bad, parsed) == noErr) ++opened;
    }
    SUCCEED() << opened << " damaged maps still parsed";

    // Many references to the same large resource.
    resfile::Map many;
    many.resources.push_back({'DATA', 0, false, "", 0, std::string(100000, 'x')});
    for (SInt16 i = 1; i < 200; ++i) many.resources.push_back({'DATA', i, false, "", 0, "y"});
    std::string shared;
    ASSERT_EQ(resfile::Serialize(many, shared), noErr);
    // The header holds the map's offset at byte 4. In the map the type list starts at 28, with 2
    // bytes of count and 8 for the single type, then references of 12 bytes whose data offset is
    // at byte 5. Reference 0 is patched at map + 43, reference 199 at map + 2431. These sums hold
    // for one type only.
    const std::size_t mapOff = endian::ReadBE32(shared.data() + 4);
    for (std::size_t r = 0; r < 200; ++r) endian::WriteBE24(shared.data() + mapOff + 28 + 2 + 8 + r * 12 + 5, 0);
    // With each offset at 0, all 200 references point to the 100,000-byte block: a file of little
    // over 100,000 bytes would unpack to 20,000,000. Parse refuses it instead of copying.
    EXPECT_EQ(resfile::Parse(shared, parsed), mapReadErr);

    // Through the Resource Manager: the open fails with the map error.
    WriteAll(dir / "bad", "");
    appledouble::Companion c;
    c.SetResourceFork(good.substr(0, good.size() - 3));
    ASSERT_EQ(appledouble::Write(dir / "._bad", c), noErr);
    FSSpec spec = Spec("bad");
    EXPECT_EQ(FSpOpenResFile(&spec, fsRdWrPerm), kResFileNotOpened);
    EXPECT_EQ(ResError(), mapReadErr);
}

TEST_F(ResourcesTest, TheApplicationsOwnFileSitsAtTheBottomOfTheChain)
{
    // The bundle layout the lookup relies on: the program in Contents/MacOS, and its resources in
    // Contents/Resources under the program's name with ".rsrc" added.
    std::string app = dir / "Q.app/Contents/MacOS";
    std::string res = dir / "Q.app/Contents/Resources";
    ASSERT_EQ(std::system(("mkdir -p '" + app + "' '" + res + "'").c_str()), 0);
    resfile::Map map;
    map.resources = {{'STR#', 128, false, "", 0, StrList({"Quellmarin Resources"})}};
    std::string bytes;
    resfile::Serialize(map, bytes);
    WriteAll(res + "/Q.rsrc", bytes);  // a resource file in a data fork
    WriteAll(app + "/Q", "");
    FSSpec other = Make("Other", {{'STR#', 200, false, "", 0, StrList({"title"})}});
    // Opened before the application's file, so the order of opening alone would put the
    // application's file on top.
    ResFileRefNum ro = FSpOpenResFile(&other, fsRdPerm);

    files::SetApplicationPath(app + "/Q");
    ResFileRefNum ra = resources::ApplicationResFile();
    // The path is shared by the whole process. It is reset before the first ASSERT, which could
    // leave the test early and pass the path on to later tests.
    files::SetApplicationPath("");
    ASSERT_NE(ra, kResFileNotOpened);
    // Opening the application's file does not make it current. List 128 exists only there and is
    // still found, because the search goes on below Other.
    EXPECT_EQ(CurResFile(), ro);
    Str255 s;
    GetIndString(s, 128, 1);
    EXPECT_EQ(pstr::ToStd(s), "Quellmarin Resources");
    GetIndString(s, 200, 1);
    EXPECT_EQ(pstr::ToStd(s), "title");
}

}  // namespace
