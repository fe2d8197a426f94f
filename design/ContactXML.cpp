/*
 * Turns address records into ContactXML text in Shift-JIS. A document is the head, one item for
 * each record, then the end, in that order. Fixed markup goes through WriteStringF0, which makes
 * the line ends CR LF, and values go through WriteFieldString, which escapes them. The string
 * versions do the work; the stream versions build the same text in memory and write it as one
 * block.
 */
#include "design/ContactXML.h"

#include <cstring>

#include "platform/core/PascalString.h"
#include "platform/framework/LStream.h"

namespace {

// A null pointer counts as empty, which lets WriteAddressItem drop a line by setting it to null.
bool Empty(ConstStringPtr s) { return !s || s[0] == 0; }

// 0-based offset of the first full-width space, never inside a double-byte character, or -1.
SInt32 FindWideSpace(ConstStringPtr s)
{
    // Walks by whole characters: a lead byte takes its trail byte with it. A lead byte at the very
    // end of the string has no partner and counts as a single byte.
    for (SInt32 i = 1; i <= s[0];) {
        const UInt8 b = s[i];
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && i + 1 <= s[0]) {
            // Stepping by characters matters here: 0x81 can also be the second byte of a
            // character, and followed by an at sign (0x40) it would look like this space.
            if (b == 0x81 && s[i + 1] == 0x40) return i - 1;
            i += 2;
        } else {
            ++i;
        }
    }
    return -1;
}

SInt32 FindNarrowSpace(ConstStringPtr s)
{
    for (SInt32 i = 1; i <= s[0];) {
        const UInt8 b = s[i];
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        // Offsets are 0-based although the string's text starts at byte 1, hence i - 1.
        if (b == 0x20) return i - 1;
        i += (lead && i + 1 <= s[0]) ? 2 : 1;
    }
    return -1;
}

void Slice(ConstStringPtr s, SInt32 from, SInt32 to, Str255 out)
{
    // Copies the bytes from offset from up to but not including to; the extra 1 steps over the
    // length byte.
    pstr::Assign(out, std::string_view(reinterpret_cast<const char*>(s + 1 + from), static_cast<std::size_t>(to - from)));
}

}  // namespace

// One filled field of the three is enough. The answer also labels the record's address, telephone,
// fax and e-mail as office or home.
bool HasOfficeData(const SAddressData& record)
{
    return !Empty(record.field[kAddrCompany]) || !Empty(record.field[kAddrJobTitle]) ||
           !Empty(record.field[kAddrDepartment]);
}

void SplitBySpace(ConstStr255Param text, Str255 first, Str255 second)
{
    Str255 src;
    pstr::Copy(src, text);  // first or second may be the text itself
    // A full-width space is preferred even when a narrow one comes earlier in the text.
    SInt32 at = FindWideSpace(src);
    SInt32 width = 2;
    if (at < 0) {
        at = FindNarrowSpace(src);
        width = 1;
    }
    if (at < 0) {
        // Without a space the whole text goes to second and first is not touched, so the caller
        // has to initialise it.
        pstr::Copy(second, src);
        return;
    }
    Slice(src, 0, at, first);
    // The space itself is left out, two bytes for a wide one and one for a narrow one. AB CD
    // splits at offset 2 into AB and, from offset 3 to 5, CD.
    Slice(src, at + width, src[0], second);
}

// Appends a value with the XML special characters escaped. The apostrophe matters as much as the
// others, since attributes here are written in single quotes. The five escaped characters all lie
// below 0x40, so none can be the second half of a Shift-JIS character.
void WriteFieldString(std::string& out, ConstStringPtr value)
{
    if (!value) return;
    for (SInt32 i = 1; i <= value[0]; ++i) {
        const UInt8 b = value[i];
        switch (b) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters cannot appear in an XML document at all. (Shift-JIS trail
            // bytes are 0x40 and above, so none of these bytes is ever half a character.)
            if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') break;
            out += static_cast<char>(b);
        }
    }
}

void WriteStringF0(std::string& out, const char* text)
{
    // A null text writes nothing. This is for fixed markup: values must not come this way, as
    // nothing is escaped.
    for (const char* p = text; p && *p; ++p) {
        if (*p == '\n') out += "\r\n";
        else out += *p;
    }
}

// Puts an escaped value between two pieces of markup. An empty value still writes both pieces, so
// callers test for emptiness first when the element should be absent.
void WriteStringF1(std::string& out, const char* text1, ConstStringPtr value, const char* text2)
{
    WriteStringF0(out, text1);
    WriteFieldString(out, value);
    WriteStringF0(out, text2);
}

void WriteStringF2(std::string& out, const char* text1, ConstStringPtr value1, const char* text2,
                   ConstStringPtr value2, const char* text3)
{
    WriteStringF0(out, text1);
    WriteFieldString(out, value1);
    WriteStringF0(out, text2);
    WriteFieldString(out, value2);
    WriteStringF0(out, text3);
}

void WriteContactXMLHead(std::string& out)
{
    // The declared encoding must match the bytes of the values, which are written without
    // conversion.
    WriteStringF0(out, "<?xml version='1.0' encoding='Shift_JIS'?>\n");
    WriteStringF0(out, "<!DOCTYPE ContactXML SYSTEM 'ContactXML_01_01a_20030312.dtd'>\n");
    WriteStringF0(out, "<ContactXML xmlns='http://www.xmlns.org/2002/ContactXML' version='1.1' creator='Quellmarin2006'>\n");
}

void WriteContactXMLEnd(std::string& out) { WriteStringF0(out, "</ContactXML>\n"); }

// Writes one record, leaving out each group of elements whose fields are empty, so that no empty
// wrapper appears.
void WriteAddressItem(std::string& out, const SAddressData& r)
{
    const auto& f = r.field;
    const bool office = HasOfficeData(r);
    const char* location = office ? "Office" : "Home";
    const char* usage = office ? "Official" : "Private";
    Str255 usageP;
    pstr::Assign(usageP, usage);  // a fixed word, written through the same escaping as values

    WriteStringF0(out, "\t<ContactXMLItem>\n");

    if (!Empty(f[kAddrName])) {
        // Cleared because SplitBySpace leaves its first result alone when the text has no space.
        Str255 family{}, given{}, familyReading{}, givenReading{};
        SplitBySpace(f[kAddrName], family, given);
        // A name without a space ends up whole in given, so its reading goes there whole too, even
        // if the reading has a space. Otherwise the reading is split in the same way as the name.
        if (FindWideSpace(f[kAddrName]) < 0 && FindNarrowSpace(f[kAddrName]) < 0)
            pstr::Copy(givenReading, f[kAddrReading]);
        else
            SplitBySpace(f[kAddrReading], familyReading, givenReading);
        WriteStringF0(out, "\t\t<PersonName>\n\t\t\t<PersonNameItem xml:lang='ja-JP'>\n");
        if (!Empty(given)) {
            if (!Empty(givenReading))
                WriteStringF2(out, "\t\t\t\t<FirstName pronunciation='", givenReading, "'>", given, "</FirstName>\n");
            else
                WriteStringF1(out, "\t\t\t\t<FirstName>", given, "</FirstName>\n");
        }
        if (!Empty(family)) {
            if (!Empty(familyReading))
                WriteStringF2(out, "\t\t\t\t<LastName pronunciation='", familyReading, "'>", family, "</LastName>\n");
            else
                WriteStringF1(out, "\t\t\t\t<LastName>", family, "</LastName>\n");
        }
        WriteStringF0(out, "\t\t\t</PersonNameItem>\n\t\t</PersonName>\n");
    }

    if (!Empty(f[kAddrZip]) || !Empty(f[kAddrAddress1]) || !Empty(f[kAddrAddress2])) {
        WriteStringF0(out, "\t\t<Address>\n\t\t\t<AddressItem locationType='");
        WriteStringF0(out, location);
        WriteStringF0(out, "'>\n");
        if (!Empty(f[kAddrZip]))
            WriteStringF1(out, "\t\t\t\t<AddressCode codeDomain='ZIP7'>", f[kAddrZip], "</AddressCode>\n");
        ConstStringPtr line1 = f[kAddrAddress1];
        ConstStringPtr line2 = f[kAddrAddress2];
        // The second address line moves up when the first is empty, so a single line is written as
        // City whichever field held it.
        if (Empty(line1)) {
            line1 = line2;
            line2 = nullptr;
        }
        if (!Empty(line1))
            WriteStringF1(out, "\t\t\t\t<AddressLine addressLineType='City' xml:lang='ja-JP'>", line1, "</AddressLine>\n");
        if (!Empty(line2))
            WriteStringF1(out, "\t\t\t\t<AddressLine addressLineType='Others' xml:lang='ja-JP'>", line2, "</AddressLine>\n");
        WriteStringF0(out, "\t\t\t</AddressItem>\n\t\t</Address>\n");
    }

    if (office) {
        WriteStringF0(out, "\t\t<Occupation>\n\t\t\t<OccupationItem xml:lang='ja-JP'>\n");
        if (!Empty(f[kAddrCompany]))
            WriteStringF1(out, "\t\t\t\t<OrganizationName>", f[kAddrCompany], "</OrganizationName>\n");
        if (!Empty(f[kAddrDepartment]))
            WriteStringF1(out, "\t\t\t\t<Department>", f[kAddrDepartment], "</Department>\n");
        if (!Empty(f[kAddrJobTitle]))
            WriteStringF1(out, "\t\t\t\t<JobTitle>", f[kAddrJobTitle], "</JobTitle>\n");
        WriteStringF0(out, "\t\t\t</OccupationItem>\n\t\t</Occupation>\n");
    }

    if (!Empty(f[kAddrTel]) || !Empty(f[kAddrFax])) {
        WriteStringF0(out, "\t\t<Phone>\n");
        if (!Empty(f[kAddrTel]))
            WriteStringF2(out, "\t\t\t<PhoneItem phoneDevice='Phone' usage='", usageP, "'>", f[kAddrTel], "</PhoneItem>\n");
        if (!Empty(f[kAddrFax]))
            WriteStringF2(out, "\t\t\t<PhoneItem phoneDevice='Fax' usage='", usageP, "'>", f[kAddrFax], "</PhoneItem>\n");
        WriteStringF0(out, "\t\t</Phone>\n");
    }

    if (!Empty(f[kAddrEmail])) {
        WriteStringF0(out, "\t\t<Email>\n");
        WriteStringF2(out, "\t\t\t<EmailItem emailDevice='Unknown' usage='", usageP, "'>", f[kAddrEmail], "</EmailItem>\n");
        WriteStringF0(out, "\t\t</Email>\n");
    }

    if (!Empty(f[kAddrHonorific]) || !Empty(f[kAddrJointName])) {
        // The joint name takes the main honorific when it has none of its own.
        ConstStringPtr jointHonorific = Empty(f[kAddrJointHonorific]) ? f[kAddrHonorific] : f[kAddrJointHonorific];
        WriteStringF0(out, "\t\t<Extension>\n");
        if (!Empty(f[kAddrHonorific]))
            WriteStringF1(out, "\t\t\t<ExtensionItem extensionType='Common' name='Suffix' xml:lang='ja-JP'>",
                          f[kAddrHonorific], "</ExtensionItem>\n");
        if (!Empty(f[kAddrJointName]))
            WriteStringF1(out, "\t\t\t<ExtensionItem extensionType='Extended' name='X-FullName1' xml:lang='ja-JP'>",
                          f[kAddrJointName], "</ExtensionItem>\n");
        // A joint honorific needs a joint name to belong to; without one it is not written.
        if (!Empty(f[kAddrJointName]) && !Empty(jointHonorific))
            WriteStringF1(out, "\t\t\t<ExtensionItem extensionType='Extended' name='X-Suffix1' xml:lang='ja-JP'>",
                          jointHonorific, "</ExtensionItem>\n");
        WriteStringF0(out, "\t\t</Extension>\n");
    }

    WriteStringF0(out, "\t</ContactXMLItem>\n");
}

namespace {
// Writes the bytes as they are, without a length or terminator.
void Put(LStream& s, const std::string& bytes) { s.WriteBlock(bytes.data(), static_cast<SInt32>(bytes.size())); }
}  // namespace

void WriteContactXMLHead(LStream& s)
{
    std::string b;
    WriteContactXMLHead(b);
    Put(s, b);
}

void WriteAddressItem(LStream& s, const SAddressData& record)
{
    // The item is complete in memory before the stream is touched, so a failure while building it
    // leaves no partial item in the stream.
    std::string b;
    WriteAddressItem(b, record);
    Put(s, b);
}

void WriteContactXMLEnd(LStream& s)
{
    std::string b;
    WriteContactXMLEnd(b);
    Put(s, b);
}
