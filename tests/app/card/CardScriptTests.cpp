// The address book's card and sender modes as the user drives them from the start menu, played
// as event scripts on the headless screen; the records are read back from the files written.

#include "tests/app/startup/StartupHarness.h"

#include <cstdlib>
#include <filesystem>

#include "platform/backend/headless/PNGFile.h"

#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "app/CApplication.h"
#include "platform/core/PascalString.h"
#include "platform/core/SysBeep.h"
#include "tests/app/startup/ProgramScript.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

// Places on the 1024 x 768 screen: the main window's content starts at (192, 109).
constexpr int kLeft = 192, kTop = 109;
std::string At(int h, int v) { return std::to_string(kLeft + h) + " " + std::to_string(kTop + v); }
// The middle of a field of the card form by its row (78 + 28 * row) and left edge.
std::string Field(int left, int row) { return At(left + 12, 78 + 28 * row + 11); }

// The main window's part of a screenshot looks like the reference picture; the menu bar above
// it is not compared.
void ExpectWindowLooksLike(const std::string& inShot, const std::string& inName)
{
    const Rect window{kTop - 20, kLeft, kTop + 440, kLeft + 640};
    program_script::ExpectShotLooksLike(inShot, inName, &window);
}

const std::string kOpenBook = "wait 90\nclick 286 306\nwait 30\n";
const std::string kQuit = "wait 10\nkey q cmd\nwait 10\nkey return\nwait 10\n";

void WriteBook(std::initializer_list<const char*> inNames)
{
    CAddressDoc doc;
    for (const char* name : inNames) {
        SAddressData r;
        Str255 n;
        pstr::Assign(n, name);
        r.SetField(kAddrName, n);
        doc.AddData(r);
    }
    FSSpec spec;
    ASSERT_EQ(CAddressFile::MakeSpec(spec), noErr);
    ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
}

class CardScript : public StartupHarness {
protected:
    void SetUp() override
    {
        setenv("XDG_DATA_HOME", mData.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", mConfig.path().c_str(), 1);
        StartupHarness::SetUp();
        sysbeep::ResetCount();
    }
    // Plays the script through a whole run of the program.
    void Play(const std::string& script)
    {
        Script(script);
        CApplication app;
        app.Run();
    }
    std::unique_ptr<CAddressDoc> Book()
    {
        auto doc = std::make_unique<CAddressDoc>();
        FSSpec spec;
        EXPECT_EQ(CAddressFile::MakeSpec(spec), noErr);
        CAddressFile::Load(*doc, spec);
        return doc;
    }
    static std::string FieldOf(const CAddressDoc& doc, SInt32 number, SInt16 field)
    {
        SAddressData r;
        doc.GetDataUnSorted(number, r);
        return std::string(reinterpret_cast<const char*>(r.Field(field) + 1), r.Field(field)[0]);
    }
    static std::string Shot(const std::string& name) { return std::string(QM_CARD_SHOTS) + "/" + name; }

    testing_support::TempDir mData, mConfig;
};

TEST_F(CardScript, ANewRecordTypedThroughTheInputMethodIsInTheFileFieldForField)
{
    std::string s = kOpenBook;
    // The name, converted clause by clause; its reading fills itself.
    s += "compose \"やまだ\"\ncompose \"山田\" cursor 0 length 2\ncommit \"山田\"\ncommit \"　\"\n";
    s += "compose \"たろう\"\ncompose \"太郎\" cursor 0 length 2\n";
    s += "screenshot " + Shot("card-composing.png") + "\n";
    s += "commit \"太郎\"\n";
    // The reading corrected by hand at its end: a composition there too.
    s += "click " + Field(118, 0) + "\nkey end\ncompose \"さま\"\ncommit \"サマ\"\nkey backspace\nkey backspace\n";
    // The postal code; then a double-byte character that no longer fits is refused whole.
    s += "click " + Field(118, 3) + "\ncompose \"１００\"\ncommit \"100-0001\"\ntype \"9999999\"\n";
    s += "compose \"８\"\ncommit \"８\"\n";
    for (int i = 0; i < 7; ++i) s += "key backspace\n";
    // The address, and typing undone and done again from the keyboard.
    s += "click " + Field(118, 4) + "\ncompose \"ちよだく\"\ncommit \"千代田区千代田１－１\"\n";
    s += "click " + Field(118, 5) + "\ncompose \"まるのうち\"\ncommit \"丸の内ビル\"\nkey z cmd\nwait 2\nkey y cmd\n";
    s += "click " + Field(118, 6) + "\ntype \"Aoyama Works\"\nkey z cmd\n";
    s += "screenshot " + Shot("card-typed.png") + "\n";
    s += kQuit;
    // Leaving asks whether to save the card: Yes.
    s += "key return\nwait 10\n";
    Play(s);

    EXPECT_EQ(sysbeep::Count(), 1) << "one beep for the character that did not fit";
    ExpectWindowLooksLike(Shot("card-composing.png"), "card-composing.png");
    auto doc = Book();
    ASSERT_EQ(doc->GetDataCount(), 1);
    EXPECT_EQ(FieldOf(*doc, 0, kAddrName), SJ("山田　太郎"));
    EXPECT_EQ(FieldOf(*doc, 0, kAddrReading), SJ("ヤマダ　タロウ"));
    EXPECT_EQ(FieldOf(*doc, 0, kAddrHonorific), SJ("様"));
    EXPECT_EQ(FieldOf(*doc, 0, kAddrZip), "100-0001");
    EXPECT_EQ(FieldOf(*doc, 0, kAddrAddress1), SJ("千代田区千代田１－１"));
    EXPECT_EQ(FieldOf(*doc, 0, kAddrAddress2), SJ("丸の内ビル"));
    EXPECT_EQ(FieldOf(*doc, 0, kAddrCompany), "");
}

TEST_F(CardScript, LeavingAChangedCardAsksAndEachAnswerDoesWhatItSays)
{
    {
        CAddressDoc doc;
        for (const char* name : {"A", "B"}) {
            SAddressData r;
            Str255 n;
            pstr::Assign(n, name);
            r.SetField(kAddrName, n);
            doc.AddData(r);
        }
        FSSpec spec;
        ASSERT_EQ(CAddressFile::MakeSpec(spec), noErr);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
    }
    const std::string next = "click " + At(202, 410) + "\nwait 20\n";
    const std::string prev = "click " + At(52, 410) + "\nwait 20\n";
    std::string s = kOpenBook;
    s += "key end\ntype \"X\"\n" + next;
    s += "screenshot " + Shot("card-save-question.png") + "\n";
    s += "key escape\nwait 10\n";                // cancel: the card and its change stay
    s += next + "key return\nwait 10\n";           // update the record shown
    s += "key end\ntype \"Y\"\n" + prev + "click " + std::to_string(292 + 228 + 48) + " " + "321" + "\nwait 10\n";  // add as new
    s += "key end\ntype \"Z\"\n" + next + "click " + std::to_string(292 + 124 + 48) + " " + "321" + "\nwait 10\n";  // don't save
    s += kQuit;
    Play(s);

    auto doc = Book();
    ASSERT_EQ(doc->GetDataCount(), 3);
    EXPECT_EQ(FieldOf(*doc, 0, kAddrName), "AX");
    EXPECT_EQ(FieldOf(*doc, 1, kAddrName), "B");
    EXPECT_EQ(FieldOf(*doc, 2, kAddrName), "BY");
}

TEST_F(CardScript, TheSendersAreEditedInPlaceAndKeptInThePreferencesFile)
{
    std::string s = kOpenBook;
    s += "click " + At(586, 410) + "\nwait 30\n";  // 差出人の設定
    s += "click " + Field(118, 1) + "\ncompose \"すずき\"\ncommit \"鈴木一郎\"\n";
    s += "click " + Field(118, 3) + "\ntype \"150-0001\"\n";
    s += "click " + Field(118, 4) + "\ncompose \"しぶや\"\ncommit \"渋谷区神宮前１－２－３\"\n";
    s += "click " + Field(118, 8) + "\ntype \"03-1234-5678\"\n";
    s += "screenshot " + Shot("sender-typed.png") + "\n";
    s += "down " + At(183, 89) + "\nwait 2\nmove " + At(183, 109) + "\nwait 2\n";
    s += "screenshot " + Shot("sender-popup.png") + "\n";
    s += "up " + At(183, 109) + "\nwait 10\n";
    s += "key return\nwait 10\n";  // save sender 1 before showing sender 2
    s += "click " + Field(118, 1) + "\ncompose \"さとう\"\ncommit \"佐藤花子\"\n";
    s += "click " + Field(118, 6) + "\ncompose \"かぶしきがいしゃ\"\ncompose \"株式会社\" cursor 0 length 4\n";
    s += "screenshot " + Shot("sender-composing.png") + "\n";
    s += "commit \"株式会社青山\"\n";
    s += "click " + At(578, 410) + "\nwait 30\n";  // 登録する: written, back to the card
    s += "screenshot " + Shot("sender-back-to-card.png") + "\n";
    s += kQuit;
    Play(s);

    CPreference prefs;
    CSenderDoc one(1), two(2), three(3);
    auto text = [](const CSenderDoc& d, CSenderDoc::EOffset f) {
        return std::string(reinterpret_cast<const char*>(d.Field(f) + 1), d.Field(f)[0]);
    };
    EXPECT_EQ(text(one, CSenderDoc::kName), SJ("鈴木一郎"));
    EXPECT_EQ(text(one, CSenderDoc::kZip), "150-0001");
    EXPECT_EQ(text(one, CSenderDoc::kAddress1), SJ("渋谷区神宮前１－２－３"));
    EXPECT_EQ(text(one, CSenderDoc::kTel), "03-1234-5678");
    EXPECT_EQ(text(two, CSenderDoc::kName), SJ("佐藤花子"));
    EXPECT_EQ(text(two, CSenderDoc::kCompany), SJ("株式会社青山"));
    EXPECT_EQ(text(three, CSenderDoc::kName), "");
    ExpectWindowLooksLike(Shot("sender-composing.png"), "sender-composing.png");
}

// A new card filled from the keyboard alone after the first click: Tab and Shift-Tab go through
// the fields in the order shown, wrap round at both ends and hand over the whole text, so what
// is typed replaces it; Tab while the input method composes stays the method's.
TEST_F(CardScript, TabAndShiftTabFillTheCardFieldByFieldInTheOrderShown)
{
    std::string s = kOpenBook + "click " + Field(118, 1) + "\n";  // 氏名
    s += "key tab shift\nkey tab shift\ntype \"yamada@example.jp\"\n";  // ふりがな, then round to メール
    s += "key tab\nkey tab\n";                                          // round to ふりがな, then 氏名
    s += "compose \"やまだ\"\nkey tab\ncompose \"山田\" cursor 0 length 2\ncommit \"山田\"\n";
    s += "key tab\ntype \"殿\"\n";                   // the honorific: its default replaced
    s += "key tab\ntype \"花子\"\nkey tab\nkey tab\n";  // the joint name; its honorific stays
    s += "type \"100-0001\"\nkey tab\ntype \"千代田区千代田１－１\"\nkey tab\ntype \"丸の内ビル\"\n";
    s += "key tab\ntype \"山田商会\"\nkey tab\nkey tab shift\ntype \"山田商事\"\n";  // back to the company
    s += "key tab\ntype \"営業部\"\nkey tab\ntype \"部長\"\n";
    s += "key tab\ntype \"03-1234-5678\"\nkey tab\ntype \"03-1234-5679\"\n";
    s += kQuit + "key return\nwait 10\n";  // the changed card is saved when asked
    Play(s);

    auto doc = Book();
    ASSERT_EQ(doc->GetDataCount(), 1);
    const std::pair<SInt16, const char*> want[] = {
        {kAddrReading, "ヤマダ"},      {kAddrName, "山田"},          {kAddrHonorific, "殿"},
        {kAddrJointName, "花子"},      {kAddrJointHonorific, "様"},   {kAddrZip, "100-0001"},
        {kAddrAddress1, "千代田区千代田１－１"}, {kAddrAddress2, "丸の内ビル"}, {kAddrCompany, "山田商事"},
        {kAddrDepartment, "営業部"},   {kAddrJobTitle, "部長"},       {kAddrTel, "03-1234-5678"},
        {kAddrFax, "03-1234-5679"},    {kAddrEmail, "yamada@example.jp"},
    };
    for (const auto& [field, text] : want) EXPECT_EQ(FieldOf(*doc, 0, field), SJ(text)) << field;
}

// The sender form the same way, saved with 登録する.
TEST_F(CardScript, TabAndShiftTabFillTheSenderFieldByFieldInTheOrderShown)
{
    std::string s = kOpenBook + "click " + At(586, 410) + "\nwait 30\n";  // 差出人の設定
    s += "click " + Field(118, 1) + "\nkey tab shift\ntype \"suzuki@example.jp\"\n";  // round to メール
    s += "key tab\ntype \"鈴木一郎\"\nkey tab\ntype \"鈴木花子\"\n";
    s += "key tab\ntype \"150-0001\"\nkey tab\ntype \"渋谷区神宮前１－２－３\"\nkey tab\ntype \"青山ビル\"\n";
    s += "key tab\ntype \"青山商会\"\nkey tab\nkey tab shift\ntype \"株式会社青山\"\n";  // back to the company
    s += "key tab\ntype \"総務部\"\nkey tab\ntype \"課長\"\n";
    s += "key tab\ntype \"03-1234-5678\"\nkey tab\ntype \"03-1234-5679\"\n";
    s += "click " + At(578, 410) + "\nwait 30\n";  // 登録する
    s += kQuit;
    Play(s);

    CPreference prefs;
    const CSenderDoc one(1);
    const std::pair<CSenderDoc::EOffset, const char*> want[] = {
        {CSenderDoc::kName, "鈴木一郎"},     {CSenderDoc::kJointName, "鈴木花子"}, {CSenderDoc::kZip, "150-0001"},
        {CSenderDoc::kAddress1, "渋谷区神宮前１－２－３"}, {CSenderDoc::kAddress2, "青山ビル"},
        {CSenderDoc::kCompany, "株式会社青山"}, {CSenderDoc::kDepartment, "総務部"}, {CSenderDoc::kJobTitle, "課長"},
        {CSenderDoc::kTel, "03-1234-5678"}, {CSenderDoc::kFax, "03-1234-5679"},  {CSenderDoc::kEmail, "suzuki@example.jp"},
    };
    for (const auto& [field, text] : want)
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(one.Field(field) + 1), one.Field(field)[0]), SJ(text))
            << field;
}

TEST_F(CardScript, StepsNumbersAddsAndDeletesCards)
{
    WriteBook({"A", "B", "C"});
    const std::string next = "click " + At(202, 410) + "\nwait 20\n";
    std::string s = kOpenBook;
    s += next + next + next;                                   // past the last card: a new one
    s += "screenshot " + Shot("card-new.png") + "\n";
    s += "type \"D\"\n";
    s += "click " + At(464, 117) + "\nkey a cmd\nwait 2\ncompose \"でんか\"\ncommit \"殿下\"\n";  // a typed honorific
    s += "click " + Field(118, 1) + "\nkey return\nwait 20\nkey return\nwait 20\n";  // Return: saved as new
    s += "click " + At(138, 410) + "\nkey end\nkey backspace\ntype \"2\"\nkey return\nwait 20\n";  // card 2 by its number
    s += "screenshot " + Shot("card-second.png") + "\n";
    s += "click " + At(366, 410) + "\nwait 20\nkey return\nwait 20\n";  // delete it after the question
    s += kQuit;
    Play(s);

    auto doc = Book();
    ASSERT_EQ(doc->GetDataCount(), 3);
    EXPECT_EQ(FieldOf(*doc, 0, kAddrName), "A");
    EXPECT_EQ(FieldOf(*doc, 1, kAddrName), "C");
    EXPECT_EQ(FieldOf(*doc, 2, kAddrName), "D");
    EXPECT_EQ(FieldOf(*doc, 2, kAddrHonorific), SJ("殿下"));
    EXPECT_EQ(FieldOf(*doc, 2, kAddrJointHonorific), SJ("様")) << "a new card's default";
}

TEST_F(CardScript, LeavingTheBookWithAChangedCardAsksYesNoOrCancel)
{
    WriteBook({"A"});
    std::string s = kOpenBook;
    s += "key end\ntype \"1\"\n";
    s += "click " + At(602, 32) + "\nwait 20\n";     // to the start menu: the question
    s += "click 452 315\nwait 20\n";                   // Cancel: the book stays
    s += "screenshot " + Shot("card-still-open.png") + "\n";
    s += "key end\ntype \"2\"\n";
    s += "click " + At(602, 32) + "\nwait 20\n";
    s += "screenshot " + Shot("card-leave-question.png") + "\n";
    s += "key return\nwait 30\n";                      // Yes: saved
    s += kQuit;
    Play(s);

    auto doc = Book();
    ASSERT_EQ(doc->GetDataCount(), 1);
    EXPECT_EQ(FieldOf(*doc, 0, kAddrName), "A12");
}

}  // namespace
