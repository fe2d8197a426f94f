/*
 * Keeps a table from class names to creator functions and uses it to save a view's display objects
 * and make them again. A stream holds the format tag, an overall length, the version and then one
 * entry per object: its length, class name and own data. Reading looks the name up, lets the
 * creator build the object from the stream and checks that it landed in the view. Creators must be
 * registered before anything is read.
 */
#include "card/CDispObjRegistrar.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "PowerPlantLibX/Array/CTPtrArray.h"
#include "PowerPlantLibX/Headers/TPointer.h"
#include "card/CDisplayObject.h"
#include "card/CLengthAdjuster.h"
#include "card/CLengthMarker.h"
#include "card/CSiteView.h"
#include "card/ClassName.h"
#include "platform/framework/LException.h"
#include "platform/framework/LStream.h"
#include "platform/framework/LView.h"

namespace {

struct CreatorInfo {
    LStr255 name;
    DisplayObjectCreator creator = nullptr;
};

// Unset until the first registration and again after unregisterObjects; lookups then find nothing.
TPointer<CTPtrArray<CreatorInfo>> Creators;

// The entry being read.
const LStream* sEntryStream = nullptr;
// -1 means that no entry is being read.
SInt32 sEntryEnd = -1;

// Publishes the current entry's end for entryEnd and restores the previous values on leaving, also
// when a creator throws or reads are nested.
class StEntry {
public:
    StEntry(const LStream& s, SInt32 end) : mSavedStream(sEntryStream), mSavedEnd(sEntryEnd)
    {
        sEntryStream = &s;
        sEntryEnd = end;
    }
    ~StEntry()
    {
        sEntryStream = mSavedStream;
        sEntryEnd = mSavedEnd;
    }
    StEntry(const StEntry&) = delete;
    StEntry& operator=(const StEntry&) = delete;

private:
    const LStream* mSavedStream;
    SInt32 mSavedEnd;
};

// Makes the given view the default one, where new panes are placed, and restores the former
// default even after an exception.
class StDefaultView {
public:
    explicit StDefaultView(LView* v) : mSaved(LPane::GetDefaultView()) { LPane::SetDefaultView(v); }
    ~StDefaultView() { LPane::SetDefaultView(mSaved); }
    StDefaultView(const StDefaultView&) = delete;
    StDefaultView& operator=(const StDefaultView&) = delete;

private:
    LView* mSaved;
};

}  // namespace

void CDispObjRegistrar::registerCreator(const std::type_info& inType, DisplayObjectCreator inCreator)
{
    // The stripped type name is the key. writeObjects stores what GetClassName returns, so an
    // object can be read back only if the two agree.
    const LStr255 name = StripClassName(inType.name());
    registerCreator(std::string(name.View()).c_str(), inCreator);
}

void CDispObjRegistrar::registerCreator(const char* inName, DisplayObjectCreator inCreator)
{
    if (inCreator == nullptr || inName == nullptr) Throw_(err_AssertFailed);
    if (!Creators.assigned()) Creators = new CTPtrArray<CreatorInfo>;
    auto* info = new CreatorInfo;
    info->name = inName;
    info->creator = inCreator;
    Creators->Add(info);
}

void CDispObjRegistrar::unregisterObjects() { Creators = nullptr; }

DisplayObjectCreator CDispObjRegistrar::searchCreator(const char* inName)
{
    if (!Creators.assigned() || inName == nullptr) return nullptr;
    const std::string_view name(inName);
    // If a name was registered twice, the entry with the lower index wins.
    for (SInt32 i = 0; i < static_cast<SInt32>(Creators->GetCount()); ++i)
        if ((*Creators)[i]->name.View() == name) return (*Creators)[i]->creator;
    return nullptr;
}

CDisplayObject& CDispObjRegistrar::createObject(const char* inName)
{
    DisplayObjectCreator creator = searchCreator(inName);
    if (creator == nullptr) Throw_(err_AssertFailed);
    // A null stream asks the creator for a default object instead of one read from a record.
    return creator(nullptr, kVersion);
}

void CDispObjRegistrar::writeObjects(LView& inView, LStream& s, Boolean inSelectedOnly)
{
    s.WriteBlock(FormatID, sizeof FormatID);
    CLengthMarker outer(s);
    s << kVersion;
    for (LPane* p : inView.GetSubPanes()) {
        auto* obj = dynamic_cast<CDisplayObject*>(p);
        if (obj == nullptr || (inSelectedOnly && !obj->isSelected())) continue;
        CLengthMarker entry(s);
        const LStr255 name = GetClassName(*obj);
        s << static_cast<SInt32>(name.Length());
        // Skips the Pascal length byte, as the length was just written as a 32-bit number.
        s.WriteBlock(name.ConstTextPtr() + 1, name.Length());
        obj->saveToStream(s);
        entry.close();
    }
    if (auto* site = dynamic_cast<CSiteView*>(&inView)) site->setModified(false);
    outer.close();
}

void CDispObjRegistrar::readObjects(LView& inView, LStream& s, Boolean inRefresh)
{
    UInt8 tag[sizeof FormatID];
    s.ReadBlock(tag, sizeof tag);
    if (std::memcmp(tag, FormatID, sizeof tag) != 0) Throw_(err_AssertFailed);

    // Taken before anything is created, so that the catch block can tell new panes from those
    // already there.
    const std::vector<LPane*> before = inView.GetSubPanes();
    const std::set<LPane*> existing(before.begin(), before.end());
    try {
        CLengthAdjuster outer(s);
        SInt16 version = 0;
        s >> version;
        StDefaultView defaultView(&inView);
        while (s.GetMarker() < outer.end()) {
            // An entry may run on past the outer length (older writers), never past the data.
            CLengthAdjuster entry(s);
            StEntry reading(s, entry.end());
            SInt32 nameLength = 0;
            s >> nameLength;
            // Checked before the read: the name must fit the buffer, which has one more byte for
            // the terminator, and must lie within its entry.
            if (nameLength < 0 || nameLength > kMaxClassName || nameLength > entry.end() - s.GetMarker())
                Throw_(err_AssertFailed);
            char name[kMaxClassName + 1] = {0};
            s.ReadBlock(name, nameLength);
            name[nameLength] = '\0';
            DisplayObjectCreator creator = searchCreator(name);
            if (creator == nullptr) Throw_(err_AssertFailed);
            CDisplayObject& obj = creator(&s, version);
            // An object outside this view would be missed by the cleanup below, which looks only
            // at the view's own panes, so it is deleted here.
            if (obj.GetSuperView() != &inView) {
                delete &obj;
                Throw_(err_AssertFailed);
            }
            obj.setSelected(true);
            obj.FinishCreate();
            // The record may not claim more than its entry holds.
            if (s.GetMarker() > entry.end()) Throw_(err_AssertFailed);
        }
    } catch (...) {
        // Nothing of a stream that cannot be read whole stays behind.
        const std::vector<LPane*> now = inView.GetSubPanes();
        // Walks a copy, because deleting a pane takes it out of the view's list.
        for (LPane* p : now)
            if (existing.count(p) == 0) delete p;
        throw;
    }
    if (inRefresh) inView.Refresh();
    // Reached only when the whole stream was read; the objects just loaded do not count as a
    // change.
    if (auto* site = dynamic_cast<CSiteView*>(&inView)) site->setModified(false);
}

SInt32 CDispObjRegistrar::entryEnd(const LStream& s)
{
    // The limit applies only to the stream whose entry is being read; otherwise the end of the
    // stream counts. CDOPicture relies on it to see whether its optional fields are there:
    // measured to the end of the stream, the bytes of the next entry would pass for its own.
    if (sEntryStream == &s && sEntryEnd >= 0) return sEntryEnd;
    return s.GetLength();
}
