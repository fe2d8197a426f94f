/*
 * Settles once, in the constructor, whether there is a usable buffer; without one, both transfers
 * zero the caller's count and return an error before LDataStream is reached.
 */
#include "PowerPlantLibX/CSVFile/CDataStream.h"

CDataStream::CDataStream(void* buffer, SInt32 length)
    : LDataStream(buffer, length), mNoBuffer(buffer == nullptr || length <= 0)
{
}

ExceptionCode CDataStream::PutBytes(const void* inBuffer, SInt32& ioByteCount)
{
    if (mNoBuffer) {
        ioByteCount = 0;
        return -20;  // writErr
    }
    return LDataStream::PutBytes(inBuffer, ioByteCount);
}

ExceptionCode CDataStream::GetBytes(void* outBuffer, SInt32& ioByteCount)
{
    if (mNoBuffer) {
        ioByteCount = 0;
        return -19;  // readErr
    }
    return LDataStream::GetBytes(outBuffer, ioByteCount);
}
