/*
 * Composes the sender block by appending the fields of a sender record one after another: postal
 * code, addresses, company lines, names, then mail and phone numbers. The text is made only when
 * the object is created without a stream; an object read from a record gets its text from
 * CDOAutoText. What appendText returns decides how far later lines are indented, so the order of
 * the calls matters.
 */
#include "card/CDOSender.h"

#include <cstring>
#include <string>

#include "PowerPlantLibX/Utilities/JString.h"
#include "address/CSenderDoc.h"
#include "platform/text/Script.h"

namespace {

constexpr char kCR[] = "\r";
// A carriage return followed by 0, 1, 2 or 8 ideographic spaces.
const char* const kSeparators[4] = {"\r", "\r\x81\x40", "\r\x81\x40\x81\x40",
                                    "\r\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40"};
constexpr char kIdeographicSpace[] = "\x81\x40";
// 〒
constexpr char kPostalMark[] = "\x81\xA7";

// First byte of a two-byte Shift-JIS character. Text has to be walked by whole characters, since a
// second byte can have the value of a lead byte.
bool IsLead(UInt8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

CDOSender::CDOSender()
{
    MString text;
    makeSenderObjText(text);
    setText(text);
}

CDOSender::CDOSender(LStream* inStream, SInt16 inVersion) : CDOAutoText(inStream, inVersion) {}

CDisplayObject& CDOSender::creator(LStream* inStream, SInt16 inVersion)
{
    if (inStream) return *new CDOSender(inStream, inVersion);
    return *new CDOSender();
}

void CDOSender::makeSenderObjText(MString& out)
{
    try {
        const CSenderDoc sender(CSenderDoc::GetCurrSender());
        makeSenderObjText(out, sender);
    } catch (...) {
        // Without the preferences file the block starts empty.
    }
}

void CDOSender::makeSenderObjText(MString& out, const CSenderDoc& inSender)
{
    ConstStringPtr zip = inSender.Field(CSenderDoc::kZip);
    if (zip[0] > 0) {
        out.assign(MString(kPostalMark));
        Str255 wide;
        HanToZen(zip, wide);
        // The first full-width minus becomes the horizontal bar.
        for (UInt8 i = 1; i + 1 <= wide[0]; i = static_cast<UInt8>(i + (IsLead(wide[i]) ? 2 : 1)))
            if (wide[i] == 0x81 && wide[i + 1] == 0x7C) {
                // Both characters share the lead byte 0x81, so only the second byte changes. After
                // three full-width digits the minus sits at bytes 7 and 8.
                wide[i + 1] = 0x5C;
                break;
            }
        // The postal mark is already in out; the empty separator puts the code right behind it.
        appendText(out, wide, "");
    }
    appendText(out, inSender.Field(CSenderDoc::kAddress1), kCR);
    appendText(out, inSender.Field(CSenderDoc::kAddress2), kCR);
    // Indent level, raised by company and department when each was appended after a separator.
    // With both, k is 2: job title and mail get two spaces, the phone lines eight. With neither, k
    // is 0 and only the phone lines are indented, by one. k never passes 2, so k + 1 stays within
    // the four separators.
    int k = 0;
    if (appendText(out, inSender.Field(CSenderDoc::kCompany), kCR)) k = 1;
    if (appendText(out, inSender.Field(CSenderDoc::kDepartment), kSeparators[k])) ++k;
    appendText(out, inSender.Field(CSenderDoc::kJobTitle), kSeparators[k]);

    ConstStringPtr name = inSender.Field(CSenderDoc::kName);
    const std::string separatorCRS = std::string(kCR) + kIdeographicSpace;
    if (name[0] > 0) {
        Str255 wide;
        HanToZen(name, wide);
        // One ideographic space for each character up to and including the first one in the
        // name, so that the joint name starts under the given name.
        std::string indent;
        // For a name of two characters, a space and the given name, the count stops at 3 and the
        // indent is three spaces. Without a space, found stays false and the indent is empty.
        int chars = 0;
        bool found = false;
        for (UInt8 i = 1; i <= wide[0];) {
            // A lead byte at the very end counts as a single byte, so the test below does not read
            // past the string.
            const bool two = IsLead(wide[i]) && i + 1 <= wide[0];
            ++chars;
            if (two && wide[i] == 0x81 && wide[i + 1] == 0x40) {
                found = true;
                break;
            }
            i = static_cast<UInt8>(i + (two ? 2 : 1));
        }
        if (found)
            for (int c = 0; c < chars; ++c) indent += kIdeographicSpace;
        appendText(out, name, separatorCRS.c_str());
        Str255 indentStr;
        // 254 is even, so the cut cannot split a two-byte space, and the result fits a Str255.
        indentStr[0] = static_cast<UInt8>(std::min<size_t>(indent.size(), 254));
        std::memcpy(indentStr + 1, indent.data(), indentStr[0]);
        appendText(out, indentStr, separatorCRS.c_str());
        appendText(out, inSender.Field(CSenderDoc::kJointName), "");
    } else {
        appendText(out, inSender.Field(CSenderDoc::kJointName), separatorCRS.c_str());
    }
    appendText(out, inSender.Field(CSenderDoc::kEmail), kSeparators[k]);
    appendText(out, inSender.Field(CSenderDoc::kTel), kSeparators[k + 1]);
    appendText(out, inSender.Field(CSenderDoc::kFax), kSeparators[k + 1]);
}
