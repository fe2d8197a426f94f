#pragma once
// Shared, counted access to the preferences file (a resource file in the user's preferences
// folder, named by STR# 128 item 2; type 'pref', the program's creator), and the three sender records
// stored in it as 'Sndr' 1001 to 1003.

#include "address/ApplicationSignature.h"
#include "platform/core/MacTypes.h"

class CPreference {
public:
    static constexpr OSType kFileType = 'pref';
    static constexpr OSType kCreator = kApplicationCreator;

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
