/*
 * Keeps open resource files in memory as lists of entries and hands their bytes out through
 * handles. Opening a file reads and parses its whole fork; lookups then walk the chain from the
 * current file to the ones below it and load the match into a handle. A map from handle to entry
 * leads later calls back from what the caller holds to the resource. Edits stay in memory until
 * the whole file is serialized again by an update, a resource write or a close. The chain, the
 * current file and the last error are global state without a lock, so calls must not overlap.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/files/SafeSave.h"

namespace {

struct ResFile;

// The bytes have one home at a time. Without a handle they are in data; with a loaded handle they
// are in the handle and data is empty; with a handle that is not loaded, the handle is empty and
// data still has them. CurrentData picks the right one.
struct Entry {
    ResFile* file = nullptr;
    ResType type = 0;
    ResID id = 0;
    bool hasName = false;
    std::string name;
    UInt8 attributes = 0;
    std::string data;         // the bytes while no handle holds them
    Handle handle = nullptr;  // the resource's handle
    bool loaded = false;      // whether the handle holds the bytes (SetResLoad(false) leaves it empty)
};

struct ResFile {
    ResFileRefNum refNum = kResFileNotOpened;
    std::string path;
    bool dataFork = false;
    bool writable = false;
    // Held without mapChanged, which GetResFileAttrs adds from the changed flag, and with
    // mapReadOnly forced on when the file is not writable.
    UInt16 attributes = 0;
    // Cleared only after a successful write, so a failed one can be tried again.
    bool changed = false;
    std::string reserved;
    std::list<Entry> entries;  // stable addresses: handles point at them
};

struct State {
    // The unique_ptr keeps a ResFile at one address while the vector grows or is rotated;
    // Entry::file relies on that.
    std::vector<std::unique_ptr<ResFile>> chain;  // oldest first
    // A refNum rather than an index, so it stays right when files are erased from the chain or
    // rotated within it.
    ResFileRefNum current = kSystemResFile;
    OSErr error = noErr;
    bool load = true;
    bool started = false;
    ResFileRefNum appFile = kResFileNotOpened;
    OSErr appFileError = fnfErr;  // why it is not open
    std::string appFilePath;
    // A handle counts as a resource only while it is in this map. Code that disposes or gives up a
    // handle must erase it here too, or a later handle with the same value would be taken for the
    // old entry.
    std::unordered_map<Handle, Entry*> handles;

    // Resources still loaded when the program ends go with it; changes were written, or
    // abandoned, by the program's own calls.
    ~State()
    {
        for (auto& [h, entry] : handles) DisposeHandle(h);
    }
};

State& S()
{
    static State s;
    return s;
}

void OpenApplicationFile();

State& Started()
{
    State& s = S();
    if (!s.started) {
        // Set before the application file is opened, because that goes through OpenFork, which
        // calls Started() again; set afterwards, it would recurse without end.
        s.started = true;
        OpenApplicationFile();
    }
    return s;
}

// Records the error and passes the value through, so that a failing call can do both in its return
// statement.
template <typename T>
T Fail(OSErr err, T value)
{
    S().error = err;
    return value;
}

void SetErr(OSErr err) { S().error = err; }

ResFile* FindFile(ResFileRefNum refNum)
{
    for (auto& f : S().chain)
        if (f->refNum == refNum) return f.get();
    return nullptr;
}

// Index in the chain of the current file; -1 when the current file is the (empty) system file.
int CurrentIndex()
{
    auto& chain = S().chain;
    for (int i = static_cast<int>(chain.size()) - 1; i >= 0; --i)
        if (chain[static_cast<std::size_t>(i)]->refNum == S().current) return i;
    return -1;
}

// Null for a null handle and for one that is not, or is no longer, a resource. Public calls that
// take a resource handle use this as their validity check.
Entry* EntryOf(Handle h)
{
    if (!h) return nullptr;
    auto it = S().handles.find(h);
    return it == S().handles.end() ? nullptr : it->second;
}

// The bytes of a resource as they stand now.
std::string CurrentData(const Entry& e)
{
    if (!e.handle || !e.loaded) return e.data;
    // The length comes from the handle, not from the entry, since the program may have resized the
    // handle after loading it.
    Size n = GetHandleSize(e.handle);
    return n > 0 && *e.handle ? std::string(*e.handle, static_cast<std::size_t>(n)) : std::string();
}

// An entry has at most one handle, so repeated lookups of a resource give the same one until it is
// released or detached. On failure the error is already memFullErr, and callers must not overwrite
// it with noErr.
Handle LoadEntry(Entry& e)
{
    if (e.handle) return e.handle;
    // After SetResLoad(false) the caller gets an empty handle that still identifies the resource;
    // LoadResource fills it later.
    Handle h = NewHandle(S().load ? static_cast<Size>(e.data.size()) : 0);
    if (!h) return Fail(memFullErr, Handle(nullptr));
    if (S().load && !e.data.empty()) std::memcpy(*h, e.data.data(), e.data.size());
    HSetRBit(h);
    e.handle = h;
    e.loaded = S().load;
    // From here on the handle is the only copy, so edits made through it are what a later write
    // picks up.
    if (e.loaded) e.data.clear();
    S().handles[h] = &e;
    return h;
}

// Gives up the handle of an entry; its bytes stay with the entry.
void UnloadEntry(Entry& e, bool dispose)
{
    if (!e.handle) return;
    // Must come before loaded is cleared and the handle disposed: CurrentData reads from the
    // handle only while the entry is marked loaded.
    e.data = CurrentData(e);
    e.loaded = false;
    S().handles.erase(e.handle);
    HClrRBit(e.handle);
    if (dispose) DisposeHandle(e.handle);
    e.handle = nullptr;
}

// Equal lengths are required; ASCII letters match regardless of case, while a byte of 0x80 or
// above must match exactly.
bool NameEquals(const std::string& a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x < 0x80 && y < 0x80) {
            if (std::tolower(x) != std::tolower(y)) return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

// The most recently added match wins, so that an addition shadows an older duplicate.
Entry* FindIn(ResFile& f, ResType type, ResID id)
{
    for (auto it = f.entries.rbegin(); it != f.entries.rend(); ++it)
        if (it->type == type && it->id == id) return &*it;
    return nullptr;
}

// An unnamed resource is not found even by an empty name, because hasName is checked as well.
Entry* FindNamedIn(ResFile& f, ResType type, std::string_view name)
{
    for (auto it = f.entries.rbegin(); it != f.entries.rend(); ++it)
        if (it->type == type && it->hasName && NameEquals(it->name, name)) return &*it;
    return nullptr;
}

// Files to search: the current one and those opened before it, newest first.
std::vector<ResFile*> SearchChain(bool oneOnly)
{
    std::vector<ResFile*> files;
    // With files A, B, C opened in that order and B current, the result is B, A, or just B when
    // oneOnly is set. C is skipped. With the system file current the index is -1 and the list is
    // empty.
    int i = CurrentIndex();
    for (; i >= 0; --i) {
        files.push_back(S().chain[static_cast<std::size_t>(i)].get());
        if (oneOnly) break;
    }
    return files;
}

// Rewrites the complete file from memory, so saving one changed resource also saves the other
// pending changes in that file. A file without changes is left untouched and gives noErr, even
// when it is read-only.
OSErr WriteFile(ResFile& f)
{
    if (!f.changed) {
        bool any = false;
        for (const auto& e : f.entries)
            if (e.attributes & resChanged) any = true;
        if (!any) return noErr;
    }
    if (!f.writable) return wrPermErr;
    resfile::Map map;
    map.attributes = f.attributes;
    map.reserved = f.reserved;
    for (const auto& e : f.entries) {
        resfile::Resource r;
        r.type = e.type;
        r.id = e.id;
        r.hasName = e.hasName;
        r.name = e.name;
        r.attributes = e.attributes;
        // Also right for resources that were not loaded or have been released, whose bytes are in
        // the entry.
        r.data = CurrentData(e);
        map.resources.push_back(std::move(r));
    }
    // The new contents are complete before the file is touched, so a map too large for the format
    // leaves the old file as it was.
    std::string bytes;
    if (OSErr err = resfile::Serialize(map, bytes)) return err;
    OSErr err = SetFPos(f.refNum, fsFromStart, 0);
    SInt32 count = static_cast<SInt32>(bytes.size());
    if (!err) err = FSWrite(f.refNum, &count, bytes.data());
    // Cuts off the rest of a longer old file: when 300 bytes replace 500, the last 200 would
    // otherwise remain behind the new map.
    if (!err) err = SetEOF(f.refNum, static_cast<SInt32>(bytes.size()));
    if (!err) err = FSFlushFork(f.refNum);
    if (err) return err;
    f.changed = false;
    for (auto& e : f.entries) e.attributes &= static_cast<UInt8>(~resChanged);
    return noErr;
}

// Opens or finds the file, makes it current and puts it at the end of the chain. When opening
// fails, the chain and the current file stay as they were.
ResFileRefNum OpenFork(const std::string& path, bool dataFork, SInt8 permission)
{
    State& s = Started();
    // The same fork of the same path is opened once; asking again makes it current and returns the
    // existing refNum, whatever permission is asked for this time.
    for (auto& f : s.chain) {
        if (f->path == path && f->dataFork == dataFork) {
            s.current = f->refNum;
            SetErr(noErr);
            return f->refNum;
        }
    }
    FSSpec spec;
    OSErr err = files::FSSpecFromPath(path, &spec);
    if (err) return Fail(err, kResFileNotOpened);
    // Requests other than read or current permission become read/write, since the existing map has
    // to be read even when the caller only means to write.
    SInt8 filePerm = permission == fsRdPerm ? fsRdPerm : permission == fsCurPerm ? fsCurPerm : fsRdWrPerm;
    SInt16 ref = 0;
    err = dataFork ? FSpOpenDF(&spec, filePerm, &ref) : FSpOpenRF(&spec, filePerm, &ref);
    if (err) return Fail(err, kResFileNotOpened);
    SInt32 size = 0;
    err = GetEOF(ref, &size);
    std::string bytes(static_cast<std::size_t>(std::max<SInt32>(size, 0)), '\0');
    SInt32 count = size;
    if (!err && size > 0) err = FSRead(ref, &count, bytes.data());
    resfile::Map map;
    // An empty fork fails here with eofErr, so a new file needs FSpCreateResFile before it can be
    // opened.
    if (!err) err = resfile::Parse(bytes, map);
    if (err) {
        files::AbandonFork(ref);
        return Fail(err, kResFileNotOpened);
    }
    // Whether the fork took write access (fsCurPerm may have fallen back to reading).
    bool writable = permission != fsRdPerm && files::ForkIsWritable(ref);
    auto f = std::make_unique<ResFile>();
    f->refNum = ref;
    f->path = path;
    f->dataFork = dataFork;
    f->writable = writable;
    f->attributes = static_cast<UInt16>(map.attributes & ~mapChanged);
    if (!writable) f->attributes |= mapReadOnly;
    f->reserved = std::move(map.reserved);
    for (auto& r : map.resources) {
        Entry e;
        e.file = f.get();
        e.type = r.type;
        e.id = r.id;
        e.hasName = r.hasName;
        e.name = std::move(r.name);
        e.attributes = r.attributes;
        e.data = std::move(r.data);
        f->entries.push_back(std::move(e));
    }
    for (auto& e : f->entries) e.file = f.get();
    s.chain.push_back(std::move(f));
    s.current = ref;
    SetErr(noErr);
    return ref;
}

// Finds the resource file of the bundle from the path of the executable and opens its data fork
// read-only. The outcome goes to appFile and appFileError; outside a bundle the path stays empty.
void OpenApplicationFile()
{
    std::string exe = files::ApplicationPath();
    auto slash = exe.rfind('/');
    if (slash == std::string::npos) return;
    std::string folder = exe.substr(0, slash);
    std::string name = exe.substr(slash + 1);
    const std::string tail = "/Contents/MacOS";
    // For /Apps/Foo.app/Contents/MacOS/Foo the folder ends in the tail, and the path becomes
    // /Apps/Foo.app/Contents/Resources/Foo.rsrc.
    if (folder.size() < tail.size() || folder.compare(folder.size() - tail.size(), tail.size(), tail) != 0) return;
    std::string path = folder.substr(0, folder.size() - tail.size()) + "/Contents/Resources/" + name + ".rsrc";
    State& s = S();
    s.appFilePath = path;
    FSSpec spec;
    if (OSErr err = files::FSSpecFromPath(path, &spec); err != noErr) {
        // A missing Resources folder counts as a missing file, so callers need to test for one
        // code only.
        s.appFileError = err == dirNFErr ? OSErr(fnfErr) : err;
        return;
    }
    ResFileRefNum previous = s.current;
    // OpenFork makes the application file current. It stays so when no other file was open;
    // otherwise the earlier current file is restored below, so that a late open doesn't redirect
    // the program's lookups.
    bool hadFiles = !s.chain.empty();
    ResFileRefNum ref = OpenFork(path, true, fsRdPerm);
    s.appFileError = ref != kResFileNotOpened ? OSErr(noErr) : ResError() != noErr ? ResError() : OSErr(mapReadErr);
    if (ref != kResFileNotOpened) {
        s.appFile = ref;
        // It belongs at the bottom of the chain, below every file the program opens.
        std::rotate(s.chain.begin(), s.chain.end() - 1, s.chain.end());
        if (hadFiles) s.current = previous;
    }
    // Clears what OpenFork left, because the program did not ask for this open itself; the reason
    // for a failure remains in appFileError.
    SetErr(noErr);
}

// Takes the file out of the chain even when writing or closing fails; the failure then shows only
// in ResError(). Handles still attached to the file are disposed, so callers must detach those
// they want to keep.
void CloseFile(ResFile& f, bool write)
{
    // Writing comes first, because the bytes of loaded resources exist only in the handles
    // disposed below.
    OSErr err = write ? WriteFile(f) : OSErr(noErr);
    for (auto& e : f.entries) {
        if (e.handle) {
            S().handles.erase(e.handle);
            DisposeHandle(e.handle);
            e.handle = nullptr;
        }
    }
    OSErr closeErr = err ? files::AbandonFork(f.refNum) : FSClose(f.refNum);
    if (!err) err = closeErr;
    // Copied because erasing the chain element destroys f, and the number is needed after that.
    ResFileRefNum ref = f.refNum;
    auto& chain = S().chain;
    auto it = std::find_if(chain.begin(), chain.end(), [&](const auto& p) { return p->refNum == ref; });
    std::size_t index = static_cast<std::size_t>(it - chain.begin());
    bool wasCurrent = S().current == ref;
    chain.erase(it);
    if (S().appFile == ref) S().appFile = kResFileNotOpened;
    // The file just below takes over: closing the current file at index 2 makes the one at index 1
    // current, and closing the one at index 0 leaves the system file.
    if (wasCurrent) S().current = index > 0 ? chain[index - 1]->refNum : kSystemResFile;
    SetErr(err);
}

std::string NameOf(ConstStr255Param name) { return name ? std::string(pstr::View(name)) : std::string(); }

}  // namespace

// Does not go through Started(), so asking for the error can't open the application file and
// change the answer.
OSErr ResError() { return S().error; }

ResFileRefNum FSpOpenResFile(const FSSpec* spec, SInt8 permission)
{
    Started();
    if (!spec) return Fail(paramErr, kResFileNotOpened);
    std::string path;
    if (OSErr err = files::PathFromFSSpec(*spec, path)) return Fail(err, kResFileNotOpened);
    return OpenFork(path, false, permission);
}

// Reports through ResError() alone. An existing file is accepted and gets a resource fork if its
// own is empty; the new fork holds a serialized empty map, so it can be opened at once. The file
// is not left open.
void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode scriptTag)
{
    Started();
    if (!spec) return SetErr(paramErr);
    OSErr err = FSpCreate(spec, creator, fileType, scriptTag);
    if (err && err != dupFNErr) return SetErr(err);
    SInt16 ref = 0;
    err = FSpOpenRF(spec, fsRdWrPerm, &ref);
    if (err) return SetErr(err);
    SInt32 size = 0;
    GetEOF(ref, &size);
    // Any content counts as an existing resource fork and is not overwritten.
    if (size > 0) {
        FSClose(ref);
        return SetErr(dupFNErr);
    }
    std::string bytes;
    err = resfile::Serialize(resfile::Map(), bytes);
    SInt32 count = static_cast<SInt32>(bytes.size());
    if (!err) err = FSWrite(ref, &count, bytes.data());
    if (err) {
        files::AbandonFork(ref);
        return SetErr(err);
    }
    SetErr(FSClose(ref));
}

// The data fork's name is the empty string, the value that makes FSOpenResourceFile choose the
// data fork.
OSErr FSGetDataForkName(HFSUniStr255* dataForkName)
{
    if (!dataForkName) return paramErr;
    *dataForkName = HFSUniStr255();
    return noErr;
}

OSErr FSGetResourceForkName(HFSUniStr255* resourceForkName)
{
    if (!resourceForkName) return paramErr;
    *resourceForkName = HFSUniStr255();
    const char name[] = "RESOURCE_FORK";
    // Stops before the terminating zero: sizeof name is 14, and 13 characters are copied.
    for (std::size_t i = 0; i + 1 < sizeof name; ++i) resourceForkName->unicode[i] = static_cast<UniChar>(name[i]);
    resourceForkName->length = sizeof name - 1;
    return noErr;
}

// Only the length of the fork name decides: zero opens the data fork, any other length the
// resource fork. After the pointer checks, a failure leaves -1 in refNum.
OSErr FSOpenResourceFile(const FSRef* ref, UInt32 forkNameLength, const UniChar* /*forkName*/, SInt8 permissions,
                         ResFileRefNum* refNum)
{
    Started();
    if (!ref || !refNum) return paramErr;
    *refNum = kResFileNotOpened;
    UInt8 path[4096];
    if (OSErr err = FSRefMakePath(ref, path, sizeof path)) return Fail(err, err);
    ResFileRefNum r = OpenFork(reinterpret_cast<const char*>(path), forkNameLength == 0, permissions);
    if (r == kResFileNotOpened) return ResError();
    *refNum = r;
    return noErr;
}

void CloseResFile(ResFileRefNum refNum)
{
    Started();
    ResFile* f = FindFile(refNum);
    if (!f) return SetErr(resFNotFound);
    CloseFile(*f, true);
}

// After a failure the changes and their flags are still in memory, so the call can be repeated.
void UpdateResFile(ResFileRefNum refNum)
{
    Started();
    ResFile* f = FindFile(refNum);
    if (!f) return SetErr(resFNotFound);
    SetErr(WriteFile(*f));
}

ResFileRefNum CurResFile()
{
    Started();
    SetErr(noErr);
    return S().current;
}

// The system file is accepted although it is not in the chain; with it current, searches find
// nothing and AddResource fails. An unknown refNum leaves the current file alone.
void UseResFile(ResFileRefNum refNum)
{
    Started();
    if (refNum != kSystemResFile && !FindFile(refNum)) return SetErr(resFNotFound);
    S().current = refNum;
    SetErr(noErr);
}

ResFileRefNum HomeResFile(Handle theResource)
{
    Started();
    Entry* e = EntryOf(theResource);
    if (!e) return Fail(resNotFound, kResFileNotOpened);
    SetErr(noErr);
    return e->file->refNum;
}

SInt16 GetResFileAttrs(ResFileRefNum refNum)
{
    Started();
    ResFile* f = FindFile(refNum);
    if (!f) return Fail(resFNotFound, SInt16(0));
    SetErr(noErr);
    return static_cast<SInt16>(f->attributes | (f->changed ? mapChanged : 0));
}

void SetResFileAttrs(ResFileRefNum refNum, SInt16 attrs)
{
    Started();
    ResFile* f = FindFile(refNum);
    if (!f) return SetErr(resFNotFound);
    f->attributes = static_cast<UInt16>(attrs & ~mapChanged);
    if (!f->writable) f->attributes |= mapReadOnly;
    // The bit can mark the file as changed, forcing a rewrite on the next update or close, but
    // leaving it out does not cancel pending changes.
    if (attrs & mapChanged) f->changed = true;
    SetErr(noErr);
}

// Holds for the lookups that follow until it is set again; handles already given out are not
// affected.
void SetResLoad(Boolean load) { S().load = load != 0; }

// The first file with a match ends the search, so a newer file overrides the same type and ID in
// those below it.
static Handle GetByID(ResType type, ResID id, bool oneOnly)
{
    Started();
    for (ResFile* f : SearchChain(oneOnly)) {
        if (Entry* e = FindIn(*f, type, id)) {
            Handle h = LoadEntry(*e);
            // A null handle means LoadEntry has set memFullErr, which must survive.
            if (h) SetErr(noErr);
            return h;
        }
    }
    return Fail(resNotFound, Handle(nullptr));
}

Handle GetResource(ResType theType, ResID theID) { return GetByID(theType, theID, false); }
Handle Get1Resource(ResType theType, ResID theID) { return GetByID(theType, theID, true); }

static Handle GetByName(ResType type, ConstStr255Param name, bool oneOnly)
{
    Started();
    std::string n = NameOf(name);
    for (ResFile* f : SearchChain(oneOnly)) {
        if (Entry* e = FindNamedIn(*f, type, n)) {
            Handle h = LoadEntry(*e);
            if (h) SetErr(noErr);
            return h;
        }
    }
    return Fail(resNotFound, Handle(nullptr));
}

Handle GetNamedResource(ResType theType, ConstStr255Param name) { return GetByName(theType, name, false); }
Handle Get1NamedResource(ResType theType, ConstStr255Param name) { return GetByName(theType, name, true); }

// Counts in stored order within a file and goes on into the next one. With two matches in the
// current file and three in the one below, index 4 is the second match of the lower file.
// Duplicates count separately, unlike in a lookup by ID.
static Handle GetByIndex(ResType type, SInt16 index, bool oneOnly)
{
    Started();
    if (index < 1) return Fail(resNotFound, Handle(nullptr));
    SInt16 n = 0;
    for (ResFile* f : SearchChain(oneOnly)) {
        for (auto& e : f->entries) {
            if (e.type != type) continue;
            if (++n == index) {
                Handle h = LoadEntry(e);
                if (h) SetErr(noErr);
                return h;
            }
        }
    }
    return Fail(resNotFound, Handle(nullptr));
}

Handle GetIndResource(ResType theType, SInt16 index) { return GetByIndex(theType, index, false); }
Handle Get1IndResource(ResType theType, SInt16 index) { return GetByIndex(theType, index, true); }

static SInt16 CountOf(ResType type, bool oneOnly)
{
    Started();
    SInt32 n = 0;
    for (ResFile* f : SearchChain(oneOnly))
        for (const auto& e : f->entries)
            if (e.type == type) ++n;
    SetErr(noErr);
    // The count is capped at 32767, since a larger one would not fit the result type.
    return static_cast<SInt16>(std::min<SInt32>(n, 0x7FFF));
}

SInt16 CountResources(ResType theType) { return CountOf(theType, false); }
SInt16 Count1Resources(ResType theType) { return CountOf(theType, true); }

// Lists distinct types in order of first appearance, current file first. CountTypes and GetIndType
// both use it, so indexes from 1 to the count are valid as long as nothing changes in between.
static std::vector<ResType> TypesOf(bool oneOnly)
{
    std::vector<ResType> types;
    for (ResFile* f : SearchChain(oneOnly))
        for (const auto& e : f->entries)
            if (std::find(types.begin(), types.end(), e.type) == types.end()) types.push_back(e.type);
    return types;
}

SInt16 CountTypes()
{
    Started();
    SetErr(noErr);
    return static_cast<SInt16>(TypesOf(false).size());
}

SInt16 Count1Types()
{
    Started();
    SetErr(noErr);
    return static_cast<SInt16>(TypesOf(true).size());
}

// An index outside 1 to the number of types gives type 0 and resNotFound.
static void IndType(ResType* theType, SInt16 index, bool oneOnly)
{
    Started();
    if (!theType) return SetErr(paramErr);
    auto types = TypesOf(oneOnly);
    if (index < 1 || static_cast<std::size_t>(index) > types.size()) {
        *theType = 0;
        return SetErr(resNotFound);
    }
    *theType = types[static_cast<std::size_t>(index - 1)];
    SetErr(noErr);
}

void GetIndType(ResType* theType, SInt16 index) { IndType(theType, index, false); }
void Get1IndType(ResType* theType, SInt16 index) { IndType(theType, index, true); }

// The lowest free ID from 128 on, so that new resources never take the IDs reserved below it.
static ResID Unique(ResType type, bool oneOnly)
{
    Started();
    auto files = SearchChain(oneOnly);
    // The counter is 32 bits wide so that it can pass 0x7FFF and end the loop. With 128, 129 and
    // 131 taken the answer is 130; with every ID taken it is 0 and addResFailed.
    for (SInt32 id = 128; id <= 0x7FFF; ++id) {
        bool used = false;
        for (ResFile* f : files)
            if (FindIn(*f, type, static_cast<ResID>(id))) used = true;
        if (!used) {
            SetErr(noErr);
            return static_cast<ResID>(id);
        }
    }
    return Fail(addResFailed, ResID(0));
}

ResID UniqueID(ResType theType) { return Unique(theType, false); }
ResID Unique1ID(ResType theType) { return Unique(theType, true); }

// Fills a handle obtained under SetResLoad(false). One that is already loaded is left alone, so
// edits made in it are not lost.
void LoadResource(Handle theResource)
{
    Started();
    Entry* e = EntryOf(theResource);
    if (!e) return SetErr(resNotFound);
    if (!e->loaded) {
        // The same handle is resized, so the copies of it the caller holds stay valid. If this
        // fails, the bytes are still in the entry and the call can be repeated.
        SetHandleSize(theResource, static_cast<Size>(e->data.size()));
        if (MemError()) return SetErr(memFullErr);
        if (!e->data.empty()) std::memcpy(*theResource, e->data.data(), e->data.size());
        e->data.clear();
        e->loaded = true;
    }
    SetErr(noErr);
}

// Measures the bytes as they stand in memory, including edits to a loaded handle, and does not
// read the file. It works on an empty handle too, so a size can be learned without loading. An
// unknown handle gives -1.
SInt32 GetResourceSizeOnDisk(Handle theResource)
{
    Started();
    Entry* e = EntryOf(theResource);
    if (!e) return Fail(resNotFound, SInt32(-1));
    SetErr(noErr);
    return static_cast<SInt32>(CurrentData(*e).size());
}

SInt32 GetMaxResourceSize(Handle theResource) { return GetResourceSizeOnDisk(theResource); }

// Pointers the caller has no use for may be null.
void GetResInfo(Handle theResource, ResID* theID, ResType* theType, Str255 name)
{
    Started();
    Entry* e = EntryOf(theResource);
    if (!e) return SetErr(resNotFound);
    if (theID) *theID = e->id;
    if (theType) *theType = e->type;
    if (name) pstr::Assign(name, e->name);
    SetErr(noErr);
}

void SetResInfo(Handle theResource, ResID theID, ConstStr255Param name)
{
    Started();
    Entry* e = EntryOf(theResource);
    if (!e) return SetErr(resNotFound);
    if (!e->file->writable) return SetErr(wrPermErr);
    if (e->attributes & resProtected) return SetErr(resAttrErr);
    e->id = theID;
    // A null name keeps the present one.
    if (name) {
        e->hasName = true;
        e->name = NameOf(name);
    }
    e->file->changed = true;
    SetErr(noErr);
}

ResAttributes GetResAttrs(Handle theResource)
{
    Started();
    Entry* e = EntryOf(theResource);
    if (!e) return Fail(resNotFound, ResAttributes(0));
    SetErr(noErr);
    return e->attributes;
}

// Unlike SetResInfo and ChangedResource it also works on a protected resource, which is how the
// protection can be lifted.
void SetResAttrs(Handle theResource, ResAttributes attrs)
{
    Started();
    Entry* e = EntryOf(theResource);
    if (!e) return SetErr(resNotFound);
    if (!e->file->writable) return SetErr(wrPermErr);
    e->attributes = static_cast<UInt8>(attrs);
    e->file->changed = true;
    SetErr(noErr);
}

// On success the handle belongs to the current file, which disposes it on closing. On failure it
// stays with the caller. An existing resource of the same type and ID is not replaced, but lookups
// find the new one first.
void AddResource(Handle theData, ResType theType, ResID theID, ConstStr255Param name)
{
    Started();
    // A handle that already is a resource must be detached first; otherwise two entries would own
    // it.
    if (!theData || EntryOf(theData)) return SetErr(addResFailed);
    ResFile* f = FindFile(S().current);
    if (!f || !f->writable) return SetErr(addResFailed);
    Entry e;
    e.file = f;
    e.type = theType;
    e.id = theID;
    e.hasName = name != nullptr && pstr::Length(name) > 0;
    e.name = NameOf(name);
    e.attributes = resChanged;
    e.handle = theData;
    e.loaded = true;
    f->entries.push_back(std::move(e));
    HSetRBit(theData);
    // Must be the address of the element in the list, not of the local entry, which is gone after
    // the return.
    S().handles[theData] = &f->entries.back();
    f->changed = true;
    SetErr(noErr);
}

// Only marks the resource and its file. The bytes are taken from the handle when the file is
// written, so later edits are included as well.
void ChangedResource(Handle theResource)
{
    Started();
    Entry* e = EntryOf(theResource);
    if (!e) return SetErr(resNotFound);
    if (!e->file->writable) return SetErr(wrPermErr);
    if (e->attributes & resProtected) return SetErr(resAttrErr);
    e->attributes |= resChanged;
    e->file->changed = true;
    SetErr(noErr);
}

// Without the changed mark this does nothing and gives noErr; edits need ChangedResource first.
void WriteResource(Handle theResource)
{
    Started();
    Entry* e = EntryOf(theResource);
    if (!e) return SetErr(resNotFound);
    if (!(e->attributes & resChanged)) return SetErr(noErr);
    SetErr(WriteFile(*e->file));
}

// Takes the entry out of its file but does not dispose the handle, which from then on belongs to
// the caller.
void RemoveResource(Handle theResource)
{
    Started();
    Entry* e = EntryOf(theResource);
    if (!e) return SetErr(rmvResFailed);
    ResFile* f = e->file;
    if (!f->writable || (e->attributes & resProtected)) return SetErr(rmvResFailed);
    S().handles.erase(theResource);
    HClrRBit(theResource);
    // Compared by address, since type and ID may occur more than once in a file.
    f->entries.remove_if([&](const Entry& x) { return &x == e; });
    f->changed = true;
    SetErr(noErr);
}

// The caller keeps the handle and the entry gets its own copy of the bytes, so the two no longer
// affect each other. The next lookup makes a new handle.
void DetachResource(Handle theResource)
{
    Started();
    Entry* e = EntryOf(theResource);
    if (!e) return SetErr(resNotFound);
    // A change not yet written stays with the file.
    e->data = CurrentData(*e);
    S().handles.erase(theResource);
    HClrRBit(theResource);
    e->handle = nullptr;
    e->loaded = false;
    SetErr(noErr);
}

// The handle is invalid afterwards. Its bytes, edits included, move back to the entry, so the
// resource can be fetched again.
void ReleaseResource(Handle theResource)
{
    Started();
    Entry* e = EntryOf(theResource);
    if (!e) return SetErr(resNotFound);
    UnloadEntry(*e, true);
    SetErr(noErr);
}

// The list is a 16-bit count followed by strings, each with a length byte. The result is made
// empty first, so an early return leaves a valid empty string.
void GetIndString(Str255 theString, SInt16 strListID, SInt16 index)
{
    if (!theString) return;
    theString[0] = 0;
    Handle h = GetResource('STR#', strListID);
    if (!h || index < 1) return;
    Size size = GetHandleSize(h);
    if (size < 2 || !*h) return;
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    UInt16 count = endian::ReadBE16(p);
    if (index > count) return;
    std::size_t at = 2;
    // Steps over the strings before the wanted one. If the first has 3 characters, the second
    // starts at 2 + 1 + 3 = 6. The position is checked before each length byte is read, as the
    // count may promise more than the data holds.
    for (SInt16 i = 1; i < index; ++i) {
        if (at >= static_cast<std::size_t>(size)) return;
        at += 1 + p[at];
    }
    if (at >= static_cast<std::size_t>(size)) return;
    std::size_t len = p[at];
    // A last string that claims more bytes than remain is shortened to those present.
    if (at + 1 + len > static_cast<std::size_t>(size)) len = static_cast<std::size_t>(size) - at - 1;
    theString[0] = static_cast<UInt8>(len);
    std::memcpy(theString + 1, p + at + 1, len);
}

StringHandle GetString(SInt16 stringID) { return reinterpret_cast<StringHandle>(GetResource('STR ', stringID)); }

namespace resources {

ResFileRefNum ApplicationResFile()
{
    Started();
    // Tries again on each call while the file is not open, so one that appears or is closed later
    // can still be opened.
    if (S().appFile == kResFileNotOpened) OpenApplicationFile();
    return S().appFile;
}

OSErr ApplicationResFileError()
{
    if (ApplicationResFile() != kResFileNotOpened) return noErr;
    return S().appFileError;
}

std::string ApplicationResFilePath()
{
    // Called for its side effect: the path is filled in while looking for the file.
    ApplicationResFile();
    return S().appFilePath;
}

void CloseAllResFiles()
{
    // Works from the end of the chain down. The loop ends even when writes fail, because CloseFile
    // removes the file in any case; ResError() then tells only about the last one closed.
    State& s = S();
    while (!s.chain.empty()) CloseFile(*s.chain.back(), true);
    s.current = kSystemResFile;
}

}  // namespace resources
