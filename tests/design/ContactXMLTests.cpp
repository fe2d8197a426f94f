/*
 * Builds address records from UTF-8 text, writes them as ContactXML and checks the result. Record
 * turns the literals into the Pascal strings that SAddressData holds. From there one test joins
 * head, items and end into a whole document, parses it with libxml2 and walks the tree with Find,
 * Children, Attr and Text. The other test uses Item, which converts a single written item back to
 * UTF-8, and searches its exact text for quoting, line ends and the placing of names.
 */
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <string>
#include <vector>

#include "design/ContactXML.h"
#include "platform/core/PascalString.h"
#include "platform/text/CP932.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;

namespace {

SAddressData Record(std::map<SInt16, std::string> fields)
{
    // Fields left out of the map keep whatever a default SAddressData holds, which is how the
    // tests express an absent field.
    SAddressData r;
    for (auto& [i, utf8] : fields) {
        Str255 s;
        pstr::Assign(s, SJ(utf8));
        r.SetField(i, s);
    }
    return r;
}

std::string Item(const SAddressData& r)
{
    std::string out;
    // Writes one item without head or end, so the result is a fragment to search as text, not a
    // document to parse.
    WriteAddressItem(out, r);
    return cp932::ToUTF8(out);
}

// Owns the parsed tree. The nodes handed out by Find and Children are borrowed from it, so a Doc
// has to outlive every node pointer taken from it.
struct Doc {
    xmlDocPtr doc = nullptr;
    explicit Doc(const std::string& bytes)
    {
        // The file name is only a label for the parser, since the input comes from memory. No
        // encoding is passed, so the parser has to learn it from the bytes themselves. Input that
        // is not well formed leaves doc null.
        doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "Address1.xml", nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    }
    ~Doc() { xmlFreeDoc(doc); }
};

std::string Attr(xmlNodePtr n, const char* name)
{
    // libxml2 returns an allocated copy that the caller must free, or null when the attribute is
    // missing. A missing attribute and an empty one therefore both come back as "".
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    std::string s = v ? reinterpret_cast<char*>(v) : "";
    xmlFree(v);
    return s;
}

std::string Text(xmlNodePtr n)
{
    // Gathers the text of the node and everything below it with entities resolved, so expectations
    // are written unescaped. A null node, as from a failed Find, gives "" and fails the
    // comparison.
    xmlChar* v = xmlNodeGetContent(n);
    std::string s = v ? reinterpret_cast<char*>(v) : "";
    xmlFree(v);
    return s;
}

std::vector<xmlNodePtr> Children(xmlNodePtr n)
{
    // Leaves out the whitespace text nodes between elements, so sizes and indexes in the tests
    // count elements only. The node must not be null.
    std::vector<xmlNodePtr> v;
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) v.push_back(c);
    return v;
}

std::string Name(xmlNodePtr n) { return reinterpret_cast<const char*>(n->name); }

// Goes down one path part at a time and takes the first child of that name, without trying later
// siblings if the rest of the path fails. For "Phone/PhoneItem" the first slash is at 5, so the
// parts are [0,5) and then 6 to the end at 15. Returns null as soon as a part is missing; an empty
// path returns the start node.
xmlNodePtr Find(xmlNodePtr n, const std::string& path)
{
    std::size_t at = 0;
    while (n && at < path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        xmlNodePtr found = nullptr;
        for (xmlNodePtr c : Children(n))
            if (Name(c) == part) {
                found = c;
                break;
            }
        n = found;
        at = slash == std::string::npos ? path.size() : slash + 1;
    }
    return n;
}

}  // namespace

TEST(ContactXML, TwoAddressesMakeAWellFormedDocument)
{
    const SAddressData home = Record({{kAddrReading, "やまだ　たろう"}, {kAddrName, "山田　太郎"},
                                      {kAddrHonorific, "様"}, {kAddrJointName, "花子"},
                                      {kAddrZip, "100-0001"}, {kAddrAddress1, "東京都千代田区1-1"},
                                      {kAddrAddress2, "マンション101"}, {kAddrTel, "03-1234-5678"},
                                      {kAddrEmail, "taro@example.jp"}});
    const SAddressData office = Record({{kAddrName, "Tom & Jerry's"}, {kAddrCompany, "<Acme> \"KK\""},
                                        {kAddrJobTitle, "部長"}, {kAddrDepartment, "営業部"},
                                        {kAddrAddress2, "大阪市"}, {kAddrFax, "06-0000"},
                                        {kAddrHonorific, "御中"}, {kAddrJointHonorific, "様"}});
    std::string bytes;
    WriteContactXMLHead(bytes);
    WriteAddressItem(bytes, home);
    WriteAddressItem(bytes, office);
    WriteContactXMLEnd(bytes);
    // Compares only the first line end. If either character were absent the two sides would still
    // differ, so that case fails too.
    EXPECT_EQ(bytes.find('\n') - 1, bytes.find('\r'));  // CR LF line ends

    Doc d(bytes);
    ASSERT_NE(d.doc, nullptr) << cp932::ToUTF8(bytes);
    xmlNodePtr root = xmlDocGetRootElement(d.doc);
    EXPECT_EQ(Name(root), "ContactXML");
    EXPECT_EQ(Attr(root, "version"), "1.1");
    EXPECT_EQ(Attr(root, "creator"), "Quellmarin2006");
    ASSERT_NE(root->ns, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(root->ns->href), "http://www.xmlns.org/2002/ContactXML");
    const auto items = Children(root);
    // Fatal on purpose, because the checks below index items[0] and items[1].
    ASSERT_EQ(items.size(), 2u);

    xmlNodePtr first = Find(items[0], "PersonName/PersonNameItem/FirstName");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text(first), "太郎");
    // The reading is split like the name, and each half goes with its part: やまだ with 山田, たろう with
    // 太郎.
    EXPECT_EQ(Attr(first, "pronunciation"), "たろう");
    xmlNodePtr last = Find(items[0], "PersonName/PersonNameItem/LastName");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Text(last), "山田");
    EXPECT_EQ(Attr(last, "pronunciation"), "やまだ");
    // The record without company fields is expected as Home and Private, the one with them as
    // Office and Official.
    EXPECT_EQ(Attr(Find(items[0], "Address/AddressItem"), "locationType"), "Home");
    EXPECT_EQ(Text(Find(items[0], "Address/AddressItem/AddressCode")), "100-0001");
    const auto lines = Children(Find(items[0], "Address/AddressItem"));
    // The postal code counts as a child too, so the two address lines are at indexes 1 and 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Attr(lines[1], "addressLineType"), "City");
    EXPECT_EQ(Text(lines[2]), "マンション101");
    EXPECT_EQ(Attr(Find(items[0], "Phone/PhoneItem"), "usage"), "Private");
    EXPECT_EQ(Text(Find(items[0], "Email/EmailItem")), "taro@example.jp");
    const auto ext = Children(Find(items[0], "Extension"));
    ASSERT_EQ(ext.size(), 3u);
    EXPECT_EQ(Attr(ext[1], "name"), "X-FullName1");
    EXPECT_EQ(Text(ext[1]), "花子");
    EXPECT_EQ(Attr(ext[2], "name"), "X-Suffix1");
    EXPECT_EQ(Text(ext[2]), "様");  // the joint honorific falls back to the honorific
    // With no company, job title or department in the record, the whole element is left out rather
    // than written empty.
    EXPECT_EQ(Find(items[0], "Occupation"), nullptr);

    // Split at the half-width space; escaped values come back as they were.
    EXPECT_EQ(Text(Find(items[1], "PersonName/PersonNameItem/LastName")), "Tom");
    // Only the first half-width space splits the name, so the later one stays inside the first
    // name.
    EXPECT_EQ(Text(Find(items[1], "PersonName/PersonNameItem/FirstName")), "& Jerry's");
    EXPECT_EQ(Text(Find(items[1], "Occupation/OccupationItem/OrganizationName")), "<Acme> \"KK\"");
    EXPECT_EQ(Text(Find(items[1], "Occupation/OccupationItem/Department")), "営業部");
    EXPECT_EQ(Attr(Find(items[1], "Address/AddressItem"), "locationType"), "Office");
    const auto officeLines = Children(Find(items[1], "Address/AddressItem"));
    ASSERT_EQ(officeLines.size(), 1u);  // address 2 alone becomes the City line
    EXPECT_EQ(Attr(officeLines[0], "addressLineType"), "City");
    xmlNodePtr fax = Find(items[1], "Phone/PhoneItem");
    EXPECT_EQ(Attr(fax, "phoneDevice"), "Fax");
    EXPECT_EQ(Attr(fax, "usage"), "Official");
    EXPECT_EQ(Children(Find(items[1], "Extension")).size(), 1u);  // no joint name: no X-Suffix1
}

TEST(ContactXML, NamesSplitAtTheFirstFullWidthSpace)
{
    // A half-width space before a full-width one: split at the full-width one.
    const std::string item = Item(Record({{kAddrName, "a b　c"}, {kAddrReading, "x y"}}));
    // The reading has no full-width space, so it is split at its half-width one, independently of
    // where the name was split.
    EXPECT_NE(item.find("<FirstName pronunciation='y'>c</FirstName>"), std::string::npos) << item;
    EXPECT_NE(item.find("<LastName pronunciation='x'>a b</LastName>"), std::string::npos) << item;

    const std::string whole = Item(Record({{kAddrName, "山田太郎"}, {kAddrReading, "やまだ たろう"}}));
    // The name has no space, so it goes whole into FirstName. The reading then stays whole as
    // well, although it contains a space that would otherwise split it.
    EXPECT_NE(whole.find("<FirstName pronunciation='やまだ たろう'>山田太郎</FirstName>"), std::string::npos);
    EXPECT_EQ(whole.find("LastName"), std::string::npos);

    // An empty record still writes its wrapper element, with no empty children inside.
    EXPECT_EQ(Item(SAddressData()), "\t<ContactXMLItem>\r\n\t</ContactXMLItem>\r\n");
    // Attribute values are written in single quotes, so an unescaped apostrophe would end one
    // early. The check shows that element text gets the same escaping.
    EXPECT_NE(Item(Record({{kAddrName, "a'b"}})).find("a&apos;b"), std::string::npos);
    // XML 1.0 does not allow the character U+0001 even in escaped form, so it has to be dropped.
    // The z is not a hex digit, which ends the escape in the literal there.
    EXPECT_NE(Item(Record({{kAddrName, "a\x01z"}})).find(">az<"), std::string::npos);
}
