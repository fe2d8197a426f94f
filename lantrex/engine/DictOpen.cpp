// Dictionary headers and part tables; finding, opening, checking and releasing the dictionary set.

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lantrex/engine/Engine.h"

namespace lantrex {

namespace fmt = format;
using namespace lbase;

// Opens a dictionary set and gives it up again. LDB_Open takes the main dictionary first and then
// the difference dictionary; for each, the file is found, its header parsed, its part table turned
// into absolute file positions, and a reader opened for each role before GDB_Load fills the
// tables. A corporate dictionary comes from the same container file or from a file of its own.
// Failures gather as cause bits in one error record, which OpenResult turns into a result code. A
// search session repeats the opening steps through GFILES_OpenClone but loads no tables.
FILE* LDB_LogStream(const LDB* db) { return db ? db->log.stream : nullptr; }

// Resetting the descriptor makes a second call harmless; otherwise it could close a number the
// system has since given to another file.
void DBHandle::Close()
{
    if (fd >= 0) ::close(fd);
    fd = -1;
    opened = false;
    path.clear();
}

namespace {

// Main slot and corporate slot of each reader role (-1 none) and its cache size.
constexpr SInt32 kRoleMainSlot[kRoleCount] = {0, 14, 13, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1, -1, -1, 16, 17, 18};
// The corporate dictionary has no municipality, romaji or telephone parts. Slots 12 and up, the
// direct part and the difference parts, exist only in version 5.
constexpr SInt32 kRoleCorpSlot[kRoleCount] = {-1, 11, 10, 12, 0, 1, 2, 3, -1, -1, 4, 5, 6, 7, -1, -1, -1, -1, -1, -1, 13, 14, 15};
constexpr UInt32 RoleCache(UInt32 role)
{
    return role == kRoleElements || role == kRoleKanjiNames || role == kRoleKanaNames || role == kRoleRomajiNames
               ? 4096
               : 2048;
}

// An empty path or a failed stat counts as no directory.
bool IsDirectory(const std::string& path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// When the size cannot be read the result is 0, so any part that is not empty then fails PartFits.
UInt64 FileSize(int fd)
{
    struct stat st{};
    return fd >= 0 && ::fstat(fd, &st) == 0 ? static_cast<UInt64>(st.st_size) : 0;
}

// O_CLOEXEC keeps the descriptor from passing to programs started by this process.
int OpenReadOnly(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

struct HeaderInfo {
    SInt16 major = 0, minor = 0;
    SInt32 date = 0;
    UInt8 flags = 0;
    UInt8 versionByte[2] = {0, 0};
};

// The version and date are text without a terminator, so they are copied into zeroed buffers one
// byte longer. The caller must supply a whole header.
HeaderInfo ParseHeader(const UInt8* h)
{
    HeaderInfo info;
    char v[5] = {};
    std::memcpy(v, h, 4);
    short major = 0, minor = 0;
    // "5.10" gives major 5 and minor 10, and a lone number leaves minor at 0. Text that does not
    // start with a number gives -1, which the range checks on the version refuse.
    if (std::sscanf(v, "%hd%*[.]%hd", &major, &minor) < 1) major = -1;
    info.major = major;
    info.minor = minor;
    char d[9] = {};
    std::memcpy(d, h + 4, 8);
    int date = 0;
    std::sscanf(d, "%d", &date);
    info.date = date;
    info.flags = h[fmt::kHeaderFlagsOffset];
    info.versionByte[0] = h[48];
    info.versionByte[1] = h[49];
    return info;
}

bool IsContainer(const HeaderInfo& h)
{
    // A version 5 header marks a container only with one fixed date; other versions do so from 3
    // upward. The dictionary's real version then comes from the sub-header.
    return (h.major == 5 && h.date == fmt::kContainerDate) || (h.major != 5 && h.major > 2);
}

bool ReadBlock(ShareFILE* sf, void* into, UInt32 size)
{
    return sf && ShareFILE_Seek(sf, 0, 0) == 0 && ShareFILE_Read(into, 1, size, sf) == size;
}

// Checks a part against the file: a part that lies outside it is a damaged dictionary.
bool PartFits(const PartIndex& p, UInt64 fileSize)
{
    // The sum is made in 64 bits: offset 0xFFFFFFF0 with length 0x20 ends at 0x100000010 and is
    // refused, where 32 bits would wrap to 0x10. A part may end exactly at the end of the file.
    return p.length == 0 || (p.length <= 0x7FFFFFFFu && static_cast<UInt64>(p.offset) + p.length <= fileSize);
}

// Reads the main (or difference) header, a container's sub-header, and fills the part table.
void ReadMainHeader(GFILES& f, LErr* err)
{
    UInt8 h[fmt::kHeaderSize];
    f.headerReader = ShareFILE_OpenHandlePart(f.main.fd, 2048, 0, 2048);
    if (!ReadBlock(f.headerReader, h, fmt::kHeaderSize)) {
        Fail(err, kCauseFile);
        return;
    }
    HeaderInfo info = ParseHeader(h);
    UInt32 base = 0;
    UInt64 size = FileSize(f.main.fd);
    if (IsContainer(info)) {
        // The reader moves to its own field, and the old field is cleared before the next open.
        // Otherwise an early return would leave one reader in two fields, and CloseReaders would
        // close it twice. A set containerReader also marks the file as a container from here on.
        f.containerReader = f.headerReader;
        f.headerReader = nullptr;
        for (int k = 0; k < 3; ++k) {
            f.containerParts[k].offset = lbase::ULong_LittleEndian(h + fmt::kPartTableOffset + 8 * k);
            f.containerParts[k].length = lbase::ULong_LittleEndian(h + fmt::kPartTableOffset + 8 * k + 4);
        }
        // The first part holds the main dictionary, so it must have room for at least a header.
        if (!PartFits(f.containerParts[0], size) || f.containerParts[0].length < fmt::kHeaderSize) {
            Fail(err, kCauseFile);
            return;
        }
        base = f.containerParts[0].offset;
        f.headerReader = ShareFILE_OpenHandlePart(f.main.fd, 1024, base, f.containerParts[0].length);
        if (!ReadBlock(f.headerReader, h, fmt::kHeaderSize)) {
            Fail(err, kCauseFile);
            return;
        }
        info = ParseHeader(h);
    }
    f.major = info.major;
    f.minor = info.minor;
    f.date = info.date;
    f.versionByte[0] = info.versionByte[0];
    f.versionByte[1] = info.versionByte[1];
    if (info.major > 5 || info.major < 0) {
        Fail(err, kCauseVersion);
        return;
    }
    // The three generations keep their part entries at different header positions. A zero in the
    // table means that the generation lacks the slot, which then stays empty.
    const UInt32* table = info.major == 5 ? fmt::kV5SlotOffset : info.major >= 2 ? fmt::kV2SlotOffset : fmt::kV0SlotOffset;
    for (UInt32 s = 0; s < fmt::kMainSlots; ++s) {
        PartIndex p;
        if (table[s]) {
            p.offset = lbase::ULong_LittleEndian(h + table[s]);
            p.length = lbase::ULong_LittleEndian(h + table[s] + 4);
        }
        if (p.length == 0) p.offset = 0;
        // Stored offsets count from the start of the dictionary, so inside a container its base is
        // added: base 0x1000 and offset 0x200 give 0x1200. A sum below the base has wrapped and is
        // refused.
        p.offset += p.length ? base : 0;
        if ((p.length && p.offset < base) || !PartFits(p, size)) {
            Fail(err, kCauseDamaged);
            return;
        }
        f.parts[s] = p;
    }
    if (info.flags & fmt::kTownValuesFlag) f.flagsB |= 0x02;
    // Load_GenL12 later reads the kana and romaji bits to know which names each row carries.
    if (f.parts[fmt::kSlotKanjiNames].length) f.flagsA |= 0x02;
    if (f.parts[fmt::kSlotKanaNames].length) f.flagsA |= 0x04;
    if (f.parts[fmt::kSlotRomajiNames].length) f.flagsA |= 0x08;
}

// Tries the path as a file first, then the default names inside it, and keeps the first that
// opens. The result tells only that a file was opened; a bad header shows in the error record, so
// callers must test both.
bool GFILES_Open(GFILES& f, bool optional, LErr* err)
{
    f.main.Close();
    if (!f.path.empty() && !IsDirectory(f.path)) {
        f.main.fd = OpenReadOnly(f.path);
        if (f.main.fd >= 0) {
            f.main.opened = true;
            f.main.path = f.path;
        }
    }
    for (const char* const* name = f.defaultNames; !f.main.opened && name && *name; ++name) {
        int fd = open_p(f.path.c_str(), *name, O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            f.main.fd = fd;
            f.main.opened = true;
            // The full path is kept because GFILES_OpenClone reopens the file by it.
            f.main.path = f.path + (f.path.empty() || f.path.back() == '/' ? "" : "/") + *name;
        }
    }
    if (f.main.opened)
        ReadMainHeader(f, err);
    else if (!optional)
        Fail(err, kCauseFile);
    return f.main.opened;
}

void LDBF_Open(GFILES& f, LErr* err)
{
    for (UInt32 r = 0; r < kRoleCount; ++r) {
        if (kRoleMainSlot[r] < 0) continue;
        const PartIndex& p = f.parts[kRoleMainSlot[r]];
        f.reader[r] = ShareFILE_OpenHandlePart(f.main.fd, RoleCache(r), p.offset, p.length);
        f.readerLength[r] = p.length;
        // Only the cause is noted here, without a failure count, because a missing reader may not
        // matter. LFILES_SF_OpenCheck decides that.
        if (!f.reader[r]) err->causes |= kCauseFile;
    }
}

// Three parts are needed in any dictionary; the others only if the section they serve is present.
// Records and their index are asked for together, since one is of no use without the other.
void LFILES_SF_OpenCheck(GFILES& f, LErr* err)
{
    auto need = [&](std::initializer_list<UInt32> roles) {
        for (UInt32 r : roles)
            if (!f.reader[r]) Fail(err, kCauseFile);
    };
    need({kRoleL12, kRoleElements, kRoleJisx});
    if (f.parts[fmt::kSlotDirect].length) need({kRoleDirect});
    if (f.parts[fmt::kSlotOldZipRecords].length) need({kRoleOldZipRecords, kRoleOldZipIndex});
    if (f.parts[fmt::kSlotZipRecords].length) need({kRoleZipRecords, kRoleZipPrefix});
    if (f.parts[fmt::kSlotKanjiNames].length) need({kRoleKanjiNames, kRoleKanjiIndex});
    if (f.parts[fmt::kSlotKanaNames].length) need({kRoleKanaNames, kRoleKanaIndex});
    if (f.parts[fmt::kSlotRomajiNames].length) need({kRoleRomajiNames, kRoleRomajiIndex});
    // One difference part makes all three readers necessary, because Load_GenDIFF reads the row
    // and position bits as soon as any of the three has a length.
    if (f.parts[16].length || f.parts[17].length || f.parts[18].length)
        need({kRoleDiffRows, kRoleDiffPositions, kRoleDiffOrder});
}

// Opens the corporate dictionary: part 2 of a container, else the named file (or "zedrowin.dic"
// in the named folder). `noOpen` takes the container part only.
void OpenHozinDic(GFILES& f, const std::string& corpPath, bool noOpen, LErr* err)
{
    f.corp.Close();
    f.corpPath = corpPath;
    f.corpNamed = !corpPath.empty();
    int fd = -1;
    UInt32 base = 0;
    UInt64 size = 0;
    if (f.containerReader && f.main.fd >= 0) {
        if (f.containerParts[1].length >= fmt::kHeaderSize) {
            // The container's descriptor is borrowed and corp stays closed, so releasing the files
            // closes that descriptor once, through main.
            fd = f.main.fd;
            base = f.containerParts[1].offset;
            size = FileSize(fd);
        }
    } else if (!noOpen && !corpPath.empty()) {
        // A folder, or a path that does not open as a file, leaves -1 here and leads to the fixed
        // name being tried below.
        int own = IsDirectory(corpPath) ? -1 : OpenReadOnly(corpPath);
        std::string opened = corpPath;
        if (own < 0) {
            own = open_p(corpPath.c_str(), "zedrowin.dic", O_RDONLY | O_CLOEXEC);
            opened = corpPath + "/zedrowin.dic";
        }
        if (own >= 0) {
            f.corp.fd = own;
            f.corp.opened = true;
            f.corp.path = opened;
            fd = own;
            size = FileSize(fd);
        }
    }
    // A missing corporate dictionary is a failure only if a path was given.
    if (fd < 0) {
        if (!corpPath.empty()) Fail(err, kCauseCorporate);
        return;
    }
    f.corpBase = base;
    f.corpHeaderReader = ShareFILE_OpenHandlePart(fd, 2048, base, 2048);
    UInt8 h[fmt::kHeaderSize];
    bool haveHeader = ReadBlock(f.corpHeaderReader, h, fmt::kHeaderSize);
    // A corporate file shorter than its header is a damaged file, not a lack of memory.
    if (!haveHeader && f.corpHeaderReader) {
        Fail(err, kCauseDamaged | kCauseCorporate);
        return;
    }
    if (haveHeader) {
        HeaderInfo info = ParseHeader(h);
        f.corpMajor = info.major;
        f.corpMinor = info.minor;
        f.corpDate = info.date;
        f.corpVersionByte[0] = info.versionByte[0];
        f.corpVersionByte[1] = info.versionByte[1];
        if (info.major > 5 || info.major < 0) {
            Fail(err, kCauseVersion);
            return;
        }
        // Before version 5 the table has 12 slots, and the remaining ones stay empty.
        UInt32 slots = info.major == 5 ? fmt::kCorpSlots : 12;
        for (UInt32 s = 0; s < slots; ++s) {
            PartIndex p{lbase::ULong_LittleEndian(h + fmt::kCorpSlotOffset[s]), lbase::ULong_LittleEndian(h + fmt::kCorpSlotOffset[s] + 4)};
            if (p.length == 0) p.offset = 0;
            p.offset += p.length ? base : 0;
            if ((p.length && p.offset < base) || !PartFits(p, size)) {
                Fail(err, kCauseDamaged);
                return;
            }
            f.corpParts[s] = p;
        }
        for (UInt32 r = 0; r < kRoleCount; ++r) {
            SInt32 s = kRoleCorpSlot[r];
            if (s < 0 || (s >= 12 && info.major != 5)) continue;
            const PartIndex& p = f.corpParts[s];
            f.reader[kCorpRoleBase + r] = ShareFILE_OpenHandlePart(fd, RoleCache(r), p.offset, p.length);
            f.readerLength[kCorpRoleBase + r] = p.length;
            if (!f.reader[kCorpRoleBase + r]) err->causes |= kCauseCorporate;
        }
        // The loop collects the readers that did not open, and the failure is raised once after
        // it.
        if (err->causes & kCauseCorporate) {
            Fail(err, kCauseCorporate);
        } else {
            // From here on the version bytes, not the text, give the corporate generation.
            f.corpMajor = static_cast<SInt8>(info.versionByte[0]);
            f.corpMinor = static_cast<SInt8>(info.versionByte[1]);
        }
    }
    // When even the header reader could not be opened, the code arrives here with no readers. For
    // a named dictionary that is reported with the memory cause.
    if (err->count == 0 && !corpPath.empty()) {
        for (UInt32 r : {kRoleElements, kRoleKanjiNames, kRoleKanjiIndex, kRoleOldZipRecords, kRoleOldZipIndex,
                         kRoleZipRecords, kRoleZipPrefix})
            if (!f.reader[kCorpRoleBase + r]) {
                err->causes |= kCauseCorporate | kCauseMemory;
                err->count = -2;
                return;
            }
    }
}

// The lengths are zeroed with the readers, so Len reports empty parts afterwards.
void CloseReaders(GFILES& f)
{
    for (auto& r : f.reader) r = ShareFILE_Close(r);
    for (auto& l : f.readerLength) l = 0;
    f.containerReader = ShareFILE_Close(f.containerReader);
    f.headerReader = ShareFILE_Close(f.headerReader);
    f.corpHeaderReader = ShareFILE_Close(f.corpHeaderReader);
}

std::string Absolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/') return path;
    char* cwd = lbase::get_current_dir_name();
    // In directory /data, "dic" becomes /data/dic and an empty path becomes /data itself. If the
    // directory cannot be found out, the path stays as given.
    std::string out = cwd ? std::string(cwd) + (path.empty() ? "" : "/" + path) : path;
    // The directory string belongs to this function, and free accepts null.
    std::free(cwd);
    return out;
}

// Opens one dictionary of the set; returns whether its file was opened.
bool GDB_Open(LDB& e, GDB& db, GFILES& f, int which, bool optional, LErr* err)
{
    const EngineConfig* cfg = Global_getEngineConfig();
    // The main dictionary may be named as a file or a folder, while the difference dictionary is
    // looked up through the set's folder.
    f.path = Absolute(which == 0 ? e.mainPath : e.folder);
    f.defaultNames = which == 0 ? cfg->mainNames : cfg->diffNames;
    f.setFlags = 0;
    // A missing difference dictionary is no failure; only an opened file has a header to read.
    bool opened = GFILES_Open(f, optional, err);
    if (opened && err->count == 0) {
        LDBF_Open(f, err);
        LFILES_SF_OpenCheck(f, err);
        // A difference dictionary gets a corporate part only when it is a container; the main one
        // may also use a separate file.
        if (err->count == 0 && e.apiLevel > 29 && (which == 0 || f.containerReader) && e.corpGiven)
            OpenHozinDic(f, Absolute(e.corpPath), false, err);
    }
    db.files = &f;
    return opened;
}

// Several causes can be set at once, so the order of the tests decides: damage outranks version,
// and version outranks a missing file. Memory counts only without a read failure, and whatever is
// left is reported as damaged.
SInt16 OpenResult(const LErr& err)
{
    if (err.causes & kCauseDamaged) return kLantrexOpenDamaged;
    if (err.causes & kCauseVersion) return kLantrexOpenVersion;
    if (err.causes & kCauseFile) return kLantrexOpenNotFound;
    if ((err.causes & kCauseMemory) && !(err.causes & kCauseRead)) return kLantrexOpenNoMemory;
    return kLantrexOpenDamaged;
}

}  // namespace

void GFILES_Release(GFILES& f)
{
    // The readers work through the descriptors, so they are closed before the files.
    CloseReaders(f);
    f.main.Close();
    f.corp.Close();
    f.corpPath.clear();
}

std::unique_ptr<LDB> LDB_New()
{
    // Callers get null when the record cannot be made, not an exception.
    try {
        return std::make_unique<LDB>();
    } catch (...) {
        return nullptr;
    }
}

SInt16 LDB_Open(LDB& e)
{
    // The log must be ready first, because the error record takes over its stream.
    LLog_Init(&e.log, nullptr);
    LErr_Init(&e.err, e.log.stream);
    try {
        if (GDB_Open(e, e.db[0], e.files[0], 0, false, &e.err) && e.err.count == 0)
            GDB_Load(e, e.db[0], e.files[0], &e.err);
        // The difference dictionary is looked for in the folder of the main one.
        e.diffOptional = e.folder.empty() || e.folder.back() == '/' || IsDirectory(e.folder);
        if (e.err.count == 0) {
            bool opened = GDB_Open(e, e.db[1], e.files[1], 1, e.diffOptional, &e.err);
            if (opened && e.err.count == 0) {
                GDB_Load(e, e.db[1], e.files[1], &e.err);
                if (e.err.count == 0) {
                    // Both file sets carry the mark, and only once the difference dictionary has
                    // loaded completely.
                    e.files[0].setFlags |= kSetDifference;
                    e.files[1].setFlags |= kSetDifference;
                }
            } else if (!opened) {
                GFILES_Release(e.files[1]);
            }
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory while loading ends as an ordinary failure, so the cleanup below
        // still runs.
        Fail(&e.err, kCauseMemory);
    }
    if (e.err.count == 0) {
        e.versionOut[0] = e.files[0].versionByte[0];
        e.versionOut[1] = e.files[0].versionByte[1];
        e.corpVersionOut[0] = e.files[0].CorpOpened() ? static_cast<UInt8>(e.files[0].corpVersionByte[0]) : 0;
        e.corpVersionOut[1] = e.files[0].CorpOpened() ? static_cast<UInt8>(e.files[0].corpVersionByte[1]) : 0;
        e.setFlagsOut = e.files[0].setFlags;
        LErr_Log(&e.err, "db_data         = %x\n", e.setFlagsOut);
        return kLantrexOpenOK;
    }
    e.versionOut[0] = e.versionOut[1] = 255;
    e.setFlagsOut = 0;
    SInt16 result = OpenResult(e.err);
    // A failed open leaves nothing open, whichever step it reached.
    LDB_Close(e);
    return result;
}

void LDB_Close(LDB& e)
{
    for (int k = 1; k >= 0; --k) {
        // The tables go before their files because they hold a pointer to them. The log is closed
        // last.
        e.db[k] = GDB{};
        GFILES_Release(e.files[k]);
    }
    LLog_Close(&e.log);
}

// The clone gets descriptors and readers of its own, so its reading position is independent of the
// source. It must hold nothing open on entry, since its fields are overwritten, and GFILES_Release
// must give it up, even after a failure.
SInt32 GFILES_OpenClone(GFILES& clone, const GFILES& source, LErr* err)
{
    // The source keeps the absolute path it opened, so the clone needs no change of directory.
    clone = GFILES{};
    clone.path = source.main.path;
    clone.defaultNames = nullptr;
    clone.setFlags = source.setFlags;
    if (clone.path.empty()) return Fail(err, kCauseFile);
    if (GFILES_Open(clone, false, err) && err->count == 0) {
        LDBF_Open(clone, err);
        LFILES_SF_OpenCheck(clone, err);
        // In a container the corporate part comes from the clone's own file, so an empty path is
        // passed; otherwise the recorded file path is reopened.
        if (err->count == 0 && source.CorpOpened())
            OpenHozinDic(clone, source.containerReader ? std::string() : source.corp.path, false, err);
    }
    // The big-endian and loaded bits are set by GDB_Load, which a clone does not run, so they are
    // taken from the source. Without them BigEndian() would answer false.
    clone.flagsA = source.flagsA;
    clone.flagsB = source.flagsB;
    clone.setFlags = source.setFlags;
    return err->count;
}

}  // namespace lantrex
