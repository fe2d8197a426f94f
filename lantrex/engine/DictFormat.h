#pragma once
// Layout constants of the dictionary files, shared by the engine's readers and the dictionary
// builder so that both agree byte for byte.

#include "lantrex/base/LTypes.h"

namespace lantrex::format {

inline constexpr UInt32 kHeaderSize = 256;
inline constexpr UInt32 kHeaderFlagsOffset = 60;
inline constexpr UInt32 kPartTableOffset = 64;
inline constexpr UInt32 kTownValuesFlag = 0x40;
inline constexpr SInt32 kContainerDate = 20011220;

// Header offsets of the part entries of a version 5 main (or difference) file, by slot.
inline constexpr UInt32 kMainSlots = 19;
inline constexpr UInt32 kV5SlotOffset[kMainSlots] = {64,  72,  80,  88,  96,  104, 112, 120, 128, 136,
                                                     144, 152, 160, 168, 176, 200, 208, 216, 224};
// Majors 2 to 4 (no slots 15 to 18) and 0 to 1 (no romaji parts either); 0 = absent.
inline constexpr UInt32 kV2SlotOffset[kMainSlots] = {64,  72,  80,  88,  96,  104, 112, 120, 128, 136,
                                                     144, 152, 160, 168, 176, 0,   0,   0,   0};
inline constexpr UInt32 kV0SlotOffset[kMainSlots] = {64,  72,  80,  88,  96,  0, 0, 104, 112, 120,
                                                     128, 136, 144, 152, 160, 0, 0, 0,   0};

enum MainSlot : UInt32 {
    kSlotL12 = 0,
    kSlotKanjiNames = 1,
    kSlotKanjiIndex = 2,
    kSlotKanaNames = 3,
    kSlotKanaIndex = 4,
    kSlotRomajiNames = 5,
    kSlotRomajiIndex = 6,
    kSlotOldZipRecords = 7,
    kSlotOldZipIndex = 8,
    kSlotZipRecords = 9,
    kSlotZipPrefix = 10,
    kSlotTelA = 11,
    kSlotTelB = 12,
    kSlotJisx = 13,
    kSlotElements = 14,
    kSlotDirect = 15,
    kSlotDiffRows = 16,
    kSlotDiffPositions = 17,
    kSlotDiffOrder = 18,
};

// Corporate files: 16 slots at these header offsets (slots 12 to 15 in version 5 only).
inline constexpr UInt32 kCorpSlots = 16;
inline constexpr UInt32 kCorpSlotOffset[kCorpSlots] = {72,  80,  88,  96,  120, 128, 136, 144,
                                                       152, 160, 168, 176, 200, 208, 216, 224};
enum CorpSlot : UInt32 {
    kCorpKanjiNames = 0,
    kCorpKanjiIndex = 1,
    kCorpKanaNames = 2,
    kCorpKanaIndex = 3,
    kCorpOldZipRecords = 4,
    kCorpOldZipIndex = 5,
    kCorpZipRecords = 6,
    kCorpZipPrefix = 7,
    kCorpJisx = 10,
    kCorpElements = 11,
    kCorpDirect = 12,
    kCorpDiffRows = 13,
    kCorpDiffPositions = 14,
    kCorpDiffOrder = 15,
};

// Sizes and limits the readers hold the files to.
inline constexpr UInt32 kIndexPartLimit = 65280;       // letter indexes and old-code parts
inline constexpr UInt32 kZipPrefixCount = 10000;       // 7-digit prefix entries (4 digits)
inline constexpr UInt32 kZipPrefixBytes = kZipPrefixCount * 3;
inline constexpr UInt32 kNoOffset24 = 0xFFFFFF;        // a prefix without records
inline constexpr UInt32 kL12KanjiMax = 18;             // municipality kanji name bytes
inline constexpr UInt32 kL12OtherMax = 253;            // municipality kana and romaji name bytes
inline constexpr UInt32 kNameMax = 249;                // town and block names in the files
inline constexpr UInt32 kNameShown = 80;               // what a record keeps of a town name
inline constexpr UInt32 kJisxRecordV5 = 9;
inline constexpr UInt32 kJisxRecordOld = 6;
inline constexpr UInt32 kMaxJindex = 4095;             // 12 bits in a block head
inline constexpr UInt32 kMaxPosition = 65534;          // 65535 stands for the municipality
inline constexpr UInt16 kMunicipalityPosition = 0xFFFF;
inline constexpr UInt32 kTownHeaderV5 = 5;
inline constexpr UInt32 kCorpGroupHeader = 7;
inline constexpr UInt32 kCorpDirectEntry = 5;
inline constexpr UInt32 kDirectEntry = 3;
inline constexpr UInt32 kLetterEntry = 5;

// Municipality table kinds.
enum L12Kind : UInt8 { kKindPrefecture = 1, kKindMunicipality = 2, kKindGroup = 20, kKindMember = 21 };

// Area-code block kinds (high 4 bits of a block head).
enum BlockKind : UInt8 {
    kBlockJindexOnly = 0,
    kBlockJindexOnly1 = 1,
    kBlockList8 = 2,
    kBlockList16 = 3,
    kBlockOne8 = 4,
    kBlockOne16 = 5,
};

// Name-part record entry kinds (low 3 bits of the control byte).
enum EntryKind : UInt8 { kEntryCompany = 1, kEntryCompany2 = 2, kEntryPostBox = 3, kEntryTown = 5, kEntryBlock = 6 };

}  // namespace lantrex::format
