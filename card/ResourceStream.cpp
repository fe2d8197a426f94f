/*
 * Loads a resource, or a fresh handle, into a memory stream and marks the resource changed on each
 * successful write. The destructor then writes it and closes the fork. A handle that never became
 * a resource of this file is left to the base class.
 */
#include "card/ResourceStream.h"

#include "address/CCurResFile.h"
#include "platform/core/MacErrors.h"
#include "platform/core/MacMemory.h"
#include "platform/framework/LException.h"
#include "platform/resources/Resources.h"

namespace {
constexpr ResIDT kFirstFreeID = 128;
}

ResourceStream::ResourceStream(const FSSpec& inFile, ResType inType, ResIDT inID, Handle inInitial, Boolean inCreate)
    : mFile(inFile), mType(inType), mID(inID)
{
    const SInt16 ref = mFile.OpenResourceFork(fsRdWrPerm);
    CCurResFile current(ref);
    // IDs below 128 are reserved for the system, so drawing is repeated until a free one above
    // them turns up.
    if (mID == 0) {
        do mID = Unique1ID(inType);
        while (mID < kFirstFreeID);
    }
    // An existing resource wins over inInitial, even with inCreate set.
    if (Handle found = Get1Resource(inType, mID)) {
        if (inInitial) DisposeHandle(inInitial);
        SetDataHandle(found);
        return;
    }
    if (inID != 0 && !inCreate) {
        if (inInitial) DisposeHandle(inInitial);
        // ResError can be noErr for a resource that is merely absent, hence the fallback.
        const OSErr err = ResError();
        Throw_(err ? err : OSErr(resNotFound));
    }
    Handle data = inInitial ? inInitial : NewHandle(0);
    if (data == nullptr) Throw_(memFullErr);
    SetDataHandle(data);
    if (inCreate) {
        AddResource(data, inType, mID, reinterpret_cast<ConstStr255Param>("\0"));
        if (const OSErr err = ResError()) {
            // Not a resource after all: the stream frees it.
            Throw_(err);
        }
    }
}

Boolean ResourceStream::isResource() const
{
    Handle h = GetDataHandle();
    return h != nullptr && HomeResFile(h) == mFile.GetResourceForkRefNum();
}

ResourceStream::~ResourceStream()
{
    try {
        if (isResource()) {
            // Detached first, because ReleaseResource frees the handle and the base destructor
            // must not free it again. WriteResource writes only what ChangedResource has marked.
            Handle h = DetachDataHandle();
            CCurResFile current(mFile.GetResourceForkRefNum());
            WriteResource(h);
            ReleaseResource(h);
        }
        mFile.CloseResourceFork();
    } catch (...) {
        // A destructor reports nothing; the resource stays as the file last had it.
    }
}

void ResourceStream::SetLength(SInt32 inLength)
{
    LHandleStream::SetLength(inLength);
    if (isResource()) ChangedResource(GetDataHandle());
}

ExceptionCode ResourceStream::PutBytes(const void* inBuffer, SInt32& ioByteCount)
{
    const ExceptionCode err = LHandleStream::PutBytes(inBuffer, ioByteCount);
    if (err == 0 && isResource()) ChangedResource(GetDataHandle());
    return err;
}
