// Display objects and their stream: records, round trips, refusal of damaged streams, the
// text object's sizes and setters, and the sender block's text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "CardFixture.h"
#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "card/CDOAutoText.h"
#include "card/CDOSender.h"
#include "card/CDispObjRegistrar.h"
#include "card/CDirtyKeeper.h"
#include "card/ClassName.h"
#include "card/TDOCreator.h"
#include "platform/core/Endian.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LException.h"
#include "platform/framework/LHandleStream.h"
#include "tests/support/TestSupport.h"

using namespace cardtest;
using testing_support::SJ;
using testing_support::SJP;

namespace {

// The length comes from the stream and not from a terminator, as the records contain NUL bytes.
std::string Bytes(LHandleStream& s)
{
    Handle h = s.GetDataHandle();
    return std::string(*h, static_cast<size_t>(s.GetLength()));
}

// Writes the objects whether or not they are selected. Read takes the result back.
std::string Write(LView& v)
{
    LHandleStream s;
    CDispObjRegistrar::writeObjects(v, s, false);
    return Bytes(s);
}

// Lets the LException of a refused stream pass through to the caller, which is what the refusal
// tests wait for. The copy gives the stream a writable buffer that lives as long as the read.
void Read(LView& v, const std::string& bytes)
{
    std::string copy = bytes;
    LDataStream s(copy.data(), static_cast<SInt32>(copy.size()));
    CDispObjRegistrar::readObjects(v, s, false);
}

// Sets text and direction before the frame, and adds the object last. The frame is top, left,
// bottom, right, so Rect{0, 60, 50, 110} is a 50 x 50 square 60 from the left. The reference is
// valid until the site deletes the object.
CDOAutoText& AddText(Card& c, const std::string& text, const Rect& frame, bool vertical = false)
{
    TDOCreator<CDOAutoText> t(*c.site, true);
    t->setText(MString(text.c_str()));
    t->setVertical(vertical);
    t->PlaceInSuperImageAt(frame.left, frame.top, false);
    t->ResizeFrameTo(static_cast<SInt16>(frame.right - frame.left), static_cast<SInt16>(frame.bottom - frame.top), false);
    t->SetUserCon(2);
    c.site->addObject(*t.get(), false);
    return *t.get();
}

// Returns the display objects in pane order and skips other panes. The vector is a copy, so a
// caller may delete objects while walking through it.
std::vector<CDisplayObject*> Objects(const LView& v)
{
    std::vector<CDisplayObject*> out;
    for (LPane* p : v.GetSubPanes())
        if (auto* o = dynamic_cast<CDisplayObject*>(p)) out.push_back(o);
    return out;
}

// Everything a text object stores, for comparing a read object with the one written.
std::string Describe(CDisplayObject& o)
{
    std::string d = std::string(GetClassName(o).View());
    const Rect f = Frame(o);
    d += " " + std::to_string(f.left) + "," + std::to_string(f.top) + "," + std::to_string(f.right) + "," + std::to_string(f.bottom);
    d += " id" + std::to_string(o.GetPaneID()) + " layer" + std::to_string(o.GetUserCon()) + " en" + std::to_string(o.IsEnabled());
    // Holds for a sender block too, as CDOSender is a CDOAutoText. Other classes are described by
    // the pane part alone.
    if (auto* t = dynamic_cast<CDOAutoText*>(&o)) {
        d += " v" + std::to_string(t->isVertical()) + " s" + std::to_string(t->hasShadow()) + " o" + std::to_string(t->hasOutline());
        // The font name is a Pascal string: byte 0 is the length and the letters start at byte 1.
        d += " st" + std::to_string(t->getStyle()) + " f" + std::string(reinterpret_cast<const char*>(t->getFontName() + 1), t->getFontName()[0]);
        d += " c" + std::to_string(t->getColor().red) + "/" + std::to_string(t->getColor().green) + "/" + std::to_string(t->getColor().blue);
        d += " b" + std::to_string(t->getBackColor().red) + "/" + std::to_string(t->getBackColor().blue);
        d += " a" + std::to_string(t->isAutoSize()) + " z" + std::to_string(t->getStoredSize());
        d += " [" + std::string(t->getLines().text()) + "]";
    }
    return d;
}

}  // namespace

TEST(DisplayObjectStream, AnEmptyViewWritesTheTagALengthAndTheVersion)
{
    Card c;
    LView plain;
    const std::string bytes = Write(plain);
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes.substr(0, 24), "Obrenvik Display Objects");
    // The two bytes that end the tag, then a big-endian length of 2, then the version 1 that this
    // length counts. The 8 is needed because the literal contains NULs.
    EXPECT_EQ(bytes.substr(24, 8), std::string("\x1A\0\0\0\0\x02\0\x01", 8));
}

TEST(DisplayObjectStream, ThePaneRecordCarriesNegativePlacesAndTheDefaultViewMark)
{
    Card c;
    CDOAutoText& t = AddText(c, "A", Rect{-7, -3, 20, 40});
    t.SetPaneID('Txt1');
    LHandleStream s;
    // Called on the object directly, so the record stands without the entry length and class name
    // that writeObjects puts before it.
    t.saveToStream(s);
    const std::string b = Bytes(s);
    ASSERT_GE(b.size(), 30u);
    const auto* p = reinterpret_cast<const UInt8*>(b.data());
    EXPECT_EQ(endian::ReadBE32(p), static_cast<UInt32>('Txt1'));
    // Rect{-7, -3, 20, 40} is 40 - (-3) = 43 wide and 20 - (-7) = 27 high.
    EXPECT_EQ(endian::ReadBE16(p + 4), 43);  // width
    EXPECT_EQ(endian::ReadBE16(p + 6), 27);  // height
    // Left is stored before top, the other way round from Rect, and both are signed 32-bit
    // numbers.
    EXPECT_EQ(static_cast<SInt32>(endian::ReadBE32(p + 14)), -3);
    EXPECT_EQ(static_cast<SInt32>(endian::ReadBE32(p + 18)), -7);
    EXPECT_EQ(endian::ReadBE32(p + 22), 2u);
    EXPECT_EQ(endian::ReadBE32(p + 26), 0xFFFFFFFFu);
}

TEST(DisplayObjectStream, EveryClassReadsBackEqualSelectedInOrderAndTheSiteUnmodified)
{
    Card c;
    CDOAutoText& a = AddText(c, SJ("謹賀新年") + "\r" + SJ("本年もよろしく"), Rect{40, 30, 200, 90}, true);
    a.setShadow(true);
    a.setStyle(3);
    a.setFontName(SJP("IPAex明朝"));
    a.setColor(RGBColor{0x1234, 0x5678, 0x9ABC});
    a.setBackColor(RGBColor{0x1111, 0x2222, 0x3333});
    CDOAutoText& b = AddText(c, "Happy New Year", Rect{300, 40, 320, 60});
    b.setOutline(true);
    b.SetAutoSize(false);
    b.SetSize(14);
    TDOCreator<CDOSender> sender(*c.site, true);
    sender->setText(MString(SJ("〒１２３―４５６７").c_str()));
    sender->SetUserCon(2);
    const std::string bytes = Write(*c.site);
    EXPECT_FALSE(c.site->isModified());

    Card d;
    // Emptied first, so that the objects read can be compared with the written ones index by
    // index.
    d.site->deleteAllObject();
    // Set on purpose: the check for an unmodified site below then shows that reading clears the
    // mark.
    d.site->setModified(true);
    Read(*d.site, bytes);
    const auto before = Objects(*c.site), after = Objects(*d.site);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Describe(*after[i]), Describe(*before[i]));
        EXPECT_TRUE(after[i]->isSelected());
    }
    EXPECT_FALSE(d.site->isModified());
    EXPECT_EQ(Write(*d.site), bytes);  // and writes the same bytes again
}

TEST(DisplayObjectStream, ARecordLongerThanItsClassReadsIsSkippedAndAnOldOneWithoutTheTailIsAutoSized)
{
    Card c;
    CDOAutoText& t = AddText(c, "AB", Rect{0, 0, 50, 50});
    t.SetAutoSize(false);
    t.SetSize(20);
    AddText(c, "CD", Rect{0, 60, 50, 110});
    // From here on c receives its objects from Read alone. The texts added above are gone, so t
    // must not be used any more.
    c.site->deleteAllObject();
    Card src;
    src.site->deleteAllObject();
    CDOAutoText& first = AddText(src, "AB", Rect{0, 0, 50, 50});
    first.SetAutoSize(false);
    first.SetSize(20);
    AddText(src, "CD", Rect{0, 60, 50, 110});
    std::string bytes = Write(*src.site);

    // Entries: outer header 32 bytes, then [len][namelen][name][record].
    const auto entryLength = [&](size_t at) { return endian::ReadBE32(reinterpret_cast<const UInt8*>(bytes.data()) + at); };
    // The first entry follows the 32 byte header. Its length does not count its own four bytes, so
    // the entry ends at first0 + 4 + firstLen.
    const size_t first0 = 32, firstLen = entryLength(first0);
    // A newer writer's record: four more bytes in the first entry.
    std::string newer = bytes;
    // Put at the very end of the first record, after the last field the class knows. The next
    // entry moves up by four.
    newer.insert(first0 + 4 + firstLen, "\xDE\xAD\xBE\xEF", 4);
    auto put32 = [](std::string& b, size_t at, UInt32 v) { endian::WriteBE32(reinterpret_cast<UInt8*>(b.data()) + at, v); };
    // Both lengths must follow the insertion. The entry's own length lets the reader step over the
    // extra bytes.
    put32(newer, first0, static_cast<UInt32>(firstLen + 4));
    // The outer length stands at byte 26 and counts from byte 30 to the end: an empty view of 32
    // bytes has 2 there.
    put32(newer, 26, static_cast<UInt32>(newer.size() - 30));
    Read(*c.site, newer);
    auto objs = Objects(*c.site);
    ASSERT_EQ(objs.size(), 2u);
    // The second text can only be right if the reader went on from the entry's end and not from
    // where the first object stopped reading.
    EXPECT_EQ(std::string(static_cast<CDOAutoText*>(objs[1])->getLines().text()), "CD");
    EXPECT_EQ(static_cast<CDOAutoText*>(objs[0])->getStoredSize(), 20);

    // An old record: the autoSize byte and the size cut off the first entry.
    std::string older = bytes;
    // One byte for autoSize and two for the size. The string shrinks before the outer length is
    // worked out from it.
    older.erase(first0 + 4 + firstLen - 3, 3);
    put32(older, first0, static_cast<UInt32>(firstLen - 3));
    put32(older, 26, static_cast<UInt32>(older.size() - 30));
    c.site->deleteAllObject();
    Read(*c.site, older);
    objs = Objects(*c.site);
    ASSERT_EQ(objs.size(), 2u);
    // The object was written with a fixed size of 20, so auto size and -1 can only come from the
    // defaults for a missing tail.
    EXPECT_TRUE(static_cast<CDOAutoText*>(objs[0])->isAutoSize());
    EXPECT_EQ(static_cast<CDOAutoText*>(objs[0])->getStoredSize(), -1);
}

TEST(DisplayObjectStream, EveryTruncationAndRandomDamageIsRefusedLeavingTheSiteAsItWas)
{
    Card src;
    AddText(src, SJ("謹賀新年"), Rect{10, 10, 100, 200}, true);
    TDOCreator<CDOSender> sender(*src.site, true);
    sender->setText(MString(SJ("山田　太郎").c_str()));
    const std::string bytes = Write(*src.site);

    Card c;
    // The pane pointers themselves are compared, so a replaced, added or reordered pane shows as
    // well as a lost one.
    const std::vector<LPane*> before = c.site->GetSubPanes();
    // Cuts at each length from 0 up to one byte short of the whole stream.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_ANY_THROW(Read(*c.site, bytes.substr(0, n))) << n;
        ASSERT_EQ(c.site->GetSubPanes(), before) << "cut at " << n;
    }
    // A fixed seed, so that a failure comes back in the same round on the next run.
    std::mt19937 random(2026);
    int read = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string damaged = bytes;
        const int hits = 1 + static_cast<int>(random() % 4);
        // The new byte may equal the old one or fall into a harmless field such as a letter of the
        // text, so some damaged streams are still read.
        for (int k = 0; k < hits; ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
        try {
            Read(*c.site, damaged);
            ++read;
            // What was read is whole: every object can be written again.
            Write(*c.site);
            // A read that is taken adds its objects to those already there. Just the new ones are
            // deleted, so that each round starts from the same panes.
            for (CDisplayObject* o : Objects(*c.site))
                if (std::find(before.begin(), before.end(), o) == before.end()) delete o;
        } catch (const LException&) {
        }
        ASSERT_EQ(c.site->GetSubPanes(), before) << "damage " << i;
    }
    // At least one round must have been refused, or the damage tested nothing.
    EXPECT_LT(read, 3000);
}

TEST(DisplayObjectStream, NumbersBeyondWhatTheCardCanDrawAreRefusedLeavingTheSiteAsItWas)
{
    // One sender block with a fixed size: the pane's left and top follow its class name, the
    // size ends the record.
    Card src;
    src.site->deleteAllObject();
    TDOCreator<CDOSender> sender(*src.site, true);
    sender->setText(MString(SJ("山田　太郎").c_str()));
    sender->SetAutoSize(false);
    sender->SetSize(12);
    sender->PlaceInSuperImageAt(20, 30, false);
    src.site->addObject(*sender.get(), false);
    const std::string bytes = Write(*src.site);
    // 32 bytes of outer header, 4 of entry length and 4 of name length come before the name, and
    // the pane record begins right after it.
    const size_t pane = 32 + 8 + GetClassName(*sender.get()).Length();
    // Returns a copy with one big-endian number overwritten, 4 or 2 bytes wide. No length changes,
    // so the header still fits and a refusal is due to the number alone.
    const auto with = [&](size_t at, int width, UInt32 v) {
        std::string b = bytes;
        if (width == 4) endian::WriteBE32(reinterpret_cast<UInt8*>(b.data()) + at, v);
        else endian::WriteBE16(reinterpret_cast<UInt8*>(b.data()) + at, static_cast<UInt16>(v));
        return b;
    };
    // Left is at pane + 14 and top at pane + 18, while the size is the last two bytes. Places must
    // fit a port's signed 16 bits, so 32767 is read and 32768 is not. Of the negative sizes only
    // 0xFFFF, which is -1, is taken, meaning a size still to be computed.
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
    } const cases[] = {
        {"as written", bytes, true},
        {"top at the 32-bit end", with(pane + 18, 4, 0x7FFFFFFF), false},
        {"left at the 32-bit start", with(pane + 14, 4, 0x80000000), false},
        {"top just past a port", with(pane + 18, 4, 32768), false},
        {"top at a port's edge", with(pane + 18, 4, 32767), true},
        {"a negative size", with(bytes.size() - 2, 2, 0x80FF), false},
        {"below the unknown size", with(bytes.size() - 2, 2, 0xFFFE), false},
        {"a size of four digits", with(bytes.size() - 2, 2, 1000), false},
        {"the largest size of the dialog", with(bytes.size() - 2, 2, CDOAutoText::kMaxFixedSize), true},
        {"a size not known yet", with(bytes.size() - 2, 2, 0xFFFF), true},
    };
    Card c(650, 964);  // the design view's big size
    c.site->deleteAllObject();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (!k.read) {
            EXPECT_ANY_THROW(Read(*c.site, k.bytes));
            // Relies on the site being empty before each case, which the deletion at the end of a
            // taken case provides.
            EXPECT_TRUE(Objects(*c.site).empty());
            continue;
        }
        Read(*c.site, k.bytes);
        ASSERT_EQ(Objects(*c.site).size(), 1u);
        auto* text = dynamic_cast<CDOAutoText*>(Objects(*c.site)[0]);
        ASSERT_NE(text, nullptr);
        // Holds for the unknown size -1 as well: a size above 0 must be found before the text is
        // drawn.
        EXPECT_GT(text->drawingSize(), 0) << "a size the text is drawn at";
        c.root->Draw(nullptr);
        c.site->deleteAllObject();
    }
}

TEST(DisplayObjectStream, NamesAreRefusedWhenUnknownOrTooLongAndTheFirstRegistrationWins)
{
    Card c;
    // Digits in front of a name are dropped, as typeid puts a length there with some compilers. A
    // name of digits only stays whole and does not become empty.
    EXPECT_EQ(std::string(StripClassName("11CDOAutoText").View()), "CDOAutoText");
    EXPECT_EQ(std::string(StripClassName("12345").View()), "12345");
    EXPECT_THROW(CDispObjRegistrar::createObject("CDONothing"), LException);
    EXPECT_THROW(c.site->addObjectByName("CDONothing", false), LException);
    auto* first = CDispObjRegistrar::searchCreator("CDOAutoText");
    // This second registration is ignored without an error, so the name goes on creating what it
    // did before.
    CDispObjRegistrar::registerCreator("CDOAutoText", &CDOSender::creator);
    EXPECT_EQ(CDispObjRegistrar::searchCreator("CDOAutoText"), first);
    EXPECT_THROW(CDispObjRegistrar::registerCreator("CDOX", nullptr), LException);

    // A stored name of 300 bytes.
    std::string bytes("Obrenvik Display Objects\x1A\0", 26);
    std::string entry(4, '\0');
    endian::WriteBE32(reinterpret_cast<UInt8*>(entry.data()), 300);
    entry += std::string(300, 'C');
    std::string body = std::string("\0\x01", 2);
    std::string len(4, '\0');
    endian::WriteBE32(reinterpret_cast<UInt8*>(len.data()), static_cast<UInt32>(entry.size()));
    body += len + entry;
    std::string outer(4, '\0');
    // The lengths agree with each other: 300 letters make an entry of 304 bytes, and with the
    // version and the entry's length a body of 310. The refusal is therefore not due to a stream
    // that ends too early.
    endian::WriteBE32(reinterpret_cast<UInt8*>(outer.data()), static_cast<UInt32>(body.size()));
    EXPECT_THROW(Read(*c.site, bytes + outer + body), LException);
}

TEST(TextObject, SizesFitTheFrameOrFollowThePrintedPoints)
{
    Card c(650, 964);
    struct Case {
        const char* text;
        Rect frame;
        SInt16 expect;  // 0: only checked to fit
    };
    CDOAutoText& tiny = AddText(c, SJ("謹賀新年"), Rect{0, 0, 3, 3});
    // Even a 3 x 3 frame gives size 1 and not 0, so that there is still something to draw.
    EXPECT_EQ(tiny.getSize(), 1);
    CDOAutoText& big = AddText(c, "A", Rect{0, 0, 600, 600});
    EXPECT_GT(big.getSize(), 127);  // found above 127 on the way down
    // 400 wide leaves 100 for each of the four characters, far more than the 30 of height allows.
    CDOAutoText& line = AddText(c, SJ("謹賀新年"), Rect{0, 0, 30, 400});
    const SInt16 fitted = line.getSize();
    EXPECT_GE(fitted, 25);  // the height decides
    EXPECT_LE(fitted, 30);
    // A resize by nothing still forgets the computed size. getSize then fits the text anew and
    // must arrive at the same number.
    line.ResizeFrameBy(0, 0, false);
    EXPECT_EQ(line.getStoredSize(), -1);  // computed again after a resize
    EXPECT_EQ(line.getSize(), fitted);

    CDOAutoText& fixed = AddText(c, "A", Rect{0, 0, 50, 50});
    fixed.SetAutoSize(false);
    fixed.SetSize(10);
    // 1651000 / 72000 is 22.93, rounded to 23: ten printed points on a site 650 wide that stands
    // for 1000 tenths of a millimetre.
    EXPECT_EQ(fixed.drawingSize(), 23);  // 10 x 650 x 254 / (72 x 1000)
    CDOAutoText& empty = AddText(c, "", Rect{0, 0, 50, 50});
    EXPECT_EQ(empty.getMaxCharCount(), 0);
    // With no characters there is nothing to fit, and the size is 0, below the 1 of the smallest
    // frame.
    EXPECT_EQ(empty.getSize(), 0);
}

TEST(TextObject, SettersMarkTheSiteOnlyForARealChange)
{
    Card c;
    CDOAutoText& t = AddText(c, "A", Rect{0, 0, 50, 50});
    t.setFontName(SJP("Osaka"));
    // Clears the mark left by building the text, so that the setters below are judged alone.
    c.site->setModified(false);
    t.setFontName(SJP("Osaka"));
    // A new text is horizontal and black, so these calls repeat what is already set.
    t.setVertical(false);
    t.setColor(RGBColor{0, 0, 0});
    t.setText(MString("A"));
    EXPECT_FALSE(c.site->isModified());
    t.setFontName(SJP("osaka"));  // letter case counts
    EXPECT_TRUE(c.site->isModified());

    // Off a site, nothing is marked and placing in tenths does nothing.
    CDOAutoText loose;
    loose.setFrameByDeciMilli(CDMRect(0, 0, 500, 500), false);
    // The frame is still the 50 x 50 a new text starts with.
    EXPECT_EQ(Frame(loose), (Rect{0, 0, 50, 50}));
    {
        CDirtyKeeper keep(*c.site);
        c.site->setModified(false);
        // Deleting an object that sits on the site counts as a change. The reference t is dead
        // after this line.
        delete &t;
        EXPECT_TRUE(c.site->isModified());
    }
}

// Gives each test its own preferences directory and file name, set before a sender document is
// made.
class SenderText : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", mDir.path().c_str(), 1);
        Str255 name;
        pstr::Assign(name, "Quellmarin Prefs");
        CPreference::SetFileName(name);
    }
    void TearDown() override { CPreference::SetFileName(nullptr); }

    // Builds a sender document holding just the given fields and returns the text made from it, in
    // Shift-JIS with carriage returns between lines.
    std::string Text(const std::vector<std::pair<CSenderDoc::EOffset, std::string>>& fields)
    {
        CSenderDoc s(1);
        for (const auto& [offset, value] : fields) s.SetField(offset, SJP(value));
        MString out;
        CDOSender::makeSenderObjText(out, s);
        return out.text();
    }

    testing_support::TempDir mDir;
};

TEST_F(SenderText, PostalMarkStaircaseAndJointNameUnderTheGivenName)
{
    using E = CSenderDoc;
    const std::string S = SJ("　");
    // Digits and hyphen become full-width, and the postal mark is put in front.
    EXPECT_EQ(Text({{E::kZip, "123-4567"}}), SJ("〒１２３―４５６７"));
    const std::string S8 = S + S + S + S + S + S + S + S;
    // The indents in wide spaces are 0 for address and company, 1 for department, 2 for job title
    // and e-mail, and 8 for both telephone and fax.
    EXPECT_EQ(Text({{E::kAddress1, "A"}, {E::kCompany, "C"}, {E::kDepartment, "D"}, {E::kJobTitle, "J"}, {E::kEmail, "e"},
                    {E::kTel, "1"}, {E::kFax, "2"}}),
              SJ("Ａ") + "\r" + SJ("Ｃ") + "\r" + S + SJ("Ｄ") + "\r" + S + S + SJ("Ｊ") + "\r" + S + S + SJ("ｅ") + "\r" + S8 +
                  SJ("１") + "\r" + S8 + SJ("２"));
    // A company on the first line does not count for the staircase.
    EXPECT_EQ(Text({{E::kCompany, "C"}, {E::kDepartment, "D"}, {E::kJobTitle, "J"}, {E::kTel, "1"}}),
              SJ("Ｃ") + "\r" + SJ("Ｄ") + "\r" + S + SJ("Ｊ") + "\r" + S + S + SJ("１"));
    // E-mail right after the address is not indented, and the telephone is then one step in, not
    // eight.
    EXPECT_EQ(Text({{E::kAddress1, "A"}, {E::kEmail, "e"}, {E::kTel, "1"}}), SJ("Ａ") + "\r" + SJ("ｅ") + "\r" + S + SJ("１"));
    // A wide space inside the name splits family and given name, and the joint name goes on a line
    // of its own after four spaces.
    EXPECT_EQ(Text({{E::kName, "山田　太郎"}, {E::kJointName, "花子"}}),
              SJ("山田　太郎") + "\r" + S + S + S + S + SJ("花子"));
    // Without a joint name its line is still written, with the four spaces alone.
    EXPECT_EQ(Text({{E::kAddress1, "A"}, {E::kName, "山田　太郎"}}), SJ("Ａ") + "\r" + S + SJ("山田　太郎") + "\r" + S + S + S + S);
    // With no space in the name there is no given name to stand under, so the joint name follows
    // on the same line.
    EXPECT_EQ(Text({{E::kName, "山田太郎"}, {E::kJointName, "花子"}}), SJ("山田太郎花子"));
    EXPECT_EQ(Text({{E::kAddress1, "A"}, {E::kCompany, "C"}, {E::kName, "N"}}), SJ("Ａ") + "\r" + SJ("Ｃ") + "\r" + S + SJ("Ｎ"));
}
