/*
 * Builds, copies, coerces and dispatches Apple events inside one process. A descriptor is a type
 * code plus a heap body that it owns: simple ones hold bytes, while lists, records and events hold
 * items that are descriptors themselves. Putting and getting make deep copies, so callers dispose
 * of what they created and what they received. A sent event is either handled at once, when a
 * reply is waited for, or queued; the event source then hands it out as an event record, and
 * processing that record runs the handler registered for its class and ID. The queue, the handlers
 * and the event last handed out share one static state.
 */
#include "platform/toolbox/AppleEvents.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include "platform/core/Ticks.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/toolbox/EventSources.h"

// Body of a descriptor, deleted by AEDisposeDesc. The implicit copy constructor copies only the
// handles inside items, so a plain copy shares its children with the original; AEDuplicateDesc
// gives each copy children of its own.
struct AEDescData {
    std::string bytes;
    struct Item {
        AEKeyword keyword = 0;
        AEDesc desc;
    };
    std::vector<Item> items;  // list, record and event parameters
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    AEReturnID returnID = 0;
};

namespace {

struct HandlerEntry {
    AEEventHandlerUPP handler = nullptr;
    RefCon refCon = 0;
};

struct State {
    std::map<std::pair<AEEventClass, AEEventID>, HandlerEntry> handlers;
    std::deque<AppleEvent> queue;  // waiting for WaitNextEvent
    // Owns its event's body until AEProcessAppleEvent takes it over or the next event is handed
    // out and this one is disposed of.
    std::unique_ptr<AppleEvent> current;  // the one handed out last, until the next
    AEReturnID nextReturnID = 1;
    ae::FileSpecMaker fileSpecMaker;
    bool sourceInstalled = false;

    // Events still queued when the program ends are released with it.
    ~State()
    {
        // An event leaves the queue when it becomes current, so the two never hold the same body
        // and nothing is deleted twice.
        for (auto& ev : queue) AEDisposeDesc(&ev);
        if (current) AEDisposeDesc(current.get());
    }
};

State& S()
{
    static State s;
    return s;
}

bool IsContainer(const AEDesc& d)
{
    return d.descriptorType == typeAEList || d.descriptorType == typeAERecord || d.descriptorType == typeAppleEvent;
}

AEDescData* NewData(std::string bytes = {})
{
    auto* d = new AEDescData;
    d->bytes = std::move(bytes);
    return d;
}

std::string Bytes(const AEDesc& d) { return d.dataHandle ? d.dataHandle->bytes : std::string(); }

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string FileURL(const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 0x7F, as in UTF-8 names. A
    // space, 0x20, becomes %20; slashes stay so that the path keeps its parts.
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

// Inverse of FileURL. *path is written only on success.
bool PathFromURL(const std::string& url, std::string* path)
{
    const std::string prefix = "file://";
    if (url.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t i = prefix.size();
    if (i < url.size() && url[i] != '/') {  // file://host/path: only the local host
        std::size_t slash = url.find('/', i);
        if (slash == std::string::npos || url.compare(i, slash - i, "localhost") != 0) return false;
        i = slash;
    }
    std::string out;
    for (; i < url.size(); ++i) {
        // A percent sign without two hex digits after it is kept as an ordinary character, so "%4"
        // at the end comes through unchanged.
        if (url[i] == '%' && i + 2 < url.size() + 0 && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0) {
            const char c = static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
            // The path is later passed on as a C string, which an embedded zero byte would cut
            // short.
            if (c == 0) return false;
            out += c;
            i += 2;
        } else {
            out += url[i];
        }
    }
    if (out.empty()) return false;
    *path = out;
    return true;
}

// Coerces simple, non-container data. Identity is tested first, so a wildcard request keeps the
// source type and bytes; a pair of types that matches no branch ends in errAECoercionFail.
OSErr CoerceBytes(DescType fromType, const std::string& bytes, DescType toType, AEDesc* result)
{
    if (toType == typeWildCard || toType == fromType) return AECreateDesc(fromType, bytes.data(), static_cast<Size>(bytes.size()), result);
    if (toType == typeFSS || toType == typeFSRef) {
        std::string path;
        AEDesc tmp;
        tmp.descriptorType = fromType;
        // tmp only borrows this stack object so that PathFromDesc can read it. It must not be
        // passed to AEDisposeDesc, which would delete data.
        AEDescData data;
        data.bytes = bytes;
        tmp.dataHandle = &data;
        if (!ae::PathFromDesc(tmp, &path)) return errAECoercionFail;
        std::string spec;
        OSErr err = S().fileSpecMaker ? S().fileSpecMaker(path, toType, &spec) : ae::DefaultFileSpec(path, toType, &spec);
        if (err != noErr) return err;
        return AECreateDesc(toType, spec.data(), static_cast<Size>(spec.size()), result);
    }
    if ((fromType == typeFileURL) && (toType == typeUTF8Text)) {
        std::string path;
        if (!PathFromURL(bytes, &path)) return errAECoercionFail;
        return AECreateDesc(typeUTF8Text, path.data(), static_cast<Size>(path.size()), result);
    }
    if (fromType == typeSInt16 && toType == typeSInt32 && bytes.size() == 2) {
        SInt16 v;
        std::memcpy(&v, bytes.data(), 2);
        SInt32 w = v;
        return AECreateDesc(typeSInt32, &w, 4, result);
    }
    if (fromType == typeSInt32 && toType == typeSInt16 && bytes.size() == 4) {
        SInt32 v;
        std::memcpy(&v, bytes.data(), 4);
        // Out-of-range values are refused, not wrapped: 40000 would otherwise turn into -25536.
        if (v < -32768 || v > 32767) return errAECoercionFail;
        SInt16 n = static_cast<SInt16>(v);
        return AECreateDesc(typeSInt16, &n, 2, result);
    }
    if ((fromType == typeTrue || fromType == typeFalse) && toType == typeBoolean) {
        // The type code itself carries the truth value, so the bytes are not looked at.
        Boolean b = fromType == typeTrue;
        return AECreateDesc(typeBoolean, &b, 1, result);
    }
    return errAECoercionFail;
}

// Reports the full size even when the copy is cut to maximumSize: 10 bytes into room for 4 copies
// 4, sets *actualSize to 10 and still answers noErr. This lets a caller notice that its buffer was
// too small.
OSErr CopyOut(const AEDesc& desc, DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize)
{
    const std::string& b = desc.dataHandle ? desc.dataHandle->bytes : std::string();
    if (typeCode) *typeCode = desc.descriptorType;
    if (actualSize) *actualSize = static_cast<Size>(b.size());
    if (maximumSize < 0) return paramErr;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(maximumSize), b.size());
    if (n && dataPtr) std::memcpy(dataPtr, b.data(), n);
    return noErr;
}

void InstallSource();

}  // namespace

// Overwrites *result without disposing of what it held, so pass a fresh or already disposed
// descriptor. An empty typeNull descriptor gets no body, which is why readers test dataHandle
// first.
OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result)
{
    if (!result || dataSize < 0 || (dataSize > 0 && !dataPtr)) return paramErr;
    result->descriptorType = typeCode;
    result->dataHandle = typeCode == typeNull && dataSize == 0
                             ? nullptr
                             : NewData(std::string(static_cast<const char*>(dataPtr), static_cast<std::size_t>(dataSize)));
    return noErr;
}

// Recurses through nested items before deleting the body. Leaving a null handle behind makes a
// second call on the same descriptor harmless, though another struct copy of it would still point
// to the deleted body.
OSErr AEDisposeDesc(AEDesc* theAEDesc)
{
    if (!theAEDesc) return paramErr;
    if (theAEDesc->dataHandle) {
        for (auto& item : theAEDesc->dataHandle->items) AEDisposeDesc(&item.desc);
        delete theAEDesc->dataHandle;
    }
    theAEDesc->dataHandle = nullptr;
    theAEDesc->descriptorType = typeNull;
    return noErr;
}

OSErr AEDuplicateDesc(const AEDesc* theAEDesc, AEDesc* result)
{
    if (!theAEDesc || !result) return paramErr;
    AEDesc out;
    out.descriptorType = theAEDesc->descriptorType;
    if (theAEDesc->dataHandle) {
        // At this point both bodies share their children's handles. The loop replaces each one
        // with its own duplicate; without it, disposing of both descriptors would delete the
        // children twice.
        out.dataHandle = new AEDescData(*theAEDesc->dataHandle);
        for (auto& item : out.dataHandle->items) {
            AEDesc copy;
            AEDuplicateDesc(&item.desc, &copy);
            item.desc = copy;
        }
    }
    *result = out;
    return noErr;
}

Size AEGetDescDataSize(const AEDesc* theAEDesc)
{
    return theAEDesc && theAEDesc->dataHandle ? static_cast<Size>(theAEDesc->dataHandle->bytes.size()) : 0;
}

OSErr AEGetDescData(const AEDesc* theAEDesc, void* dataPtr, Size maximumSize)
{
    if (!theAEDesc) return paramErr;
    return CopyOut(*theAEDesc, nullptr, dataPtr, maximumSize, nullptr);
}

// Containers are copied whole or unwrapped, and simple values go through CoerceBytes. The
// unwrapping recurses, so a list holding a one-item list of a typeSInt16 can still be read as
// typeSInt32.
OSErr AECoerceDesc(const AEDesc* theAEDesc, DescType toType, AEDesc* result)
{
    if (!theAEDesc || !result) return paramErr;
    if (IsContainer(*theAEDesc)) {
        if (toType == theAEDesc->descriptorType || toType == typeWildCard) return AEDuplicateDesc(theAEDesc, result);
        // A one-item list stands for its item.
        if (theAEDesc->descriptorType == typeAEList && theAEDesc->dataHandle &&
            theAEDesc->dataHandle->items.size() == 1)
            return AECoerceDesc(&theAEDesc->dataHandle->items[0].desc, toType, result);
        return errAECoercionFail;
    }
    // The reverse case: a simple value asked for as a list becomes a new list with that value as
    // its only item.
    if (toType == typeAEList) {
        OSErr err = AECreateList(nullptr, 0, false, result);
        if (err == noErr) err = AEPutDesc(result, 0, theAEDesc);
        return err;
    }
    return CoerceBytes(theAEDesc->descriptorType, Bytes(*theAEDesc), toType, result);
}

OSErr AECoercePtr(DescType typeCode, const void* dataPtr, Size dataSize, DescType toType, AEDesc* result)
{
    if (dataSize < 0 || (dataSize && !dataPtr)) return paramErr;
    return CoerceBytes(typeCode, std::string(static_cast<const char*>(dataPtr), static_cast<std::size_t>(dataSize)),
                       toType, result);
}

OSErr AECreateList(const void*, Size, Boolean isRecord, AEDescList* resultList)
{
    if (!resultList) return paramErr;
    resultList->descriptorType = isRecord ? typeAERecord : typeAEList;
    resultList->dataHandle = NewData();
    return noErr;
}

OSErr AECountItems(const AEDescList* list, SInt32* theCount)
{
    if (!list || !theCount) return paramErr;
    if (!IsContainer(*list)) return errAEWrongDataType;
    *theCount = list->dataHandle ? static_cast<SInt32>(list->dataHandle->items.size()) : 0;
    return noErr;
}

OSErr AEPutDesc(AEDescList* list, SInt32 index, const AEDesc* theAEDesc)
{
    if (!list || !theAEDesc) return paramErr;
    if (list->descriptorType != typeAEList) return errAEWrongDataType;
    if (!list->dataHandle) list->dataHandle = NewData();
    auto& items = list->dataHandle->items;
    AEDesc copy;
    // The copy is made before the list changes, because theAEDesc may itself be an item of this
    // list that is about to be disposed of or moved.
    AEDuplicateDesc(theAEDesc, &copy);
    // Indexes count from 1. With two items, 0 and 3 append, 1 and 2 replace, and 4 answers
    // errAEIllegalIndex and leaves the list as it was.
    if (index == 0 || index == static_cast<SInt32>(items.size()) + 1) {
        items.push_back({0, copy});
    } else if (index >= 1 && index <= static_cast<SInt32>(items.size())) {
        AEDisposeDesc(&items[static_cast<std::size_t>(index - 1)].desc);
        items[static_cast<std::size_t>(index - 1)].desc = copy;
    } else {
        AEDisposeDesc(&copy);
        return errAEIllegalIndex;
    }
    return noErr;
}

OSErr AEPutPtr(AEDescList* list, SInt32 index, DescType typeCode, const void* dataPtr, Size dataSize)
{
    AEDesc d;
    OSErr err = AECreateDesc(typeCode, dataPtr, dataSize, &d);
    if (err != noErr) return err;
    err = AEPutDesc(list, index, &d);
    // The list took its own copy, so the temporary goes whether or not the put succeeded.
    AEDisposeDesc(&d);
    return err;
}

OSErr AEGetNthDesc(const AEDescList* list, SInt32 index, DescType desiredType, AEKeyword* keyword, AEDesc* result)
{
    if (!list || !result) return paramErr;
    if (!IsContainer(*list)) return errAEWrongDataType;
    if (!list->dataHandle || index < 1 || index > static_cast<SInt32>(list->dataHandle->items.size()))
        return errAEIllegalIndex;
    const auto& item = list->dataHandle->items[static_cast<std::size_t>(index - 1)];
    // Set before the coercion, so the keyword is known even when the item cannot be given in the
    // desired type.
    if (keyword) *keyword = item.keyword;
    return AECoerceDesc(&item.desc, desiredType, result);
}

OSErr AEGetNthPtr(const AEDescList* list, SInt32 index, DescType desiredType, AEKeyword* keyword, DescType* typeCode,
                  void* dataPtr, Size maximumSize, Size* actualSize)
{
    AEDesc d;
    OSErr err = AEGetNthDesc(list, index, desiredType, keyword, &d);
    if (err != noErr) return err;
    err = CopyOut(d, typeCode, dataPtr, maximumSize, actualSize);
    AEDisposeDesc(&d);
    return err;
}

// Keeps keywords unique: an existing parameter is replaced in its place, and a new one is added at
// the end. As in AEPutDesc, the copy comes first, in case the source is the parameter being
// replaced.
OSErr AEPutParamDesc(AppleEvent* ev, AEKeyword keyword, const AEDesc* theAEDesc)
{
    if (!ev || !theAEDesc) return paramErr;
    if (ev->descriptorType != typeAppleEvent && ev->descriptorType != typeAERecord) return errAEWrongDataType;
    if (!ev->dataHandle) ev->dataHandle = NewData();
    AEDesc copy;
    AEDuplicateDesc(theAEDesc, &copy);
    for (auto& item : ev->dataHandle->items) {
        if (item.keyword == keyword) {
            AEDisposeDesc(&item.desc);
            item.desc = copy;
            return noErr;
        }
    }
    ev->dataHandle->items.push_back({keyword, copy});
    return noErr;
}

OSErr AEPutParamPtr(AppleEvent* ev, AEKeyword keyword, DescType typeCode, const void* dataPtr, Size dataSize)
{
    AEDesc d;
    OSErr err = AECreateDesc(typeCode, dataPtr, dataSize, &d);
    if (err != noErr) return err;
    err = AEPutParamDesc(ev, keyword, &d);
    AEDisposeDesc(&d);
    return err;
}

OSErr AEGetParamDesc(const AppleEvent* ev, AEKeyword keyword, DescType desiredType, AEDesc* result)
{
    if (!ev || !result) return paramErr;
    if (ev->descriptorType != typeAppleEvent && ev->descriptorType != typeAERecord) return errAEWrongDataType;
    if (ev->dataHandle)
        for (const auto& item : ev->dataHandle->items)
            if (item.keyword == keyword) return AECoerceDesc(&item.desc, desiredType, result);
    return errAEDescNotFound;
}

OSErr AEGetParamPtr(const AppleEvent* ev, AEKeyword keyword, DescType desiredType, DescType* typeCode, void* dataPtr,
                    Size maximumSize, Size* actualSize)
{
    AEDesc d;
    OSErr err = AEGetParamDesc(ev, keyword, desiredType, &d);
    if (err != noErr) return err;
    err = CopyOut(d, typeCode, dataPtr, maximumSize, actualSize);
    AEDisposeDesc(&d);
    return err;
}

// Attributes live in fields of the body, not among the items, so they never show up in
// AECountItems or AEGetParamDesc.
OSErr AEGetAttributePtr(const AppleEvent* ev, AEKeyword keyword, DescType desiredType, DescType* typeCode,
                        void* dataPtr, Size maximumSize, Size* actualSize)
{
    if (!ev || ev->descriptorType != typeAppleEvent || !ev->dataHandle) return errAENotAEDesc;
    FourCharCode value;
    switch (keyword) {
    case keyEventClassAttr: value = ev->dataHandle->eventClass; break;
    case keyEventIDAttr: value = ev->dataHandle->eventID; break;
    case keyMissedKeywordAttr: return errAEDescNotFound;  // handlers read what they need
    // Goes through a temporary descriptor so that the usual coercions apply: a caller may ask for
    // the 16-bit ID as typeSInt32 and gets it sign-extended.
    case keyReturnIDAttr: {
        AEDesc d;
        SInt16 rid = ev->dataHandle->returnID;
        AECreateDesc(typeSInt16, &rid, 2, &d);
        AEDesc c;
        OSErr err = AECoerceDesc(&d, desiredType == typeWildCard ? typeSInt16 : desiredType, &c);
        AEDisposeDesc(&d);
        if (err != noErr) return err;
        err = CopyOut(c, typeCode, dataPtr, maximumSize, actualSize);
        AEDisposeDesc(&c);
        return err;
    }
    default: return errAEDescNotFound;
    }
    if (desiredType != typeWildCard && desiredType != typeType) return errAECoercionFail;
    AEDesc d;
    AECreateDesc(typeType, &value, 4, &d);
    OSErr err = CopyOut(d, typeCode, dataPtr, maximumSize, actualSize);
    AEDisposeDesc(&d);
    return err;
}

// The address and the transaction ID are not recorded. The caller owns the event and disposes of
// it; sending does not take it over.
OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc*, AEReturnID returnID,
                         AETransactionID, AppleEvent* result)
{
    if (!result) return paramErr;
    result->descriptorType = typeAppleEvent;
    result->dataHandle = NewData();
    result->dataHandle->eventClass = eventClass;
    result->dataHandle->eventID = eventID;
    result->dataHandle->returnID = returnID == kAutoGenerateReturnID ? S().nextReturnID++ : returnID;
    return noErr;
}

OSErr AESend(const AppleEvent* ev, AppleEvent* reply, AESendMode sendMode, AESendPriority, SInt32, void*, void*)
{
    if (!ev || ev->descriptorType != typeAppleEvent) return errAENotAEDesc;
    // Cleared first, so that the caller can dispose of the reply after an early error or after a
    // send that does not wait.
    if (reply) *reply = AEDesc{};
    InstallSource();
    // The low two bits of sendMode hold the reply mode, so other flags set alongside do not
    // disturb the comparison.
    if ((sendMode & 3) == kAEWaitReply) {
        // Sent to ourselves and waited for: handle it now.
        auto it = S().handlers.find({ev->dataHandle->eventClass, ev->dataHandle->eventID});
        if (it == S().handlers.end()) return errAEEventNotHandled;
        AppleEvent r;
        AECreateAppleEvent(kCoreEventClass, kAEAnswer, nullptr, ev->dataHandle->returnID, 0, &r);
        // Runs within AESend. `it` is not read once the handler returns, so the handler may remove
        // or replace its own registration.
        OSErr err = it->second.handler(ev, &r, it->second.refCon);
        if (reply) *reply = r;
        else AEDisposeDesc(&r);
        return err;
    }
    AppleEvent copy;
    // The queue needs a body of its own, since callers such as PostLaunchEvents dispose of theirs
    // right after sending.
    AEDuplicateDesc(ev, &copy);
    S().queue.push_back(copy);
    return noErr;
}

OSErr AEProcessAppleEvent(const EventRecord* theEventRecord)
{
    if (!theEventRecord || theEventRecord->what != kHighLevelEvent) return paramErr;
    auto& s = S();
    if (!s.current) return errAENotAEDesc;
    // Takes over the body and empties current before the handler runs. If the handler fetches
    // another event, the source disposes of whatever is current, and that must not be the event
    // being handled. It also means that each event is processed once; a second call answers
    // errAENotAEDesc.
    AppleEvent ev = *s.current;
    s.current.reset();
    auto it = s.handlers.find({ev.dataHandle->eventClass, ev.dataHandle->eventID});
    OSErr err = errAEEventNotHandled;
    if (it != s.handlers.end()) {
        AppleEvent reply;
        AECreateAppleEvent(kCoreEventClass, kAEAnswer, nullptr, ev.dataHandle->returnID, 0, &reply);
        err = it->second.handler(&ev, &reply, it->second.refCon);
        AEDisposeDesc(&reply);
    }
    AEDisposeDesc(&ev);
    return err;
}

OSErr AEInstallEventHandler(AEEventClass c, AEEventID id, AEEventHandlerUPP handler, RefCon refCon, Boolean)
{
    // Registering again for the same class and ID replaces the earlier handler and refCon.
    if (!handler) return paramErr;
    S().handlers[{c, id}] = {handler, refCon};
    return noErr;
}

OSErr AERemoveEventHandler(AEEventClass c, AEEventID id, AEEventHandlerUPP handler, Boolean)
{
    auto it = S().handlers.find({c, id});
    // A null handler removes whichever one is registered; otherwise it has to match, so a caller
    // cannot remove a handler that has since been replaced.
    if (it == S().handlers.end() || (handler && it->second.handler != handler)) return errAEEventNotHandled;
    S().handlers.erase(it);
    return noErr;
}

OSErr AEGetEventHandler(AEEventClass c, AEEventID id, AEEventHandlerUPP* handler, RefCon* refCon, Boolean)
{
    auto it = S().handlers.find({c, id});
    if (it == S().handlers.end()) return errAEEventNotHandled;
    if (handler) *handler = it->second.handler;
    if (refCon) *refCon = it->second.refCon;
    return noErr;
}

namespace {

// Hooks the queue into the event system on the first AESend; the flag keeps later sends from doing
// it again.
void InstallSource()
{
    if (S().sourceInstalled) return;
    S().sourceInstalled = true;
    events::sources::SetHighLevelSource([](EventRecord& out, bool remove) {
        auto& s = S();
        if (s.queue.empty()) return false;
        const AppleEvent& ev = s.queue.front();
        out = EventRecord{};
        out.what = kHighLevelEvent;
        out.message = ev.dataHandle->eventClass;
        // The 32-bit event ID is split across the point: 0x6F617070 puts 0x6F61 in v and 0x7070 in
        // h, while message carries the class.
        out.where.v = static_cast<SInt16>(ev.dataHandle->eventID >> 16);
        out.where.h = static_cast<SInt16>(ev.dataHandle->eventID & 0xFFFF);
        out.when = TickCount();
        // A peek leaves the queue alone. On removal an unprocessed current event is disposed of,
        // then the front's handle passes to current; pop_front drops only the struct, so the body
        // keeps one owner.
        if (remove) {
            if (s.current) AEDisposeDesc(s.current.get());
            s.current = std::make_unique<AppleEvent>(ev);
            s.queue.pop_front();
        }
        return true;
    });
}

}  // namespace

namespace ae {

OSErr CreateFileDesc(const std::string& path, AEDesc* result)
{
    const std::string url = FileURL(path);
    return AECreateDesc(typeFileURL, url.data(), static_cast<Size>(url.size()), result);
}

bool PathFromDesc(const AEDesc& desc, std::string* path)
{
    const std::string b = Bytes(desc);
    if (desc.descriptorType == typeFileURL) return PathFromURL(b, path);
    // Text counts as a path only when it is absolute and has no zero byte; a relative path fails
    // here, and so does its coercion to typeFSS or typeFSRef.
    if (desc.descriptorType == typeUTF8Text && !b.empty() && b[0] == '/' && b.find('\0') == std::string::npos) {
        *path = b;
        return true;
    }
    return false;
}

// Without paths it queues an open-application event, otherwise a single open-documents event with
// all the files in one list. Nothing is dispatched here, so handlers need only be installed by the
// time the event is processed.
void PostLaunchEvents(const std::vector<std::string>& paths)
{
    AppleEvent ev;
    if (paths.empty()) {
        AECreateAppleEvent(kCoreEventClass, kAEOpenApplication, nullptr, kAutoGenerateReturnID, 0, &ev);
    } else {
        AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, nullptr, kAutoGenerateReturnID, 0, &ev);
        AEDescList list;
        AECreateList(nullptr, 0, false, &list);
        for (const auto& p : paths) {
            AEDesc file;
            CreateFileDesc(p, &file);
            AEPutDesc(&list, 0, &file);
            AEDisposeDesc(&file);
        }
        AEPutParamDesc(&ev, keyDirectObject, &list);
        AEDisposeDesc(&list);
    }
    AESend(&ev, nullptr, kAENoReply, kAENormalPriority, 0, nullptr, nullptr);
    AEDisposeDesc(&ev);
}

// The maker takes the place of DefaultFileSpec in coercions to typeFSS and typeFSRef; an empty one
// brings the default back.
void SetFileSpecMaker(FileSpecMaker maker) { S().fileSpecMaker = std::move(maker); }

// Answers the raw bytes of the structure, which become the descriptor's data as they are. A type
// other than typeFSS is treated as typeFSRef, and *out is untouched on failure.
OSErr DefaultFileSpec(const std::string& path, DescType toType, std::string* out)
{
    if (toType == typeFSS) {
        FSSpec spec;
        const OSErr err = files::FSSpecFromPath(path, &spec);
        if (err != noErr) return err;
        out->assign(reinterpret_cast<const char*>(&spec), sizeof spec);
        return noErr;
    }
    FSRef ref;
    Boolean isFolder = false;
    const OSErr err = FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, &isFolder);
    if (err != noErr) return err;
    out->assign(reinterpret_cast<const char*>(&ref), sizeof ref);
    return noErr;
}

// Looks only at waiting events; a quit event already handed out to the program no longer counts.
bool QuitPending()
{
    for (const AppleEvent& ev : S().queue)
        if (ev.dataHandle && ev.dataHandle->eventClass == kCoreEventClass && ev.dataHandle->eventID == kAEQuitApplication)
            return true;
    return false;
}

// Queued events are disposed of before clear, which would drop only their handles. The installed
// source, the file spec maker and the return ID counter stay; the source looks up the state on
// each call, so it goes on working with the emptied queue.
void Reset()
{
    auto& s = S();
    for (auto& ev : s.queue) AEDisposeDesc(&ev);
    s.queue.clear();
    if (s.current) AEDisposeDesc(s.current.get());
    s.current.reset();
    s.handlers.clear();
}

}  // namespace ae
