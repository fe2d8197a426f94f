#pragma once
// The postal-code dictionary of one lookup: the dictionary library's open record with the
// operations the lookup needs. Opening happens at construction, closing at destruction; the
// results it hands out live in the library until the next search or the close.

#include <string>

#include "address/SPostalRec.h"
#include "lantrex/engine/Lantrex.h"
#include "platform/files/Files.h"

class CPostalDB : public PLantrex {
public:
    static constexpr UInt16 kApiLevel = 33;
    static constexpr UInt16 kSearchBlockSize = 844;

    // Opens "Lantrex.dic" and "Zedrowin.dic" in the folder.
    explicit CPostalDB(const FSRef& inFolder);
    ~CPostalDB();
    CPostalDB(const CPostalDB&) = delete;
    CPostalDB& operator=(const CPostalDB&) = delete;

    // Searches a length-prefixed postal code, its first hyphen removed; answers GetCount().
    // A code of more than 16 bytes throws 'asrt'.
    UInt16 FindZip(const unsigned char* inCode);
    // 0 unless opening and the last search succeeded; else the lines (and corporate lines when
    // the corporate search was asked for).
    UInt16 GetCount() const;
    // The first 70 bytes of a result; an index not below GetCount() throws 'asrt'.
    void GetData(UInt16 inIndex, KestraListElement& outElement) const;
    void GetData(UInt16 inIndex, SPostalRec& outRecord) const;

    bool IsOpen() const { return openResult == 0 && engine != 0; }
    SInt16 GetOpenResult() const { return openResult; }
    UInt16 GetResultCode() const { return search.result; }

    // A postal code as typed (full-width digits, hyphens of either width, spaces) in the form
    // the search takes: ASCII digits with at most the hyphen after the third digit. False when
    // what is left is not a code of 3, 5 or 7 digits.
    static bool NormalizeZip(ConstStr255Param inTyped, Str255 outCode);

private:
    void Init(const FSRef& inFolder);
    const void* Resolve(UInt32 inRef) const { return Lantrex_Resolve(this, inRef); }
};
static_assert(sizeof(CPostalDB) == sizeof(PLantrex));
