#pragma once
// The address book in memory: the records in entry order, their sort order, a selection flag
// per record and an optional filter by sender.
//
// Three kinds of position: a data number is a record's place in entry order; a data index its
// place in the sort order; a display index its place among the records that pass the sender
// filter, in sort order (without a filter it equals the data index).

#include <vector>

#include "PowerPlantLibX/Array/CTArray.h"
#include "address/SAddressData.h"

class LStream;

struct Str255Box {
    Str255 s;
};

// What a load found. A sound file loads whole; anything else was loaded as far as it was
// sound, and saving over the file should keep the original (CAddressFile does).
struct SAddressLoadReport {
    SInt32 recordsInFile = 0;     // the count the file gives
    SInt32 recordsLoaded = 0;
    SInt32 recordsOverLimit = 0;  // records present but beyond the document's limit
    SInt32 badSenders = 0;        // sender bytes outside 0 to 2 (loaded as sender 1)
    bool badCount = false;        // a count that is negative or more than the file holds
    bool truncated = false;       // the data ended before what it announced
    bool olderFormat = false;     // no joint-name honorifics: every record got the default

    bool IsSound() const { return !badCount && !truncated && recordsOverLimit == 0 && badSenders == 0; }
};

class CAddressDoc {
public:
    static constexpr SInt16 kDefaultRecordLimit = 1000;

    // Groups of the suppression flags (each indexed by the sender byte).
    enum ESuppressGroup : SInt16 { kSuppressAddress = 0, kSuppressSender = 1, kSuppressSenderTel = 2, kSuppressSenderFax = 3 };

    CAddressDoc();
    virtual ~CAddressDoc();
    CAddressDoc(const CAddressDoc&) = delete;
    CAddressDoc& operator=(const CAddressDoc&) = delete;

    // Counts and records.
    SInt32 GetDataCount() const;
    void GetData(SInt32 displayIndex, SAddressData& out) const;
    void GetDataUnSorted(SInt32 dataNumber, SAddressData& out) const;
    // -1 at the record limit; otherwise the new record's data index.
    SInt32 AddData(const SAddressData& record);
    // -1 for a bad index; the record's (new) data index otherwise. An unchanged record is not
    // stored again and does not re-sort.
    SInt32 SetData(SInt32 dataIndex, const SAddressData& record);
    void RemoveData(SInt32 displayIndex);
    SInt32 GetRecordCount() const { return static_cast<SInt32>(mRecords.GetCount()); }

    // Positions.
    SInt32 ConvertIndex(SInt32 displayIndex) const;
    SInt32 GetDataNumber(SInt32 dataIndex) const;
    SInt32 GetDataIndex(SInt32 dataNumber) const;
    SInt32 GetDataNumberForDisplay(SInt32 displayIndex) const;

    // Selection, by display index.
    void SetSelect(SInt32 displayIndex, bool selected);
    bool IsSelected(SInt32 displayIndex) const;
    void UnselectAll();
    SInt32 GetFirstSelected() const;
    SInt32 GetLastSelected() const;
    SInt32 GetNextSelected(SInt32 displayIndex) const;
    SInt32 GetPrevSelected(SInt32 displayIndex) const;
    SInt32 GetSelectCount() const;

    // Sorting and filtering. Choosing the current sort field again reverses the order.
    void SetSortField(SInt16 field);
    void SetSortOrder(SInt16 order);
    SInt16 GetSortField() const { return mSortField; }
    SInt16 GetSortOrder() const { return mSortOrder; }
    void DoSort();
    // Compares two records (data numbers) under the current sort field and order.
    SInt32 CompareField(SInt32 a, SInt32 b) const;
    // -1 (also written 255): every record; 0 to 2: only the records of that sender.
    void Extract(SInt8 filter);
    SInt8 GetSenderFilter() const { return mSenderFilter; }

    // The address file's data fork, from the stream's marker. The sort field and order stay as
    // they were. A write failure is thrown (after the sort is restored).
    void SaveToStream(LStream& stream);
    // Into a new, empty document: reads what is sound and reports the rest; never throws for
    // what the bytes hold.
    SAddressLoadReport LoadFromStream(LStream& stream);

    // Whether the last load found the file damaged (or holding more than the limit); the next
    // save of the address file keeps the original beside it (CAddressFile::Save).
    bool LoadedFromDamagedFile() const { return mLoadedFromDamagedFile; }
    void ForgetDamagedLoad() { mLoadedFromDamagedFile = false; }

    SInt16 GetRecordLimit() const { return mRecordLimit; }
    void SetRecordLimit(SInt16 limit) { mRecordLimit = limit; }

    UInt8 GetSuppressFlag(ESuppressGroup group, SInt16 sender) const;
    void SetSuppressFlag(ESuppressGroup group, SInt16 sender, bool suppressed);
    void ClearSuppressFlags();

private:
    // Sets sort field and order without the reversing rule and sorts once.
    void RestoreSort(SInt16 field, SInt16 order);
    void Swap(SInt32 i, SInt32 j);

    UInt8 mSuppress[12] = {};
    SInt16 mSortField = -1;
    SInt16 mSortOrder = 0;
    SInt16 mRecordLimit = kDefaultRecordLimit;
    SInt8 mSenderFilter = -1;
    bool mLoadedFromDamagedFile = false;
    CTArray<SAddressData> mRecords;
    CTArray<SInt16> mOrder;      // data numbers in sort order
    CTArray<UInt8> mSelection;   // one flag per data index
    CTArray<SInt16> mFilter;     // data indexes passing the sender filter, ascending
    // Readings in half width, by data number, while a sort by reading runs.
    std::vector<Str255Box> mSortKeys;
};
