/*
 * Looks up postal codes through the library record this class derives from. Init clears and fills
 * that record and opens the dictionary, FindZip writes a code into its search part and runs the
 * search, and GetCount and GetData read the answer from the same record. A new search replaces
 * that answer, so results have to be copied out before it. NormalizeZip uses no record and
 * prepares typed text for FindZip.
 */
#include "address/CPostalDB.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/LException.h"

namespace {

constexpr UInt8 kModeZipList = 2;
constexpr UInt8 kNoCorporateSearch = 2;
constexpr UInt8 kCorporateSearch = 1;
constexpr UInt8 kClassMode = 4;
constexpr std::size_t kPathField = 128;
constexpr UInt8 kPathByReference = 255;

// A long path is handed in by reference, never cut: a cut path names another file.
void SetPath(PLantrex& rec, UInt8& length, char (&field)[kPathField], const std::string& path)
{
    // Exactly 128 bytes still fit, since the length is kept apart and no terminator is stored.
    // From 129 bytes on, the field holds a reference and the length is 255, a value no inline path
    // reaches.
    if (path.size() <= kPathField) {
        length = static_cast<UInt8>(path.size());
        std::memcpy(field, path.data(), path.size());
        return;
    }
    length = kPathByReference;
    const UInt32 ref = Lantrex_Reference(&rec, path.c_str());
    std::memcpy(field, &ref, sizeof ref);
}

// Builds a length-prefixed string. A null text gives an empty one and a long text is cut at inMax
// bytes, so inMax must not exceed what outString can hold after its length byte.
void CopyText(const void* inText, UInt8 inLength, StringPtr outString, UInt8 inMax)
{
    if (inText == nullptr) {
        outString[0] = 0;
        return;
    }
    const UInt8 n = std::min(inLength, inMax);
    std::memcpy(outString + 1, inText, n);
    outString[0] = n;
}

}  // namespace

CPostalDB::CPostalDB(const FSRef& inFolder) : PLantrex{} { Init(inFolder); }

void CPostalDB::Init(const FSRef& inFolder)
{
    // Has to come before the paths and options are set, as it clears them all.
    std::memset(static_cast<PLantrex*>(this), 0, sizeof(PLantrex));
    UInt8 folder[1024];
    if (FSRefMakePath(&inFolder, folder, sizeof folder) != noErr) folder[0] = 0;
    const std::string base(reinterpret_cast<const char*>(folder));
    // The library reads the paths while it opens; they need not outlive Lantrex_Open.
    const std::string mainFile = base + "/Lantrex.dic";
    const std::string corpFile = base + "/Zedrowin.dic";
    SetPath(*this, mainPathLength, mainPath, mainFile);
    SetPath(*this, corpPathLength, corpPath, corpFile);
    apiLevel = kApiLevel;
    search.mode = kModeZipList;
    search.requestKind = 1;
    search.levelSelector = 1;
    search.blockSize = kSearchBlockSize;
    for (int i = 0; i < 5; ++i) search.options[i] = 1;  // +300 .. +304
    search.options[6] = kClassMode;                        // +306
    search.options[7] = 1;                                 // +307
    search.listLimit = 0;
    // A failed open is not thrown; IsOpen tells of it, and FindZip then answers 0 without
    // searching.
    Lantrex_Open(this);
}

CPostalDB::~CPostalDB() { Lantrex_Close(this); }

bool CPostalDB::NormalizeZip(ConstStr255Param inTyped, Str255 outCode)
{
    std::string digits;
    bool hyphenAfterThree = false;
    for (UInt8 i = 1; i <= inTyped[0]; ++i) {
        const UInt8 c = inTyped[i];
        // The last byte gets 0 as its successor, so a lone lead byte at the end matches no pair
        // and the text is refused.
        const UInt8 next = i < inTyped[0] ? inTyped[i + 1] : 0;
        if (c >= '0' && c <= '9') {
            digits.push_back(static_cast<char>(c));
        } else if (c == 0x82 && next >= 0x4F && next <= 0x58) {  // ０ to ９
            // The bytes 0x82 0x52 give '3', as 0x52 - 0x4F is 3. The trail byte is then skipped,
            // or the next round would take it for a character of its own.
            digits.push_back(static_cast<char>('0' + (next - 0x4F)));
            ++i;
        } else if (c == '-' || c == ' ') {
            if (c == '-' && digits.size() == 3) hyphenAfterThree = true;
        } else if (c == 0x81 && (next == 0x7C || next == 0x5D || next == 0x5B || next == 0x40)) {
            // －, ‐, ー (often typed for a hyphen) and the full-width space
            if (next != 0x40 && digits.size() == 3) hyphenAfterThree = true;
            ++i;
        } else {
            return false;
        }
    }
    if (digits.size() != 3 && digits.size() != 5 && digits.size() != 7) return false;
    std::string code = digits;
    // "123-4567" keeps its hyphen, "12-34567" becomes "1234567", and "123-" becomes "123" because
    // no digit follows.
    if (hyphenAfterThree && digits.size() > 3) code.insert(3, 1, '-');
    outCode[0] = static_cast<UInt8>(code.size());
    std::memcpy(outCode + 1, code.data(), code.size());
    return true;
}

UInt16 CPostalDB::FindZip(const unsigned char* inCode)
{
    std::string code(reinterpret_cast<const char*>(inCode + 1), inCode[0]);
    if (auto dash = code.find('-'); dash != std::string::npos) code.erase(dash, 1);
    // Checked before the record is touched, as the copy below must fit search.zip.
    if (code.size() > sizeof search.zip) Throw_(err_AssertFailed);
    // "123" and "12345" are kind 1, "1234567" is kind 2.
    search.zipKind = code.size() < 6 ? 1 : 2;
    search.zipLength = static_cast<UInt8>(code.size());
    std::memset(search.zip, 0, sizeof search.zip);
    std::memcpy(search.zip, code.data(), code.size());
    search.options[5] = kNoCorporateSearch;  // +305
    search.blockSize = kSearchBlockSize;
    // Searching needs the engine and session of a successful open.
    if (!IsOpen()) return 0;
    Lantrex_Search(this);
    return GetCount();
}

UInt16 CPostalDB::GetCount() const
{
    // Either failure makes the line counts meaningless, so they are not looked at.
    if (openResult != 0 || search.result != 0) return 0;
    UInt32 count = search.lineCount;
    if (search.options[5] == kCorporateSearch) count += search.corpLineCount;
    // Too many lines are capped, not wrapped: 70000 is answered as 65535, where a plain cast would
    // give 4464.
    return static_cast<UInt16>(std::min<UInt32>(count, 0xFFFF));
}

void CPostalDB::GetData(UInt16 inIndex, KestraListElement& outElement) const
{
    if (inIndex >= GetCount()) Throw_(err_AssertFailed);
    const UInt32* list = nullptr;
    UInt16 at = inIndex;
    // Corporate lines are numbered on after the ordinary ones: with 10 ordinary lines, index 12 is
    // entry 2 of the corporate list.
    if (inIndex < search.lineCount) {
        list = static_cast<const UInt32*>(Resolve(search.lines));
    } else {
        list = static_cast<const UInt32*>(Resolve(search.corpLines));
        at = static_cast<UInt16>(inIndex - search.lineCount);
    }
    // The list holds references, not pointers, so its entry must be resolved a second time.
    const void* element = list ? Resolve(list[at]) : nullptr;
    if (element == nullptr) Throw_(err_AssertFailed);
    // Only the part before kanjiBuffer is copied, so the rest of the caller's element stays zero.
    std::memset(&outElement, 0, sizeof outElement);
    std::memcpy(&outElement, element, offsetof(KestraListElement, kanjiBuffer));
}

void CPostalDB::GetData(UInt16 inIndex, SPostalRec& outRecord) const
{
    // Cleared before the call that can throw, so a bad index leaves an empty record behind.
    outRecord.Clear();
    KestraListElement e;
    GetData(inIndex, e);
    // Two limits apply: the source field's size on reading and the 15 bytes of the target on
    // storing.
    CopyText(e.zip, std::min<UInt8>(e.zipLength, sizeof e.zip), outRecord.zip, 15);
    CopyText(Resolve(e.kanjiText), e.kanjiLength, outRecord.address, 255);
    if (e.corporate != 0) {
        // Both corporate texts stay empty when the reference is 0 or does not resolve.
        if (const auto* corp = static_cast<const PubHozin*>(Resolve(e.corporate))) {
            CopyText(Resolve(corp->text[5].text), corp->text[5].length, outRecord.corporateA, 255);  // +44
            CopyText(Resolve(corp->text[0].text), corp->text[0].length, outRecord.corporateB, 255);  // +19
        }
    }
}
