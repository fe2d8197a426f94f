/*
 * Opens the dictionary file, loads its place-name table into memory and reads town blocks on
 * demand. LDB_Open checks the version text in the header, decodes the section table and loads the
 * whole L12 section, building three sorted lists with a letter index for each. The L3 section
 * stays on disk, and L3ReadAhead_Read fetches one block of it at a time by offset. Failures are
 * recorded in an LErr, whose causes CheckLoading turns into the open result. LDB_Close also takes
 * down an engine that was only partly loaded.
 */
#include "harvol/HarvolDic.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace harvol {

using namespace lbase;

namespace {

constexpr UInt32 kHeaderSize = 256;
constexpr UInt32 kL12BlockSize = 38600;
// Passed to shread_asciz as the buffer size. The row buffers are one byte longer than this.
constexpr UInt32 kL12NameLimit = 255;
constexpr UInt32 kPartLoaded = 1u << 31;

SInt32 Fail(LErr* err, UInt32 causes) { return LErr_SetFatal(err, causes); }

// File offsets and lengths of the section table at 64 (L12), 72 (L3) and 80 (ZIP).
void DecodeSections(const UInt8* header, DB_Info& info, int entries)
{
    // Each entry is 8 bytes, offset first and then length, so entry 1 has its offset at 72 and its
    // length at 76. With two entries info.zip is left as it was.
    FilePartIndex* parts[3] = {&info.l12, &info.l3, &info.zip};
    for (int i = 0; i < entries; ++i) {
        parts[i]->offset = ULong_LittleEndian(header + 64 + 8 * i);
        parts[i]->length = ULong_LittleEndian(header + 68 + 8 * i);
    }
}

// Compares raw bytes, and on a tie the shorter name comes first, so "AB" sorts before "ABC". Names
// that share their first two bytes end up next to each other, which Make_L12Index relies on.
int CompareNames(const char* a, UInt32 la, const char* b, UInt32 lb)
{
    int c = std::memcmp(a, b, la < lb ? la : lb);
    if (c != 0) return c;
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

// The sorted elements are themselves pointers to images, hence the double indirection here and in
// the two comparisons below.
int L12_name_compare(void*, const void* a, const void* b)
{
    auto* x = *static_cast<L12Image* const*>(a);
    auto* y = *static_cast<L12Image* const*>(b);
    return CompareNames(x->Prefecture(), x->prefLength, y->Prefecture(), y->prefLength);
}

int L12_l2old_compare(void*, const void* a, const void* b)
{
    auto* x = *static_cast<L12Image* const*>(a);
    auto* y = *static_cast<L12Image* const*>(b);
    return CompareNames(x->Former(), x->oldLength, y->Former(), y->oldLength);
}

int L12_l2new_compare(void*, const void* a, const void* b)
{
    auto* x = *static_cast<L12Image* const*>(a);
    auto* y = *static_cast<L12Image* const*>(b);
    return CompareNames(x->Current(), x->newLength, y->Current(), y->newLength);
}

const char* ListName(const L12Image* image, L12ListKind kind)
{
    switch (kind) {
    case kListPrefecture: return image->Prefecture();
    case kListFormer: return image->Former();
    default: return image->Current();
    }
}

// Returns the position in the sorted list of the first name that starts with the key's two bytes,
// or -1. Keys ascend, so the scan stops at the first larger one. For key 0x8B9E it starts at the
// position held in lead[0x0B]; keys with a first byte below 0x80 are scanned from the beginning.
SInt32 EntryByLetter(const L12Index& index, UInt16 key)
{
    if (!index.keys || index.keyCount == 0) return -1;
    UInt32 start = 0;
    UInt8 first = static_cast<UInt8>(key >> 8);
    if (first >= 0x80) {
        const L12LeadEntry& e = index.lead[first - 0x80];
        // A zero firstByte marks a lead byte that no name in the list starts with.
        if (e.firstByte == 0) return -1;
        start = e.keyPosition;
    }
    for (UInt32 i = start; i < index.keyCount && index.keys[i].key <= key; ++i)
        if (index.keys[i].key == key) return index.keys[i].position;
    return -1;
}

// Resets the whole index, not just the pointer, because Make_L12Index counts keys up from zero and
// fills only empty lead entries.
void FreeIndex(L12Index& index)
{
    std::free(index.keys);
    index = L12Index{};
}

// Opens the path as the dictionary file, or as a folder that holds "harvol.dic".
int OpenDictionary(const char* path)
{
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
        ::close(fd);  // a folder (open succeeds on one here), or something that is no file
    }
    fd = open_p(path, kHarvolDicName, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
        ::close(fd);
    }
    return -1;
}

}  // namespace

// Returns the longest length within the limit that does not split a double-byte letter. Three such
// letters make 6 bytes; with a limit of 5 the result is 4.
UInt32 SJCutLength(const char* text, UInt32 length, UInt32 limit)
{
    if (length <= limit) return length;
    UInt32 i = 0;
    while (i < limit) {
        // A lead byte at the very end of the text has no second byte and counts as a single one.
        UInt32 w = (issjkanji(static_cast<UInt8>(text[i])) && i + 1 < length) ? 2 : 1;
        if (i + w > limit) break;
        i += w;
    }
    return i;
}

// Several causes can be set at once, and the order of the tests decides which one is reported.
// File together with memory gives kHarvolOpenUnusable, and memory counts as such only without a
// read error. Any cause not tested here, such as a format error, ends as a data error.
SInt32 LDB::CheckLoading(const LErr& err)
{
    if (err.count == 0) return kHarvolOpenOK;
    if (err.causes & kLErr_Damaged) return kHarvolOpenDataError;
    if (err.causes & kLErr_Version) return kHarvolOpenBadVersion;
    if (err.causes & kLErr_File) return kHarvolOpenUnusable;
    if ((err.causes & kLErr_Memory) && !(err.causes & kLErr_Read)) return kHarvolOpenLoadMemory;
    return kHarvolOpenDataError;
}

FILE* LDB_LogStream(const LDB* ldb) { return ldb ? ldb->log.stream : nullptr; }

bool LDB_Dicinfo2Version(const UInt8* header, SInt16& major, SInt16& minor, SInt32& stamp)
{
    // The version text runs straight into the date digits: parse each from its own bytes.
    char version[5] = {};
    char date[9] = {};
    std::memcpy(version, header, 4);
    std::memcpy(date, header + 4, 8);
    short ma = 0, mi = 0;
    major = minor = 0;
    stamp = 0;
    // The suppressed dot is not counted, so two conversions mean both numbers were found: "3.10"
    // gives major 3 and minor 10. An unreadable date does not fail the call and leaves the stamp
    // at 0.
    if (std::sscanf(version, "%hd%*[.]%hd", &ma, &mi) != 2) return false;
    major = ma;
    minor = mi;
    int st = 0;
    if (std::sscanf(date, "%8d", &st) == 1) stamp = st;
    return true;
}

// Like the other fixed-size readers below, returns the number of bytes read, or 0 after recording
// a read error. The output is left untouched on failure, so callers have to test the result or the
// error count.
UInt32 shread_uchar(LErr* err, ShareFILE* sf, UInt8* out)
{
    UInt8 b = 0;
    if (ShareFILE_Read(&b, 1, 1, sf) != 1) {
        Fail(err, kLErr_Read);
        return 0;
    }
    *out = b;
    return 1;
}

UInt32 shread_ushort(LErr* err, ShareFILE* sf, UInt16* out)
{
    UInt8 b[2];
    if (ShareFILE_Read(b, 2, 1, sf) != 1) {
        Fail(err, kLErr_Read);
        return 0;
    }
    *out = UShort_LittleEndian(b);
    return 2;
}

UInt32 shread_ulong(LErr* err, ShareFILE* sf, UInt32* out)
{
    // Read as bytes and then assembled, so the result does not depend on the byte order of the
    // machine.
    UInt8 b[4];
    if (ShareFILE_Read(b, 4, 1, sf) != 1) {
        Fail(err, kLErr_Read);
        return 0;
    }
    *out = ULong_LittleEndian(b);
    return 4;
}

UInt32 shread_long(LErr* err, ShareFILE* sf, SInt32* out)
{
    UInt32 v = 0;
    if (shread_ulong(err, sf, &v) == 0) return 0;
    *out = static_cast<SInt32>(v);
    return 4;
}

// Reads to the terminator even when the text does not fit, so that the next read starts at the
// following field. A text of n or more bytes returns n and leaves the buffer full without a
// terminator: with n = 255, a 300-byte text stores 255 bytes and returns 255. It records no error,
// not even at the end of the section.
UInt32 shread_asciz(LErr*, ShareFILE* sf, char* buffer, UInt32 n)
{
    UInt32 length = 0;
    for (;;) {
        int c = ShareFILE_GetcForce(sf);
        if (c <= 0) break;  // NUL, or the end of the section
        if (length < n) buffer[length] = static_cast<char>(c);
        ++length;
    }
    if (length >= n) return n;
    buffer[length] = '\0';
    return length;
}

// --- L12 table ---

SInt32 Make_L12Index(LErr* err, LDB_L12* l12, L12ListKind kind)
{
    // The list must already be sorted by the name of this kind, because only neighbouring equal
    // keys are merged.
    L12Index& index = kind == kListPrefecture ? l12->prefIndex : kind == kListFormer ? l12->formerIndex : l12->currentIndex;
    L12Image** list = kind == kListPrefecture ? l12->byPrefecture : kind == kListFormer ? l12->byFormer : l12->byCurrent;
    FreeIndex(index);
    if (l12->count == 0) return err->count;
    // Sized for the worst case, in which every name has a key of its own.
    index.keys = static_cast<L12IndexKey*>(std::malloc(sizeof(L12IndexKey) * l12->count));
    if (!index.keys) return Fail(err, kLErr_Memory);
    bool haveKey = false;
    UInt16 last = 0;
    for (UInt32 i = 0; i < l12->count; ++i) {
        UInt16 key = L12_LetterKey(ListName(list[i], kind));
        if (haveKey && key == last) continue;
        haveKey = true;
        last = key;
        UInt32 keyPos = index.keyCount++;
        // Stores the position of the first name with this key. It fits 16 bits because Load_GenL12
        // takes the row count from a 16-bit field.
        index.keys[keyPos] = {key, static_cast<UInt16>(i)};
        UInt8 first = static_cast<UInt8>(key >> 8);
        // Only the first key of each lead byte is noted, which is where EntryByLetter has to start
        // scanning.
        if (first >= 0x80 && index.lead[first - 0x80].firstByte == 0)
            index.lead[first - 0x80] = {first, 0, static_cast<UInt16>(keyPos)};
    }
    return err->count;
}

// Puts the first byte in the high half, so that keys order the same way as CompareNames orders the
// names. Bytes 0x8B 0x9E give 0x8B9E. A one-byte name takes its terminator as the second byte, so
// "A" gives 0x4100, and an empty name gives 0.
UInt16 L12_LetterKey(const char* name)
{
    auto b0 = static_cast<UInt8>(name[0]);
    if (b0 == 0) return 0;
    return static_cast<UInt16>((b0 << 8) | static_cast<UInt8>(name[1]));
}

SInt32 LL12N_EntryByLetter(const LDB_L12* l12, UInt16 key) { return EntryByLetter(l12->prefIndex, key); }
SInt32 LL12K_EntryByLetter(const LDB_L12* l12, UInt16 key) { return EntryByLetter(l12->formerIndex, key); }
SInt32 LL12R_EntryByLetter(const LDB_L12* l12, UInt16 key) { return EntryByLetter(l12->currentIndex, key); }

// Loads every row as one image in file order, then sorts three pointer lists over the same images.
// On failure it returns at once and leaves what was allocated to Unload_GenDBDic.
SInt32 Load_GenL12(LDB_L12* l12, LErr* err, UInt32)
{
    ShareFILE* sf = l12->file;
    UInt32 head0 = 0, head1 = 0;
    ShareFILE_Seek(sf, 0, 0);
    if (shread_ulong(err, sf, &head0) == 0 || shread_ulong(err, sf, &head1) == 0) {
        l12->count = 0;
        return err->count;
    }
    // The row count is the low half of the second header word.
    UInt32 count = head1 & 0xFFFF;
    ShareFILE_Seek(sf, 0, 0);
    shread_ulong(err, sf, &head0);
    shread_ulong(err, sf, &head1);
    if (err->count != 0) return err->count;

    l12->count = 0;
    if (count == 0) return err->count;  // an empty table is no failure
    // All images come from this block and are freed together with it, never one by one.
    l12->block = FixedBlock_CreateWithAllocSize(kL12BlockSize);
    l12->bySection = static_cast<L12Image**>(std::calloc(count, sizeof(L12Image*)));
    l12->byPrefecture = static_cast<L12Image**>(std::calloc(count, sizeof(L12Image*)));
    l12->byFormer = static_cast<L12Image**>(std::calloc(count, sizeof(L12Image*)));
    l12->byCurrent = static_cast<L12Image**>(std::calloc(count, sizeof(L12Image*)));
    if (!l12->block || !l12->bySection || !l12->byPrefecture || !l12->byFormer || !l12->byCurrent)
        return Fail(err, kLErr_Memory);

    char pref[kL12NameLimit + 1], former[kL12NameLimit + 1], current[kL12NameLimit + 1];
    for (UInt32 row = 0; row < count && err->count == 0; ++row) {
        UInt16 a = 0, b = 0;
        UInt32 blockOffset = 0;
        UInt32 lp = shread_asciz(err, sf, pref, kL12NameLimit);
        shread_ushort(err, sf, &a);
        UInt32 lo = shread_asciz(err, sf, former, kL12NameLimit);
        shread_ushort(err, sf, &b);
        UInt32 ln = shread_asciz(err, sf, current, kL12NameLimit);
        shread_ulong(err, sf, &blockOffset);
        // The readers above are not checked singly, so this test must come before any of their
        // values is used.
        if (err->count != 0) break;
        // An overlong name ends the load with a read error; it is not cut as town names are.
        if (lp > kMaxL12Name || lo > kMaxL12Name || ln > kMaxL12Name) {
            Fail(err, kLErr_Read);
            break;
        }
        // The extra 3 bytes are the terminators of the three names. The sum is then rounded up to
        // a multiple of 4, so 61 becomes 64.
        UInt32 size = sizeof(L12Image) + lp + lo + ln + 3;
        size = (size + 3) & ~3u;
        auto* image = static_cast<L12Image*>(FixedAlloc(l12->block, size));
        if (!image) {
            Fail(err, kLErr_Memory);
            break;
        }
        // The zero fill also supplies the terminators, since the copies below move only the name
        // bytes.
        std::memset(image, 0, size);
        image->row = static_cast<UInt16>(row);
        image->b = b;
        image->a = a;
        image->blockOffset = blockOffset;
        if (lo == ln && std::memcmp(former, current, lo) == 0) image->flags |= kL12SameName;
        image->prefOffset = 0;
        image->prefLength = static_cast<UInt16>(lp);
        // Offsets count from Names() and step over one terminator per name. With lengths 6 and 8
        // the former name starts at 7 and the current one at 16.
        image->oldOffset = static_cast<UInt16>(lp + 1);
        image->oldLength = static_cast<UInt16>(lo);
        image->newOffset = static_cast<UInt16>(lp + lo + 2);
        image->newLength = static_cast<UInt16>(ln);
        char* names = const_cast<char*>(image->Names());
        std::memcpy(names, pref, lp);
        std::memcpy(names + lp + 1, former, lo);
        std::memcpy(names + lp + lo + 2, current, ln);
        l12->bySection[row] = image;
        // Raised row by row, so the count matches the filled part of bySection if a later row
        // fails.
        l12->count = row + 1;
        if (lp > l12->longestPref) l12->longestPref = lp;
        if (lo > l12->longestFormer) l12->longestFormer = lo;
        if (ln > l12->longestCurrent) l12->longestCurrent = ln;
        l12->totalBytes += size;
    }
    if (err->count != 0) return err->count;

    struct Sorted {
        L12Image** list;
        int (*compare)(void*, const void*, const void*);
        L12ListKind kind;
    } sorts[3] = {{l12->byPrefecture, L12_name_compare, kListPrefecture},
                  {l12->byFormer, L12_l2old_compare, kListFormer},
                  {l12->byCurrent, L12_l2new_compare, kListCurrent}};
    for (const Sorted& s : sorts) {
        // Each list starts as a copy of the file order. It has to be sorted before its index is
        // built.
        std::memcpy(s.list, l12->bySection, sizeof(L12Image*) * l12->count);
        int r = msort(nullptr, s.list, l12->count, sizeof(L12Image*), s.compare);
        // A result of -2 is taken as lack of memory, any other failure as a format error.
        if (r != 0) return Fail(err, r == -2 ? kLErr_Memory : kLErr_Format);
        if (Make_L12Index(err, l12, s.kind) != 0) return err->count;
    }
    return err->count;
}

// Also works on a table that was only partly built. Pointers and counts are reset, so nothing
// freed here stays reachable through the GENDB.
void Unload_GenDBDic(GENDB* gen)
{
    LDB_L12& l12 = gen->l12;
    l12.block = FixedBlock_Delete(l12.block);
    l12.file = ShareFILE_Close(l12.file);
    std::free(l12.bySection);
    std::free(l12.byPrefecture);
    std::free(l12.byFormer);
    std::free(l12.byCurrent);
    l12.bySection = l12.byPrefecture = l12.byFormer = l12.byCurrent = nullptr;
    FreeIndex(l12.prefIndex);
    FreeIndex(l12.formerIndex);
    FreeIndex(l12.currentIndex);
    l12.count = 0;
    gen->l3File = ShareFILE_Close(gen->l3File);
}

SInt32 LDB_Load(LDB* ldb)
{
    GENDB& gen = ldb->gen[0];
    // The part is marked as loaded only when the error count is still zero afterwards.
    if (Load_GenL12(&gen.l12, &ldb->err, gen.info.flags) == 0) gen.info.flags |= kPartLoaded;
    return ldb->err.count;
}

// --- Open and close ---

SInt32 LDB::Open(Harvol* rec, const char* path, SInt32& result)
{
    // Each stage below runs only if the error count is still zero, and whatever was opened before
    // a failure stays in the object for LDB_Close. The log comes first because the error record is
    // given its stream.
    record = rec;
    LLog_Init(&log, nullptr);
    LErr_Init(&err, log.stream);
    engineMajor = rec ? rec->engineMajor : 0;
    engineMinor = rec ? rec->engineMinor : 0;
    constant = 210;

    handle.fd = path ? OpenDictionary(path) : -1;
    if (handle.fd < 0) {
        Fail(&err, kLErr_File);
    } else {
        handle.kind = 1;
        // Covers the first 2048 bytes of the file, of which only the 256-byte header is read.
        headerFile = ShareFILE_OpenHandlePart(handle.fd, 2048, 0, 2048);
        if (!headerFile) Fail(&err, kLErr_Memory);
        else if (ShareFILE_Read(mainHeader, kHeaderSize, 1, headerFile) != 1) Fail(&err, kLErr_File);
    }
    if (err.count == 0) {
        std::memcpy(dbrInfo.header, mainHeader, kHeaderSize);
        dbrInfo.info = DB_Info{};
        if (!LDB_Dicinfo2Version(mainHeader, major, minor, stamp)) {
            Fail(&err, kLErr_File);  // no version text: not a conversion dictionary
        } else if (major >= 4) {
            // Two-part files hold no part this reader can load.
            Fail(&err, kLErr_Version);
        } else {
            dbrInfo.info.major = major;
            dbrInfo.info.minor = minor;
            dbrInfo.info.stamp = stamp;
            dbrInfo.header[48] = static_cast<UInt8>(major);
            dbrInfo.header[49] = static_cast<UInt8>(minor);
            part1 = dbrInfo;
            gen[0].info = part1.info;
            // Files below major version 2 have no third table entry, so the ZIP part keeps its
            // cleared values.
            DecodeSections(part1.header, gen[0].info, major < 2 ? 2 : 3);
            // Minor versions are accepted up to 3.19; 3.20 is refused.
            if (major > 3 || (major == 3 && minor >= 20)) Fail(&err, kLErr_Version);
        }
    }
    if (err.count == 0) {
        GENDB& g = gen[0];
        // A section of length 0 gets no stream. Both sections are required, so the check below
        // then fails the open.
        if (g.info.l12.length != 0) g.l12.file = ShareFILE_OpenHandlePart(handle.fd, 2048, g.info.l12.offset, g.info.l12.length);
        if (g.info.l3.length != 0) g.l3File = ShareFILE_OpenHandlePart(handle.fd, 4096, g.info.l3.offset, g.info.l3.length);
        g.l12.length = g.info.l12.length;
        g.l3Length = g.info.l3.length;
        if (!g.l12.file || !g.l3File) {
            // Sets the error by hand. Since the file cause is tested before memory, CheckLoading
            // reports this as kHarvolOpenUnusable.
            err.count = -1;
            err.causes |= kLErr_File | kLErr_Memory;
        } else {
            LDB_Load(this);
        }
    }
    result = CheckLoading(err);
    if (rec) {
        if (result == kHarvolOpenOK) {
            rec->dicMajor = static_cast<UInt8>(major);
            rec->dicMinor = static_cast<UInt8>(minor);
        } else {
            // 255 in both fields marks a record whose dictionary did not open.
            rec->dicMajor = 255;
            rec->dicMinor = 255;
        }
    }
    return result;
}

// On success the caller owns the engine and must end it with LDB_Close. On failure the engine
// pointer stays null, and the result is held outside the object because the object is deleted
// before returning.
SInt32 LDB_Open(Harvol* record, const char* path, LDB** engine)
{
    *engine = nullptr;
    if (!record) return kHarvolOpenNoMemory;
    auto* ldb = new (std::nothrow) LDB;
    if (!ldb) return kHarvolOpenNoMemory;
    SInt32 result = kHarvolOpenOK;
    ldb->Open(record, path, result);
    if (ldb->err.count != 0) {
        LDB_Close(ldb);
        return result;
    }
    *engine = ldb;
    return result;
}

void DBHandle_Close(DBHandle* handle)
{
    // Closing a stream closes its descriptor too, so only one of the two may be closed.
    if (handle->stream) std::fclose(handle->stream);
    else if (handle->fd >= 0) ::close(handle->fd);
    handle->stream = nullptr;
    handle->fd = -1;
    handle->kind = 0;
}

// The part streams are closed before the handle they were opened on. The search context is not
// ended here, so that has to happen first, as ReleaseEngine does.
SInt32 LDB_Close(LDB* ldb)
{
    if (!ldb) return 0;
    ldb->headerFile = ShareFILE_Close(ldb->headerFile);
    ldb->part1File = ShareFILE_Close(ldb->part1File);
    ldb->part2File = ShareFILE_Close(ldb->part2File);
    Unload_GenDBDic(&ldb->gen[0]);
    Unload_GenDBDic(&ldb->gen[1]);
    DBHandle_Close(&ldb->handle);
    LLog_Close(&ldb->log);
    delete ldb;
    return 0;
}

// --- Town blocks ---

void L3ReadAhead_Init(L3ReadAhead* ra)
{
    // Makes repeated calls harmless, which lets L3ReadAhead_Read call this on each read and keep
    // the array.
    if (ra->initialised) return;
    VPArray_Init(&ra->elems, nullptr, sizeof(L34Image), 64);
    ra->count = 0;
    ra->initialised = true;
}

void L3ReadAhead_Done(L3ReadAhead* ra)
{
    if (ra->initialised) VPArray_Done(&ra->elems);
    ra->count = 0;
    ra->initialised = false;
}

UInt32 L3ReadAhead_Count(const L3ReadAhead* ra) { return ra->count; }

// The elements are reused by the next L3ReadAhead_Read, so a returned pointer is good only until
// then. The index is checked against the current count because the array may still hold images of
// an earlier, longer block.
L34Image* L3ReadAhead_Item(L3ReadAhead* ra, UInt32 index)
{
    if (index >= ra->count) return nullptr;
    return static_cast<L34Image*>(VPArray_Access(&ra->elems, index));
}

// The fields present depend on the dictionary version, and reading one too many or too few would
// shift all that follow. Version 3.10 has flags, town, entry kind, one byte, current town,
// company, postal code and order key; version 2 lacks the entry kind, company and order key.
// Returns null if a read fails.
L34Image* LL3_Read_OneL3Elem(const GENDB* gen, ShareFILE* sf, L34Image* image, LErr* err)
{
    *image = L34Image{};
    const SInt16 m = gen->info.major;
    const SInt16 n = gen->info.minor;
    // Compared with the count afterwards, so that an error recorded earlier does not fail this
    // element.
    SInt32 before = err->count;
    bool ok = true;
    char town[kMaxTownName + 1], currentTown[kMaxTownName + 1], company[kMaxCompanyName + 1];
    ok = ok && shread_uchar(err, sf, &image->fileFlags);
    UInt32 lt = shread_asciz(err, sf, town, kMaxTownName + 1);
    if (ok && m > 3) ok = shread_ulong(err, sf, &image->extra);
    if (ok && m > 2) ok = shread_uchar(err, sf, &image->entryKind);
    if (ok) ok = shread_uchar(err, sf, &image->uninterpreted);
    UInt32 lc = ok ? shread_asciz(err, sf, currentTown, kMaxTownName + 1) : 0;
    UInt32 lk = (ok && m > 2) ? shread_asciz(err, sf, company, kMaxCompanyName + 1) : 0;
    if (ok) ok = shread_ulong(err, sf, &image->postalCode);
    if (ok && (m > 3 || (m == 3 && n > 9))) ok = shread_ushort(err, sf, &image->orderKey);
    if (!ok || err->count != before) return nullptr;

    // Names longer than their buffers are cut at a letter boundary and stay terminated.
    lt = SJCutLength(town, lt, kMaxTownName);
    lc = SJCutLength(currentTown, lc, kMaxTownName);
    lk = SJCutLength(company, lk, kMaxCompanyName);
    std::memcpy(image->town, town, lt);
    std::memcpy(image->currentTown, currentTown, lc);
    std::memcpy(image->company, company, lk);
    image->townLength = static_cast<UInt8>(lt);
    image->currentTownLength = static_cast<UInt8>(lc);
    image->companyLength = static_cast<UInt16>(lk);

    UInt32 code = image->postalCode;
    // The low three bytes are stored in the order high, low, middle: 0x123456 becomes 12, 56, 34
    // in hexadecimal.
    image->code3[0] = static_cast<UInt8>(code >> 16);
    image->code3[1] = static_cast<UInt8>(code);
    image->code3[2] = static_cast<UInt8>(code >> 8);
    // Bit 0x40 sets both flags, while 0x80 and 0x10 set only the wide one.
    if (image->fileFlags & 0x40) image->flags |= kL34NumberFollows;
    if (image->fileFlags & (0x80 | 0x40 | 0x10)) image->flags |= kL34Wide;
    return image;
}

// Replaces the contents of the read-ahead with the block at this offset, counted from the start of
// the L3 section. A block starts with a 4-byte marker, a 2-byte count and 2 more bytes, followed
// by the elements.
SInt32 L3ReadAhead_Read(GENDB* gen, L3ReadAhead* ra, UInt32 offset, LErr* err)
{
    L3ReadAhead_Init(ra);
    ra->count = 0;
    ShareFILE* sf = gen->l3File;
    if (!sf || offset >= gen->l3Length || ShareFILE_Seek(sf, static_cast<SInt32>(offset), 0) != 0)
        return Fail(err, kLErr_Read);
    UInt32 marker = 0;
    UInt16 count = 0, pad = 0;
    if (!shread_ulong(err, sf, &marker) || !shread_ushort(err, sf, &count) || !shread_ushort(err, sf, &pad))
        return err->count;
    UInt32 read = 0;
    // A zero marker means an empty block, whatever the count says, and is no error.
    while (marker != 0 && read < count) {
        auto* image = static_cast<L34Image*>(VPArray_Access(&ra->elems, read));
        if (!image) return Fail(err, kLErr_Memory);
        if (!LL3_Read_OneL3Elem(gen, sf, image, err)) {
            // Makes sure a failed element always leaves an error behind, since the return value is
            // the error count.
            if (err->count == 0) Fail(err, kLErr_Read);
            else err->causes |= kLErr_Read;
            break;
        }
        ++read;
    }
    // Elements read before a failure stay counted, so the return value, not the count, tells
    // whether the block is complete.
    ra->count = read;
    return err->count;
}

}  // namespace harvol
