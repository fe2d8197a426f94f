/*
 * Exercises bundles and code fragments loaded into this process, and programs started as child
 * processes. The loading tests copy the sample plugin into a temporary folder, open it, look
 * functions up by name, call them and close it again, and they also try files and names that must
 * be refused. The launch tests write small shell scripts, start them and wait on the returned
 * process id for the exit code. The search folders for code fragments outlast a single call, so
 * the test that sets them clears them at its end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "platform/files/FileSystem.h"
#include "platform/process/Bundles.h"
#include "platform/process/CodeFragments.h"
#include "platform/process/Launch.h"
#include "tests/support/TestSupport.h"

using testing_support::PStr;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Makes the parent folders, replaces an earlier copy and sets the permissions last, so the file
// ends with exactly the given mode whatever the umask or the source file's mode was.
void CopyPlugin(const std::string& to, fs::perms perms = fs::perms::owner_all)
{
    fs::create_directories(fs::path(to).parent_path());
    fs::copy_file(QM_SAMPLE_PLUGIN, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, perms);
}

TEST(Bundles, LoadsTheExecutableAndResolvesFunctionsByName)
{
    TempDir dir;
    CopyPlugin(dir / "Libraries/Sample.framework/Versions/Current/Sample");

    CFStringRef base = CFStringCreateWithCString(kCFAllocatorDefault, (dir / "Desktop").c_str(), kCFStringEncodingUTF8);
    CFURLRef desktop = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, base, kCFURLPOSIXPathStyle, true);
    // This test never creates the Desktop folder, so the ".." has to be resolved in the path's
    // text and not by walking the disk.
    CFURLRef url = CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, desktop,
                                                         CFSTR("../Libraries/Sample.framework"), true);
    EXPECT_EQ(CFURLGetPath(url), dir / "Libraries/Sample.framework");
    CFBundleRef bundle = CFBundleCreate(kCFAllocatorDefault, url);
    ASSERT_NE(bundle, nullptr);
    ASSERT_TRUE(CFBundleLoadExecutable(bundle));
    // The lookup gives an untyped address. The cast must match the function's real signature, as
    // nothing checks it.
    auto answer = reinterpret_cast<int (*)()>(CFBundleGetFunctionPointerForName(bundle, CFSTR("qm_sample_answer")));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(CFBundleGetFunctionPointerForName(bundle, CFSTR("qm_sample_missing")), nullptr);
    CFBundleUnloadExecutable(bundle);
    // The bundle object outlives its code: it can still be asked questions until CFRelease, but
    // the pointer in answer must not be called after the unload.
    EXPECT_FALSE(CFBundleIsExecutableLoaded(bundle));
    EXPECT_EQ(CFBundleGetFunctionPointerForName(bundle, CFSTR("qm_sample_answer")), nullptr);
    CFRelease(bundle);
    CFRelease(url);
    CFRelease(desktop);
    CFRelease(base);
}

TEST(Bundles, AbsentOrUnsafeLibrariesFailCleanly)
{
    TempDir dir;
    CFStringRef path = CFStringCreateWithCString(kCFAllocatorDefault, (dir / "None.framework").c_str(),
                                                 kCFStringEncodingUTF8);
    CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle, true);
    // A missing folder already fails at creation, while the cases below get a bundle whose
    // executable then won't load.
    EXPECT_EQ(CFBundleCreate(kCFAllocatorDefault, url), nullptr);
    CFRelease(url);
    CFRelease(path);

    struct Case {
        const char* what;
        const char* file;  // inside Odd.framework; null: an empty bundle
        fs::perms perms;
    };
    // Both files are copies of the working plugin, with modes 0702 and 0720, so the refusal comes
    // from the extra write bit and not from the contents.
    const Case cases[] = {
        {"no executable", nullptr, fs::perms::owner_all},
        {"writable by others", "Odd", fs::perms::owner_all | fs::perms::others_write},
        {"writable by the group", "Odd.so", fs::perms::owner_all | fs::perms::group_write},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder, or the "Odd" of one case would still lie beside
        // the "Odd.so" of the next.
        fs::remove_all(dir / "Odd.framework");
        fs::create_directories(dir / "Odd.framework");
        if (c.file) CopyPlugin(dir / ("Odd.framework/" + std::string(c.file)), c.perms);
        CFStringRef p = CFStringCreateWithCString(kCFAllocatorDefault, (dir / "Odd.framework").c_str(),
                                                  kCFStringEncodingUTF8);
        CFURLRef u = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, p, kCFURLPOSIXPathStyle, true);
        CFBundleRef b = CFBundleCreate(kCFAllocatorDefault, u);
        ASSERT_NE(b, nullptr) << c.what;
        EXPECT_FALSE(CFBundleLoadExecutable(b)) << c.what;
        EXPECT_EQ(CFBundleGetFunctionPointerForName(b, CFSTR("qm_sample_answer")), nullptr) << c.what;
        CFRelease(b);
        CFRelease(u);
        CFRelease(p);
    }
}

TEST(CodeFragments, ConnectsFindsSymbolsAndCloses)
{
    TempDir dir;
    CopyPlugin(dir / "Sample.ppc");
    // The first folder isn't created here, so the search has to go on to the second.
    cfrag::SetSearchFolders({dir / "elsewhere", dir.path()});

    CFragConnectionID conn = nullptr;
    Str255 message{};
    ASSERT_EQ(GetSharedLibrary(PStr("Sample.ppc"), kPowerPCCFragArch, kPrivateCFragCopy, &conn, nullptr, message), noErr);
    ASSERT_NE(conn, nullptr);
    Ptr address = nullptr;
    CFragSymbolClass kind = 99;
    ASSERT_EQ(FindSymbol(conn, PStr("qm_sample_twice"), &address, &kind), noErr);
    EXPECT_EQ(reinterpret_cast<int (*)(int)>(address)(21), 42);
    EXPECT_EQ(FindSymbol(conn, PStr("qm_sample_missing"), &address, &kind), cfragNoSymbolErr);
    // A failed lookup also clears the address, which until then held the function found before.
    EXPECT_EQ(address, nullptr);
    EXPECT_EQ(CloseConnection(&conn), noErr);
    EXPECT_EQ(conn, nullptr);
    // Closing sets the caller's connection to null, so a second close reports an error instead of
    // releasing the library twice.
    EXPECT_EQ(CloseConnection(&conn), cfragConnectionIDErr);

    // Absent, or named by a path that leaves the search folders.
    for (const char* name : {"Missing.ppc", "../Sample.ppc", "/etc/passwd"}) {
        // Joined to the "elsewhere" folder, "../Sample.ppc" would name the real copy, so it must
        // be turned down for its form.
        EXPECT_EQ(GetSharedLibrary(PStr(name), kPowerPCCFragArch, kPrivateCFragCopy, &conn, nullptr, message),
                  cfragNoLibraryErr)
            << name;
        EXPECT_EQ(conn, nullptr);
        // The message is a Pascal string with its length in the first byte, so a value above 0
        // means that some text was given.
        EXPECT_GT(message[0], 0);
    }
    cfrag::SetSearchFolders({});
}

// A program that writes each of its arguments on a line of the file named by the first.
std::string WriteEcho(const TempDir& dir)
{
    // The space in the name checks that the program's own path stays in one piece too.
    const std::string path = dir / "echo args";
    std::ofstream f(path);
    f << "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out\"\n";
    // Closed before the launch, since the text must be flushed and Linux refuses to execute a file
    // still open for writing.
    f.close();
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

// Gives the exit code, or -1 if the wait fails or the child was ended by a signal.
int WaitFor(SInt32 pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Launch, ArgumentsArriveAsGivenWithoutAShell)
{
    TempDir dir;
    const std::string program = WriteEcho(dir);
    const std::string out = dir / "out.txt";
    // Were a shell to read these, it would split the words, run touch or cut the line at the
    // semicolon. The "pwned" file is the trace that touch would leave.
    const std::vector<std::string> args = {out, "two words", "$(touch " + (dir / "pwned") + ")", "a;b|c", "'q'"};
    const SInt32 pid = launch::LaunchProgram(program, args);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitFor(pid), 0);
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The first argument is missing from the output because the script shifts it away as the file
    // name.
    EXPECT_EQ(lines, std::vector<std::string>(args.begin() + 1, args.end()));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST(Launch, LaunchApplicationStartsTheProgramOfTheSpecification)
{
    TempDir dir;
    const std::string program = dir / "tool";
    {
        std::ofstream f(program);
        f << "#!/bin/sh\nexit 7\n";
    }
    fs::permissions(program, fs::perms::owner_all);
    FSSpec spec;
    ASSERT_EQ(files::FSSpecFromPath(program, &spec), noErr);
    LaunchParamBlockRec block;
    block.launchAppSpec = &spec;
    ASSERT_EQ(LaunchApplication(&block), noErr);
    // The low half of the process serial number carries the child's process id, which is what
    // waitpid needs.
    EXPECT_EQ(WaitFor(static_cast<SInt32>(block.launchProcessSN.lowLongOfPSN)), 7);

    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(LaunchApplication(&block), permErr);
    FSSpec missing;
    files::FSSpecFromPath(dir / "nothing", &missing);
    block.launchAppSpec = &missing;
    EXPECT_EQ(LaunchApplication(&block), fnfErr);
    // The specification still names the missing file, so paramErr in place of fnfErr shows that
    // the block is checked before the program is looked up.
    block.launchBlockID = 0;
    EXPECT_EQ(LaunchApplication(&block), paramErr);
}

}  // namespace
