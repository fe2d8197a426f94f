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

// A corporate group's element by its position (version 5).
bool HDB_ReadH3_Direct(const HozinDB& h, GFILES& files, SInt32 jindex, UInt32 position, HozinElem& out, LErr* err);

}  // namespace lantrex
