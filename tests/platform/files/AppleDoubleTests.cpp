/*
 * Checks the AppleDouble companion, the "._" file that holds a file's Finder info and resource
 * fork, from both directions. A companion produced through the File Manager calls is read by an
 * independent Python reader and by fixed byte offsets. One captured from Mac OS X is read, retyped
 * and grown through the same calls, then compared with the original bytes. Damaged variants of
 * that capture must give ioErr from the parser and from opening the fork. The tests work in a
 * temporary folder and look at the companion after the fork is closed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Endian.h"
#include "platform/core/PascalString.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "tests/support/TestSupport.h"

using testing_support::FixturePath;
using testing_support::PStr;
using testing_support::SourceDir;
using testing_support::TempDir;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// Returns what the command prints to standard output. A nonzero exit puts "FAILED: " in front of
// it, so a failed reader cannot match the expected prefix, and a pipe that does not open gives an
// empty string.
std::string RunCommand(const std::string& command)
{
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    if (::pclose(p) != 0) out = "FAILED: " + out;
    return out;
}

TEST(AppleDouble, CompanionWrittenHereFollowsThePublishedLayout)
{
    QM_NEED_TOOL(std::system("python3 -c 'pass' 2>/dev/null") == 0, "python3 is not installed");
    TempDir dir;
    FSSpec spec;
    FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), PStr("Address"), &spec);
    ASSERT_EQ(FSpCreate(&spec, 'QM05', 'QMAD', smSystemScript), noErr);
    SInt16 ref = 0;
    ASSERT_EQ(FSpOpenRF(&spec, fsRdWrPerm, &ref), noErr);
    std::string fork(1000, 'r');
    SInt32 n = static_cast<SInt32>(fork.size());
    ASSERT_EQ(FSWrite(ref, &n, fork.data()), noErr);
    // The companion is read from disk below, so the fork has to be closed first: the close is what
    // writes it out.
    ASSERT_EQ(FSClose(ref), noErr);

    std::string out = RunCommand("python3 " + SourceDir() + "/tests/platform/files/appledouble_reader.py '" +
                          (dir / "._Address") + "'");
    EXPECT_EQ(out.substr(0, 20), "QMAD QM05 0000 1000 ") << out;

    // Mac OS X puts the Finder info first and the resource fork last.
    std::string bytes = ReadAll(dir / "._Address");
    // The header takes 26 bytes and each descriptor 12, so two descriptors end at 26 + 2 * 12 =
    // 50. Their IDs sit at 26 and 38; the size check keeps those reads inside the string.
    ASSERT_GE(bytes.size(), 50u);
    EXPECT_EQ(bytes.substr(8, 16), "Mac OS X        ");
    EXPECT_EQ(endian::ReadBE32(bytes.data() + 26), appledouble::kFinderInfoEntry);
    EXPECT_EQ(endian::ReadBE32(bytes.data() + 38), appledouble::kResourceForkEntry);
    EXPECT_EQ(bytes.substr(bytes.size() - 1000), fork);
}

TEST(AppleDouble, CompanionAsMacOSXWritesItIsReadAndKeptWhole)
{
    TempDir dir;
    std::string fixture = ReadAll(FixturePath("files/macos-companion.bin"));
    ASSERT_FALSE(fixture.empty());
    WriteAll(dir / "Address", "");
    WriteAll(dir / "._Address", fixture);
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), PStr("Address"), &spec), noErr);

    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, OSType('QMAD'));
    EXPECT_EQ(info.fdCreator, OSType('QM05'));
    EXPECT_EQ(info.fdFlags, kHasBeenInited);

    appledouble::Companion original;
    ASSERT_EQ(appledouble::Parse(fixture, original), noErr);
    const std::string fork = original.ResourceFork();
    const std::string finderEntry = original.Find(appledouble::kFinderInfoEntry)->bytes;
    // 0xE02 is 3586 bytes, far more than the 32 bytes of Finder info: the rest is the
    // extended-attribute block, which a rewrite must carry along.
    ASSERT_EQ(finderEntry.size(), 0xE02u);

    SInt16 ref = 0;
    ASSERT_EQ(FSpOpenRF(&spec, fsRdPerm, &ref), noErr);
    SInt32 eof = 0;
    GetEOF(ref, &eof);
    EXPECT_EQ(eof, static_cast<SInt32>(fork.size()));
    FSClose(ref);

    // Changing the type keeps the extended-attribute block and the fork.
    info.fdType = 'TEXT';
    ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);
    appledouble::Companion after;
    ASSERT_EQ(appledouble::Read(dir / "._Address", after), noErr);
    EXPECT_EQ(after.ResourceFork(), fork);
    const std::string& entry = after.Find(appledouble::kFinderInfoEntry)->bytes;
    ASSERT_EQ(entry.size(), finderEntry.size());
    EXPECT_EQ(entry.substr(0, 4), "TEXT");
    // The type is the first four bytes of the entry, so the remaining 3582, creator, flags and
    // attributes, must match byte for byte.
    EXPECT_EQ(entry.substr(4), finderEntry.substr(4));

    // A grown resource fork keeps the attribute header's record of the companion's size true.
    SInt16 rw = 0;
    ASSERT_EQ(FSpOpenRF(&spec, fsRdWrPerm, &rw), noErr);
    SetFPos(rw, fsFromLEOF, 0);
    SInt32 n = 100;
    std::string more(100, 'm');
    ASSERT_EQ(FSWrite(rw, &n, more.data()), noErr);
    ASSERT_EQ(FSClose(rw), noErr);
    std::string grown = ReadAll(dir / "._Address");
    EXPECT_EQ(grown.size(), fixture.size() + 100);
    EXPECT_EQ(grown.substr(0x32 + 34, 4), "ATTR");
    // The attribute header starts 34 bytes into the entry, which itself starts at 0x32, and its
    // total size is 8 bytes past the tag. A stale value would differ from the file's size by the
    // 100 bytes added.
    EXPECT_EQ(endian::ReadBE32(grown.data() + 0x32 + 34 + 8), grown.size());
}

TEST(AppleDouble, DamagedCompanionsAreErrorsNotCrashes)
{
    std::string good = ReadAll(FixturePath("files/macos-companion.bin"));
    ASSERT_GT(good.size(), 60u);
    std::vector<std::string> bad;
    bad.push_back("");
    bad.push_back(good.substr(0, 20));
    bad.push_back(good.substr(0, 40));           // descriptors cut off
    bad.push_back(good.substr(0, good.size() - 1));  // last entry runs past the end
    std::string magic = good;
    magic[0] = 1;
    bad.push_back(magic);
    std::string huge = good;
    // Added to a length of 16 or more, this offset wraps around in 32 bits, so a bounds check on
    // the plain sum could pass.
    endian::WriteBE32(huge.data() + 30, 0xFFFFFFF0);  // entry offset
    bad.push_back(huge);
    std::string many = good;
    // 65535 descriptors would need 26 + 65535 * 12 = 786446 bytes.
    endian::WriteBE16(many.data() + 24, 0xFFFF);
    bad.push_back(many);
    // Every entry claiming the whole file.
    std::string repeated = good.substr(0, 26);
    // The 1000 descriptors make a file of 12026 bytes, and each one claims offset 0 and that full
    // length. Taken singly they are in range, but copying them out would need about 12 MB.
    endian::WriteBE16(repeated.data() + 24, 1000);
    for (int i = 0; i < 1000; ++i) {
        char d[12];
        endian::WriteBE32(d, 2);
        endian::WriteBE32(d + 4, 0);
        endian::WriteBE32(d + 8, static_cast<UInt32>(26 + 12 * 1000));
        repeated.append(d, 12);
    }
    bad.push_back(repeated);
    for (const auto& b : bad) {
        appledouble::Companion c;
        EXPECT_EQ(appledouble::Parse(b, c), ioErr) << b.size();
    }

    // A damaged companion refuses the resource fork rather than replacing it.
    TempDir dir;
    // The file itself exists, so the error from FSpOpenRF comes from its companion and not from a
    // missing file.
    WriteAll(dir / "f", "");
    WriteAll(dir / "._f", good.substr(0, 40));
    FSSpec spec;
    FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), PStr("f"), &spec);
    SInt16 ref = 0;
    EXPECT_EQ(FSpOpenRF(&spec, fsRdWrPerm, &ref), ioErr);
    EXPECT_EQ(ReadAll(dir / "._f"), good.substr(0, 40));
}

}  // namespace
