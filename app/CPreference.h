#pragma once
// Shared, counted access to the preferences file (a resource file in the user's preferences
// folder, named by STR# 128 item 2; type 'pref', creator 'QM05'), and the three sender records
// stored in it as 'Sndr' 1001 to 1003.

#include "platform/core/MacTypes.h"

class CPreference {
public:
    static constexpr OSType kFileType = 'pref';
    static constexpr OSType kCreator = 'QM05';

    // Opens the file for the first user (creating it when missing); failures are thrown.
    CPreference();
    ~CPreference();
    CPreference(const CPreference&) = delete;
    CPreference& operator=(const CPreference&) = delete;

    // Stores the bytes as that resource, replacing an existing one, and writes the file at once.
    static void WriteData(const void* data, SInt32 size, ResType type, SInt16 id, ConstStr255Param name = nullptr);
    // Copies at most destSize bytes of the resource; the count copied, 0 when it is missing.
    static SInt32 ReadData(void* dest, SInt32 destSize, ResType type, SInt16 id);

    static SInt16 GetRefNum() { return sRefNum; }
    static SInt32 GetUserCount() { return sUsers; }

    // Where the file is looked for; tests point it elsewhere. A null name means STR# 128 item 2.
    static void SetFileName(ConstStr255Param name);

private:
    static void Open();

    static inline SInt16 sRefNum = -1;
    static inline SInt32 sUsers = 0;
};

// Makes a resource file current and puts the previous one back when it goes.
class CCurResFile {
public:
    explicit CCurResFile(SInt16 refNum);
    ~CCurResFile();
    CCurResFile(const CCurResFile&) = delete;
    CCurResFile& operator=(const CCurResFile&) = delete;

private:
    SInt16 mSaved;
};

// One of the three sender records: 2817 bytes as stored, then its number (1 to 3), not stored.
class CSenderDoc {
public:
    static constexpr ResType kResType = 'Sndr';
    static constexpr SInt32 kRecordSize = 2817;

    enum EOffset : SInt32 {
        kZip = 0,
        kAddress1 = 256,
        kAddress2 = 512,
        kName = 768,
        kJointName = 1024,
        kCompany = 1280,
        kDepartment = 1536,
        kJobTitle = 1792,
        kReserved = 2048,  // always written as 1
        kEmail = 2049,
        kTel = 2305,
        kFax = 2561,
    };

    explicit CSenderDoc(SInt16 number);

    // number 1 to 3, else 'asrt'. Empties the record, then reads 'Sndr' 1000 + number over it.
    void Read(SInt16 number);
    void Write();

    StringPtr Field(EOffset offset) { return mRecord + offset; }
    ConstStringPtr Field(EOffset offset) const { return mRecord + offset; }
    void SetField(EOffset offset, ConstStr255Param value);
    const UInt8* Bytes() const { return mRecord; }
    SInt16 GetNumber() const { return mNumber; }

    // The sender of the card design view's sender block, 1 to 3.
    static void SetCurrSender(SInt16 number);
    static SInt16 GetCurrSender() { return sCurrSender; }

    static inline SInt16 sCurrSender = 1;

private:
    void SetEmpty();

    UInt8 mRecord[kRecordSize];
    SInt16 mNumber = 1;
};

// The one-byte resource the address site writes when it lays out a card; nothing reads it.
inline constexpr ResType kAddressSiteViewType = 'Asvw';
inline constexpr SInt16 kAddressSiteViewID = 26214;
