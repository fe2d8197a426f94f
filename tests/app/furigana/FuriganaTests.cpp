// The reading of a name, captured from the kana stage of its composition.

#include "tests/PowerPlantLibX/TSMSupport/InlineTextFixture.h"

#include "PowerPlantLibX/Panes/CEditField.h"
#include "app/CFuriganaHolder.h"

using testing_support::SJ;

namespace {

// Fixture with an edit field, a reading holder attached to the field's text document, and a
// listener that notes each reading sent. Tests play input through im and then compare what heard
// has collected.
class Furigana : public InlineTextTest {
protected:
    void SetUp() override
    {
        InlineTextTest::SetUp();
        FieldBytes b = PaneData('Nam1', 200, 22, 10, 10);
        EditData(b, 255).S32('CChg').S16(-1).U8(0);
        field = Make<CEditField>(b);
        LCommander::SwitchTarget(field);
        holder = std::make_unique<CFuriganaHolder>(&field->GetTSMTEDoc(), 'FHld', true);
        holder->AddListener(&heard);
        // The listener reads back through this pointer, so it must be set again whenever the
        // holder is replaced.
        heard.holder = holder.get();
    }
    void TearDown() override
    {
        // Released by hand, since the member itself would outlive the base class's teardown.
        holder.reset();
        InlineTextTest::TearDown();
    }
    struct Readings : LListener {
        void ListenToMessage(MessageT inMessage, void*) override
        {
            if (inMessage != 'FHld') return;
            ConstStringPtr r = holder->GetReading();
            // A Pascal string: r[0] is the length and the text starts at r + 1. It is copied here,
            // so later readings cannot change what was noted.
            got.emplace_back(reinterpret_cast<const char*>(r + 1), r[0]);
            fresh.push_back(holder->IsFresh());
        }
        CFuriganaHolder* holder = nullptr;
        std::vector<std::string> got;
        std::vector<bool> fresh;
    } heard;
    CEditField* field = nullptr;
    std::unique_ptr<CFuriganaHolder> holder;
};

TEST_F(Furigana, KanaStageOfAConvertedNameIsTheReading)
{
    im->Compose("や");
    im->Compose("やまだ");
    im->Convert("山田", 0, 2);
    im->Commit();
    // Two kana stages and a conversion give one reading, taken from the last kana stage. In half
    // width the voiced ダ becomes two characters, so three kana turn into four.
    EXPECT_EQ(heard.got, std::vector<std::string>{SJ("ﾔﾏﾀﾞ")});
    EXPECT_EQ(heard.fresh, std::vector<bool>{true});
    // The field's own hooks still ran: the text is there, undoable.
    EXPECT_EQ(Text(field), SJ("山田"));
    Undo();
    EXPECT_EQ(Text(field), "");
}

TEST_F(Furigana, TheSpaceBetweenFamilyAndGivenNameIsCarried)
{
    im->Compose("やまだ");
    im->Convert("山田", 0, 2);
    im->Commit();
    im->Commit("　");  // the full-width space, confirmed without a composition stage
    im->Compose("たろう");
    im->Convert("太郎", 0, 2);
    im->Commit();
    // The full-width space arrives as a plain one in the half-width reading. Of the three
    // readings, just the first is fresh.
    EXPECT_EQ(heard.got, (std::vector<std::string>{SJ("ﾔﾏﾀﾞ"), " ", SJ("ﾀﾛｳ")}));
    EXPECT_EQ(heard.fresh, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Text(field), SJ("山田　太郎"));
}

TEST_F(Furigana, HalfWidthLettersAndCompositionsWithoutKana)
{
    im->Compose("abc");
    im->Commit();
    im->Compose("漢");  // no all-kana stage
    im->Commit();
    // The composition without kana sent nothing, so abc stands alone.
    EXPECT_EQ(heard.got, std::vector<std::string>{"abc"});
    // A cancelled composition leaves no reading behind.
    im->Compose("かな");
    im->Cancel();
    im->Compose("字");
    im->Commit();
    // Had the cancelled かな been kept, confirming 字 would have sent it as a second reading.
    EXPECT_EQ(heard.got.size(), 1u);
}

TEST_F(Furigana, FullWidthReadingWhenAskedAndHarmlessAfterTheFieldGoes)
{
    // The old holder goes first, so that two are not attached to the document at once. The last
    // argument, false, asks for full width.
    holder.reset();
    holder = std::make_unique<CFuriganaHolder>(&field->GetTSMTEDoc(), 'FHld', false);
    holder->AddListener(&heard);
    heard.holder = holder.get();
    im->Compose("かな");
    im->Convert("仮名", 0, 2);
    im->Commit();
    EXPECT_EQ(heard.got, std::vector<std::string>{SJ("かな")});
    delete field;
    field = nullptr;
    holder.reset();  // the document went first: nothing to give back
    SUCCEED();
}

TEST(FuriganaHolder, NeedsADocument)
{
    // A plain TEST, as the null document is refused in the constructor and no field is needed.
    EXPECT_THROW(CFuriganaHolder(nullptr, 'FHld', true), LException);
}

}  // namespace
