/*
 * Turns the bytes of a resource fork into a Map and lays a Map out as bytes again, all numbers
 * big-endian. Parse follows offsets from the header to the map, then through type entries and
 * reference entries to names and data, checking each range before reading it. Serialize gathers
 * data, names and references in separate strings, because the offsets depend on their sizes, and
 * joins them at the end. What it writes keeps to the conventions Parse reads: counts stored less
 * one, and 0xFFFF for a missing name.
 */
#include "platform/resources/ResourceFormat.h"

#include <map>

#include "platform/core/Endian.h"

namespace resfile {
namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kHeaderArea = 256;
constexpr std::size_t kMapHeaderSize = 28;
constexpr std::size_t kTypeEntrySize = 8;
constexpr std::size_t kRefEntrySize = 12;

}  // namespace

OSErr Parse(std::string_view fork, Map& out)
{
    using namespace endian;
    // Cleared before any check, so a failed parse leaves an empty or partly filled map; only noErr
    // makes it usable.
    out = Map();
    if (fork.empty()) return eofErr;
    if (fork.size() < kHeaderSize) return mapReadErr;
    const auto* base = reinterpret_cast<const UInt8*>(fork.data());
    const std::size_t size = fork.size();
    const UInt32 dataOff = ReadBE32(base), mapOff = ReadBE32(base + 4);
    const UInt32 dataLen = ReadBE32(base + 8), mapLen = ReadBE32(base + 12);
    // Subtracting avoids a 32-bit sum that could wrap: with size 300, offset 256 and length
    // 0xFFFFFFFF the sum would be 255, but only 44 bytes remain, so it is refused.
    if (dataOff > size || dataLen > size - dataOff) return mapReadErr;
    if (mapOff > size || mapLen > size - mapOff || mapLen < kMapHeaderSize) return mapReadErr;
    if (size >= kHeaderArea) out.reserved.assign(fork.substr(kHeaderSize, kHeaderArea - kHeaderSize));

    const UInt8* map = base + mapOff;
    out.attributes = ReadBE16(map + 22);
    const std::size_t typeListOff = ReadBE16(map + 24);
    const std::size_t nameListOff = ReadBE16(map + 26);
    if (typeListOff + 2 > mapLen || nameListOff > mapLen) return mapReadErr;
    const UInt8* typeList = map + typeListOff;
    const std::size_t typeCount = static_cast<UInt16>(ReadBE16(typeList) + 1);  // 0xFFFF: none
    if (typeListOff + 2 + typeCount * kTypeEntrySize > mapLen) return mapReadErr;

    // Each resource's length and bytes lie apart from every other's, so together they fit the
    // data area; a damaged map cannot make the same bytes be copied again and again.
    std::size_t total = 0;
    for (std::size_t t = 0; t < typeCount; ++t) {
        const UInt8* te = typeList + 2 + t * kTypeEntrySize;
        const ResType type = ReadBE32(te);
        // Widened before adding one, so unlike the type count 0xFFFF here means 65536 references,
        // and a listed type has at least one.
        const std::size_t count = static_cast<std::size_t>(ReadBE16(te + 4)) + 1;
        const std::size_t refOff = ReadBE16(te + 6);
        if (typeListOff + refOff + count * kRefEntrySize > mapLen) return mapReadErr;
        for (std::size_t r = 0; r < count; ++r) {
            const UInt8* re = typeList + refOff + r * kRefEntrySize;
            Resource res;
            res.type = type;
            res.id = static_cast<SInt16>(ReadBE16(re));
            const UInt16 nameOff = ReadBE16(re + 2);
            res.attributes = re[4];
            const UInt32 off = ReadBE24(re + 5);
            if (nameOff != 0xFFFF) {
                const std::size_t at = nameListOff + nameOff;
                // The first test makes the length byte readable before the second one uses it.
                if (at >= mapLen || at + 1 + map[at] > mapLen) return mapReadErr;
                res.hasName = true;
                res.name.assign(reinterpret_cast<const char*>(map + at + 1), map[at]);
            }
            if (off > dataLen || dataLen - off < 4) return mapReadErr;
            const UInt32 len = ReadBE32(base + dataOff + off);
            if (len > dataLen - off - 4) return mapReadErr;
            // For example, with 100 bytes of data, two references to one 60-byte resource add up
            // to 64, then 128, and the second is refused.
            total += std::size_t(len) + 4;
            if (total > dataLen) return mapReadErr;
            res.data.assign(fork.substr(dataOff + off + 4, len));
            res.attributes &= static_cast<UInt8>(~resChanged);
            out.resources.push_back(std::move(res));
        }
    }
    return noErr;
}

OSErr Serialize(const Map& map, std::string& out)
{
    using namespace endian;
    // Types in order of first appearance, each with its resources in order.
    std::vector<ResType> types;
    // The pointers refer into map.resources, which must stay unchanged until the output is built.
    std::map<ResType, std::vector<const Resource*>> byType;
    for (const auto& r : map.resources) {
        auto& list = byType[r.type];
        if (list.empty()) types.push_back(r.type);
        list.push_back(&r);
    }

    std::string data;
    std::string names;
    std::string refs;
    std::string typeList(2 + types.size() * kTypeEntrySize, '\0');
    // With no types this wraps to 0xFFFF, which Parse turns back into zero.
    WriteBE16(typeList.data(), static_cast<UInt16>(types.size() - 1));
    // Reference offsets count from the start of the type list. With two types the first list
    // starts at 18; if it holds three references, the second starts at 54.
    std::size_t refBase = typeList.size();
    for (std::size_t t = 0; t < types.size(); ++t) {
        const auto& list = byType[types[t]];
        if (list.size() > 0x10000) return mFulErr;
        if (refBase + refs.size() > 0xFFFF) return mFulErr;
        UInt8* te = reinterpret_cast<UInt8*>(typeList.data()) + 2 + t * kTypeEntrySize;
        WriteBE32(te, types[t]);
        WriteBE16(te + 4, static_cast<UInt16>(list.size() - 1));
        WriteBE16(te + 6, static_cast<UInt16>(refBase + refs.size()));
        for (const Resource* r : list) {
            // Zeroed because the last four bytes are never filled in.
            UInt8 re[kRefEntrySize]{};
            WriteBE16(re, static_cast<UInt16>(r->id));
            if (r->hasName) {
                // Offset 0xFFFF is kept for resources without a name.
                if (names.size() > 0xFFFE) return mFulErr;
                WriteBE16(re + 2, static_cast<UInt16>(names.size()));
                // The length is a single byte, so a longer name is cut to 255 bytes without an
                // error.
                std::size_t n = std::min<std::size_t>(r->name.size(), 255);
                names += static_cast<char>(n);
                names.append(r->name, 0, n);
            } else {
                WriteBE16(re + 2, 0xFFFF);
            }
            re[4] = static_cast<UInt8>(r->attributes & ~resChanged);
            // Only a resource's start must fit in 24 bits; its bytes may run past that limit.
            if (data.size() > 0xFFFFFF) return mFulErr;
            WriteBE24(re + 5, static_cast<UInt32>(data.size()));
            if (r->data.size() > 0x7FFFFFFF - data.size()) return mFulErr;
            char len[4];
            WriteBE32(len, static_cast<UInt32>(r->data.size()));
            data.append(len, 4);
            data += r->data;
            refs.append(reinterpret_cast<const char*>(re), kRefEntrySize);
        }
    }
    const std::size_t typeListOff = kMapHeaderSize;
    const std::size_t nameListOff = typeListOff + typeList.size() + refs.size();
    // The names themselves may reach beyond 0xFFFF, since their offsets count from here.
    if (nameListOff > 0xFFFF) return mFulErr;
    const std::size_t mapLen = nameListOff + names.size();
    const std::size_t dataOff = kHeaderArea;
    const std::size_t mapOff = dataOff + data.size();
    if (mapOff + mapLen > 0x7FFFFFFF) return mFulErr;

    std::string header(kHeaderSize, '\0');
    WriteBE32(header.data(), static_cast<UInt32>(dataOff));
    WriteBE32(header.data() + 4, static_cast<UInt32>(mapOff));
    WriteBE32(header.data() + 8, static_cast<UInt32>(data.size()));
    WriteBE32(header.data() + 12, static_cast<UInt32>(mapLen));

    std::string mapHead(kMapHeaderSize, '\0');
    mapHead.replace(0, kHeaderSize, header);
    WriteBE16(mapHead.data() + 22, static_cast<UInt16>(map.attributes & ~(mapChanged)));
    WriteBE16(mapHead.data() + 24, static_cast<UInt16>(typeListOff));
    WriteBE16(mapHead.data() + 26, static_cast<UInt16>(nameListOff));

    std::string reserved = map.reserved;
    // Padded or cut to exactly 240 bytes, so that the data starts at 256 as the header says.
    reserved.resize(kHeaderArea - kHeaderSize, '\0');
    // Touched only after the last size check, so an mFulErr leaves the caller's string as it was.
    out.clear();
    out.reserve(mapOff + mapLen);
    out += header;
    out += reserved;
    out += data;
    out += mapHead;
    out += typeList;
    out += refs;
    out += names;
    return noErr;
}

}  // namespace resfile
