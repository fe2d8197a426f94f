// The address book as a user meets it: the program starts on a prepared address file in a
// private data folder, an event script goes from the start menu into the list, sorts, filters,
// selects with Shift and Command, deletes after the question and leaves; the file it leaves is
// read back. Also a file over the book's limit and a damaged file, which open with what fits or
// is sound and keep the original beside the file at the next save.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/PNGFile.h"
#include "platform/core/PascalString.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/QuickDraw.h"
#include "tests/app/startup/ProgramScriptTest.h"
#include "tests/support/TestSupport.h"

using namespace program_script;
using testing_support::SJ;

namespace {

// Thirty recipients, their readings in the order of the kana table.
const char* const kReadings[30] = {
    "あいかわ", "あおき", "いしかわ", "いとう", "うえだ", "えんどう", "おおた", "おかだ", "かとう", "きむら",
    "くどう", "けんもち", "こばやし", "さいとう", "しみず", "すずき", "せきね", "そねざき", "たなか", "ちば",
    "つちや", "てらだ", "なかむら", "にしだ", "ぬまた", "のむら", "はやし", "ひらの", "ふじた", "ほんだ"};
const char* const kNames[30] = {
    "相川 一郎", "青木 花子", "石川 誠", "伊藤 恵", "上田 浩", "遠藤 明美", "太田 健", "岡田 由美", "加藤 茂", "木村 拓也",
    "工藤 静香", "剣持 学", "小林 幸子", "斉藤 隆", "清水 直子", "鈴木 一", "関根 勉", "曽根崎 翔", "田中 実", "千葉 真理",
    "土屋 亮", "寺田 愛", "中村 俊", "西田 敏行", "沼田 光", "野村 大輔", "林 美穂", "平野 聡", "藤田 香", "本田 圭"};

// Entry order: a fixed shuffle of the kana order.
std::vector<int> EntryOrder()
{
    std::vector<int> order(30);
    for (int i = 0; i < 30; ++i) order[static_cast<size_t>(i)] = (i * 17 + 5) % 30;
    return order;
}

SAddressData Record(int k)
{
    SAddressData r;
    r.SetField(kAddrReading, testing_support::SJP(kReadings[k]));
    r.SetField(kAddrName, testing_support::SJP(kNames[k]));
    r.SetField(kAddrHonorific, testing_support::SJP("様"));
    r.SetField(kAddrZip, testing_support::PStr("100-000" + std::to_string(k % 10)));
    r.SetField(kAddrAddress1, testing_support::SJP("東京都千代田区丸の内" + std::to_string(k + 1) + "丁目"));
    r.SetField(kAddrTel, testing_support::PStr("03-1234-" + std::to_string(5600 + k)));
    r.SetField(kAddrJointHonorific, testing_support::SJP("様"));
    r.sender = static_cast<UInt8>(k % 3);
    return r;
}

std::string Field(const SAddressData& r, SInt16 f) { return std::string(reinterpret_cast<const char*>(r.field[f] + 1), r.field[f][0]); }

// Screenshots stay in the build tree, to be looked at and compared with the references.
class BookScriptTest : public ProgramScriptTest {
protected:
    BookScriptTest() : ProgramScriptTest(std::string(QM_BINARY_DIR) + "/tests/app/book") {}
    std::string FilePath() const { return dir / ("data/Quellmarin/" + std::string("Quellmarin ") + "住所録"); }
    void WriteBook(const std::vector<SAddressData>& records)
    {
        CAddressDoc doc;
        for (const SAddressData& r : records) ASSERT_GE(doc.AddData(r), 0);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
    }
    std::vector<SAddressData> ReadBook(const FSSpec& inSpec)
    {
        CAddressDoc doc;
        doc.SetRecordLimit(1000);
        const SAddressLoadReport report = CAddressFile::Load(doc, inSpec);
        EXPECT_TRUE(report.IsSound());
        std::vector<SAddressData> out;
        for (SInt32 i = 0; i < doc.GetRecordCount(); ++i) {
            SAddressData r;
            doc.GetDataUnSorted(i, r);
            out.push_back(r);
        }
        return out;
    }
    static std::string Down(int x, int y) { return "down " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
};

// Where things are on the 1024 x 768 screen: the main window's content starts at (192, 108),
// the table's at (208, 216) under its 17-pixel header.
constexpr int kReadingHeaderX = 300, kHeaderY = 224;

TEST_F(BookScriptTest, SortFilterSelectDeleteAndLeaveKeepExactlyTheOtherRecords)
{
    std::vector<SAddressData> records;
    for (int k : EntryOrder()) records.push_back(Record(k));
    WriteBook(records);

    std::string s = "wait 90\n";
    s += "click " + std::to_string(kAddressBookButtonX) + " " + std::to_string(kAddressBookButtonY) + "\nwait 30\n";
    s += "key 4 cmd\nwait 20\n";                                                   // the list
    s += "click " + std::to_string(kReadingHeaderX) + " " + std::to_string(kHeaderY) + "\nwait 10\n";  // sort by reading
    s += "screenshot book-list-top.png\n";
    s += "click 808 468\nwait 2\nclick 808 468\nwait 2\nclick 808 468\nwait 10\n";  // three rows down by the bar's arrow
    s += "screenshot book-list-scrolled.png\n";
    // The sender filter: sender 2 is the third item of the pop-up.
    s += Down(400, 195);
    for (int y = 197; y <= 229; y += 4) s += "move 400 " + std::to_string(y) + "\n";
    s += "move 400 229\nup\nwait 20\n";
    s += "screenshot book-list-sender2.png\n";
    // Rows 1 to 3, then row 2 out again: the second and fourth sender-2 records stay selected.
    s += RowClick(1) + RowClick(3, "shift") + RowClick(2, "cmd");
    s += "key backspace\nwait 10\n";
    s += "screenshot book-delete-question.png\n";
    s += "key return\nwait 20\n";
    s += "screenshot book-list-deleted.png\n";
    s += "click " + std::to_string(kBackButtonX) + " " + std::to_string(kBackButtonY) + "\nwait 30\n";
    ASSERT_EQ(Play(s), 0) << testing_support::ReadAll(dir / "out.txt");

    // Sender 2 is the sender byte 1: kana positions 1, 4, 7, ... in reading order. Its second
    // and fourth records are the ones deleted.
    const std::set<int> deleted = {4, 10};
    std::multiset<std::string> expected, left;
    for (int k = 0; k < 30; ++k)
        if (!deleted.count(k)) expected.insert(SJ(kReadings[k]));
    const std::vector<SAddressData> saved = ReadBook(spec);
    for (const SAddressData& r : saved) left.insert(Field(r, kAddrReading));
    EXPECT_EQ(left, expected);
    ASSERT_EQ(saved.size(), 28u);
    // What is left is in entry order and whole, field by field.
    size_t i = 0;
    for (int k : EntryOrder()) {
        if (deleted.count(k)) continue;
        EXPECT_TRUE(saved[i].SameContent(Record(k))) << "record " << i << " (" << kReadings[k] << ")";
        ++i;
    }
    for (const char* shot : {"book-list-sender2.png", "book-delete-question.png", "book-list-deleted.png"})
        EXPECT_TRUE(std::filesystem::exists(ShotDir() + "/" + shot)) << shot;
    ExpectShotLooksLike(ShotDir() + "/book-list-top.png", "book-list-top.png");
    ExpectShotLooksLike(ShotDir() + "/book-list-scrolled.png", "book-list-scrolled.png");
}

// Into the book, past the message about the file, and out again: the leaving saves.
std::string OpenAnswerAndLeave(const std::string& inShot)
{
    std::string s = "wait 90\nclick " + std::to_string(kAddressBookButtonX) + " " + std::to_string(kAddressBookButtonY) +
                    "\nwait 40\nscreenshot " + inShot + "\nkey return\nwait 20\n";
    return s + "click " + std::to_string(kBackButtonX) + " " + std::to_string(kBackButtonY) + "\nwait 30\n";
}

TEST_F(BookScriptTest, AFileOverTheLimitOpensWithTheFirst999AndTheOriginalIsKept)
{
    std::vector<SAddressData> records;
    for (int i = 0; i < 1000; ++i) {
        SAddressData r = Record(i % 30);
        r.SetField(kAddrCompany, testing_support::PStr("No." + std::to_string(i)));
        records.push_back(r);
    }
    WriteBook(records);
    const std::string original = testing_support::ReadAll(FilePath());
    ASSERT_EQ(Play(OpenAnswerAndLeave("book-over-limit.png")), 0) << testing_support::ReadAll(dir / "out.txt");
    const std::vector<SAddressData> saved = ReadBook(spec);
    ASSERT_EQ(saved.size(), 999u);
    for (size_t i = 0; i < saved.size(); ++i) ASSERT_TRUE(saved[i].SameContent(records[i])) << i;
    EXPECT_EQ(testing_support::ReadAll(FilePath() + ".bak"), original) << "no record is lost";
}

TEST_F(BookScriptTest, ADamagedFileOpensWithWhatIsSoundAndTheDamagedOriginalIsKept)
{
    std::vector<SAddressData> records;
    for (int k = 0; k < 30; ++k) records.push_back(Record(k));
    WriteBook(records);
    // Cut in the middle of the eleventh record.
    std::string bytes = testing_support::ReadAll(FilePath());
    bytes.resize(4 + 3332 * 10 + 100);
    testing_support::WriteAll(FilePath(), bytes);
    ASSERT_EQ(Play(OpenAnswerAndLeave("book-damaged.png")), 0) << testing_support::ReadAll(dir / "out.txt");
    const std::vector<SAddressData> saved = ReadBook(spec);
    ASSERT_EQ(saved.size(), 10u);
    for (size_t i = 0; i < saved.size(); ++i) {
        SAddressData expected = records[i];
        EXPECT_EQ(Field(saved[i], kAddrName), Field(expected, kAddrName)) << i;
    }
    EXPECT_EQ(testing_support::ReadAll(FilePath() + ".bak"), bytes);
}

// The address file as a link to a book elsewhere that is not there yet (made with ln -s): the
// book opens empty, leaving it makes the file where the link leads, and the program quits.
TEST_F(BookScriptTest, AnAddressFileLinkedToABookNotThereYetIsMadeWhereTheLinkLeads)
{
    std::filesystem::create_directories(dir / "Documents");
    ASSERT_EQ(::symlink((dir / "Documents/newbook").c_str(), FilePath().c_str()), 0);
    const std::string script = "wait 90\nclick " + std::to_string(kAddressBookButtonX) + " " +
                               std::to_string(kAddressBookButtonY) + "\nwait 30\nclick " + std::to_string(kBackButtonX) +
                               " " + std::to_string(kBackButtonY) + "\nwait 30\nscreenshot " + ShotDir() +
                               "/book-linked-left.png\n";
    ASSERT_EQ(Play(script), 0) << testing_support::ReadAll(dir / "out.txt");
    struct stat st{};
    ASSERT_EQ(::lstat(FilePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    EXPECT_EQ(testing_support::ReadAll(dir / "Documents/newbook").size(), 6u) << "an empty book";
    EXPECT_TRUE(ReadBook(spec).empty());
}

// A link into a folder that is not there: the book cannot be saved. Leaving asks; Cancel
// stays, Don't save leaves; quitting tries once more and asks again, and Don't save ends the
// program.
TEST_F(BookScriptTest, ABookThatCannotBeSavedCanStillBeLeftAndTheProgramQuit)
{
    ASSERT_EQ(::symlink((dir / "gone/newbook").c_str(), FilePath().c_str()), 0);
    const std::string leave = "click " + std::to_string(kBackButtonX) + " " + std::to_string(kBackButtonY) + "\nwait 30\n";
    const std::string dontSave = "click 551 315\nwait 20\n";
    const std::string script = "wait 90\nclick " + std::to_string(kAddressBookButtonX) + " " +
                               std::to_string(kAddressBookButtonY) + "\nwait 30\n" + leave + "screenshot " + ShotDir() +
                               "/book-cannot-save.png\nkey return\nwait 20\nscreenshot " + ShotDir() +
                               "/book-stayed.png\n" + leave + dontSave + "screenshot " + ShotDir() +
                               "/book-left-unsaved.png\nkey q cmd\nwait 20\nkey return\nwait 20\n" + dontSave;
    const std::string played = dir / "script.txt";
    testing_support::WriteAll(played, script);
    const std::string command = "timeout 120 '" + std::string(QM_PROGRAM) + "' --script='" + played + "' >'" +
                                (dir / "out.txt") + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadAll(dir / "out.txt");
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
    // Cancel kept the book on the screen; Don't save showed the start menu.
    const auto pixel = [](const std::string& shot, int x, int y) {
        std::vector<UInt8> px;
        SInt32 w = 0, h = 0;
        if (!headless::ReadPNG(shot, &px, &w, &h) || x >= w || y >= h) return UInt32(0);
        const UInt8* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        return (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | p[3];
    };
    // The start menu's address-book button is blue where the book shows its form.
    const auto blue = [](UInt32 c) { return (c & 0xFF) > 0xA0 && ((c >> 16) & 0xFF) < 0x60; };
    EXPECT_FALSE(blue(pixel(ShotDir() + "/book-stayed.png", 290, 320))) << "the book stayed";
    EXPECT_TRUE(blue(pixel(ShotDir() + "/book-left-unsaved.png", 290, 320)))
        << std::hex << pixel(ShotDir() + "/book-left-unsaved.png", 290, 320) << ": the start menu";
}

}  // namespace
