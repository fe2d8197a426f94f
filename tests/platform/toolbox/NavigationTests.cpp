#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// Sets an environment variable for the time of a test, or takes it away (nullptr).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        if (const char* v = std::getenv(name)) mOld = v, mHad = true;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mHad) ::setenv(mName, mOld.c_str(), 1);
        else ::unsetenv(mName);
    }

private:
    const char* mName;
    std::string mOld;
    bool mHad = false;
};

// The folder pop-up lists the folder and those holding it, a line, then the user's places: the
// folder the caller started in, home, desktop, documents, pictures. Rows are 18 pixels, the
// line 8; the pop-up opens with its first item under the mouse at (250, 70).
class NavigationPlacesTest : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        for (const char* d : {"home", "home/Desktop", "home/Documents", "home/Pictures"}) ::mkdir((dir / d).c_str(), 0700);
        Touch("home/Documents/文書.qmcd");
        Touch("home/Pictures/写真.qmcd");
    }
    static int Depth(const std::string& folder) { return static_cast<int>(std::count(folder.begin(), folder.end(), '/')) + 1; }
    // A drag in the pop-up to the place with that index (0 the caller's folder, 1 home...), from
    // a folder of that depth.
    static std::string ToPlace(int depth, int place)
    {
        return "drag 250 70 250 " + std::to_string(70 + 18 * depth + 8 + 18 * place) + " steps 4\n";
    }
    OSErr OpenFrom(const std::string& folder, NavReplyRecord* reply)
    {
        FSSpec spec;
        files::FSSpecFromPath(folder, &spec);
        AEDesc location;
        AECreateDesc(typeFSS, &spec, sizeof spec, &location);
        const OSErr err = NavGetFile(&location, reply, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        AEDisposeDesc(&location);
        return err;
    }
    ScopedEnv home{"HOME", (dir / "home").c_str()};
    ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").c_str()};
    ScopedEnv desktop{"XDG_DESKTOP_DIR", nullptr};
    ScopedEnv documents{"XDG_DOCUMENTS_DIR", nullptr};
    ScopedEnv pictures{"XDG_PICTURES_DIR", nullptr};
};

TEST_F(NavigationPlacesTest, TheFolderMenuReachesTheUsersFoldersAndTheFolderTheDialogStartedIn)
{
    const std::string start = dir / "sub";
    NavReplyRecord reply;
    // Documents from the folder the dialog started in; the first file there.
    Script(ToPlace(Depth(start), 3) + "key return\n");
    ASSERT_EQ(OpenFrom(start, &reply), noErr);
    EXPECT_EQ(Chosen(reply), dir / "home/Documents/文書.qmcd");
    // Pictures, then back to where the dialog started: it stays among the places.
    Script(ToPlace(Depth(start), 4) + ToPlace(Depth(dir / "home/Pictures"), 0) + "key return\n");
    ASSERT_EQ(OpenFrom(start, &reply), noErr);
    EXPECT_EQ(Chosen(reply), dir / "sub/inner.qmcd");
    // The line between the folders and the places leads nowhere.
    Script("drag 250 70 250 " + std::to_string(70 + 18 * Depth(start)) + " steps 4\nkey return\n");
    ASSERT_EQ(OpenFrom(start, &reply), noErr);
    EXPECT_EQ(Chosen(reply), dir / "sub/inner.qmcd");
}

TEST_F(NavigationPlacesTest, AFolderTheCallerGaveIsNotWhereTheNextDialogStarts)
{
    NavReplyRecord reply;
    Script("key return\n");
    ASSERT_EQ(OpenFrom(dir / "home/Pictures", &reply), noErr);
    EXPECT_EQ(Chosen(reply), dir / "home/Pictures/写真.qmcd");
    // A save without a place starts where the last dialog without one was confirmed.
    Script("type \"a.txt\"\nkey return\n");
    ASSERT_EQ(NavPutFile(nullptr, &reply, nullptr, nullptr, 'TEXT', 'QM05', nullptr), noErr);
    EXPECT_EQ(Chosen(reply), dir / "a.txt");
    // With none, in the user's documents folder; then in the home folder when there is none.
    nav::SetStartFolder("");
    Script("type \"b.txt\"\nkey return\n");
    ASSERT_EQ(NavPutFile(nullptr, &reply, nullptr, nullptr, 'TEXT', 'QM05', nullptr), noErr);
    EXPECT_EQ(Chosen(reply), dir / "home/Documents/b.txt");
    nav::SetStartFolder("");
    std::filesystem::remove_all(dir / "home/Documents");
    Script("type \"c.txt\"\nkey return\n");
    ASSERT_EQ(NavPutFile(nullptr, &reply, nullptr, nullptr, 'TEXT', 'QM05', nullptr), noErr);
    EXPECT_EQ(Chosen(reply), dir / "home/c.txt");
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
