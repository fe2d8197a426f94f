/*
 * Finds the variant forms of a two-byte letter code in sorted tables and compares or lists them.
 * The high byte picks a row of jitai_first, which bounds a run of jitai_second entries searched by
 * low byte and filtered by the mode bits. A search position of row and offset lets callers resume
 * after a hit, because one code may have several entries. The matching functions walk those
 * entries at once, while the GetItaijiInfo functions keep the position between calls and give one
 * letter per call.
 */
#include "lantrex/base/Itaiji.h"

namespace lbase {

#include "lantrex/base/tables/ItaijiTables.inc"

namespace {

// Maps an entry's group to its mode bit: mode 0x0140 accepts groups 4 and 2 and rejects 1 and 8.
bool Selected(std::int8_t group, std::int32_t mode)
{
    switch (group) {
    case 4: return (mode & 0x0040) != 0;
    case 1: return (mode & 0x0080) != 0;
    case 2: return (mode & 0x0100) != 0;
    case 8: return (mode & 0x0200) != 0;
    default: return false;
    }
}

void StartRow(GetItaijiInfo* info, std::int32_t row)
{
    info->row = row;
    info->count = row >= 0 ? jitai_second[row].count : 0;
    info->served = 0;
}

}  // namespace

// Returns the jitai_second index of the next accepted entry, or -1. A hit stores its own position,
// so a caller must add 1 to offset before searching on, or it finds the same entry again. A miss
// leaves the position unchanged.
std::int32_t search_itaiji_next(std::uint16_t code, std::int32_t mode, std::int32_t* firstRow, std::int32_t* offset)
{
    const int high = code >> 8, low = code & 0xFF;
    std::int32_t r = firstRow ? *firstRow : 0;
    std::int32_t off = offset ? *offset : 0;
    // Stops one short of the last row because each row's end is read from the row after it.
    for (; r >= 0 && r < jitai_first_count - 1; ++r, off = 0) {
        const JitaiFirst& row = jitai_first[r];
        if (r != 0 && row.high == 0) break;  // the closing row
        if (row.high != high) {
            if (r != 0 && row.high > high) break;  // ascending: nothing further can match
            continue;
        }
        const std::int32_t end = jitai_first[r + 1].index;
        for (std::int32_t i = row.index + off; i < end; ++i, ++off) {
            // Low bytes ascend within a row, so a larger one means the code has no further entry.
            if (jitai_second[i].second > low) return -1;
            if (jitai_second[i].second == low && Selected(jitai_second[i].group, mode)) {
                if (firstRow) *firstRow = r;
                if (offset) *offset = off;
                return i;
            }
        }
    }
    return -1;
}

std::int32_t search_itaiji(std::uint16_t code, std::int32_t mode)
{
    std::int32_t row = 0, offset = 0;
    return search_itaiji_next(code, mode, &row, &offset);
}

int isitaiji(std::uint16_t code, std::int32_t mode)
{
    // Bits such as 0x0020 pass this test but select no group, so the search then finds nothing.
    if (!(mode & kMatch_AnyVariant)) return 0;
    return search_itaiji(code, mode) >= 0 ? 1 : 0;
}

int isfuzzyletter(std::uint16_t code, std::int32_t mode) { return isitaiji(code, mode); }

int ismatch_itaiji(std::uint16_t a, std::uint16_t b, std::int32_t mode)
{
    std::int32_t row = 0, offset = 0;
    std::int32_t i = search_itaiji_next(a, mode, &row, &offset);
    if (i < 0) return 0;
    // The first accepted entry alone decides the failure value, even if later entries belong to
    // other groups.
    const int fallback = jitai_second[i].group == 4 ? -2 : -1;
    while (i >= 0) {
        const JitaiSecond& r = jitai_second[i];
        if (b == a) return 1;
        if (r.count == 2) {
            if (b == r.link) return 1;
        } else {
            for (int k = 0; k < r.count; ++k)
                if (jitai_triple[r.link + k] == b) return 1;
        }
        ++offset;
        i = search_itaiji_next(a, mode, &row, &offset);
    }
    return fallback;
}

int fuzzymatchletter(std::uint16_t a, std::uint16_t b, std::int32_t mode)
{
    if (a == b) return 1;
    if (mode & kMatch_AnyVariant) return ismatch_itaiji(a, b, mode);
    return 0;
}

void getitaijicodes_setredo(GetItaijiInfo* info, std::int32_t mode)
{
    if (!info) return;
    ++info->offset;
    StartRow(info, search_itaiji_next(info->code, mode, &info->firstRow, &info->offset));
}

// A non-zero code starts a new listing and 0 continues the current one, until 0 is returned. Pass
// the same mode throughout, since it is used again whenever an entry runs out.
std::uint16_t v4_GetItaijiCodes(GetItaijiInfo* info, std::uint16_t code, std::int32_t mode)
{
    if (!info) return 0;
    if (code != 0) {
        info->code = code;
        info->firstRow = 0;
        info->offset = 0;
        StartRow(info, search_itaiji_next(code, mode, &info->firstRow, &info->offset));
    }
    for (;;) {
        if (info->row < 0) {
            info->result = 0;
            return 0;
        }
        const JitaiSecond& r = jitai_second[info->row];
        if (info->served < info->count) {
            std::uint16_t result;
            // A pair stores just the partner, so the code itself is served first; larger sets list
            // their letters in jitai_triple.
            if (info->count == 2)
                result = info->served == 0 ? info->code : r.link;
            else
                result = jitai_triple[r.link + info->served];
            ++info->served;
            info->result = result;
            return result;
        }
        getitaijicodes_setredo(info, mode);
    }
}

std::uint16_t GetItaijiCodes_dbcsonly(GetItaijiInfo* info, std::uint16_t code, std::int32_t mode)
{
    std::uint16_t result = v4_GetItaijiCodes(info, code, mode);
    while (result >= 1 && result <= 255) result = v4_GetItaijiCodes(info, 0, mode);
    return result;
}

}  // namespace lbase
