/*
 * Sends launch events through the queue to a handler and checks the descriptors that carry the
 * files. Paths travel in a list as file items and become file specs when someone reads them as
 * typeFSS, so a bad file shows up at that read and not at posting. One test puts its own spec
 * maker in between and clears it at the end, since the setting outlives the test; another follows
 * a real file to a spec and back to its path. Descriptors and lists own their data, so the tests
 * dispose of each copy separately.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/toolbox/Harness.h"

namespace {

class AppleEventTest : public toolbox_test::HeadlessTest {};

// What the handler saw, passed to it through its refCon so that the test can check it after
// dispatch.
struct Seen {
    AEEventID id = 0;
    std::vector<std::string> specs;
    OSErr countErr = 0;
};

OSErr Handler(const AppleEvent* ev, AppleEvent*, RefCon refCon)
{
    auto* seen = reinterpret_cast<Seen*>(refCon);
    DescType t;
    Size n;
    AEGetAttributePtr(ev, keyEventIDAttr, typeType, &t, &seen->id, 4, &n);
    AEDescList list;
    // An event without a direct object is still handled; just its ID is recorded then.
    if (AEGetParamDesc(ev, keyDirectObject, typeAEList, &list) != noErr) return noErr;
    SInt32 count = 0;
    seen->countErr = AECountItems(&list, &count);
    // Descriptor lists count from 1, so the loop includes count itself.
    for (SInt32 i = 1; i <= count; ++i) {
        char spec[300];
        Size actual = 0;
        AEKeyword key;
        OSErr err = AEGetNthPtr(&list, i, typeFSS, &key, &t, spec, sizeof spec, &actual);
        // The data has no terminator, so the actual size sets the length. A failed item is kept as
        // text such as "err-43", which holds its place in the order and lets the loop go on.
        seen->specs.push_back(err == noErr ? std::string(spec, static_cast<std::size_t>(actual)) : "err" + std::to_string(err));
    }
    AEDisposeDesc(&list);
    return noErr;
}

TEST_F(AppleEventTest, CommandLineFilesArriveAsOpenDocumentsCoercedToFileSpecs)
{
    ae::SetFileSpecMaker([](const std::string& path, DescType, std::string* out) -> OSErr {
        if (path.find("missing") != std::string::npos) return fnfErr;
        *out = "spec:" + path;
        return noErr;
    });
    Seen seen;
    AEInstallEventHandler(kCoreEventClass, kAEOpenDocuments, Handler, reinterpret_cast<RefCon>(&seen), false);
    ae::PostLaunchEvents({"/tmp/年賀 2027.qmcd", "/tmp/missing"});
    EventRecord e;
    ASSERT_TRUE(Next(&e, highLevelEventMask));
    EXPECT_EQ(e.what, kHighLevelEvent);
    EXPECT_EQ(e.message, kCoreEventClass);
    EXPECT_EQ(AEProcessAppleEvent(&e), noErr);
    EXPECT_EQ(seen.id, kAEOpenDocuments);
    EXPECT_EQ(seen.countErr, noErr);
    // Both files are counted, and the missing one, fnfErr or -43, does not keep the first from
    // arriving.
    EXPECT_EQ(seen.specs, (std::vector<std::string>{"spec:/tmp/年賀 2027.qmcd", "err-43"}));
    ae::SetFileSpecMaker({});
}

TEST_F(AppleEventTest, NoFilesMeansOpenApplicationAndUnhandledEventsSaySo)
{
    ae::PostLaunchEvents({});
    EventRecord e;
    ASSERT_TRUE(Next(&e, highLevelEventMask));
    EXPECT_EQ(AEProcessAppleEvent(&e), errAEEventNotHandled);
    // A high-level event carries its event ID in the where field: the upper 16 bits in v, the
    // lower in h. The casts to UInt16 keep a negative half from spreading its sign over the other.
    EXPECT_EQ(static_cast<UInt32>(static_cast<UInt16>(e.where.v)) << 16 | static_cast<UInt16>(e.where.h),
              kAEOpenApplication);
}

TEST_F(AppleEventTest, DescriptorsCopyListsDeeplyAndCheckIndexes)
{
    AEDescList list;
    AECreateList(nullptr, 0, false, &list);
    SInt16 v = 7;
    // Index 0 appends. The list then holds one item, so 5 is neither an item to replace nor the
    // next free place.
    EXPECT_EQ(AEPutPtr(&list, 0, typeSInt16, &v, 2), noErr);
    EXPECT_EQ(AEPutPtr(&list, 5, typeSInt16, &v, 2), errAEIllegalIndex);
    AEDesc copy;
    AEDuplicateDesc(&list, &copy);
    // The original goes before the copy is read, so a copy that shared its data would fail here.
    AEDisposeDesc(&list);
    SInt32 wide = 0;
    DescType t;
    Size actual;
    // The two-byte 7 is widened to four bytes on reading, and the type reported is the one asked
    // for, not the one stored.
    EXPECT_EQ(AEGetNthPtr(&copy, 1, typeSInt32, nullptr, &t, &wide, 4, &actual), noErr);
    EXPECT_EQ(wide, 7);
    EXPECT_EQ(t, typeSInt32);
    EXPECT_EQ(AEGetNthPtr(&copy, 2, typeSInt32, nullptr, &t, &wide, 4, &actual), errAEIllegalIndex);
    EXPECT_EQ(AEGetNthPtr(&copy, 1, typeFSS, nullptr, &t, &wide, 4, &actual), errAECoercionFail);
    AEDisposeDesc(&copy);
}

TEST_F(AppleEventTest, FileDescriptorsRoundTripAwkwardPaths)
{
    // Spaces, percent signs, # and ? have a meaning in URLs, and Japanese names must be escaped,
    // so a path that is not encoded and decoded evenly comes back changed.
    for (const std::string p : {"/a b/c%d.txt", "/日本語/ファイル", "/x#y?z"}) {
        AEDesc d;
        ASSERT_EQ(ae::CreateFileDesc(p, &d), noErr);
        std::string back;
        EXPECT_TRUE(ae::PathFromDesc(d, &back));
        EXPECT_EQ(back, p);
        AEDisposeDesc(&d);
    }
    AEDesc bad;
    // The type is right but the scheme is not file, so no path may come out. The length 10 leaves
    // out the literal's terminating zero.
    AECreateDesc(typeFileURL, "http://x/y", 10, &bad);
    std::string out;
    EXPECT_FALSE(ae::PathFromDesc(bad, &out));
    AEDisposeDesc(&bad);
}

}  // namespace

namespace {

TEST_F(AppleEventTest, FileItemsBecomeRealFileSpecsOfTheNamedFiles)
{
    testing_support::TempDir dir;
    const std::string path = dir / "年賀状.qmcd";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    AEDesc file;
    ae::CreateFileDesc(path, &file);
    FSSpec spec{};
    DescType t;
    Size actual = 0;
    AEDescList list;
    AECreateList(nullptr, 0, false, &list);
    // The list takes a copy of the descriptor, which is why both are disposed of below.
    AEPutDesc(&list, 0, &file);
    ASSERT_EQ(AEGetNthPtr(&list, 1, typeFSS, nullptr, &t, &spec, sizeof spec, &actual), noErr);
    EXPECT_EQ(actual, static_cast<Size>(sizeof spec));
    std::string back;
    ASSERT_EQ(files::PathFromFSSpec(spec, back), noErr);
    EXPECT_EQ(back, path);
    AEDisposeDesc(&list);
    AEDisposeDesc(&file);
}

}  // namespace
