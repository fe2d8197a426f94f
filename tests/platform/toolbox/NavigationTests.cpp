#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

#include "platform/files/FileSystem.h"
#include "platform/toolbox/Navigation.h"
#include "tests/platform/toolbox/Harness.h"
#include "tests/support/ScopedApplicationFacts.h"

namespace {

class NavigationTest : public toolbox_test::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Touch("年賀.qmcd");
        Touch("memo.txt");
        ::mkdir((dir / "sub").c_str(), 0700);
        Touch("sub/inner.qmcd");
        nav::SetStartFolder(dir.path());
    }
    void Touch(const std::string& name)
    {
        FILE* f = std::fopen((dir / name).c_str(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    static std::string Chosen(NavReplyRecord& reply)
    {
        FSSpec spec;
        DescType t;
        Size n;
        if (AEGetNthPtr(&reply.selection, 1, typeFSS, nullptr, &t, &spec, sizeof spec, &n) != noErr) return "<none>";
        std::string path;
        files::PathFromFSSpec(spec, path);
        NavDisposeReply(&reply);
        return path;
    }
    OSErr Open(NavReplyRecord* reply)
    {
        struct {
            NavTypeList list;
        } types{};
        types.list.osTypeCount = 1;
        types.list.osType[0] = 'QMCD';
        NavTypeList* p = &types.list;
        return NavGetFile(nullptr, reply, nullptr, nullptr, nullptr, nullptr, &p, nullptr);
    }
    // Files without recorded type are told by their extension, which the program registers.
    testing_support::ScopedApplicationFacts facts{{"Quellmarin", 'QM05', {{'QMCD', "qmcd"}}}};
    testing_support::TempDir dir;
};

TEST_F(NavigationTest, OpenListsFoldersAndFilesOfTheTypeAndWorksFromTheKeyboard)
{
    NavReplyRecord reply;
    Script("key down\nkey return\n");  // the folder comes first, the card file second
    ASSERT_EQ(Open(&reply), noErr);
    EXPECT_TRUE(reply.validRecord);
    EXPECT_EQ(Chosen(reply), dir / "年賀.qmcd");
    Script("key return\nkey return\n");  // into the folder, then its file
    ASSERT_EQ(Open(&reply), noErr);
    EXPECT_EQ(Chosen(reply), dir / "sub/inner.qmcd");
    Script("key escape\n");
    EXPECT_EQ(Open(&reply), userCanceledErr);
    EXPECT_FALSE(reply.validRecord);
    EXPECT_EQ(FrontWindow(), nullptr);
}

TEST_F(NavigationTest, DoubleClickOnARowOpensIt)
{
    // The dialog is centred: its list's rows start 41 pixels into the content at (80, 50).
    nav::SetStartFolder(dir.path());
    Script("click 180 118 count 2\n");
    NavReplyRecord reply;
    ASSERT_EQ(Open(&reply), noErr);
    EXPECT_EQ(Chosen(reply), dir / "年賀.qmcd");
}

TEST_F(NavigationTest, SaveTakesATypedJapaneseNameAndAsksBeforeReplacing)
{
    NavReplyRecord reply;
    Script("type \"住所録.csv\"\nkey return\n");
    ASSERT_EQ(NavPutFile(nullptr, &reply, nullptr, nullptr, 'TEXT', 'QM05', nullptr), noErr);
    EXPECT_FALSE(reply.replacing);
    EXPECT_EQ(Chosen(reply), dir / "住所録.csv");
    // An existing name: the replace question, answered with Replace (the default).
    NavDialogOptions options;
    NavGetDefaultDialogOptions(&options);
    std::memcpy(options.savedFileName, "\x08memo.txt", 9);
    Script("key return\nwait 2\nkey return\n");
    ASSERT_EQ(NavPutFile(nullptr, &reply, &options, nullptr, 'TEXT', 'QM05', nullptr), noErr);
    EXPECT_TRUE(reply.replacing);
    EXPECT_EQ(Chosen(reply), dir / "memo.txt");
    // A name the disk cannot take is refused and the dialog stays.
    Script("key backspace repeat 8\ntype \".hidden\"\nkey return\nwait 2\nkey return\nwait 2\nkey escape\n");
    EXPECT_EQ(NavPutFile(nullptr, &reply, &options, nullptr, 'TEXT', 'QM05', nullptr), userCanceledErr);
}

TEST_F(NavigationTest, TypingReplacesTheProposedNameUnlessAnArrowKeyKeptIt)
{
    NavDialogOptions options;
    NavGetDefaultDialogOptions(&options);
    std::memcpy(options.savedFileName, "\x08memo.txt", 9);
    struct Case {
        const char* keys;
        const char* saved;
    } cases[] = {
        {"type \"copy.txt\"\n", "copy.txt"},
        {"key backspace\ntype \"new.txt\"\n", "new.txt"},
        {"key right\ntype \".bak\"\n", "memo.txt.bak"},
    };
    for (const Case& c : cases) {
        NavReplyRecord reply;
        Script(std::string(c.keys) + "key return\n");
        ASSERT_EQ(NavPutFile(nullptr, &reply, &options, nullptr, 'TEXT', 'QM05', nullptr), noErr) << c.keys;
        EXPECT_EQ(Chosen(reply), dir / c.saved) << c.keys;
    }
}

TEST_F(NavigationTest, TheWheelScrollsTheListAndEndAndHomeGoToItsEnds)
{
    ::mkdir((dir / "many").c_str(), 0700);
    for (int i = 0; i < 30; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "many/f%02d.qmcd", i);
        Touch(name);
    }
    nav::SetStartFolder((dir / "many"));
    struct Case {
        const char* script;
        const char* chosen;
    } cases[] = {
        {"key end\nkey return\n", "many/f29.qmcd"},
        {"key end\nkey home\nkey return\n", "many/f00.qmcd"},
        {"key pagedown\nkey return\n", "many/f12.qmcd"},
        // One step towards the user scrolls three rows: the second row shown is then the fifth.
        {"wheel 0 -1 180 118\nclick 180 118 count 2\n", "many/f04.qmcd"},
        {"wheel 0 -2 180 118\nwheel 0 1 180 118\nclick 180 118 count 2\n", "many/f04.qmcd"},
        // Over another part of the screen the wheel does nothing.
        {"wheel 0 -1 5 5\nclick 180 118 count 2\n", "many/f01.qmcd"},
    };
    for (const auto& c : cases) {
        Script(c.script);
        NavReplyRecord reply;
        ASSERT_EQ(Open(&reply), noErr) << c.script;
        EXPECT_EQ(Chosen(reply), dir / c.chosen) << c.script;
    }
}

TEST(NavigationTypes, AnExtensionNamesADocumentTypeOnlyWhenTheProgramRegisteredIt)
{
    testing_support::TempDir dir;
    for (const char* name : {"card.qmcd", "CARD.QMCD", "memo.txt", "photo.JPG"})
        testing_support::WriteAll(dir / name, "");
    const std::string card = dir / "card.qmcd", upper = dir / "CARD.QMCD";
    EXPECT_EQ(nav::FileTypeOf(card), OSType(0)) << "the neutral facts own no document type";
    EXPECT_EQ(nav::FileTypeOf(dir / "memo.txt"), OSType('TEXT'));
    {
        testing_support::ScopedApplicationFacts facts{{"Prog", 'PRG1', {{'PRGD', "QmCd"}}}};
        EXPECT_EQ(nav::FileTypeOf(card), OSType('PRGD'));
        EXPECT_EQ(nav::FileTypeOf(upper), OSType('PRGD'));
        EXPECT_EQ(nav::FileTypeOf(dir / "memo.txt"), OSType('TEXT'));
        EXPECT_EQ(nav::FileTypeOf(dir / "photo.JPG"), OSType('JPEG'));
    }
    EXPECT_EQ(nav::FileTypeOf(card), OSType(0));
}

}  // namespace
