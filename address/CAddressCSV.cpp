#include "address/CAddressCSV.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "PowerPlantLibX/CSVFile/CSeparatedText.h"
#include "address/CAddressDoc.h"
#include "platform/files/SafeSave.h"
#include "platform/text/CP932.h"

namespace addresscsv {

const SInt16 kImportItemField[kImportItemCount] = {
    kAddrReading, kAddrName,     kAddrHonorific,  kAddrJointName, kAddrJointHonorific,
    kAddrZip,     kAddrAddress1, kAddrAddress2,   kAddrCompany,   kAddrDepartment,
    kAddrJobTitle, kAddrEmail,   kAddrTel,        kAddrFax,
};

namespace {

constexpr char kComma = ',';
constexpr char kQuote = '"';
constexpr char kCR = '\r';
constexpr char kLF = '\n';
// 様
constexpr unsigned char kDefaultHonorific[] = {2, 0x97, 0x6C};

}  // namespace

void AppendField(std::string& line, ConstStr255Param field)
{
    const char* text = reinterpret_cast<const char*>(field + 1);
    const std::string_view s(text, field[0]);
    // Only the single bytes matter: no second byte of a Shift-JIS character is below 0x40.
    const bool quoted = s.find_first_of(",\r\n") != std::string_view::npos || (!s.empty() && s[0] == kQuote);
    if (!quoted) {
        line.append(s);
        return;
    }
    line.push_back(kQuote);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t n = cp932::CharLength(s, i);
        if (n == 1 && s[i] == kQuote) line.push_back(kQuote);
        line.append(s.substr(i, n));
        i += n - 1;
    }
    line.push_back(kQuote);
}

std::string ExportText(const CAddressDoc& doc)
{
    std::string out;
    const SInt32 count = doc.GetDataCount();
    out.reserve(static_cast<std::size_t>(count) * 160);
    SAddressData record;
    for (SInt32 i = 0; i < count; ++i) {
        doc.GetData(i, record);
        for (SInt16 f = 0; f < kAddrFieldCount; ++f) {
            if (f > 0) out.push_back(kComma);
            AppendField(out, record.Field(f));
        }
        out.push_back(kCR);
    }
    return out;
}

OSErr ExportToFile(const CAddressDoc& doc, const FSSpec& file)
{
    const std::string text = ExportText(doc);
    return files::FSpReplaceDataFork(&file, 'ttxt', 'TEXT', [&](SInt16 refNum) {
        SInt32 count = static_cast<SInt32>(text.size());
        OSErr err = FSWrite(refNum, &count, text.data());
        if (err == noErr && count != static_cast<SInt32>(text.size())) err = ioErr;
        return err;
    });
}

namespace {

// Length of the UTF-8 sequence at s[i], 0 when it is not a valid one.
std::size_t UTF8Length(const std::string& s, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<UInt8>(s[k]); };
    const UInt8 c = b(i);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    if (n == 2 && c < 0xC2) return 0;                                     // overlong
    if (n == 3 && c == 0xE0 && b(i + 1) < 0xA0) return 0;                 // overlong
    if (n == 3 && c == 0xED && b(i + 1) >= 0xA0) return 0;                // surrogates
    if (n == 4 && (c > 0xF4 || (c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) >= 0x90))) return 0;
    return n;
}

// Choosing the current sort field again would reverse the order: set field and order as given.
void SetSort(CAddressDoc& doc, SInt16 field, SInt16 order)
{
    if (doc.GetSortField() != field) doc.SetSortField(field);
    doc.SetSortOrder(order);
}

bool HasBOM(const std::string& s) { return s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0; }

// The reader's field as a record field: every field of a record is one line, so each line break
// a quoted field holds (CR LF, LF CR, CR or LF) becomes a space; then cut to 255 bytes between
// characters. A second byte of a Shift-JIS character is never CR or LF.
void ReadOneLineField(CSeparatedText& reader, Str255 outText)
{
    char buffer[1024];
    SInt32 length = sizeof buffer;
    reader.GetField(buffer, length);
    std::string text;
    for (SInt32 i = 0; i < length; ++i) {
        const char c = buffer[i];
        if (c != kCR && c != kLF) {
            text += c;
            continue;
        }
        if (i + 1 < length && (buffer[i + 1] == kCR || buffer[i + 1] == kLF) && buffer[i + 1] != c) ++i;
        text += ' ';
    }
    text.resize(cp932::FitLength(text, 255));
    outText[0] = static_cast<unsigned char>(text.size());
    std::memcpy(outText + 1, text.data(), text.size());
}

}  // namespace

bool LooksLikeUTF8(const std::string& bytes)
{
    if (HasBOM(bytes)) return true;
    bool wide = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = UTF8Length(bytes, i);
        if (n == 0) return false;
        wide |= n > 1;
        i += n;
    }
    return wide;
}

std::string PrepareImportText(const std::string& bytes, STextReport& report)
{
    report = STextReport{};
    if (!LooksLikeUTF8(bytes)) return bytes;
    report.wasUTF8 = true;
    const std::size_t start = HasBOM(bytes) ? 3 : 0;
    std::string out;
    SInt32 line = 1;
    bool lineReported = false;
    for (std::size_t i = start; i < bytes.size();) {
        const char c = bytes[i];
        if (c == kCR || c == kLF) {
            // CR LF counts as one line end.
            if (c == kCR && i + 1 < bytes.size() && bytes[i + 1] == kLF) ++i;
            ++line;
            lineReported = false;
            ++i;
            continue;
        }
        const std::size_t n = std::max<std::size_t>(1, UTF8Length(bytes, i));
        if (n > 1 && !cp932::Representable(std::string_view(bytes).substr(i, n))) {
            ++report.unconvertibleChars;
            if (!lineReported) report.unconvertibleLines.push_back(line);
            lineReported = true;
        }
        i += n;
    }
    // One conversion of the whole text keeps its line ends as they were.
    out = cp932::FromUTF8(std::string_view(bytes).substr(start));
    return out;
}

SImportReport ImportRecords(CAddressDoc& doc, CIndexedSepaText& reader, const CTArray<SCSVItemRec>& items,
                            SInt16 sender)
{
    SImportReport report;
    const SInt16 sortField = doc.GetSortField();
    const SInt16 sortOrder = doc.GetSortOrder();
    reader.Reset();
    // Entry order while adding, so that the records keep the file's order.
    SetSort(doc, -1, 0);

    const SInt32 itemCount = std::min<SInt32>(static_cast<SInt32>(items.GetCount()), kImportItemCount);
    bool full = false;
    while (reader.Ready()) {
        if (full) {
            ++report.refused;
            reader.NextLine();
            continue;
        }
        SAddressData record;
        for (SInt32 column = 0;; ++column) {
            Str255 text;
            ReadOneLineField(reader, text);
            for (SInt32 i = 0; i < itemCount; ++i)
                if (items[i].sourceColumn == column) record.SetField(kImportItemField[i], text);
            reader.NextField();
            if (reader.IsEndOfLine() || !reader.Ready()) break;
        }
        reader.NextLine();
        if (record.Field(kAddrHonorific)[0] == 0) record.SetField(kAddrHonorific, kDefaultHonorific);
        if (record.Field(kAddrJointHonorific)[0] == 0) record.SetField(kAddrJointHonorific, kDefaultHonorific);
        record.sender = static_cast<UInt8>(std::clamp<SInt16>(sender, 0, 2));
        if (doc.AddData(record) < 0) {
            full = true;
            ++report.refused;
            continue;
        }
        ++report.added;
    }
    SetSort(doc, sortField, sortOrder);
    return report;
}

}  // namespace addresscsv
