/*
 * Keeps the address records in entry order with two levels of index over them: mOrder turns a data
 * index into a data number, and mFilter turns a display index into a data index while a sender
 * filter is on. A lookup therefore runs from display index to data index to data number to record.
 * Storing a new or changed record ends in DoSort, which reorders mOrder and then rebuilds the
 * filter. mRecords, mOrder and mSelection must keep equal counts, and mSelection moves in step
 * with mOrder, so a record stays selected when its position changes.
 */
#include "address/CAddressDoc.h"

#include "PowerPlantLibX/Headers/UFailure.h"
#include "PowerPlantLibX/Utilities/JCompare.h"
#include "PowerPlantLibX/Utilities/JString.h"

CAddressDoc::CAddressDoc() = default;

CAddressDoc::~CAddressDoc() = default;

SInt32 CAddressDoc::GetDataCount() const
{
    if (mSenderFilter == -1) return static_cast<SInt32>(mRecords.GetCount());
    return static_cast<SInt32>(mFilter.GetCount());
}

void CAddressDoc::GetData(SInt32 displayIndex, SAddressData& out) const
{
    if (displayIndex < 0 || displayIndex >= GetDataCount()) {
        out.SetEmpty();
        return;
    }
    GetDataUnSorted(mOrder[ConvertIndex(displayIndex)], out);
}

void CAddressDoc::GetDataUnSorted(SInt32 dataNumber, SAddressData& out) const
{
    if (!mRecords.FetchAt(dataNumber, out)) out.SetEmpty();
}

SInt32 CAddressDoc::AddData(const SAddressData& record)
{
    if (GetRecordCount() >= mRecordLimit) return -1;
    SAddressData clean = record;
    clean.ClearSlack();
    // The record goes last in all three arrays before sorting, because DoSort and Swap expect an
    // order entry and a flag for it.
    const SInt32 number = mRecords.Add(clean);
    mOrder.Add(static_cast<SInt16>(number));
    mSelection.Add(0);
    DoSort();
    return GetDataIndex(number);
}

SInt32 CAddressDoc::SetData(SInt32 dataIndex, const SAddressData& record)
{
    // Takes a data index, not a display index as GetData does; the data number is kept because the
    // sort may move the record.
    if (dataIndex < 0 || dataIndex >= GetRecordCount()) return -1;
    const SInt32 number = mOrder[dataIndex];
    if (mRecords[number].SameContent(record)) return dataIndex;
    SAddressData clean = record;
    clean.ClearSlack();
    mRecords[number] = clean;
    DoSort();
    return GetDataIndex(number);
}

void CAddressDoc::RemoveData(SInt32 displayIndex)
{
    if (displayIndex < 0 || displayIndex >= GetDataCount()) return;
    const SInt32 dataIndex = ConvertIndex(displayIndex);
    const SInt16 number = mOrder[dataIndex];
    mRecords.RemoveAt(1, number);
    mOrder.RemoveAt(1, dataIndex);
    mSelection.RemoveAt(1, dataIndex);
    // Later records have moved down one place, so their numbers follow: removing number 2 from the
    // order 3, 2, 0, 1 leaves 3, 0, 1, which becomes 2, 0, 1.
    for (UInt32 i = 0; i < mOrder.GetCount(); ++i) {
        SInt16& n = mOrder[static_cast<SInt32>(i)];
        if (n > number) --n;
    }
    // The remaining records are still in sort order, but the data indexes in mFilter are out of
    // date.
    Extract(mSenderFilter);
}

SInt32 CAddressDoc::ConvertIndex(SInt32 displayIndex) const
{
    // Without a filter the index comes back unchecked, so callers test the range first.
    if (mSenderFilter == -1) return displayIndex;
    if (displayIndex < 0 || displayIndex >= static_cast<SInt32>(mFilter.GetCount())) ThrowAssert();
    return mFilter[displayIndex];
}

SInt32 CAddressDoc::GetDataNumber(SInt32 dataIndex) const
{
    if (dataIndex < 0 || dataIndex >= static_cast<SInt32>(mOrder.GetCount())) return -1;
    return mOrder[dataIndex];
}

SInt32 CAddressDoc::GetDataIndex(SInt32 dataNumber) const
{
    if (dataNumber < 0 || dataNumber >= GetRecordCount()) return -1;
    for (UInt32 i = 0; i < mOrder.GetCount(); ++i)
        if (mOrder[static_cast<SInt32>(i)] == dataNumber) return static_cast<SInt32>(i);
    return -1;
}

SInt32 CAddressDoc::GetDataNumberForDisplay(SInt32 displayIndex) const
{
    if (displayIndex < 0 || displayIndex >= GetDataCount()) return -1;
    return GetDataNumber(ConvertIndex(displayIndex));
}

void CAddressDoc::SetSelect(SInt32 displayIndex, bool selected)
{
    if (displayIndex < 0 || displayIndex >= GetDataCount()) ThrowAssert();
    mSelection[ConvertIndex(displayIndex)] = selected ? 1 : 0;
}

bool CAddressDoc::IsSelected(SInt32 displayIndex) const
{
    if (displayIndex < 0 || displayIndex >= GetDataCount()) ThrowAssert();
    return mSelection[ConvertIndex(displayIndex)] != 0;
}

void CAddressDoc::UnselectAll()
{
    // Runs over data indexes, so records hidden by the filter lose their selection too; the
    // searches and the count below see only displayed records.
    for (UInt32 i = 0; i < mSelection.GetCount(); ++i) mSelection[static_cast<SInt32>(i)] = 0;
}

SInt32 CAddressDoc::GetFirstSelected() const
{
    for (SInt32 d = 0; d < GetDataCount(); ++d)
        if (mSelection[ConvertIndex(d)]) return d;
    return -1;
}

SInt32 CAddressDoc::GetLastSelected() const
{
    for (SInt32 d = GetDataCount() - 1; d >= 0; --d)
        if (mSelection[ConvertIndex(d)]) return d;
    return -1;
}

SInt32 CAddressDoc::GetNextSelected(SInt32 displayIndex) const
{
    // A negative start finds nothing; a walk through the selection begins with GetFirstSelected.
    if (displayIndex < 0) return -1;
    for (SInt32 d = displayIndex + 1; d < GetDataCount(); ++d)
        if (mSelection[ConvertIndex(d)]) return d;
    return -1;
}

SInt32 CAddressDoc::GetPrevSelected(SInt32 displayIndex) const
{
    if (displayIndex >= GetDataCount()) return -1;
    for (SInt32 d = displayIndex - 1; d >= 0; --d)
        if (mSelection[ConvertIndex(d)]) return d;
    return -1;
}

SInt32 CAddressDoc::GetSelectCount() const
{
    SInt32 count = 0;
    for (SInt32 d = 0; d < GetDataCount(); ++d)
        if (mSelection[ConvertIndex(d)]) ++count;
    return count;
}

void CAddressDoc::SetSortField(SInt16 field)
{
    // A newly chosen field keeps the current direction.
    if (field == mSortField) mSortOrder = mSortOrder == 0 ? 1 : 0;
    else mSortField = field;
    DoSort();
}

void CAddressDoc::SetSortOrder(SInt16 order)
{
    if (order == mSortOrder) return;
    mSortOrder = order;
    DoSort();
}

void CAddressDoc::RestoreSort(SInt16 field, SInt16 order)
{
    if (field == mSortField && order == mSortOrder) return;
    mSortField = field;
    mSortOrder = order;
    DoSort();
}

SInt32 CAddressDoc::CompareField(SInt32 a, SInt32 b) const
{
    SInt32 result = 0;
    if (mSortField == kAddrReading) {
        // Readings compare in half width, so hiragana, full-width and half-width kana sort alike.
        if (static_cast<SInt32>(mSortKeys.size()) == GetRecordCount()) {
            // The prepared keys exist only while DoSort runs; a comparison outside it converts
            // both readings itself.
            result = JCompareString(mSortKeys[static_cast<std::size_t>(a)].s, mSortKeys[static_cast<std::size_t>(b)].s);
        } else {
            Str255 ra, rb;
            ZenToHan(mRecords[a].field[kAddrReading], ra, true);
            ZenToHan(mRecords[b].field[kAddrReading], rb, true);
            result = JCompareString(ra, rb);
        }
    } else if (mSortField > 0 && mSortField < kAddrFieldCount) {
        result = JCompareString(mRecords[a].field[mSortField], mRecords[b].field[mSortField]);
    }
    // With field -1 nothing was compared, so this alone gives entry order. Numbers 3 and 7 with
    // equal text give -4, so 3 comes first; descending order turns ties round as well.
    if (result == 0) result = a - b;  // entry order breaks every tie
    return mSortOrder == 1 ? -result : result;
}

void CAddressDoc::Swap(SInt32 i, SInt32 j)
{
    const SInt16 n = mOrder[i];
    mOrder[i] = mOrder[j];
    mOrder[j] = n;
    // The flag belongs to the data index, so it has to travel with the record's number.
    const UInt8 f = mSelection[i];
    mSelection[i] = mSelection[j];
    mSelection[j] = f;
}

void CAddressDoc::DoSort()
{
    if (mSortField < -1 || mSortField >= kAddrFieldCount) return;
    const SInt32 n = static_cast<SInt32>(mOrder.GetCount());
    if (mSortField == kAddrReading) {
        mSortKeys.resize(static_cast<std::size_t>(n));
        for (SInt32 i = 0; i < n; ++i) ZenToHan(mRecords[i].field[kAddrReading], mSortKeys[static_cast<std::size_t>(i)].s, true);
    }
    // Shell sort with gaps 1, 4, 13, 40, 121: for 1000 records the limit is 111, so it starts at
    // 121, and dividing by 3 steps back down to 1.
    SInt32 h = 1;
    while (h < n / 9) h = 3 * h + 1;
    for (; h > 0; h /= 3) {
        for (SInt32 i = h; i < n; ++i) {
            for (SInt32 j = i; j >= h && CompareField(mOrder[j - h], mOrder[j]) > 0; j -= h) Swap(j - h, j);
        }
    }
    // Dropped so that later comparisons read the records as they then stand.
    mSortKeys.clear();
    if (mSenderFilter >= 0 && mSenderFilter <= 2) Extract(mSenderFilter);
}

void CAddressDoc::Extract(SInt8 filter)
{
    if (filter < -1 || filter > 2) ThrowAssert();
    mFilter.Flush();
    if (filter >= 0) {
        // Walking in sort order keeps mFilter ascending. If only data indexes 1 and 3 match,
        // mFilter is 1, 3 and display index 1 means data index 3.
        for (UInt32 i = 0; i < mOrder.GetCount(); ++i) {
            if (mRecords[mOrder[static_cast<SInt32>(i)]].sender == static_cast<UInt8>(filter))
                mFilter.Add(static_cast<SInt16>(i));
        }
    }
    mSenderFilter = filter;
}

UInt8 CAddressDoc::GetSuppressFlag(ESuppressGroup group, SInt16 sender) const
{
    if (group < 0 || group > 3 || sender < 0 || sender > 2) return 0;
    // Three senders per group: group 2 with sender 1 is flag 7. Reading out of range gives 0,
    // while setting out of range throws.
    return mSuppress[group * 3 + sender];
}

void CAddressDoc::SetSuppressFlag(ESuppressGroup group, SInt16 sender, bool suppressed)
{
    if (group < 0 || group > 3 || sender < 0 || sender > 2) ThrowAssert();
    mSuppress[group * 3 + sender] = suppressed ? 1 : 0;
}

void CAddressDoc::ClearSuppressFlags()
{
    for (UInt8& f : mSuppress) f = 0;
}
