// Fuzzing resource files: small files of the kinds the program reads (string lists, texts,
// pictures, text traits, menus and view resources), their bytes mutated, parsed and opened
// through the Resource Manager read-only, every resource loaded and used. A file that opens
// read-only is never written.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/resources/ResourceFormat.h"
#include "platform/resources/Resources.h"
#include "tests/platform/framework/WindowHarness.h"
#include "tests/platform/resources/ResourceFileFuzz.h"
#include "tests/support/FuzzMutator.h"
#include "tests/support/TestSupport.h"

namespace {

using testing_support::ReadAll;
using testing_support::WriteAll;

class ResourceFileFuzz : public WindowHarness {
protected:
    LCommander commander;
};

TEST_F(ResourceFileFuzz, MutatedResourceFilesOpenAndEveryResourceServesOrTheyAreRefused)
{
    const std::string built = std::string(QM_BINARY_DIR) + "/tests/platform/framework/";
    const std::vector<std::string> seeds = {ReadAll(built + "demo-window.rsrc"), ReadAll(built + "print-status.rsrc"),
                                            resfuzz::SmallResourceFork()};
    for (const std::string& s : seeds) ASSERT_FALSE(s.empty());

    const std::string path = dir / "fuzzed.rsrc";
    FSRef ref;
    int opened = 0;
    const int n = testing_support::RunFuzz(seeds, "resources/fuzz", 2000, 20270107u, [&](const std::string& bytes) {
        resfile::Map map;
        const OSErr parsed = resfile::Parse(bytes, map);
        ASSERT_TRUE(parsed == noErr || parsed == mapReadErr || parsed == eofErr) << parsed;
        if (parsed == noErr) {
            // What parses serializes again into a file that parses to the same resources.
            std::string again;
            if (resfile::Serialize(map, again) == noErr) {
                resfile::Map back;
                ASSERT_EQ(resfile::Parse(again, back), noErr);
                ASSERT_EQ(back.resources.size(), map.resources.size());
            }
        }
        std::remove(path.c_str());  // a file cut short where it stands waits for the disk
        WriteAll(path, bytes);
        ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr);
        HFSUniStr255 dataFork;
        FSGetDataForkName(&dataFork);
        ResFileRefNum file = kResFileNotOpened;
        const OSErr err = FSOpenResourceFile(&ref, dataFork.length, dataFork.unicode, fsRdPerm, &file);
        ASSERT_EQ(err == noErr, parsed == noErr) << "the Resource Manager opens what the format reads";
        if (err != noErr) return;
        ++opened;
        resfuzz::UseEveryResource(commander);
        CloseResFile(file);
        UseResFile(mResFile);
        ASSERT_EQ(ReadAll(path), bytes) << "a file opened read-only is left as it was";
    });
    testing_support::ExpectFuzzReach(opened, n);
}

}  // namespace
