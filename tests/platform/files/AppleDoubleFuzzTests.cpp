// Fuzzing AppleDouble companions: the one Mac OS X wrote and one written here around a small
// resource fork, their bytes mutated. A companion that parses serializes to the same entries;
// beside a file it gives the Finder info and the resource fork, whose resources are loaded and
// used; changing the file's type keeps its fork, and a damaged companion is left as it was.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/PascalString.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/resources/Resources.h"
#include "tests/platform/framework/WindowHarness.h"
#include "tests/platform/resources/ResourceFileFuzz.h"
#include "tests/support/FuzzMutator.h"
#include "tests/support/TestSupport.h"

namespace {

using testing_support::FixturePath;
using testing_support::PStr;
using testing_support::ReadAll;
using testing_support::WriteAll;

class AppleDoubleFuzz : public WindowHarness {
protected:
    LCommander commander;
};

TEST_F(AppleDoubleFuzz, MutatedCompanionsGiveTheirForkAndFinderInfoOrAreLeftAlone)
{
    appledouble::Companion written;
    FInfo info{};
    info.fdType = 'QMAD';
    info.fdCreator = 'QM05';
    written.SetFinderInfo(info);
    written.entries.push_back({appledouble::kCommentEntry, "a comment"});
    written.SetResourceFork(resfuzz::SmallResourceFork());
    const std::vector<std::string> seeds = {ReadAll(FixturePath("files/macos-companion.bin")),
                                            appledouble::Serialize(written)};
    for (const std::string& s : seeds) ASSERT_FALSE(s.empty());

    WriteAll(dir / "Address", "data");
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), PStr("Address"), &spec), noErr);
    const std::string companion = dir / "._Address";
    int parsedCount = 0, tried = 0;
    const int n = testing_support::RunFuzz(seeds, "files/fuzz", 1200, 20270108u, [&](const std::string& bytes) {
        appledouble::Companion c;
        const OSErr parsed = appledouble::Parse(bytes, c);
        ASSERT_TRUE(parsed == noErr || parsed == ioErr) << parsed;
        if (parsed == noErr) {
            ++parsedCount;
            appledouble::Companion back;
            ASSERT_EQ(appledouble::Parse(appledouble::Serialize(c), back), noErr);
            // The first Finder info and fork entries are the ones used; the others are kept.
            ASSERT_EQ(back.ResourceFork(), c.ResourceFork());
            const auto others = [](const appledouble::Companion& x) {
                std::vector<appledouble::Entry> out;
                for (const auto& e : x.entries)
                    if (e.id != appledouble::kFinderInfoEntry && e.id != appledouble::kResourceForkEntry) out.push_back(e);
                return out.size();
            };
            ASSERT_EQ(others(back), others(c));
        }
        std::remove(companion.c_str());  // a file cut short where it stands waits for the disk
        WriteAll(companion, bytes);
        FInfo got{};
        FSpGetFInfo(&spec, &got);
        ResFileRefNum file = FSpOpenResFile(&spec, fsRdPerm);
        if (file != kResFileNotOpened) {
            ASSERT_EQ(parsed, noErr);
            resfuzz::UseEveryResource(commander);
            CloseResFile(file);
            UseResFile(mResFile);
        }
        // A new type for the file (now and then: the companion is written safely, flushed to the
        // disk): a sound companion keeps its fork, a damaged one is not replaced.
        if (++tried % 8 != 0) return;
        got.fdType = 'TEXT';
        const OSErr set = FSpSetFInfo(&spec, &got);
        if (parsed != noErr) {
            ASSERT_EQ(ReadAll(companion), bytes) << "a damaged companion is left as it was (" << set << ")";
        } else if (set == noErr) {
            appledouble::Companion after;
            ASSERT_EQ(appledouble::Read(companion, after), noErr);
            ASSERT_EQ(after.ResourceFork(), c.ResourceFork());
        }
    });
    testing_support::ExpectFuzzReach(parsedCount, n);
}

}  // namespace
