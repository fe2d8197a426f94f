#pragma once
// Town and block records: the readers of every format generation, direct reads by position,
// whole-municipality reads, the dictionary order of area codes and the corporate records.

#include <vector>

#include "lantrex/engine/Engine.h"

namespace lantrex {

struct L34Format {
    bool bigEndian = false;
    SInt16 major = 0;
    SInt32 date = 0;
    bool kanji = false, kana = false, romaji = false;
    bool townValues = false;
    bool telephone = false;
};
L34Format FormatOf(const GFILES& files);

// Reads a town header / one town or block record at the reader's position. A record whose name
// runs past 249 bytes without its end is refused; a name over 80 bytes is cut at a letter.
SInt32 LL3_Read_L4Header(ShareFILE* sf, const L34Format& f, L34Header& out, LErr* err);
bool LL3_Read_OneL34Elem(ShareFILE* sf, const L34Format& f, bool isTown, L34Record& out, LErr* err);

// Direct reads through the element-position part (version 5). `files` is the reader set of the
// caller (a session's clone). Both return 1 when a record was read, 0 when there is none.
SInt32 GDB_ReadL3_Direct(const GDB& db, GFILES& files, SInt32 jindex, UInt32 position, L34Header& header,
                         L34Record& town, LErr* err);
SInt32 GDB_ReadL34_Direct(const GDB& db, GFILES& files, SInt32 jindex, UInt32 position, L34Header& header,
                          L34Record& town, L34Record& block, LErr* err);

// All towns of one municipality with their blocks, in file order.
struct TownAhead {
    L34Header header;
    L34Record town;
    std::vector<L34Record> blocks;
    UInt32 firstBlock = 0;  // A34 position of the first block
};
SInt32 L3ReadAhead_Read(const GDB& db, GFILES& files, SInt32 jindex, std::vector<TownAhead>& out, LErr* err);

// Town and block counts of the jiscode rows of a dictionary without direct positions.
void L34_MakeCounts(GDB& db, GFILES& files, LErr* err);

// Stored offset (and corporate key) of an area code; false when it has none.
bool DirectOffset(GFILES& files, const Jisx& jisx, UInt32 a34, bool corporate, SInt32& offset, UInt16& key,
                  LErr* err);

// Sorts area codes of one municipality into the dictionary's order (towns then their blocks).
void A34MDETable_MakeMdeSort(GFILES& files, const Jisx& jisx, bool corporate, std::vector<UInt32>& codes,
                             LErr* err);

// ------------------------------------------------------------------ corporate records

// The generation of a corporate file: version 5 big-endian, 2 to 4 little-endian with the older
// element layout, below 2 without readable group headers.
struct H34Format {
    SInt16 major = 0;
    SInt32 date = 0;
    bool BigEndian() const { return major > 4; }
};
H34Format CorpFormatOf(const GFILES& files);

// A municipality block header: its length word, group count and jiscode.
struct H3MHeader {
    UInt32 length = 0;
    UInt16 groups = 0;
    UInt16 jiscode = 0;
};
// Reads one at the reader's position; version 5 takes the count and jiscode from the row.
bool H3M_Header_Read(const H34Format& f, ShareFILE* sf, const JisxRow& row, H3MHeader& out, LErr* err);

// A group header: the bytes after its 7 bytes, flags 0-3 in bits 0-3 (bit 4: no association),
// its company count and the main dictionary's town it belongs to.
struct H3Header {
    UInt32 length = 0;
    UInt32 flags = 0;
    UInt16 count = 0;
    UInt16 association = 0xFFFF;
};
inline constexpr UInt32 kH3NoAssociation = 0x10;
// Decodes 7 header bytes; -1 when the generation has no group headers or the stored length is
// shorter than the header itself.
SInt32 H3_DecodeH4Header(const H34Format& f, const UInt8* b, H3Header& out);

// Parses one company record of the generation from `bytes[offset, size)` and moves `offset`
// past it. A record that runs past `size` is refused (cause 4). Texts keep 99 bytes.
bool ReadH3Elem(const H34Format& f, const UInt8* bytes, size_t size, size_t& offset, HozinElem& out, LErr* err);

// Direct reads through the corporate position part (version 5 only; older files give cause 4).
// A group by its position, with its first company; a company by its own entry, with its group's
// header and its entry's key; and either by a position of the row.
bool HDB_ReadH3_Direct(const HozinDB& h, GFILES& files, SInt32 jindex, UInt32 position, HozinElem& out, LErr* err);
bool HDB_ReadH4_Direct(const HozinDB& h, GFILES& files, SInt32 jindex, UInt32 position, HozinElem& out, LErr* err);
bool HDB_ReadH34_Direct(const HozinDB& h, GFILES& files, SInt32 jindex, UInt32 position, HozinElem& out, LErr* err);

// The company entries of a group (first position and count; an empty result is 0, 0) and the
// group of a company entry, through the corporate position part. Both return the error count.
SInt32 GMDE_FindL4OfL3(const HozinDB& h, GFILES& files, SInt32 jindex, UInt32 position, UInt32& first,
                       UInt32& count, SInt32& groupOffset, LErr* err);
SInt32 GMDE_FindL3OfL4(const HozinDB& h, GFILES& files, SInt32 jindex, UInt32 position, UInt32& group,
                       SInt32& groupOffset, SInt32& offset, LErr* err);

// All groups of one corporate municipality with their companies. Each company's `position` is
// its running index (the group count, then on through the groups) and `group` its group's.
struct H3Group {
    H3Header header;
    std::vector<HozinElem> elems;
};
struct H3ReadAhead {
    std::vector<H3Group> groups;
    UInt16 jiscode = 0;
    UInt32 running = 0;
};
SInt32 H3ReadAhead_Read(const HozinDB& h, GFILES& files, UInt32 jiscode, H3ReadAhead& out, LErr* err);
UInt16 H3ReadAhead_Jiscode(const H3ReadAhead& ra);  // 0xFFFF when no group was read
// The first group of main-dictionary town `town` (stored one higher for main files before
// version 5); NULL when none.
const H3Group* H3ReadAhead_FindL3AssocHozin(const H3ReadAhead& ra, bool mainV5, UInt32 town);

// The companies of one corporate municipality in file order, through the read-ahead.
SInt32 HDB_ReadCompanies(const HozinDB& h, GFILES& files, UInt16 jiscode, std::vector<HozinElem>& out, LErr* err);

}  // namespace lantrex
