#pragma once
// The address book as comma-separated text: the export bytes, the text an import reads (a UTF-8
// file is turned into Shift-JIS first) and the import of a read file into the document.

#include <string>
#include <vector>

#include "PowerPlantLibX/Array/CTArray.h"
#include "address/SCSVItemRec.h"
#include "platform/files/Files.h"

class CAddressDoc;
class CIndexedSepaText;

namespace addresscsv {

inline constexpr SInt16 kImportItemCount = 14;
inline constexpr SInt16 kImportPreviewLines = 1000;

// The record field each import item fills, in the order of the import dialog's labels.
extern const SInt16 kImportItemField[kImportItemCount];

// Every record in display order, one line each: fourteen fields in record order, separated by
// commas, each line ended by CR. A field holding a comma, a line break or a leading quote is
// written between quotes with its quotes doubled, so a reader gives it back unchanged.
void AppendField(std::string& line, ConstStr255Param field);
std::string ExportText(const CAddressDoc& doc);

// Writes the export to the file: the old file stays whole until the new one is complete.
// Created files get type 'TEXT' and creator 'ttxt'.
OSErr ExportToFile(const CAddressDoc& doc, const FSSpec& file);

// What the import made of a file's bytes.
struct STextReport {
    bool wasUTF8 = false;
    // Lines (from 1) holding characters that Shift-JIS cannot hold; they read as "？".
    std::vector<SInt32> unconvertibleLines;
    SInt32 unconvertibleChars = 0;
};

// The file's text as the reader takes it: Shift-JIS bytes as they are; a UTF-8 file (with or
// without a byte-order mark) converted to Shift-JIS.
std::string PrepareImportText(const std::string& bytes, STextReport& report);

// Whether the bytes are UTF-8 rather than Shift-JIS: a byte-order mark, or valid UTF-8 that is
// not plain ASCII.
bool LooksLikeUTF8(const std::string& bytes);

struct SImportReport {
    SInt32 added = 0;
    SInt32 refused = 0;  // lines left out because the book was full
};

// Appends one record per line of the reader (the first line too), each item receiving the
// field of its source column, a line break inside a quoted field turned into a space; empty
// honorifics become "様", the sender is the one given. The
// document's sort is entry order while adding and restored afterwards. Stops at the book's
// record limit and counts the lines left.
SImportReport ImportRecords(CAddressDoc& doc, CIndexedSepaText& reader, const CTArray<SCSVItemRec>& items,
                            SInt16 sender);

}  // namespace addresscsv
