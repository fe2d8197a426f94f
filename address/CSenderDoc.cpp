/*
 * Holds one sender record and moves it as a single block to and from the preferences file. Read
 * sets the number that Write uses, so a record goes back where it came from.
 */
#include "address/CSenderDoc.h"

#include <cstring>

#include "PowerPlantLibX/Headers/UFailure.h"
#include "address/CPreference.h"
#include "platform/core/PascalString.h"

CSenderDoc::CSenderDoc(SInt16 number)
{
    SetEmpty();
    Read(number);
}

void CSenderDoc::SetEmpty()
{
    std::memset(mRecord, 0, sizeof mRecord);
    mRecord[kReserved] = 1;
}

void CSenderDoc::Read(SInt16 number)
{
    if (number < 1 || number > 3) ThrowAssert();
    mNumber = number;
    SetEmpty();
    // Not used by name: it keeps the preferences file open for the static call below.
    CPreference prefs;
    CPreference::ReadData(mRecord, kRecordSize, kResType, static_cast<SInt16>(1000 + number));
}

void CSenderDoc::Write()
{
    mRecord[kReserved] = 1;
    CPreference prefs;
    CPreference::WriteData(mRecord, kRecordSize, kResType, static_cast<SInt16>(1000 + mNumber));
}

void CSenderDoc::SetField(EOffset offset, ConstStr255Param value)
{
    // This field is one byte long; clearing 256 bytes from it would wipe the e-mail field behind
    // it.
    if (offset == kReserved) return;
    std::memset(mRecord + offset, 0, 256);
    if (value) pstr::Copy(mRecord + offset, value);
}

void CSenderDoc::SetCurrSender(SInt16 number)
{
    if (number < 1 || number > 3) ThrowAssert();
    sCurrSender = number;
}
