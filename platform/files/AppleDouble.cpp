/*
 * Converts between the bytes of a companion file and a list of numbered entries in memory. Read
 * loads a file and hands it to Parse, callers change entries through the methods of Companion, and
 * Write passes the output of Serialize on to replace the file. Numbers in the file are big-endian.
 * Offsets are not kept in memory: Parse uses them to cut out the bytes of an entry, and Serialize
 * works out new ones from the current sizes, so entries may grow or shrink.
 */
#include "platform/files/AppleDouble.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/Endian.h"
#include "platform/files/SafeSave.h"

namespace appledouble {
namespace {

// Magic (4), version (4), filler (16) and entry count (2) make 26 bytes; a descriptor is an id, an
// offset and a length of 4 bytes each.
constexpr std::size_t kHeaderSize = 26;
constexpr std::size_t kEntryDescriptorSize = 12;

}  // namespace

// Answers the first entry with this id, or null. The pointer leads into the entries vector, so
// adding an entry can leave it dangling.
Entry* Companion::Find(UInt32 id)
{
    for (auto& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

const Entry* Companion::Find(UInt32 id) const
{
    for (const auto& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

bool Companion::HasResourceFork() const
{
    const Entry* e = Find(kResourceForkEntry);
    // An empty entry counts as no fork, because Serialize lists a fork entry even when it has no
    // bytes.
    return e && !e->bytes.empty();
}

std::string Companion::ResourceFork() const
{
    const Entry* e = Find(kResourceForkEntry);
    return e ? e->bytes : std::string();
}

void Companion::SetResourceFork(std::string bytes)
{
    if (Entry* e = Find(kResourceForkEntry)) e->bytes = std::move(bytes);
    else entries.push_back({kResourceForkEntry, std::move(bytes)});
}

bool Companion::GetFinderInfo(FInfo& info, FXInfo* extended) const
{
    const Entry* e = Find(kFinderInfoEntry);
    if (!e) return false;
    // The zeroed buffer makes an entry shorter than 32 bytes decode with zeros in the fields it
    // lacks.
    UInt8 raw[kFinderInfoSize]{};
    e->bytes.copy(reinterpret_cast<char*>(raw), kFinderInfoSize);
    DecodeFinderInfo(raw, info, extended);
    return true;
}

void Companion::SetFinderInfo(const FInfo& info, const FXInfo* extended)
{
    UInt8 raw[kFinderInfoSize];
    FXInfo keep;
    // When the caller gives no extended info, the stored one is read and encoded again, so that
    // changing a type or flag does not wipe it. keep lives outside this block because extended
    // points at it until the encoding is done.
    if (!extended) {
        FInfo ignored;
        if (GetFinderInfo(ignored, &keep)) extended = &keep;
    }
    EncodeFinderInfo(info, extended, raw);
    Entry* e = Find(kFinderInfoEntry);
    if (!e) {
        entries.insert(entries.begin(), Entry{kFinderInfoEntry, std::string()});
        e = &entries.front();
    }
    // Mac OS X keeps extended attributes after the Finder info in the same entry; keep them.
    if (e->bytes.size() < kFinderInfoSize) e->bytes.resize(kFinderInfoSize, '\0');
    e->bytes.replace(0, kFinderInfoSize, reinterpret_cast<const char*>(raw), kFinderInfoSize);
}

// FInfo fills bytes 0 to 15 and FXInfo bytes 16 to 31, with default values when extended is null.
// The offsets must stay in step with DecodeFinderInfo.
void EncodeFinderInfo(const FInfo& info, const FXInfo* extended, UInt8 out[kFinderInfoSize])
{
    using namespace endian;
    WriteBE32(out + 0, info.fdType);
    WriteBE32(out + 4, info.fdCreator);
    WriteBE16(out + 8, info.fdFlags);
    WriteBE16(out + 10, static_cast<UInt16>(info.fdLocation.v));
    WriteBE16(out + 12, static_cast<UInt16>(info.fdLocation.h));
    WriteBE16(out + 14, static_cast<UInt16>(info.fdFldr));
    FXInfo x = extended ? *extended : FXInfo();
    WriteBE16(out + 16, static_cast<UInt16>(x.fdIconID));
    for (int i = 0; i < 3; ++i) WriteBE16(out + 18 + 2 * i, static_cast<UInt16>(x.fdReserved[i]));
    out[24] = static_cast<UInt8>(x.fdScript);
    out[25] = static_cast<UInt8>(x.fdXFlags);
    WriteBE16(out + 26, static_cast<UInt16>(x.fdComment));
    WriteBE32(out + 28, static_cast<UInt32>(x.fdPutAway));
}

void DecodeFinderInfo(const UInt8 in[kFinderInfoSize], FInfo& info, FXInfo* extended)
{
    using namespace endian;
    info.fdType = ReadBE32(in + 0);
    info.fdCreator = ReadBE32(in + 4);
    info.fdFlags = ReadBE16(in + 8);
    info.fdLocation.v = static_cast<SInt16>(ReadBE16(in + 10));
    info.fdLocation.h = static_cast<SInt16>(ReadBE16(in + 12));
    info.fdFldr = static_cast<SInt16>(ReadBE16(in + 14));
    if (extended) {
        extended->fdIconID = static_cast<SInt16>(ReadBE16(in + 16));
        for (int i = 0; i < 3; ++i) extended->fdReserved[i] = static_cast<SInt16>(ReadBE16(in + 18 + 2 * i));
        extended->fdScript = static_cast<SInt8>(in[24]);
        extended->fdXFlags = static_cast<SInt8>(in[25]);
        extended->fdComment = static_cast<SInt16>(ReadBE16(in + 26));
        extended->fdPutAway = static_cast<SInt32>(ReadBE32(in + 28));
    }
}

OSErr Parse(std::string_view bytes, Companion& out)
{
    // out is filled while the table is being checked, so after ioErr it may hold some of the
    // entries; use it only on noErr.
    out = Companion();
    if (bytes.size() < kHeaderSize) return ioErr;
    const auto* p = reinterpret_cast<const UInt8*>(bytes.data());
    if (endian::ReadBE32(p) != kMagic) return ioErr;
    UInt32 version = endian::ReadBE32(p + 4);
    if (version != kVersion2 && version != 0x00010000) return ioErr;
    out.filler.assign(bytes.substr(8, 16));
    UInt16 count = endian::ReadBE16(p + 24);
    // The whole table must fit before a descriptor is read; two entries need 26 + 2 * 12 = 50
    // bytes.
    if (kHeaderSize + std::size_t(count) * kEntryDescriptorSize > bytes.size()) return ioErr;
    // Entries never overlap, so together they cannot be longer than the file; this also keeps
    // a damaged table from making copies of the same bytes over and over.
    std::size_t total = 0;
    for (UInt16 i = 0; i < count; ++i) {
        const UInt8* d = p + kHeaderSize + std::size_t(i) * kEntryDescriptorSize;
        UInt32 id = endian::ReadBE32(d);
        UInt32 offset = endian::ReadBE32(d + 4);
        UInt32 length = endian::ReadBE32(d + 8);
        // Comparing length with the bytes left after offset avoids a 32-bit sum that could wrap:
        // 0xFFFFFFF0 + 0x20 would give 0x10 and seem to fit.
        if (offset > bytes.size() || length > bytes.size() - offset) return ioErr;
        if (id == 0) return ioErr;
        total += length;
        if (total > bytes.size()) return ioErr;
        out.entries.push_back({id, std::string(bytes.substr(offset, length))});
    }
    return noErr;
}

std::string Serialize(const Companion& companion)
{
    std::vector<const Entry*> order;
    if (const Entry* fi = companion.Find(kFinderInfoEntry)) order.push_back(fi);
    for (const auto& e : companion.entries)
        if (e.id != kFinderInfoEntry && e.id != kResourceForkEntry) order.push_back(&e);
    // Mac OS X always lists a resource fork entry, empty or not; so do we.
    Entry emptyFork{kResourceForkEntry, {}};
    const Entry* fork = companion.Find(kResourceForkEntry);
    order.push_back(fork ? fork : &emptyFork);

    // Data starts right after the table. With 32 bytes of Finder info and a fork, the table ends
    // at 50, so the Finder info lies at 50 and the fork at 82.
    std::size_t offset = kHeaderSize + order.size() * kEntryDescriptorSize;
    std::string out(offset, '\0');
    auto* p = reinterpret_cast<UInt8*>(out.data());
    endian::WriteBE32(p, kMagic);
    endian::WriteBE32(p + 4, kVersion2);
    std::string filler = companion.filler;
    // Padding or cutting to exactly 16 bytes keeps the replace below from moving the fields that
    // follow.
    filler.resize(16, ' ');
    out.replace(8, 16, filler);
    endian::WriteBE16(p + 24, static_cast<UInt16>(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto* d = reinterpret_cast<UInt8*>(out.data()) + kHeaderSize + i * kEntryDescriptorSize;
        endian::WriteBE32(d, order[i]->id);
        endian::WriteBE32(d + 4, static_cast<UInt32>(offset));
        endian::WriteBE32(d + 8, static_cast<UInt32>(order[i]->bytes.size()));
        offset += order[i]->bytes.size();
    }
    // The bytes must go out in the order in which the offsets were handed out, or the table would
    // point at the wrong data.
    for (const Entry* e : order) out += e->bytes;
    // Mac OS X keeps extended attributes in the Finder info entry behind an "ATTR" header that
    // records the size of the whole companion; it must match the companion as written now.
    if (!order.empty() && order[0]->id == kFinderInfoEntry && order[0]->bytes.size() >= kFinderInfoSize + 2 + 12) {
        // The header starts 2 bytes past the Finder info, at 50 + 34 = 84 with two entries. The 12
        // bytes required above cover its tag and the size field at 8.
        std::size_t attr = kHeaderSize + order.size() * kEntryDescriptorSize + kFinderInfoSize + 2;
        if (endian::ReadBE32(out.data() + attr) == 0x41545452)  // 'ATTR'
            endian::WriteBE32(out.data() + attr + 8, static_cast<UInt32>(out.size()));
    }
    return out;
}

OSErr Read(const std::string& path, Companion& out, bool* exists)
{
    out = Companion();
    if (exists) *exists = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? noErr : ioErr;
    std::string bytes;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal may interrupt the read before data arrives; that is no failure, so it is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return ioErr;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
        if (bytes.size() > 0x7FFFFFFF) {
            ::close(fd);
            return ioErr;
        }
    }
    ::close(fd);
    // Set before parsing, so a damaged companion answers ioErr with exists true.
    if (exists) *exists = true;
    return Parse(bytes, out);
}

OSErr Write(const std::string& path, const Companion& companion)
{
    return files::ReplaceFileContents(path, Serialize(companion));
}

}  // namespace appledouble
