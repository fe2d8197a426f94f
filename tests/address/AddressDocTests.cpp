/*
 * Checks the address document's order, sender filter and selection, mostly through the names it
 * shows. Records keep an entry number, while sorting and filtering decide the display index that
 * most calls take, so the tests move between the two numberings. Several tests enter records out
 * of order, sort or filter them, and then see whether positions and selection still point at the
 * same records. The rest cover positions outside the list, the record limit and storing a record
 * that did not change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PowerPlantLibX/Headers/UFailure.h"
#include "address/CAddressDoc.h"
#include "platform/core/PascalString.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

SAddressData Rec(const std::string& name, UInt8 sender = 0, const std::string& reading = "")
{
    SAddressData r;
    Str255 s;
    pstr::Assign(s, name);
    r.SetField(kAddrName, s);
    pstr::Assign(s, reading);
    r.SetField(kAddrReading, s);
    r.sender = sender;
    return r;
}

std::string NameAt(const CAddressDoc& doc, SInt32 displayIndex)
{
    SAddressData r;
    doc.GetData(displayIndex, r);
    return pstr::ToStd(r.field[kAddrName]);
}

std::vector<std::string> Names(const CAddressDoc& doc)
{
    std::vector<std::string> v;
    for (SInt32 i = 0; i < doc.GetDataCount(); ++i) v.push_back(NameAt(doc, i));
    return v;
}

// Runs one call and gives the code of what it throws, or 0 if it returns normally. The operation
// is a plain function pointer, so a lambda passed here cannot capture and gets the document as its
// argument.
SInt32 CodeOf(void (*op)(CAddressDoc&), CAddressDoc& doc)
{
    try {
        op(doc);
    } catch (...) {
        return ErrorCodeOfCurrentException();
    }
    return 0;
}

}  // namespace

TEST(CAddressDoc, EqualKeysKeepEntryOrderAscendingAndReverseDescending)
{
    CAddressDoc doc;
    for (const char* n : {"b1", "a", "b2", "b3"}) doc.AddData(Rec(n));
    doc.SetSortField(kAddrCompany);  // all companies empty: entry order decides
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"b1", "a", "b2", "b3"}));
    doc.SetSortOrder(1);
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"b3", "b2", "a", "b1"}));
    doc.SetSortField(kAddrName);  // a new field keeps the order (descending)
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"b3", "b2", "b1", "a"}));
    doc.SetSortField(kAddrName);  // the same field again reverses it
    EXPECT_EQ(doc.GetSortOrder(), 0);
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"a", "b1", "b2", "b3"}));
}

TEST(CAddressDoc, ReadingsInHiraganaAndBothKatakanaWidthsSortTogether)
{
    CAddressDoc doc;
    doc.AddData(Rec("hira", 0, SJ("たなか")));
    doc.AddData(Rec("first", 0, SJ("あべ")));
    doc.AddData(Rec("half", 0, "\xC0\xC5\xB6"));  // ﾀﾅｶ
    doc.AddData(Rec("last", 0, SJ("わだ")));
    doc.AddData(Rec("full", 0, SJ("タナカ")));
    doc.AddData(Rec("voiced", 0, SJ("だん")));  // voicing is ignored first: after tanaka
    doc.SetSortField(kAddrReading);
    // The three spellings of tanaka count as equal and so keep their entry order. The voiced
    // reading is compared as if it began with た, and its second kana ん comes after な.
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"first", "hira", "half", "full", "voiced", "last"}));
}

TEST(CAddressDoc, JapaneseOrderOfNames)
{
    // Kana in the order of the kana table with voiced kana beside their plain ones, before kanji.
    CAddressDoc doc;
    for (const char* n : {"山田", "カキ", "ガイ", "かい", "Abe", "abe", "123", "カイ"}) doc.AddData(Rec(SJ(n)));
    doc.SetSortField(kAddrName);
    std::vector<std::string> expected;
    for (const char* n : {"123", "Abe", "abe", "かい", "カイ", "ガイ", "カキ", "山田"}) expected.push_back(SJ(n));
    // ガイ is entered first but follows かい and カイ, so voicing does count when the kana are otherwise
    // equal. It still comes before カキ, because the second kana decides before voicing does.
    EXPECT_EQ(Names(doc), expected);
}

TEST(CAddressDoc, TheSenderFilterMapsDisplayIndexes)
{
    CAddressDoc doc;
    doc.AddData(Rec("s0", 0));
    doc.AddData(Rec("s1-a", 1));
    doc.AddData(Rec("s1-b", 1));
    doc.AddData(Rec("s2", 2));
    doc.SetSortField(kAddrName);
    doc.SetSortOrder(1);
    doc.Extract(1);
    EXPECT_EQ(doc.GetDataCount(), 2);
    EXPECT_EQ(NameAt(doc, 1), "s1-a");
    // Descending, the filter shows s1-b and then s1-a. The answer is the entry number of s1-a,
    // which is 1, not its place in the whole sorted list, which is 2.
    EXPECT_EQ(doc.GetDataNumberForDisplay(1), 1);
    EXPECT_EQ(doc.GetDataNumberForDisplay(2), -1);

    doc.SetSelect(0, true);
    // As a signed byte 255 is -1, the value that takes the filter off. The selection was made at
    // display index 0 under the filter and must stay with s1-b when that record moves to index 1.
    doc.Extract(static_cast<SInt8>(255));
    EXPECT_EQ(doc.GetDataCount(), 4);
    EXPECT_EQ(doc.GetSelectCount(), 1);
    EXPECT_EQ(doc.GetFirstSelected(), 1);  // s1-b, second in descending order

    doc.Extract(1);
    doc.RemoveData(0);  // the record shown first: s1-b
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"s1-a"}));
    doc.Extract(-1);
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"s2", "s1-a", "s0"}));
    EXPECT_EQ(doc.GetSelectCount(), 0);
    // After the removal both mappings must have closed the gap, so that entry number to index and
    // back gives the same number for the three records left.
    for (SInt32 n = 0; n < 3; ++n) EXPECT_EQ(doc.GetDataNumber(doc.GetDataIndex(n)), n);
}

TEST(CAddressDoc, BadPositionsAreAnsweredOrRefused)
{
    CAddressDoc doc;
    doc.AddData(Rec("x", 1));
    // Filled beforehand so that the empty name afterwards shows GetData clearing the record for a
    // bad position, not leaving it as it was.
    SAddressData r = Rec("junk");
    doc.GetData(5, r);
    EXPECT_EQ(r.field[kAddrName][0], 0);
    doc.GetDataUnSorted(-1, r);
    EXPECT_EQ(r.field[kAddrName][0], 0);
    EXPECT_EQ(doc.SetData(1, Rec("y")), -1);
    EXPECT_EQ(doc.GetDataNumber(1), -1);
    EXPECT_EQ(doc.GetDataIndex(-1), -1);
    EXPECT_EQ(doc.GetNextSelected(-1), -1);
    EXPECT_EQ(doc.GetPrevSelected(1), -1);
    doc.RemoveData(3);
    EXPECT_EQ(doc.GetDataCount(), 1);

    // Selection calls and the filter raise an error for a bad value, unlike the reads above, which
    // answer with an empty record or -1.
    EXPECT_EQ(CodeOf([](CAddressDoc& d) { d.SetSelect(1, true); }, doc), 'asrt');
    EXPECT_EQ(CodeOf([](CAddressDoc& d) { (void)d.IsSelected(-1); }, doc), 'asrt');
    EXPECT_EQ(CodeOf([](CAddressDoc& d) { d.Extract(3); }, doc), 'asrt');
    // The only record has sender 1, so this filter shows nothing and even display index 0 is out
    // of range for the conversion.
    doc.Extract(0);
    EXPECT_EQ(CodeOf([](CAddressDoc& d) { (void)d.ConvertIndex(0); }, doc), 'asrt');
}

TEST(CAddressDoc, SelectionWalksAndFollowsSorting)
{
    CAddressDoc doc;
    for (const char* n : {"d", "a", "c", "b"}) doc.AddData(Rec(n));
    doc.SetSelect(1, true);  // a
    doc.SetSelect(3, true);  // b
    doc.SetSortField(kAddrName);
    EXPECT_EQ(doc.GetFirstSelected(), 0);
    EXPECT_EQ(doc.GetNextSelected(0), 1);
    // The search starts after the given position, so passing the last selected one ends the walk
    // with -1.
    EXPECT_EQ(doc.GetNextSelected(1), -1);
    EXPECT_EQ(doc.GetLastSelected(), 1);
    EXPECT_EQ(doc.GetPrevSelected(1), 0);
    EXPECT_EQ(doc.GetPrevSelected(0), -1);
    doc.UnselectAll();
    EXPECT_EQ(doc.GetSelectCount(), 0);
}

TEST(CAddressDoc, UnchangedRecordsAreNotStoredAgainAndTheLimitHolds)
{
    CAddressDoc doc;
    doc.SetRecordLimit(3);
    for (const char* n : {"c", "a", "b"}) doc.AddData(Rec(n));
    EXPECT_EQ(doc.AddData(Rec("z")), -1);
    doc.SetSortField(kAddrName);
    doc.SetSelect(2, true);
    SAddressData r;
    doc.GetData(2, r);
    r.field[kAddrName][3] = 'q';  // past the length: not part of the record
    // Records are compared up to the length byte: the name c has length 1, so byte 3 does not make
    // it different.
    EXPECT_EQ(doc.SetData(2, r), 2);
    EXPECT_TRUE(doc.IsSelected(2));
    r = Rec("0");
    // SetData returns the new display index, which a caller must use from then on, as the old one
    // now shows another record.
    EXPECT_EQ(doc.SetData(2, r), 0);  // "c" became "0" and moved to the front, selection with it
    EXPECT_TRUE(doc.IsSelected(0));
}
