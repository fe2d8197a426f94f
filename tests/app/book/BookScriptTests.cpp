// The address book as a user meets it: the program starts on a prepared address file in a
// private data folder, an event script goes from the start menu into the list, sorts, filters,
// selects with Shift and Command, deletes after the question and leaves; the file it leaves is
// read back. Also a file over the book's limit and a damaged file, which open with what fits or
// is sound and keep the original beside the file at the next save.

#include <gtest/gtest.h>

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
#include "tests/support/TestSupport.h"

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

// The screenshot against its reference in tests/fixtures/app (QM_UPDATE_REFERENCES=1 renews it).
// Glyph edges may differ by a shade between font builds; shapes, colours and texts may not.
void ExpectLooksLikeReference(const std::string& inShot, const std::string& inName)
{
    const std::string refPath = testing_support::FixturePath("app/" + inName);
    if (std::getenv("QM_UPDATE_REFERENCES"))
        std::filesystem::copy_file(inShot, refPath, std::filesystem::copy_options::overwrite_existing);
    std::vector<UInt8> shot, expected;
    SInt32 w = 0, h = 0, rw = 0, rh = 0;
    ASSERT_TRUE(headless::ReadPNG(inShot, &shot, &w, &h)) << inShot;
    ASSERT_TRUE(headless::ReadPNG(refPath, &expected, &rw, &rh)) << refPath;
    ASSERT_EQ(w, rw);
    ASSERT_EQ(h, rh);
    SInt32 differing = 0;
    for (size_t i = 0; i < shot.size(); i += 4)
        for (int c = 1; c < 4; ++c)
            if (std::abs(int(shot[i + c]) - int(expected[i + c])) > 64) {
                ++differing;
                break;
            }
    EXPECT_LE(differing, w * h / 500) << inShot << " differs from " << refPath;
}

std::string Field(const SAddressData& r, SInt16 f) { return std::string(reinterpret_cast<const char*>(r.field[f] + 1), r.field[f][0]); }

class BookScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir / "data/Quellmarin");
        std::filesystem::create_directories(dir / "config");
        std::filesystem::create_directories(ShotDir());
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        fileName = testing_support::SJP("Quellmarin 住所録");
        ASSERT_EQ(CAddressFile::MakeSpec(spec, fileName), noErr);
    }
    void TearDown() override
    {
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }
    std::string FilePath() const { return dir / ("data/Quellmarin/" + std::string("Quellmarin ") + "住所録"); }
    void WriteBook(const std::vector<SAddressData>& records)
    {
        CAddressDoc doc;
        for (const SAddressData& r : records) ASSERT_GE(doc.AddData(r), 0);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
    }
    // Plays the script and ends the program from the start menu; the exit status.
    int Play(const std::string& inScript)
    {
        const std::string script = dir / "script.txt";
        testing_support::WriteAll(script, inScript + "key q cmd\nwait 20\nkey return\nwait 10\n");
        const std::string command = "timeout 120 '" + std::string(QM_PROGRAM) + "' --script='" + script +
                                    "' --screenshot-dir='" + ShotDir() + "' >'" + (dir / "out.txt") + "' 2>&1";
        return std::system(command.c_str());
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
    // Screenshots stay in the build tree, to be looked at and compared with the references.
    static std::string ShotDir() { return std::string(QM_BINARY_DIR) + "/tests/app/book"; }
    static std::string Down(int x, int y) { return "down " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

    testing_support::TempDir dir;
    testing_support::PStr fileName{""};
    FSSpec spec{};
};

// A line of the list's text (13-pixel gothic): the height of a row.
int RowHeight()
{
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, 1, 1};
    NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0);
    SetGWorld(world, nullptr);
    TextFont(16384);
    TextSize(13);
    FontInfo info{};
    GetFontInfo(&info);
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    return info.ascent + info.descent + info.leading;
}

// Where things are on the 1024 x 768 screen: the main window's content starts at (192, 108),
// the table's at (208, 216) under its 17-pixel header.
constexpr int kAddressBookButtonX = 287, kAddressBookButtonY = 306;
constexpr int kReadingHeaderX = 300, kHeaderY = 224;
constexpr int kBodyTop = 216 + 17;
constexpr int kBackButtonX = 794, kBackButtonY = 140;
std::string RowClick(int inRow, const char* inMods = "")
{
    const int y = kBodyTop + inRow * RowHeight() + RowHeight() / 2;
    return "click 400 " + std::to_string(y) + " " + inMods + "\nwait 3\n";
}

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
    ExpectLooksLikeReference(ShotDir() + "/book-list-top.png", "book-list-top.png");
    ExpectLooksLikeReference(ShotDir() + "/book-list-scrolled.png", "book-list-scrolled.png");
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

}  // namespace
