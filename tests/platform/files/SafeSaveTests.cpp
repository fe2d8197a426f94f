// Saves replacing a file: what survives a writer killed half-way, writers racing for one file,
// and where a save through a symbolic link lands.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/PascalString.h"
#include "platform/files/Files.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SafeSave.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

namespace {

// Directory iteration has no set order, so the names are sorted and a whole folder can be compared
// with one expected vector. Dot files are listed too, which is how a leftover save shows up.
std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The pattern is fixed by the seed: Bytes(n, 7) starts 7, 138, 18. Two seeds that differ by less
// than 251 give different bytes at every index, so a mix of two contents cannot pass for either
// one.
std::string Bytes(std::size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed) % 251);
    return s;
}

// Runs `write` in a child process that is killed the moment it reports its bytes written and
// flushed, before anything is renamed.
void KillAfterWriting(const std::function<bool()>& write)
{
    // The pipe is how the parent learns that the child has finished writing; killing it after a
    // fixed delay would leave that to chance.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const char ok = write() ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        // The child must not return, or a second copy of the test program would go on running the
        // remaining tests. The loop is there because pause() comes back after a handled signal.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char reported = 0;
    // Blocks until the child reports. The parent has closed its own writing end, so a child that
    // dies early makes read() return 0 and fails the test instead of hanging it.
    ASSERT_EQ(::read(ready[0], &reported, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure that the signal ended the child, so no exit handlers or static destructors ran
    // that might have tidied the folder.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Checked last, when the child is already reaped, so a failed write leaves no process waiting.
    EXPECT_EQ(reported, 'y') << "the child could not write";
}

// Each case puts 3 MiB of new bytes over an old file of 200004 bytes by another route, dies
// without committing, and must leave the old bytes and a folder with one entry.
TEST(SafeSave, AWriterKilledBeforeTheRenameLeavesTheOldFileAndNoOther)
{
    const std::string newBytes = Bytes(3 << 20, 7);
    struct Case {
        const char* how;
        // Must work on "address" in the given folder and return false on any error; that becomes
        // the 'n' the parent reads.
        std::function<bool(const std::string& folder)> write;
    };
    const Case cases[] = {
        {"SafeFileWriter",
         [&](const std::string& folder) {
             files::SafeFileWriter w(folder + "/address");
             return w.Open() == noErr && w.Write(newBytes.data(), newBytes.size()) == noErr && w.Sync() == noErr;
         }},
        {"a data fork opened for writing",
         [&](const std::string& folder) {
             FSSpec spec;
             if (FSMakeFSSpec(0, files::FolderIDForPath(folder), PStr("address"), &spec) != noErr) return false;
             SInt16 ref = 0;
             // Cutting the fork to nothing would destroy the old contents at once if the file were
             // written in place, so this is the step that shows the writes go elsewhere.
             if (FSpOpenDF(&spec, fsWrPerm, &ref) != noErr || SetEOF(ref, 0) != noErr) return false;
             SInt32 n = static_cast<SInt32>(newBytes.size());
             // The reference is left open on purpose of the case: nothing here closes the fork,
             // and closing is what would end the save.
             return FSWrite(ref, &n, newBytes.data()) == noErr;
         }},
        {"a copy of the old file being changed",
         [&](const std::string& folder) {
             files::SafeFileWriter w(folder + "/address");
             // Seven bytes from offset 5 are overwritten. The old byte at offset 5 is (5 * 131 +
             // 3) % 251 = 156, not 'c', so a change made to the real file would be seen.
             return w.Open(true) == noErr && w.WriteAt(5, "changed", 7) == noErr && w.Sync() == noErr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TempDir dir;
        // The length is given because the text begins with a zero byte, which would otherwise end
        // it at once. It also checks that zero bytes survive.
        const std::string old = Bytes(200000, 3) + std::string("\0end", 4);
        WriteAll(dir / "address", old);
        KillAfterWriting([&] { return c.write(dir.path()); });
        EXPECT_EQ(ReadAll(dir / "address"), old);
        EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"address"}) << "no new file is left behind";
    }
}

// Both writers are open, with their bytes written, before either commits. The second content is
// half as long as the first, so a stale tail of the first would show. The last commit wins whole.
TEST(SafeSave, WritersRacingForOneFileNeitherMixNorLeaveFilesBehind)
{
    TempDir dir;
    WriteAll(dir / "prefs", "old");
    const std::string first = Bytes(100000, 1), second = Bytes(50000, 2);
    files::SafeFileWriter a(dir / "prefs"), b(dir / "prefs");
    ASSERT_EQ(a.Open(), noErr);
    ASSERT_EQ(b.Open(), noErr);
    ASSERT_EQ(a.Write(first.data(), first.size()), noErr);
    ASSERT_EQ(b.Write(second.data(), second.size()), noErr);
    EXPECT_EQ(ReadAll(dir / "prefs"), "old");
    ASSERT_EQ(a.Commit(), noErr);
    EXPECT_EQ(ReadAll(dir / "prefs"), first);
    // By now the file that b was opened on has been replaced by a's, and b must still commit
    // without an error.
    ASSERT_EQ(b.Commit(), noErr);
    EXPECT_EQ(ReadAll(dir / "prefs"), second);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"prefs"});
}

TEST(SafeSave, ASaveThroughASymbolicLinkReplacesWhatItPointsAt)
{
    struct Case {
        const char* how;
        // Returns void because ASSERT_EQ leaves the function it stands in with a plain return.
        std::function<void(const TempDir&)> make;  // makes "link" (and maybe "real")
    };
    const Case cases[] = {
        {"absolute link",
         [](const TempDir& d) {
             WriteAll(d / "real", "old");
             ASSERT_EQ(::symlink((d / "real").c_str(), (d / "link").c_str()), 0);
         }},
        {"relative link",
         [](const TempDir& d) {
             WriteAll(d / "real", "old");
             // A relative target counts from the folder of the link, not from the working
             // directory, so a save that used the text "real" as it stands would land elsewhere.
             ASSERT_EQ(::symlink("real", (d / "link").c_str()), 0);
         }},
        {"link to a link",
         [](const TempDir& d) {
             WriteAll(d / "real", "old");
             ASSERT_EQ(::symlink("real", (d / "middle").c_str()), 0);
             // Two hops of different kinds: "link" names "middle" by its full path, and "middle"
             // names "real" relatively. Stopping after one hop would replace "middle" with a file.
             ASSERT_EQ(::symlink((d / "middle").c_str(), (d / "link").c_str()), 0);
         }},
        {"link to a file not there yet", [](const TempDir& d) { ASSERT_EQ(::symlink("real", (d / "link").c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TempDir dir;
        c.make(dir);
        ASSERT_EQ(files::ReplaceFileContents(dir / "link", "new"), noErr);
        EXPECT_EQ(ReadAll(dir / "real"), "new");
        struct stat st{};
        // lstat looks at the link itself; stat would follow it and report the file behind it.
        ASSERT_EQ(::lstat((dir / "link").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
        for (const std::string& name : Listing(dir.path())) EXPECT_EQ(name.find(".qm-save"), std::string::npos) << name;
    }
}

// The names of the files of the folder that a save names before it renames them.
std::vector<std::string> SaveFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    for (const std::string& name : Listing(folder))
        if (name.rfind(".qm-save-", 0) == 0) names.push_back(name);
    return names;
}

// A real leftover is made by killing a save, then its name is taken apart to build names that
// differ from it in one respect each. The sweep must tell dead writers from live ones and leave
// everything else alone.
TEST(SafeSave, LeftoversOfKilledSavesAreRemovedAndNoOtherFile)
{
    TempDir dir;
    WriteAll(dir / "address", "old");
    const std::string newBytes = Bytes(1 << 20, 5);
    // A writer killed after it named its new file and before the rename leaves that file.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // Set after the fork, so the hook exists in the child alone and the parent's later saves
        // do not stop in it.
        filetest::BeforeRename([&] {
            (void)!::write(ready[1], "y", 1);
            for (;;) ::pause();
        });
        // Does not come back when the hook runs. If the hook were not reached, the _exit below
        // would close the pipe and the parent's read would fail.
        files::ReplaceFileContents(dir / "address", newBytes);
        ::_exit(1);
    }
    ::close(ready[1]);
    char reported = 0;
    ASSERT_EQ(::read(ready[0], &reported, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(ReadAll(dir / "address"), "old");
    const std::vector<std::string> left = SaveFilesIn(dir.path());
    ASSERT_EQ(left.size(), 1u);
    const std::string killed = left[0];
    EXPECT_EQ(ReadAll(dir / killed), newBytes);

    // The same process number and start in another boot; the number again, started later (a
    // process that took the number over); and this process, which is alive.
    const auto lastDot = killed.rfind('.'), markDot = killed.rfind('.', lastDot - 1);
    // For a name ".qm-save-address.M.R" the mark is "M". The head keeps its last dot and the
    // random part its first, so head + mark + random gives the name back.
    const std::string mark = killed.substr(markDot + 1, lastDot - markDot - 1);
    const std::string head = killed.substr(0, markDot + 1), random = killed.substr(lastDot);
    // Only the last 16 characters of the mark are exchanged, so the process number and start stay
    // those of the killed child.
    const std::string otherBoot = head + mark.substr(0, mark.size() - 16) + "0123456789abcdef" + random;
    std::string mine;
    // The name of a save by this process can be seen only while the save is under way, so the hook
    // picks it up then. The killed child's file is also in the folder, hence the search for
    // "prefs".
    filetest::BeforeRename([&] {
        for (const std::string& name : SaveFilesIn(dir.path()))
            if (name.find(".qm-save-prefs.") == 0) mine = name;
    });
    ASSERT_EQ(files::ReplaceFileContents(dir / "prefs", "p"), noErr);
    // The hook refers to locals of this test, so it must be gone before they are.
    filetest::BeforeRename(nullptr);
    ASSERT_FALSE(mine.empty());
    // Runs to the end of the name, so it holds the mark and the random part, "M.R".
    const std::string ownMark = mine.substr(mine.rfind('.', mine.rfind('.') - 1) + 1);
    const std::string alive = ".qm-save-card.qmcd." + ownMark;
    const std::string ownPid = ownMark.substr(0, ownMark.find('-'));
    const std::string rest = ownMark.substr(ownMark.find('-', ownPid.size() + 1));
    // With "12-345-B.R" the number is "12", the start "345" and the rest "-B.R"; adding one to the
    // start then gives "12-346-B.R", a process that no longer matches the running one.
    const std::string started = ownMark.substr(ownPid.size() + 1, ownMark.find('-', ownPid.size() + 1) - ownPid.size() - 1);
    const std::string reused =
        ".qm-save-card.qmcd." + ownPid + "-" + std::to_string(std::stoll(started) + 1) + rest;
    for (const std::string& name : {otherBoot, alive, reused}) WriteAll(dir / name, "x");
    // What is not a marked leftover of this program stays: a user's dot file, a name of the
    // older form, a link and a folder named as a dead save.
    const std::string userFile = ".qm-save-notes.txt", older = ".qm-save-address.0123456789abcdef01";
    // Both carry the dead child's mark, so by name they qualify for removal; being a link and a
    // folder is what must keep them.
    const std::string link = head + mark + ".abcdefabcdefabcdef", folder = head + mark + ".fedcbafedcbafedcba";
    WriteAll(dir / userFile, "mine");
    WriteAll(dir / older, "?");
    ASSERT_EQ(::symlink("address", (dir / link).c_str()), 0);
    ASSERT_EQ(::mkdir((dir / folder).c_str(), 0700), 0);

    // The three are the killed child's file, the one from another boot and the one with the reused
    // number.
    EXPECT_EQ(files::RemoveLeftoverSaves(dir.path()), 3);
    std::vector<std::string> expected = {"address", "prefs", alive, userFile, older, link, folder};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(dir.path()), expected);
    EXPECT_EQ(ReadAll(dir / "address"), "old");
}

// With mask 027 a new file gets 0666 less 027, which is 0640. Applied to the old file's 0604 the
// mask would give 0600, so the last check shows that the old bits are carried over unmasked.
TEST(SafeSave, ANewFileTakesTheUsersMaskAndAReplacedOneItsOldBits)
{
    TempDir dir;
    const mode_t mask = ::umask(027);
    ASSERT_EQ(files::ReplaceFileContents(dir / "new", "n"), noErr);
    WriteAll(dir / "old", "o");
    ::chmod((dir / "old").c_str(), 0604);
    ASSERT_EQ(files::ReplaceFileContents(dir / "old", "p"), noErr);
    ::umask(mask);
    struct stat st{};
    ASSERT_EQ(::stat((dir / "new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat((dir / "old").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
}

}  // namespace
