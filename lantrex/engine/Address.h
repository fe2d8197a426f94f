#pragma once
// The address-name search: name walks over the municipality table and the town-name parts, the
// marking of municipalities from a typed address, the address analysis and the matching of
// result elements against the typed address.

#include <string>
#include <vector>

#include "lantrex/engine/Session.h"

namespace lantrex {

// Script kinds of the address keys.
enum : int { kScriptKana = 0, kScriptKanji = 1, kScriptRomaji = 2 };

const TextKey* AddrKey(const LZipParam& p, int script);
const std::string& RowName(const L12Row& r, int script);
const std::string& RecordName(const L34Record& r, int script);
UInt8 AddrKeyBit(int script);  // key1 bit of the script's key
UInt32 AddrHitShift(int script);

// One name-part record as the walks see it.
struct NameRecord {
    char name[256] = {};
    UInt32 length = 0;
    UInt8 kind = 0;
    UInt16 jindex = 0;
    UInt16 position = 0xFFFF;  // the area code's position when the record's block names one
};

// Reads the front-coded records of one name part from a given offset on.
class NamePartReader {
public:
    NamePartReader(ShareFILE* part, UInt32 partLength, bool kanji, bool bigEndian, const Jisx& jisx)
        : mPart(part), mLength(partLength), mKanji(kanji), mBigEndian(bigEndian), mJisx(jisx)
    {
    }
    bool Seek(SInt32 offset, LErr* err);
    // 1 a record, 0 the part's end, -1 a damaged record (counted in `err`).
    SInt32 Next(NameRecord& out, LErr* err);

private:
    ShareFILE* mPart;
    UInt32 mLength;
    bool mKanji, mBigEndian;
    const Jisx& mJisx;
    char mPrev[256] = {};
    UInt32 mPrevLength = 0;
};

// A hit of a name walk.
struct NameHit {
    UInt32 consumed = 0;    // bytes of the typed text the name accounts for
    UInt32 leftOffset = 0;  // where the rest of the typed text is matched from
    UInt32 nameReach = 0;
};

// Marks the municipalities of the address key of one script (plain marking or analysis).
SInt32 LAddr_MarkJiscode(GSearch& g, int script);

// Walks the corporate names of one kind (1 kanji name, 0 kana name, 3 post-office box) and marks
// the companies that the typed name matches, with their municipalities.
SInt32 LHozin_MarkJiscode(GSearch& g, int kind);
// Whether a typed corporate name matches the whole of a company's name.
bool LHOZIN_WildMatch(const std::string& name, const char* text, UInt32 mode);

// The match state of one result element for one script, with the words its children read.
struct AddrState {
    UInt32 state = 2;  // 0 failed, 1 partial, 2 not applicable, 3 matched
    UInt32 share = 0;       // bytes of the typed text this element's own name consumed
    UInt32 joinedOffset = 0;
    UInt32 maskPosition = 0;
    bool emptyBracket = false;
};

// Levels: 1 prefecture, 2 municipality, 3 town, 4 block. `joined` is the names from the
// prefecture down to the element; `parentJoined` the length of the parent's joined name.
UInt32 SetAddrMaskMatch(const GSearch& g, const AddrState* parent, UInt32 parentJoined, AddrState& out,
                        const std::string& joined, int level, UInt8 kind, bool hasBlocks, bool noPartial, int script);

// True when the search object carries an address key of any script.
inline bool HasAddrKey(const GSearch& g) { return (g.key1 & 0x38) != 0; }

}  // namespace lantrex
