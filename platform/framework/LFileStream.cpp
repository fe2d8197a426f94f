/*
 * Carries out the stream's calls directly on the open data fork, with no buffer or marker of its
 * own. While the fork is closed, marker and length read as 0, moving or resizing throws fnOpnErr,
 * and the byte calls return that code with a count of 0.
 */
#include "platform/framework/LFileStream.h"

#include <algorithm>

void LFileStream::SetMarker(SInt32 inOffset, EStreamFrom inFromWhere)
{
    if (mDataForkRefNum == -1) Throw_(fnOpnErr);
    SInt64 length = GetLength();
    SInt64 pos;
    switch (inFromWhere) {
    case streamFrom_Start: pos = inOffset; break;
    case streamFrom_End: pos = length + inOffset; break;
    default: pos = static_cast<SInt64>(GetMarker()) + inOffset; break;
    }
    // The sum is made in 64 bits, so it can't overflow before it is limited: 150 back from the end
    // of 100 bytes gives -50, which becomes 0.
    pos = std::clamp<SInt64>(pos, 0, length);
    ThrowIfOSErr_(SetFPos(mDataForkRefNum, fsFromStart, static_cast<SInt32>(pos)));
}

SInt32 LFileStream::GetMarker() const
{
    SInt32 pos = 0;
    if (mDataForkRefNum != -1) GetFPos(mDataForkRefNum, &pos);
    return pos;
}

void LFileStream::SetLength(SInt32 inLength)
{
    if (mDataForkRefNum == -1) Throw_(fnOpnErr);
    ThrowIfOSErr_(SetEOF(mDataForkRefNum, std::max<SInt32>(inLength, 0)));
}

SInt32 LFileStream::GetLength() const
{
    SInt32 eof = 0;
    if (mDataForkRefNum != -1) GetEOF(mDataForkRefNum, &eof);
    return eof;
}

ExceptionCode LFileStream::PutBytes(const void* inBuffer, SInt32& ioByteCount)
{
    if (mDataForkRefNum == -1) {
        ioByteCount = 0;
        return fnOpnErr;
    }
    return FSWrite(mDataForkRefNum, &ioByteCount, inBuffer);
}

ExceptionCode LFileStream::GetBytes(void* outBuffer, SInt32& ioByteCount)
{
    if (mDataForkRefNum == -1) {
        ioByteCount = 0;
        return fnOpnErr;
    }
    OSErr err = FSRead(mDataForkRefNum, &ioByteCount, outBuffer);
    return err == eofErr ? OSErr(readErr) : err;
}
