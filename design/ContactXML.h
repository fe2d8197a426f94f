#pragma once
// Address records as a ContactXML 1.1 document in Shift-JIS (the net-print order's address
// list): the head, one ContactXMLItem per record, the end. Line ends are CR LF, indentation
// tabs. Every value is escaped for XML, apostrophes and quotes included, so that any record
// gives a well-formed document.

#include <string>

#include "address/SAddressData.h"
#include "platform/core/MacTypes.h"

class LStream;

// Company, job title or department not empty.
bool HasOfficeData(const SAddressData& record);

// Splits at the first full-width space (0x81 0x40), else at the first half-width one; without
// a space, second is the whole text and first is left as it was.
void SplitBySpace(ConstStr255Param text, Str255 first, Str255 second);

// A field value, escaped.
void WriteFieldString(std::string& out, ConstStringPtr value);
// Fixed text, every line feed written as CR LF.
void WriteStringF0(std::string& out, const char* text);
void WriteStringF1(std::string& out, const char* text1, ConstStringPtr value, const char* text2);
void WriteStringF2(std::string& out, const char* text1, ConstStringPtr value1, const char* text2,
                   ConstStringPtr value2, const char* text3);

void WriteContactXMLHead(std::string& out);
void WriteAddressItem(std::string& out, const SAddressData& record);
void WriteContactXMLEnd(std::string& out);

// The same, written to a stream (its failures thrown).
void WriteContactXMLHead(LStream& s);
void WriteAddressItem(LStream& s, const SAddressData& record);
void WriteContactXMLEnd(LStream& s);
