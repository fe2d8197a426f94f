// The address file's data fork: the count, the records in entry order in their 13-field form,
// the version word and the joint-name honorifics.

#include <algorithm>
#include <cstring>
#include <vector>

#include "address/CAddressDoc.h"
#include "platform/core/Endian.h"
#include "platform/framework/LStream.h"

namespace {

constexpr SInt32 kStoredRecordSize = sizeof(SAddressData2008);  // 3332
constexpr SInt32 kSlotSize = 256;
constexpr UInt16 kFileVersion = 1;
// The default honorific of records from files without honorifics: "様".
constexpr unsigned char kDefaultHonorific[] = {2, 0x97, 0x6C};

// Reads exactly count bytes; false when the stream ends first or fails.
bool ReadExactly(LStream& s, void* buffer, SInt32 count)
{
    SInt32 n = count;
    const ExceptionCode err = s.GetBytes(buffer, n);
    return err == 0 && n == count;
}

}  // namespace

void CAddressDoc::SaveToStream(LStream& stream)
{
    // Records are written straight from entry order, so the sort needs no change.
    const SInt32 n = GetRecordCount();
    std::vector<UInt8> bytes;
    bytes.reserve(static_cast<std::size_t>(6 + (kStoredRecordSize + kSlotSize) * n));
    UInt8 word[4];
    endian::WriteBE32(word, static_cast<UInt32>(n));
    bytes.insert(bytes.end(), word, word + 4);
    for (SInt32 i = 0; i < n; ++i) {
        SAddressData clean = mRecords[i];
        clean.ClearSlack();
        const SAddressData2008 stored(clean);
        const auto* p = reinterpret_cast<const UInt8*>(&stored);
        bytes.insert(bytes.end(), p, p + kStoredRecordSize);
    }
    endian::WriteBE16(word, kFileVersion);
    bytes.insert(bytes.end(), word, word + 2);
    for (SInt32 i = 0; i < n; ++i) {
        SAddressData clean = mRecords[i];
        clean.ClearSlack();
        const UInt8* slot = clean.field[kAddrJointHonorific];
        bytes.insert(bytes.end(), slot, slot + kSlotSize);
    }
    stream.WriteBlock(bytes.data(), static_cast<SInt32>(bytes.size()));
}

SAddressLoadReport CAddressDoc::LoadFromStream(LStream& stream)
{
    SAddressLoadReport report;
    const SInt16 savedField = mSortField;
    const SInt16 savedOrder = mSortOrder;
    RestoreSort(-1, 0);
    // Meant for a new document; records already held are dropped so that entry order is the
    // file's order.
    mRecords.Flush();
    mOrder.Flush();
    mSelection.Flush();
    mFilter.Flush();

    try {
        const SInt64 available = static_cast<SInt64>(stream.GetLength()) - stream.GetMarker();
        if (available <= 0) throw 0;  // an empty data fork: an empty address book
        UInt8 word[4];
        if (!ReadExactly(stream, word, 4)) {
            report.truncated = true;
            throw 0;
        }
        const SInt32 count = static_cast<SInt32>(endian::ReadBE32(word));
        report.recordsInFile = count;
        const SInt64 body = available - 4;
        const SInt64 whole = body / kStoredRecordSize;  // records wholly present
        SInt64 n = count;
        if (count < 0) {
            // A broken count: take what the length says, with or without the honorific tail.
            report.badCount = true;
            n = (body >= 2 && (body - 2) % (kStoredRecordSize + kSlotSize) == 0)
                    ? (body - 2) / (kStoredRecordSize + kSlotSize)
                    : whole;
        } else if (count > whole) {
            report.badCount = true;
            report.truncated = true;
            n = whole;
        }
        const SInt32 kept = static_cast<SInt32>(std::min<SInt64>(n, mRecordLimit));
        report.recordsOverLimit = static_cast<SInt32>(n - kept);

        for (SInt32 i = 0; i < kept; ++i) {
            SAddressData2008 stored;
            if (!ReadExactly(stream, &stored, kStoredRecordSize)) {
                report.truncated = true;
                throw 0;
            }
            SAddressData record(stored);
            if (record.sender > 2) {
                ++report.badSenders;
                record.sender = 0;
            }
            record.SetField(kAddrJointHonorific, kDefaultHonorific);
            record.ClearSlack();
            // In entry order the new record simply goes last (what AddData would do, unsorted).
            mRecords.Add(record);
            mOrder.Add(static_cast<SInt16>(i));
            mSelection.Add(0);
            ++report.recordsLoaded;
        }
        if (report.recordsOverLimit > 0)
            stream.SetMarker(static_cast<SInt32>(report.recordsOverLimit * kStoredRecordSize), streamFrom_Marker);

        if (stream.GetMarker() >= stream.GetLength()) {
            report.olderFormat = true;
        } else if (!ReadExactly(stream, word, 2)) {
            report.truncated = true;  // the version word is cut: the records keep the default
        } else {
            for (SInt32 i = 0; i < report.recordsLoaded; ++i) {
                unsigned char slot[kSlotSize];
                if (!ReadExactly(stream, slot, kSlotSize)) {
                    report.truncated = true;
                    break;
                }
                SAddressData& record = mRecords[i];
                std::memcpy(record.field[kAddrJointHonorific], slot, kSlotSize);
                record.ClearSlack();
            }
        }
    } catch (...) {
        // Stopped at the failure; what was read stays.
    }
    // Sorted once, into the order that was set before the load.
    mSortField = savedField;
    mSortOrder = savedOrder;
    DoSort();
    mLoadedFromDamagedFile = !report.IsSound();
    return report;
}
