/*
 * Checks the default dictionary names, the search for a dictionary under a given path, and small
 * helpers for letters and byte order. The path search takes a file or a folder plus a
 * null-terminated list of candidate names, and reports through an info record what the path is and
 * which candidate it holds. Its return value only tells whether the arguments were usable.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "lantrex/base/ByteOrder.h"
#include "lantrex/base/EngineConfig.h"
#include "tests/support/TestSupport.h"

using namespace lbase;
using testing_support::SJ;
using testing_support::TempDir;

namespace {
// Creates an empty file; the path search is tested on names alone, so no content is needed.
void Touch(const std::string& path) { close(open(path.c_str(), O_CREAT | O_WRONLY, 0600)); }
const char* const kCandidates[] = {"vrokdb.dic", "lantrex.dic", nullptr};
}  // namespace

TEST(EngineConfig, DefaultNames)
{
    const EngineConfig* c = Global_getEngineConfig();
    EXPECT_EQ(c, &staticEngineConfig);
    EXPECT_EQ(c->dicOnly, 0u);
    EXPECT_STREQ(c->mainNames[0], "vrokdb.dic");
    EXPECT_STREQ(c->mainNames[1], "lantrex.dic");
    EXPECT_EQ(c->mainNames[2], nullptr);
    EXPECT_STREQ(c->diffNames[0], "vroksb.dic");
    EXPECT_EQ(defaultDicOnlyEngineConfig.mainNames[1], nullptr);
}

TEST(FindPath, FolderWithCandidates)
{
    TempDir dir;
    Touch(dir / "lantrex.dic");
    SCFindPathInfo info;
    std::string slash = dir.path() + "/";
    ASSERT_EQ(SCFindPath_FindFile(slash.c_str(), kCandidates, &info), 0);
    EXPECT_EQ(info.endsWithSlash, 1);
    // With a trailing slash the path is not flagged as a folder, yet the candidates inside it are
    // still tried.
    EXPECT_EQ(info.isFolder, 0);
    EXPECT_EQ(info.found, 1);
    EXPECT_EQ(info.index, 1);
    EXPECT_EQ(info.isFile, 1);

    Touch(dir / "vrokdb.dic");
    ASSERT_EQ(SCFindPath_FindFile(dir.path().c_str(), kCandidates, &info), 0);
    EXPECT_EQ(info.isFolder, 1);
    EXPECT_EQ(info.index, 1);  // the later candidate wins

    std::string file = dir / "vrokdb.dic";
    // The path is itself a file, so no candidate is looked for and the index stays -1.
    ASSERT_EQ(SCFindPath_FindFile(file.c_str(), kCandidates, &info), 0);
    EXPECT_EQ(info.isFile, 1);
    EXPECT_EQ(info.found, 0);
    EXPECT_EQ(info.index, -1);

    std::string missing = dir / "none";
    ASSERT_EQ(SCFindPath_FindFile(missing.c_str(), kCandidates, &info), 0);
    // A path that does not exist is no error: the call returns 0 and the cleared flags carry the
    // answer.
    EXPECT_EQ(info.found + info.isFile + info.isFolder, 0);
    EXPECT_EQ(SCFindPath_FindFile(nullptr, kCandidates, &info), -1);
    EXPECT_EQ(SCFindPath_FindFile("x", kCandidates, nullptr), -1);
}

TEST(FindPath, TrailingSeparatorIsJudgedByLetter)
{
    SCFindPathInfo info;
    std::string kanji = "/nowhere/" + SJ("表");  // 表 is 0x955C: its second byte is a backslash
    ASSERT_EQ(static_cast<unsigned char>(kanji.back()), 0x5C);
    // These paths need not exist and no candidates are given, because the ending is judged from
    // the text alone.
    SCFindPath_FindFile(kanji.c_str(), nullptr, &info);
    EXPECT_EQ(info.endsWithSlash, 0);
    SCFindPath_FindFile("/nowhere\\", nullptr, &info);
    EXPECT_EQ(info.endsWithSlash, 1);
    SCFindPath_FindFile("disk:", nullptr, &info);
    EXPECT_EQ(info.endsWithColon, 1);
}

TEST(EngineConfig, CurrentDirectory)
{
    // The qualifier is needed because the C library can declare a function of the same name. The
    // caller owns the returned buffer and frees it.
    char* dir = lbase::get_current_dir_name();
    ASSERT_NE(dir, nullptr);
    char buf[4096];
    EXPECT_STREQ(dir, getcwd(buf, sizeof buf));
    std::free(dir);
}

TEST(EngineConfig, PositionToLetters)
{
    std::string s = SJ("東京") + "ab";
    // 東京 takes four bytes, so position 5 lies after three letters. Position 3 falls inside 京, and
    // the half-covered letter counts, giving 2.
    EXPECT_EQ(SJISPosToUnicodePos(s.c_str(), 5), 3u);
    EXPECT_EQ(SJISPosToUnicodePos(s.c_str(), 3), 2u);
    EXPECT_EQ(SJISPosToUnicodePos(s.c_str(), 100), 4u);  // stops at the terminator
    EXPECT_EQ(SJISPosToUnicodePos("\x81", 10), 1u);
}

TEST(ByteOrder, Readers)
{
    const std::uint8_t b[] = {0x00, 0xFF, 0xFE, 0x01, 0x02};
    // The same bytes FF FE give -2 signed and 65534 unsigned. Reads start at even and odd offsets
    // alike, so the readers may not rely on alignment.
    EXPECT_EQ(Short_BigEndian(b + 1), -2);
    EXPECT_EQ(UShort_BigEndian(b + 1), 65534);
    EXPECT_EQ(Short_LittleEndian(b + 2), 0x01FE);
    EXPECT_EQ(UShort_LittleEndian(b), 0xFF00);
    EXPECT_EQ(ULong_BigEndian(b + 1), 0xFFFE0102u);
    EXPECT_EQ(Long_BigEndian(b + 1), static_cast<std::int32_t>(0xFFFE0102u));
    EXPECT_EQ(ULong_LittleEndian(b + 1), 0x0201FEFFu);
    EXPECT_EQ(Long_LittleEndian(b), static_cast<std::int32_t>(0x01FEFF00u));
}
